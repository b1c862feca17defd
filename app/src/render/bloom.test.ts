import * as THREE from "three";
import { describe, expect, it } from "vitest";
import { StageBloomPass } from "./bloom";
import { notPowerOfTwo } from "./targetSize";

const isPowerOfTwo = (n: number) => n > 0 && (n & (n - 1)) === 0;

describe("the sizes of sampled targets", () => {
  it.each([
    [1, 3],
    [2, 3],
    [3, 3],
    [16, 17],
    [31, 31],
    [1024, 1025],
  ])("%i becomes %i", (size, fitted) => expect(notPowerOfTwo(size)).toBe(fitted));
});

describe("the bloom's targets", () => {
  it("are never a power of two wide or high, at any picture size, and the blurs know their sizes", () => {
    const bloom = new StageBloomPass(new THREE.Vector2(256, 256), 1, 0.4, 0.85);
    // Sizes whose halvings reach powers of two (264 x 243 gives 33 x 31, 17 x 16, 9 x 8 ...).
    for (const [width, height] of [[264, 243], [378, 347], [1024, 512], [96, 64], [7, 5]]) {
      bloom.setSize(width, height);
      const targets = [bloom.renderTargetBright, ...bloom.renderTargetsHorizontal, ...bloom.renderTargetsVertical];
      for (const target of targets) expect([target.width, target.height].some(isPowerOfTwo), `${width} x ${height}: ${target.width} x ${target.height}`).toBe(false);
      bloom.renderTargetsHorizontal.forEach((target, i) => {
        expect(bloom.renderTargetsVertical[i].width).toBe(target.width);
        expect(bloom.separableBlurMaterials[i].uniforms.invSize.value).toEqual(new THREE.Vector2(1 / target.width, 1 / target.height));
      });
    }
    bloom.dispose();
  });
});

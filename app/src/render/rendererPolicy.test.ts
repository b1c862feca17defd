import * as THREE from "three";
import { describe, expect, it } from "vitest";
import { rendererPolicy } from "./rendererPolicy";
import { SurfaceTextures } from "./textures/surfaceTextures";

describe("what a software renderer draws differently", () => {
  const gpu = rendererPolicy(false);
  const software = rendererPolicy(true);

  it("keeps 8-bit targets, plain textures and a step below full resolution only without a GPU", () => {
    expect([gpu.targetType, software.targetType]).toEqual([THREE.HalfFloatType, THREE.UnsignedByteType]);
    expect(gpu.adaptiveSteps).toEqual([]);
    expect(software.adaptiveSteps.every((step) => step < 1)).toBe(true);
    const [withGpu, without] = [new SurfaceTextures(), new SurfaceTextures()];
    gpu.configureTextures(withGpu);
    software.configureTextures(without);
    expect([withGpu.anisotropy, withGpu.normalMaps]).toEqual([8, true]);
    expect([without.anisotropy, without.normalMaps]).toEqual([1, false]);
  });

  // [policy, low quality, pixel ratio, beams' scale, bloom's scale, bloom refresh with the glow added in the output pass]
  it.each([
    ["GPU at full resolution", gpu, false, 1, 1, 1, 1],
    ["GPU at low quality", gpu, true, 1, 0.5, 1, 1],
    ["GPU on a 2x screen", gpu, false, 2, 1, 1, 1],
    ["software at full resolution", software, false, 1, 0.5, 1, 1],
    ["software at half resolution", software, false, 0.5, 0.25, 0.25, 2],
    ["software at low quality, half resolution", software, true, 0.5, 0.25, 0.25, 2],
  ] as const)("%s", (_name, policy, low, ratio, beams, bloom, refresh) => {
    expect(policy.beamScale(low, ratio)).toBe(beams);
    expect(policy.bloomScale(ratio)).toBe(bloom);
    expect(policy.bloomRefreshEvery(ratio, true)).toBe(refresh);
    // Without the glow added in the output pass, the bloom always refreshes.
    expect(policy.bloomRefreshEvery(ratio, false)).toBe(1);
  });
});

import { describe, expect, it } from "vitest";
import { filledChain, mipChain, type MipLevel } from "./mipChain";

const level = (width: number, height: number, pixel: (x: number, y: number) => number[]): MipLevel => {
  const data = new Uint8Array(width * height * 4);
  for (let y = 0; y < height; y++) for (let x = 0; x < width; x++) data.set(pixel(x, y), (y * width + x) * 4);
  return { data, width, height };
};
const sizes = (levels: MipLevel[]) => levels.map((l) => `${l.width}x${l.height}`);

describe("a texture's smaller levels", () => {
  it.each([
    [4, 4, ["4x4", "2x2", "1x1"]],
    [2, 8, ["2x8", "1x4", "1x2", "1x1"]],
    [1, 1, ["1x1"]],
  ])("halves %i x %i down to one pixel", (width, height, expected) => {
    expect(sizes(mipChain(level(width, height, () => [9, 9, 9, 255]), "linear"))).toEqual(expected);
    expect(sizes(filledChain(width, height, [9, 9, 9, 255]))).toEqual(expected);
  });

  it("averages colours in linear light, normals to unit length, and other pixels as they are", () => {
    const checker = level(2, 2, (x, y) => ((x + y) % 2 ? [255, 255, 255, 255] : [0, 0, 0, 255]));
    // Half white in linear light is 188 in sRGB, not 128.
    expect([...mipChain(checker, "srgb")[1].data]).toEqual([188, 188, 188, 255]);
    expect([...mipChain(checker, "linear")[1].data]).toEqual([128, 128, 128, 255]);
    // Two normals tilted either way average to one facing straight out, at full length.
    const tilted = level(2, 1, (x) => (x ? [218, 128, 218, 255] : [37, 128, 218, 255]));
    expect([...mipChain(tilted, "normal")[1].data]).toEqual([128, 128, 255, 255]);
  });

  it("keeps a one-pixel-wide side's own pixels when halving the other", () => {
    const column = level(1, 4, (_, y) => [y * 60, 0, 0, 255]);
    expect([...mipChain(column, "linear")[1].data]).toEqual([30, 0, 0, 255, 150, 0, 0, 255]);
  });
});

// A texture's smaller levels, made from its pixels here (in the room textures' worker) rather
// than by the driver: a software renderer made them on the page's thread at the texture's first
// draw, ~50 ms for each room texture.

import type { Texels } from "./surfaceMaterials";

export interface MipLevel {
  data: Uint8Array;
  width: number;
  height: number;
}

// How a level's four pixels are averaged: colours in linear light, normals re-lengthened.
export type MipKind = "srgb" | "linear" | "normal";

const TO_LINEAR = Float32Array.from({ length: 256 }, (_, i) => {
  const c = i / 255;
  return c <= 0.04045 ? c / 12.92 : ((c + 0.055) / 1.055) ** 2.4;
});
const FROM_LINEAR_STEPS = 4096;
const FROM_LINEAR = Uint8Array.from({ length: FROM_LINEAR_STEPS + 1 }, (_, i) => {
  const l = i / FROM_LINEAR_STEPS;
  const c = l <= 0.0031308 ? l * 12.92 : 1.055 * l ** (1 / 2.4) - 0.055;
  return Math.round(c * 255);
});

// Every level from the given one down to 1 × 1 (RGBA, 8 bits a channel); the first is `top`.
export function mipChain(top: MipLevel, kind: MipKind): MipLevel[] {
  const levels = [top];
  let level = top;
  while (level.width > 1 || level.height > 1) {
    level = halve(level, kind);
    levels.push(level);
  }
  return levels;
}

// A level of one colour, and its chain.
export function filledChain(width: number, height: number, rgba: readonly number[]): MipLevel[] {
  const levels: MipLevel[] = [];
  for (;;) {
    const data = new Uint8Array(width * height * 4);
    // A pixel's four bytes as one word (in the machine's own byte order): one fill, not a
    // loop over a million pixels.
    new Uint32Array(data.buffer).fill(new Uint32Array(Uint8Array.from(rgba).buffer)[0]);
    levels.push({ data, width, height });
    if (width === 1 && height === 1) return levels;
    width = Math.max(1, width >> 1);
    height = Math.max(1, height >> 1);
  }
}

function halve(from: MipLevel, kind: MipKind): MipLevel {
  const width = Math.max(1, from.width >> 1);
  const height = Math.max(1, from.height >> 1);
  const data = new Uint8Array(width * height * 4);
  const src = from.data;
  // A side already 1 wide is not halved: its two samples are the same pixel.
  const dx = from.width > 1 ? 1 : 0;
  const dy = from.height > 1 ? 1 : 0;
  const sum = [0, 0, 0, 0];
  const corners = [[0, 0], [dx, 0], [0, dy], [dx, dy]];
  for (let y = 0; y < height; y++) {
    for (let x = 0; x < width; x++) {
      sum.fill(0);
      for (const [ox, oy] of corners) {
        const i = ((y * 2 * dy + oy) * from.width + x * 2 * dx + ox) * 4;
        for (let c = 0; c < 4; c++) sum[c] += kind === "srgb" && c < 3 ? TO_LINEAR[src[i + c]] : src[i + c];
      }
      const o = (y * width + x) * 4;
      if (kind === "srgb") {
        for (let c = 0; c < 3; c++) data[o + c] = FROM_LINEAR[Math.round((sum[c] / 4) * FROM_LINEAR_STEPS)];
        data[o + 3] = Math.round(sum[3] / 4);
      } else if (kind === "normal") {
        const [nx, ny, nz] = [sum[0] / 510 - 1, sum[1] / 510 - 1, sum[2] / 510 - 1];
        const length = Math.hypot(nx, ny, nz) || 1;
        data[o] = Math.round(127.5 * (nx / length) + 127.5);
        data[o + 1] = Math.round(127.5 * (ny / length) + 127.5);
        data[o + 2] = Math.round(127.5 * (nz / length) + 127.5);
        data[o + 3] = Math.round(sum[3] / 4);
      } else {
        for (let c = 0; c < 4; c++) data[o + c] = Math.round(sum[c] / 4);
      }
    }
  }
  return { data, width, height };
}

// A room texture's pixels with every smaller level, as the worker sends them.
export interface MippedTexels {
  albedo: MipLevel[];
  normal: MipLevel[];
  mean: number;
}

export function withMips(texels: Texels): MippedTexels {
  const { width, height } = texels;
  return {
    albedo: mipChain({ data: texels.albedo, width, height }, "srgb"),
    normal: mipChain({ data: texels.normal, width, height }, "normal"),
    mean: texels.mean,
  };
}

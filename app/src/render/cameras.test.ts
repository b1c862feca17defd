import { describe, expect, it } from "vitest";
import { cameraPresets, farPlane, orbitLimit, presetInRoom } from "./cameras";
import { mulberry32, hash3, valueNoise2 } from "./random";

const preset = (id: string) => cameraPresets.find((p) => p.id === id)!;
const defaultRoom = { halfWidth: 7, backZ: -4, frontZ: 8, top: 5 };
const dist = (a: number[], b: number[]) => Math.hypot(a[0] - b[0], a[1] - b[1], a[2] - b[2]);

describe("camera presets in a room", () => {
  it("doubles wide and top in a room twice as deep and moves their targets halfway to its middle", () => {
    const deep = { halfWidth: 7, backZ: -4, frontZ: 20, top: 5 };
    for (const id of ["wide", "top"]) {
      const p = preset(id);
      const placed = presetInRoom(p, deep);
      expect(dist(placed.position, placed.target)).toBeCloseTo(2 * dist(p.position, p.target), 9);
      expect(placed.target[2]).toBeCloseTo(p.target[2] + (8 - p.target[2]) / 2, 9);
    }
    for (const id of ["front", "side"]) expect(presetInRoom(preset(id), deep)).toEqual({ position: preset(id).position, target: preset(id).target });
  });

  it("keeps the orbit and far plane at their floors in the default room", () => {
    expect(orbitLimit(defaultRoom)).toBe(30);
    expect(farPlane(defaultRoom)).toBe(100);
    const huge = { halfWidth: 25, backZ: -16, frontZ: 46, top: 20 };
    expect(farPlane(huge)).toBeGreaterThan(orbitLimit(huge));
    expect(Number.isInteger(farPlane(huge))).toBe(true);
  });
});

describe("seeded randomness", () => {
  it("repeats for a seed and differs between seeds", () => {
    const draws = (seed: number) => Array.from({ length: 5 }, mulberry32(seed));
    expect(draws(27262)).toEqual(draws(27262));
    expect(draws(1)).not.toEqual(draws(2));
    const many = Array.from({ length: 10_000 }, mulberry32(7));
    expect(Math.min(...many)).toBeGreaterThanOrEqual(0);
    expect(Math.max(...many)).toBeLessThan(1);
    expect(many.reduce((a, b) => a + b) / many.length).toBeCloseTo(0.5, 1);
  });

  it("hashes integers into [0, 1) and tiles value noise by its period", () => {
    expect(hash3(1, 2, 3)).toBe(hash3(1, 2, 3));
    expect(hash3(1, 2, 3)).not.toBe(hash3(3, 2, 1));
    for (let i = 0; i < 50; i++) {
      const x = i * 0.37;
      const y = i * 0.91;
      expect(valueNoise2(x, y, 5, 4, 4)).toBeCloseTo(valueNoise2(x + 4, y - 8, 5, 4, 4), 12);
      expect(Math.abs(valueNoise2(x, y, 5))).toBeLessThanOrEqual(1);
    }
  });
});

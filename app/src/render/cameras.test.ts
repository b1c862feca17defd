import { describe, expect, it } from "vitest";
import { cameraPresets, farPlane, focusDistance, focusPose, framing, orbitLimit, presetInRoom } from "./cameras";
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

describe("framing inside the interface around the stage", () => {
  // host w x h, requested insets [left, right, top, bottom] -> insets in effect
  const cases: [string, number, number, number[], number[]][] = [
    ["no insets use the whole host", 800, 600, [0, 0, 0, 0], [0, 0, 0, 0]],
    ["insets that fit are kept", 800, 600, [200, 100, 50, 40], [200, 100, 50, 40]],
    ["negative insets count as 0", 800, 600, [-30, 100, -1, 40], [0, 100, 0, 40]],
    ["too wide: both sides shrink together until 160 px remain", 800, 600, [600, 200, 0, 0], [480, 160, 0, 0]],
    ["too tall: only the vertical axis shrinks, in proportion", 1000, 300, [100, 100, 200, 100], [100, 100, 280 / 3, 140 / 3]],
    ["a host under 160 px keeps no insets", 120, 600, [20, 20, 0, 0], [0, 0, 0, 0]],
  ];
  it.each(cases)("%s", (_name, w, h, requested, expected) => {
    const [left, right, top, bottom] = requested;
    const f = framing(w, h, { left, right, top, bottom });
    const got = [f.insets.left, f.insets.right, f.insets.top, f.insets.bottom];
    got.forEach((v, i) => expect(v).toBeCloseTo(expected[i], 9));
    expect(f.full).toBe(expected.every((v) => v === 0));
    expect(f.inner.x).toBeCloseTo(expected[0], 9);
    expect(f.inner.width).toBeCloseTo(Math.max(1, w - expected[0] - expected[1]), 9);
    expect(f.inner.height).toBeCloseTo(Math.max(1, h - expected[2] - expected[3]), 9);
    if (!f.full) expect(Math.min(f.inner.width, f.inner.height)).toBeGreaterThanOrEqual(160 - 1e-9);
  });
});

describe("focus on a fixture", () => {
  const deg = Math.PI / 180;
  it.each([
    ["wide picture: the vertical field is narrower", 1, 16 / 9, 1 / Math.sin(25 * deg) * 1.15],
    ["tall picture: the horizontal field is narrower", 1, 0.5, 1 / Math.sin(Math.atan(Math.tan(25 * deg) * 0.5)) * 1.15],
    ["a tiny fixture stops at the orbit's minimum", 0.01, 16 / 9, 1.2],
    ["a huge box stops at the orbit's maximum", 50, 16 / 9, 30],
  ])("%s", (_name, radius, aspect, expected) => {
    expect(focusDistance(radius, 50, aspect, 1.2, 30)).toBeCloseTo(expected, 9);
  });

  it("keeps the camera's direction to the target and never goes below 0.2 m", () => {
    const lens = { fovDeg: 50, aspect: 16 / 9 };
    const orbit = { min: 1.2, max: 30 };
    const d = focusDistance(1, 50, 16 / 9, 1.2, 30);
    const pose = focusPose([1, 2, 3], 1, { position: [0, 0, 10], target: [0, 0, 0] }, lens, orbit);
    expect(pose.target).toEqual([1, 2, 3]);
    pose.position.forEach((v, i) => expect(v).toBeCloseTo([1, 2, 3 + d][i], 9));
    // Straight down from above onto a floor fixture: the height floor holds.
    const low = focusPose([0, 0, 0], 1, { position: [0, -5, 0], target: [0, 0, 0] }, lens, orbit);
    expect(low.position[1]).toBe(0.2);
    // Camera on its target: the default direction (0, 0.2, 1).
    const same = focusPose([0, 1, 0], 1, { position: [0, 1, 0], target: [0, 1, 0] }, lens, orbit);
    const n = Math.hypot(0.2, 1);
    same.position.forEach((v, i) => expect(v).toBeCloseTo([0, 1 + (0.2 / n) * d, d / n][i], 9));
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

import { describe, expect, it } from "vitest";
import {
  aimPanTilt,
  fitMovement,
  fitSceneMovements,
  largestFittingSize,
  movementFits,
  movementOffset,
  movementPath,
  movementPeriod,
  panTiltDirection,
  toCoarseFine,
  wrapDeg,
  type Direction,
  type Movement,
  type PanTilt,
} from "./aim";
import type { Physical } from "./profile";

const at = (shape: number, quarter: number, size = 1): PanTilt => {
  // speed 1: a 2 s period, so a quarter turn every 0.5 s
  const out = { pan: NaN, tilt: NaN };
  movementOffset({ shape, speed: 1, size }, quarter * 0.5, out);
  return { pan: out.pan / 0.1, tilt: out.tilt / 0.2 }; // back to the shape's own units at size 1
};

describe("movement shapes", () => {
  // [shape, the shape's point at θ = 0, π/2, π, 3π/2 (pan, tilt)]
  it.each([
    [0, [[1, 0], [0, -1], [-1, 0], [0, 1]]],
    [1, [[1, 0.5], [0, 0], [-1, -0.5], [0, 0]]],
    [2, [[0, 1], [0, 0], [0, -1], [0, 0]]],
    [3, [[1, 0], [0, -0.5], [-1, 0], [0, 0.5]]],
    [4, [[0.5, 0], [0, -1], [-0.5, 0], [0, 1]]],
    [5, [[1, 0], [0, 0], [-1, 0], [0, 0]]],
    [6, [[-1, 1], [1, 0], [-1, -1], [1, 0]]],
    [7, [[1, -1], [-1, -1], [-1, 1], [1, 1]]],
    [8, [[1, 0], [0, 1], [-1, 0], [0, -1]]],
    [9, [[0, 1], [1, 0], [0, -1], [-1, 0]]],
    [12, [[0, 0], [0, 0], [0, 0], [0, 0]]],
  ])("shape %i at its quarter turns", (shape, points) => {
    points.forEach(([pan, tilt], q) => {
      const p = at(shape, q);
      expect(p.pan).toBeCloseTo(pan, 9);
      expect(p.tilt).toBeCloseTo(tilt, 9);
    });
  });

  it("runs the square's sides in straight lines and scales by size, speed and inversion", () => {
    const mid = at(7, 0.5);
    expect(mid.pan).toBeCloseTo(0, 12);
    expect(mid.tilt).toBeCloseTo(-1, 12);
    expect([movementPeriod(0), movementPeriod(0.5), movementPeriod(1)]).toEqual([10, 6, 2]);
    const out = { pan: 0, tilt: 0 };
    movementOffset({ shape: 0, speed: 0, size: 0 }, 0, out, { pan: true });
    expect(out.pan).toBeCloseTo(-0.01, 12);
    // Oval Vertical three quarters round (4.5 s of a 6 s period), its tilt inverted.
    movementOffset({ shape: 4, speed: 0.5, size: 1 }, 4.5, out, { tilt: true });
    expect(out.tilt).toBeCloseTo(-0.2, 12);
  });

  it("marks path points past the head's range", () => {
    const path = movementPath({ pan: 0.05, tilt: 0.5 }, { shape: 0, speed: 0, size: 1 }, 4);
    expect(path.map((p) => p.past)).toEqual([false, false, true, false]);
    expect(path[2].pan).toBeCloseTo(-0.05, 12);
  });
});

describe("fitting movements", () => {
  const circle: Movement = { shape: 0, speed: 0.5, size: 1 };
  it.each([
    ["a full circle around the centre", { pan: 0.5, tilt: 0.5 }, circle, true, 1],
    ["a full circle at pan 0.05", { pan: 0.05, tilt: 0.5 }, circle, false, 0.44],
    ["a vertical scan at pan 0", { pan: 0, tilt: 0.5 }, { shape: 2, speed: 0, size: 1 }, true, 1],
    ["a vertical scan at tilt 0.1", { pan: 0, tilt: 0.1 }, { shape: 2, speed: 0, size: 1 }, false, 0.44],
    ["anything at the end of the pan range", { pan: 0.005, tilt: 0.5 }, circle, false, undefined],
  ])("%s", (_what, aim, movement, fits, size) => {
    expect(movementFits(aim, movement)).toBe(fits);
    expect(largestFittingSize(aim, movement)).toBe(size);
    expect(fitMovement(movement, aim)).toEqual(size === undefined ? undefined : { ...movement, size });
  });

  it("fits only the movements of the named lights that have an aim", () => {
    const scene = {
      name: "s",
      lights: [
        { fixtureId: "a", point: [0, 0, 0] as [number, number, number], movement: circle },
        { fixtureId: "b", position: { id: "p" }, movement: circle },
        { fixtureId: "c", point: [0, 0, 0] as [number, number, number], movement: circle },
        { fixtureId: "d", position: { id: "p" }, movement: circle },
      ],
    };
    const fitted = fitSceneMovements(scene, new Set(["a", "b", "d"]), () => ({ pan: 0.05, tilt: 0.5 }), (id) =>
      id === "b" ? { pan: 0.001, tilt: 0.5 } : undefined,
    );
    expect(fitted.lights.map((l) => l.movement?.size ?? null)).toEqual([0.44, null, 1, 1]);
    expect(scene.lights[0].movement.size).toBe(1);
  });
});

describe("aiming", () => {
  const heads: [string, Physical, { pan?: boolean; tilt?: boolean }][] = [
    ["a default head", {}, {}],
    ["a head whose yoke points sideways", { panHomeDeg: 90 }, {}],
    ["an inverted head of 630° × 265°", { panDeg: 630, tiltDeg: 265, panHomeDeg: -45 }, { pan: true, tilt: true }],
  ];
  const grid: Direction[] = [];
  for (let polar = 0; polar <= 180; polar += 7.5)
    for (let azimuth = -180; azimuth < 180; azimuth += 15) {
      const p = (polar * Math.PI) / 180;
      const a = (azimuth * Math.PI) / 180;
      grid.push([2 * Math.sin(p) * Math.sin(a), 2 * Math.cos(p), 2 * Math.sin(p) * Math.cos(a)]);
    }

  it.each(heads)("round-trips every reachable direction of a grid within 1e-9 for %s", (_what, physical, invert) => {
    const halfTilt = (physical.tiltDeg ?? 270) / 2;
    let reached = 0;
    for (const dir of grid) {
      const aim = aimPanTilt(dir, physical, invert);
      const polar = (Math.acos(dir[1] / 2) * 180) / Math.PI;
      if (polar > halfTilt + 1e-6) {
        expect(aim).toBeUndefined();
        continue;
      }
      expect(aim).toBeDefined();
      reached += 1;
      expect(aim!.pan).toBeGreaterThanOrEqual(0);
      expect(aim!.pan).toBeLessThanOrEqual(1);
      const back = panTiltDirection(aim!, physical, invert);
      back.forEach((c, i) => expect(Math.abs(c - dir[i] / 2)).toBeLessThan(1e-9));
    }
    expect(reached).toBeGreaterThan(400);
  });

  it("prefers the centre and positive tilts, or the pan nearest the yoke's home", () => {
    const front = aimPanTilt([0, 0, 1]);
    expect(front).toEqual({ pan: 0.5, tilt: 0.5 + 90 / 270 });
    // Behind: a half turn of pan beats tilting backwards.
    const back = aimPanTilt([0, 0, -1])!;
    expect(back.tilt).toBeCloseTo(0.5 + 90 / 270, 12);
    expect(back.pan).toBeCloseTo(0.5 - 180 / 540, 12);
    const sideways = aimPanTilt([1, 0, 0], { panHomeDeg: 90 })!;
    expect(sideways.pan).toBeCloseTo(0.5, 12);
    expect(aimPanTilt([0, 0, 1], { panHomeDeg: 90 })!.pan).toBeCloseTo(0.5 - 90 / 540, 12);
  });

  it("points straight along the beam axis with tilt 0.5 and the preferred pan kept off the ends", () => {
    expect(aimPanTilt([0, 5, 0])).toEqual({ pan: 0.5, tilt: 0.5 });
    const home = aimPanTilt([0, 1, 0], { panDeg: 200, panHomeDeg: -90 })!;
    expect(home.tilt).toBe(0.5);
    expect(home.pan).toBeCloseTo(0.5 + 80 / 200, 12); // preferred 90°, clamped to 100° − 20°
    expect(aimPanTilt([0, -1, 0])).toBeUndefined();
    expect(aimPanTilt([0, 0, 0])).toBeUndefined();
    expect(aimPanTilt([0, -1, 0.01], { tiltDeg: 180 })).toBeUndefined();
  });

  it.each([
    [540, 180], [-180, 180], [181, -179], [0, 0], [-190, 170], [720.5, 0.5],
  ])("wraps %d° to %d°", (deg, wrapped) => {
    expect(wrapDeg(deg)).toBeCloseTo(wrapped, 12);
  });

  it.each([
    [0.5, true, { coarse: 128, fine: 0 }],
    [1, false, { coarse: 255, fine: 0 }],
    [2, true, { coarse: 255, fine: 255 }],
    [-1, false, { coarse: 0, fine: 0 }],
    [0.25, true, { coarse: 64, fine: 0 }],
    [NaN, true, { coarse: 0, fine: 0 }],
  ])("splits %d into coarse and fine (16-bit %s)", (v, fine, bytes) => {
    expect(toCoarseFine(v, fine)).toEqual(bytes);
  });
});

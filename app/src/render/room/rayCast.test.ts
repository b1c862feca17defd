import { describe, expect, it } from "vitest";
import { RoomRays, type Vec } from "./rayCast";
import type { SpaceDefinition } from "../../show/space";

const space = (over: Partial<SpaceDefinition>): SpaceDefinition => ({
  id: "test", widthM: 12, depthM: 24, backWall: true, leftWall: true, rightWall: true, frontWall: true,
  roof: "flat", heightM: 4, floor: { color: "#808080", roughness: 0.9 }, ...over,
});
const rays = (s: SpaceDefinition) => {
  const r = new RoomRays();
  r.setRoom(s);
  return r;
};
const up: Vec = [0, 1, 0];
const down: Vec = [0, -1, 0];

describe("ray casting", () => {
  it("lets rays leave a room without walls or roof", () => {
    const open = rays(space({ backWall: false, leftWall: false, rightWall: false, frontWall: false, roof: "none", heightM: undefined }));
    expect(open.rayDistance([0, 3, 0], up, 16)).toBe(16);
    expect(open.rayDistance([0, 3, 0], down, 16)).toBe(3);
    expect(open.rayDistance([20, 3, 0], down, 16)).toBe(16); // outside the floor rectangle
  });

  it.each<[string, Vec, Vec, number]>([
    ["floor", [1, 3, 0], down, 3],
    ["flat roof", [1, 3, 0], up, 1],
    ["back wall", [0, 2, 0], [0, 0, -1], 4],
    ["front wall", [0, 2, 0], [0, 0, 1], 20],
    ["right wall", [0, 2, 0], [1, 0, 0], 6],
    ["left wall", [2, 2, 0], [-1, 0, 0], 8],
  ])("stops at the %s", (_name, o, d, expected) => {
    expect(rays(space({})).rayDistance(o, d, 100)).toBeCloseTo(expected, 9);
  });

  it("stops at a pitched roof's slope, lower by the liner's thickness under a roof drape", () => {
    const tent = space({ roof: "pitched", heightM: 3, ridgeM: 5.5 });
    // Roof above x = 3 on a 6 m half width: 3 + 2.5 × 0.5 = 4.25.
    expect(rays(tent).rayDistance([3, 1, 0], up, 16)).toBeCloseTo(3.25, 9);
    const lined = rays({ ...tent, drapes: [{ wall: "roof", fromM: -4, toM: 20, heightM: 0, color: "#fff" }] });
    const thickness = (0.1 * Math.hypot(6, 2.5)) / 6;
    expect(lined.rayDistance([3, 1, 0], up, 16)).toBeCloseTo(3.25 - thickness, 9);
  });

  it("lets rays pass over a back wall under no roof, but not over a tent's gable", () => {
    const stage = rays(space({ roof: "none", leftWall: false, rightWall: false, frontWall: false, heightM: 5 }));
    const overWall: Vec = [0, Math.SQRT1_2, -Math.SQRT1_2];
    expect(stage.rayDistance([0, 4.5, -3], overWall, 16)).toBe(16); // would meet the wall line at 5.5 m; the wall ends at 5 m
    expect(stage.rayDistance([0, 4.5, -3], [0, 0, -1], 16)).toBeCloseTo(1, 9);
    const tent = rays(space({ roof: "pitched", heightM: 3, ridgeM: 5.5 }));
    // At x = 0 the gable reaches 5.5 m: a ray meeting the wall line at 5 m stops there.
    expect(tent.rayDistance([0, 4, -3], overWall, 16)).toBeCloseTo(Math.SQRT2, 9);
  });

  it("blocks at a back-wall drape unless the light stands behind it", () => {
    const draped = rays(space({ drapes: [{ wall: "back", fromM: -6, toM: 6, heightM: 3, color: "#300" }] }));
    expect(draped.rayDistance([0, 1, 0], [0, 0, -1], 100)).toBeCloseTo(3.9, 9);
    expect(draped.rayDistance([0, 1, -4.05], [0, 0, 1], 100)).toBeCloseTo(24.05, 9); // the front wall
    const backdrop = rays(space({ backWall: false, drapes: [{ wall: "back", fromM: -3, toM: 3, heightM: 3, color: "#300" }] }));
    expect(backdrop.rayDistance([0, 1, 0], [0, 0, -1], 100)).toBeCloseTo(3.9, 9);
  });

  it("stops at solid objects, except for rays that start inside one", () => {
    const r = rays(space({}));
    r.setStopBoxes([{ x: 0, z: 2, halfWidth: 1, halfDepth: 0.5, bottom: 0, top: 1, turnDeg: 90 }]);
    // Turned 90°: its depth now lies along x, its width along z (1.0 to 3.0).
    expect(r.rayDistance([0, 0.5, 5], [0, 0, -1], 100)).toBeCloseTo(2, 9);
    expect(r.rayDistance([0, 0.5, 2], [0, 0, -1], 100)).toBeCloseTo(6, 9);
  });

  it("reaches as far as the cone's widest edge, capped at the limit", () => {
    const r = rays(space({}));
    expect(r.coneReach([0, 3, 0], down, 0, 16)).toBeCloseTo(3, 9);
    const reach = r.coneReach([0, 3, 0], down, 30, 16);
    expect(reach).toBeCloseTo(3, 6); // every edge ray meets the floor at the same depth along the axis
    expect(r.coneReach([0, 3, 0], [0, 0, 1], 30, 5)).toBe(5);
  });

  it("gives the surface normal facing the ray's origin", () => {
    const r = rays(space({}));
    const n = r.surfaceNormal([0, 2, 0], [0, 0, -1], 4);
    expect(n[0]).toBeCloseTo(0, 6);
    expect(n[2]).toBeCloseTo(1, 6);
    const floor = r.surfaceNormal([1, 3, 1], down, 3);
    expect(floor[1]).toBeCloseTo(1, 6);
  });
});

import { describe, expect, it } from "vitest";
import { Color } from "three";
import { buildDrapes } from "./drapes";
import { roomOf, type SpaceDefinition } from "../../show/space";

const hall: SpaceDefinition = {
  id: "hall", widthM: 12, depthM: 20, heightM: 4, backWall: true, leftWall: true, rightWall: true, frontWall: true,
  roof: "flat", floor: { color: "#555555", roughness: 0.9 },
  drapes: [{ wall: "back", fromM: -3, toM: 3, heightM: 6, color: "#602020" }, { wall: "left", fromM: 0, toM: 4, heightM: 2, color: "#202060" }],
};

describe("drapes", () => {
  it("gives the same pleats on every load and hangs within the walls", () => {
    const a = buildDrapes(hall, roomOf(hall))!;
    const b = buildDrapes(hall, roomOf(hall))!;
    expect(Array.from(a.getAttribute("position").array)).toEqual(Array.from(b.getAttribute("position").array));
    a.computeBoundingBox();
    const box = a.boundingBox!;
    expect(box.max.y).toBeLessThanOrEqual(4 + 1e-6); // clamped to the room's height
    expect(box.min.z).toBeGreaterThanOrEqual(-4);
    expect(box.min.x).toBeGreaterThanOrEqual(-6);
  });

  it("keeps the drape's colour on average", () => {
    const g = buildDrapes({ ...hall, drapes: [hall.drapes![0]] }, roomOf(hall))!;
    const c = g.getAttribute("color");
    let r = 0;
    for (let i = 0; i < c.count; i++) r += c.getX(i);
    expect(r / c.count).toBeCloseTo(new Color("#602020").r, 5);
  });

  it("draws nothing for a roof drape under a flat roof", () => {
    expect(buildDrapes({ ...hall, drapes: [{ wall: "roof", fromM: 0, toM: 10, heightM: 1, color: "#fff" }] }, roomOf(hall))).toBeNull();
  });
});

import { describe, expect, it } from "vitest";
import { applySpaceEdit, checkSpaceEdit } from "./spaceEdit";
import { genericStage, type SpaceDefinition } from "../space";

const garden: SpaceDefinition = {
  id: "garden", widthM: 40, depthM: 28, behindM: 12, backWall: false, leftWall: false, rightWall: false, frontWall: false,
  roof: "none", floor: { color: "#335522", roughness: 0.95 },
  sky: { zenith: "#0a1030", horizon: "#203050", stars: 400 },
};

describe("space changes", () => {
  it("keeps only typed keys, clamped, rounded and different from the space's own", () => {
    const raw = { widthM: 60, depthM: 12, heightM: 3.14159, ridgeM: "high", backWall: true, leftWall: true, roof: "dome", colour: "red" };
    expect(checkSpaceEdit(raw, genericStage)).toEqual({ widthM: 50, heightM: 3.142, leftWall: true });
    expect(checkSpaceEdit({ widthM: 14, roof: "none" }, genericStage)).toBeUndefined();
    expect(checkSpaceEdit(["widthM"], genericStage)).toBeUndefined();
    expect(checkSpaceEdit({ widthM: 60 }, null)).toEqual({ widthM: 60 }); // an unknown space: nothing to compare with
  });

  it("fills in a height, a ridge, walls and a ceiling where the changes need them", () => {
    const roofed = applySpaceEdit(garden, { roof: "flat" });
    expect(roofed).toMatchObject({ heightM: 4, ceiling: { color: "#5a5a62", roughness: 0.92 } });
    expect(roofed.sky).toBeUndefined(); // no sky under a roof
    const tent = applySpaceEdit({ ...garden, heightM: 3 }, { roof: "pitched", widthM: 12 });
    expect(tent.ridgeM).toBe(5.4);
    const walled = applySpaceEdit(garden, { backWall: true, depthM: 50 });
    expect(walled).toMatchObject({ heightM: 4, walls: { color: "#5a5a62", roughness: 0.92 }, depthM: 50 });
    expect(walled.behindM).toBeUndefined();
    expect(applySpaceEdit(garden, { depthM: 45 }).depthM).toBe(38); // 12 m behind leave 38
    expect(applySpaceEdit({ ...genericStage, roof: "pitched", ridgeM: 7 }, { roof: "flat" }).ridgeM).toBeUndefined();
  });
});

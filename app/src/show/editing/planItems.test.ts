import { describe, expect, it } from "vitest";
import type { FixtureProfile } from "../../library/profile";
import type { ShowFixture, ShowObject } from "../showDocument";
import { fixturePlanItem, labelStart, movableFootprints, objectPlanItem, patchLabel, wallOutline } from "./planItems";

const fixture = (id: string, extra: Partial<ShowFixture> = {}): ShowFixture => ({
  id, name: id, fixtureId: "p", modeId: "m", universe: 0, address: 1, position: [0, 0, 0], rotation: [0, 0, 0], ...extra,
});
const object = (id: string, kind: string, extra: Partial<ShowObject> = {}): ShowObject => ({ id, kind, ref: kind, position: [0, 0, 0], rotation: [0, 0, 0], ...extra });

describe("plan items", () => {
  it("labels a patch with the universe from 1 and the address", () => {
    expect(patchLabel({ universe: 0, address: 1 })).toBe("U1 · 1");
    expect(patchLabel({ universe: 3, address: 409 })).toBe("U4 · 409");
  });

  it.each([
    ["festoon", "line", "furniture"],
    ["truss", "truss", "structure"],
    ["tree", "round", "furniture"],
    ["booth", "rect", "structure"],
  ])("draws a %s as a %s on the %s layer", (kind, shape, layer) => {
    expect(objectPlanItem(object("o", kind))).toMatchObject({ shape, layer });
  });

  it("gives no item for a kind without bounds and rings a table's chairs outside its top", () => {
    expect(objectPlanItem(object("x", "spaceship"))).toBeNull();
    const table = objectPlanItem(object("t", "table"))!;
    expect(table.innerRadius).toBe(0.9);
    expect(table.halfW).toBeGreaterThan(0.9);
  });

  it("sizes and aims a fixture from its profile, with defaults for unknown and sizeless ones", () => {
    const head = { category: "moving-head-spot", physical: { panHomeDeg: 90 } } as unknown as FixtureProfile;
    expect(fixturePlanItem(fixture("a", { rotation: [0, 10, 0], placement: "hanging" }), head)).toMatchObject({ symbol: "head", aim: -80, halfW: 0.14, halfD: 0.12 });
    expect(fixturePlanItem(fixture("b"), undefined)).toMatchObject({ symbol: "dot", halfW: 0.0765, halfD: 0.03 });
  });

  it("splits walls on either side of a missing front into two runs", () => {
    const room = { halfWidth: 7, backZ: -4, frontZ: 8, leftWall: true, frontWall: false, rightWall: true };
    expect(wallOutline(room)).toEqual([[[-7, -4], [-7, 8]], [[7, 8], [7, -4]]]);
    expect(wallOutline({ ...room, frontWall: true })).toHaveLength(1);
  });

  it("moves only the selected, unlocked, visible items not carried by another selected item", () => {
    const objects = [object("truss", "truss"), object("totem", "totem", { attach: { to: "truss", mount: "under" } })];
    const fixtures = [
      fixture("on-totem", { attach: { to: "totem", mount: "inside" } }),
      fixture("free", { position: [2, 0, 1], rotation: [0, 90, 0] }),
      fixture("locked", { locked: true }),
    ];
    const all = new Set(["truss", "on-totem", "free", "locked"]);
    const moved = movableFootprints(all, fixtures, objects, () => undefined);
    expect(moved.map((m) => m.id).sort()).toEqual(["free", "truss"]);
    // Turned a quarter: its width now runs along z.
    expect(moved.find((m) => m.id === "free")).toMatchObject({ x: 2, z: 1, halfD: 0.0765 });
  });

  it("starts a label under its item unless a mark falls inside it", () => {
    expect(labelStart(10, 8, null)).toBe(12);
    expect(labelStart(10, 8, 15)).toBe(17);
    expect(labelStart(10, 8, 12)).toBe(12);
  });
});

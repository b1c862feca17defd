import { describe, expect, it } from "vitest";
import { fitDressing } from "../../show/spaces/fitDressing";
import { genericStage } from "../../show/space";
import { SPACES, spaceById } from "../../show/spaces/spaceCatalogue";
import { effectiveSpace } from "../../show/spaces/spaceEdit";
import { buildRoom, disposeRoom } from "./buildRoom";

describe("space catalogue", () => {
  it("lists the generic stage first, then by name, and draws an unknown id as the generic stage", () => {
    expect(SPACES[0]).toBe(genericStage);
    const names = SPACES.slice(1).map((s) => s.name!);
    expect(names).toEqual([...names].sort());
    expect(spaceById("no-such-space")).toBe(genericStage);
  });

  it.each(SPACES.map((s) => [s.id, s] as const))("%s: its dressing fits its own room and draws", (_id, space) => {
    const fitted = fitDressing(space, space);
    for (const key of ["drapes", "chandeliers", "sky", "hedges", "stringLights", "treeLine", "furniture"] as const) {
      expect(fitted[key]).toEqual(space[key]);
    }
    const room = buildRoom(space, true, null);
    expect(room.group.children.length).toBeGreaterThan(0);
    disposeRoom(room);
  });
});

describe("a show's space with its changes", () => {
  it("gives the same space object for the same changes and refits the dressing to them", () => {
    const show = { space: "banquet-hall", spaceEdit: { heightM: 2.5 } };
    const low = effectiveSpace(show);
    expect(effectiveSpace({ ...show, spaceEdit: { heightM: 2.5 } })).toBe(low);
    expect(low.heightM).toBe(2.5);
    expect(low.chandeliers).toBeUndefined(); // 0.9 m drops leave under 2.2 m
    expect(effectiveSpace({ space: "banquet-hall" })).toBe(spaceById("banquet-hall"));
    expect(effectiveSpace({ space: "banquet-hall", spaceEdit: { widthM: 4.5, colour: "red" } }).widthM).toBe(4.5);
    expect(effectiveSpace({ space: "gone", spaceEdit: { widthM: 99 } })).toMatchObject({ id: "generic-stage", widthM: 50 });
  });
});

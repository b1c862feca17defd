import { describe, expect, it } from "vitest";
import type { ShowObject } from "../../show/showDocument";
import { acrossDirection, aimPlaces, arrangeAims, recogniseSpread, spreadOffsets, summarizeAims, type AimHead, type SpreadId, type V3 } from "./spreads";

const heads: AimHead[] = [
  { id: "c", position: [2, 4, -2] },
  { id: "a", position: [-2, 4, -2] },
  { id: "b", position: [0, 4, -2] },
];
const close = (a: readonly number[], b: readonly number[]) => a.forEach((v, i) => expect(v).toBeCloseTo(b[i], 6));

describe("spreads", () => {
  it.each<[SpreadId, number[]]>([
    ["same", [0, 0, 0]],
    ["fan", [-1.3, 0, 1.3]],
    ["mirror", [-2.1, 0, 2.1]],
    ["cross", [2.1, 0, -2.1]],
  ])("%s gives the heads left to right their offsets", (spread, expected) => {
    const offsets = spreadOffsets(heads, spread);
    close(["a", "b", "c"].map((id) => offsets.get(id)!), expected);
  });

  it.each<[string, V3, V3]>([
    ["the floor: along x", [0, 1, 0], [1, 0, 0]],
    ["the back wall: along x", [0, 0, 1], [1, 0, 0]],
    ["a side wall: along z", [1, 0, 0], [0, 0, 1]],
  ])("lays the heads across %s", (_, normal, across) => {
    close(acrossDirection(normal), across);
    const targets = arrangeAims([1, 0, 2], normal, heads, "fan");
    close(targets.get("a")!, [1 - 1.3 * across[0], -1.3 * across[1], 2 - 1.3 * across[2]]);
    expect(targets.get("b")).toEqual([1, 0, 2]);
  });

  it.each<[string, number, SpreadId | null]>([
    ["exactly on the line", 0, "fan"],
    ["the middle 0.2 m off the line", 0.2, "fan"],
    ["the middle 0.3 m off the line", 0.3, null],
  ])("recognises a fan laid on the floor with %s", (_, off, expected) => {
    const targets = arrangeAims([1, 0, 2], [0, 1, 0], heads, "fan");
    const b = targets.get("b")!;
    targets.set("b", [b[0], b[1], b[2] + off]);
    const found = recogniseSpread(heads, targets);
    expect(found?.spread ?? null).toBe(expected);
    // The base is the targets' centroid.
    if (found) close(found.base, [1, 0, 2 + off / 3]);
  });

  it.each<SpreadId>(["mirror", "cross", "same"])("recognises %s from its own layout on a wall", (spread) => {
    const targets = arrangeAims([0, 2, -4], [0, 0, 1], heads, spread);
    expect(recogniseSpread(heads, targets)?.spread).toBe(spread);
  });
});

describe("places and the summary of aims", () => {
  const booth: ShowObject = { id: "booth", kind: "booth", ref: "", position: [0, 0, -2], rotation: [0, 0, 0] };
  const floor: ShowObject = { id: "df", kind: "dance-floor", ref: "", name: "Main floor", position: [3, 0, 2], rotation: [0, 0, 0], params: { w: 4, d: 4 } };

  it("offers booths and dance floors on their tops, and the floor ahead of a booth unless a place is near", () => {
    const places = aimPlaces([booth, floor, { ...floor, id: "hidden", hidden: true }]);
    expect(places.map((p) => p.id)).toEqual(["booth", "df", "floor"]);
    expect(places[0].point[1]).toBeGreaterThan(0.5);
    expect(places[2].point[1]).toBe(0);
    expect(places[2].point[2]).toBeGreaterThan(0);
    const crowded = aimPlaces([booth, { ...floor, position: [places[2].point[0], 0, places[2].point[2] + 0.5] }]);
    expect(crowded.map((p) => p.id)).toEqual(["booth", "df"]);
  });

  it("summarises where the heads point", () => {
    const places = aimPlaces([booth, floor]);
    const floorPlace = places.find((p) => p.id === "floor")!;
    const at = (targets: (V3 | null)[]) => new Map(heads.map((h, i) => [h.id, targets[i]]));
    expect(summarizeAims(heads, at([null, null, null]), places)).toEqual({ kind: "thru" });
    expect(summarizeAims(heads, at([[0, 0, 0], null, [0, 0, 0]]), places)).toEqual({ kind: "mixed" });
    const onPlace = summarizeAims(heads, at([floorPlace.point, floorPlace.point, floorPlace.point]), places);
    expect(onPlace).toMatchObject({ kind: "place", place: { id: "floor" }, spread: false, how: "same" });
    const fanned = summarizeAims(heads, arrangeAims(floorPlace.point, [0, 1, 0], heads, "fan"), places);
    expect(fanned).toMatchObject({ kind: "place", spread: true, how: "fan" });
    expect(summarizeAims(heads, arrangeAims([-5, 0, 5], [0, 1, 0], heads, "mirror"), places)).toMatchObject({ kind: "elsewhere", how: "mirror" });
    expect(summarizeAims(heads, at([[-5, 0, 5], [5, 0, 5], [0, 3, -4]]), places)).toEqual({ kind: "mixed" });
  });
});

import { describe, expect, it } from "vitest";
import { arrangeAims, type Place, type SpreadId, type V3 } from "../../render/aiming/spreads";
import { emptyLight, type SceneLight } from "../../show/sceneRecords/records";
import { activeArrangement, aimText, headsSummary, rearrangedPoints, type LastArrangement } from "./scenePoints";

const heads = [
  { id: "a", position: [-2, 3, 0] as V3 },
  { id: "b", position: [2, 3, 0] as V3 },
];
const lit = (points: Record<string, V3 | null>): SceneLight[] => Object.entries(points).map(([id, point]) => ({ ...emptyLight(id), point }));
const floor: Place = { id: "floor", name: null, kind: "floor", point: [0, 0, 3] };
// A click on the back wall (normal +z): a fan ran along x around (0, 2, -4).
const last: LastArrangement = { base: [0, 2, -4], normal: [0, 0, 1], points: new Map<string, V3>([["a", [-0.65, 2, -4]], ["b", [0.65, 2, -4]]]) };

describe("re-arranging pointed heads", () => {
  it.each([
    // Still where the last click put them (within 0.02 m): around its base, on its wall.
    { name: "the last click's base", points: { a: [-0.64, 2, -4], b: [0.65, 2.01, -4] }, base: [0, 2, -4], normal: [0, 0, 1] },
    // Moved since: around the place they point at, with the upward normal.
    { name: "the place", points: { a: [-0.3, 0, 3], b: [0.3, 0, 3] }, base: [0, 0, 3], normal: [0, 1, 0] },
    // Away from every place: around the centroid of their points.
    { name: "the centroid", points: { a: [-3, 0, -1], b: [1, 0, -1] }, base: [-1, 0, -1], normal: [0, 1, 0] },
    // One head without a point: the one that has one decides.
    { name: "the only point", points: { a: [5, 0, 0], b: null }, base: [5, 0, 0], normal: [0, 1, 0] },
  ] as { name: string; points: Record<string, V3 | null>; base: V3; normal: V3 }[])("spreads around $name", ({ points, base, normal }) => {
    const arranged = rearrangedPoints(lit(points), heads, last, "mirror", [floor])!;
    expect(arranged.base).toEqual(base);
    expect(arranged.normal).toEqual(normal);
    // Mirror: each head 2.1 m to its own side of the base.
    expect(arranged.points.get("a")![0]).toBeCloseTo(base[0] - 2.1, 6);
    expect(arranged.points.get("b")![0]).toBeCloseTo(base[0] + 2.1, 6);
  });

  it("does nothing when no head has a point", () => {
    expect(rearrangedPoints(lit({ a: null, b: null }), heads, last, "fan", [floor])).toBeNull();
  });
});

describe("where the picked heads point", () => {
  const danceFloor: Place = { id: "df", name: "Main floor", kind: "dance-floor", point: [0, 0.2, 6] };
  const places = [danceFloor, floor];
  // The points the stage gives for a click at `at` with the arrangement.
  const arranged = (at: V3, spread: SpreadId) => Object.fromEntries(arrangeAims(at, [0, 1, 0], heads, spread));
  it.each([
    { name: "nowhere", points: { a: null, b: null }, text: null, active: "fan" },
    { name: "a named place, one point", points: arranged([0, 0.2, 6], "same"), text: "Main floor", active: "same" },
    { name: "a named place in a fan", points: arranged([0.1, 0.2, 6.1], "fan"), last: "same", text: "Main floor · Fan", active: "fan" },
    { name: "the floor's middle crosswise", points: arranged([0, 0, 3], "cross"), text: "Middle of the floor · Cross", active: "cross" },
    // Around the place but in no arrangement: the last chosen stays active.
    { name: "around a place without a shared point", points: { a: [-0.3, 0, 3], b: [0.3, 0, 3.1] }, text: "Middle of the floor · spread", active: "fan" },
    { name: "away from places, mirrored", points: arranged([5, 0, -2], "mirror"), text: "Pointed on stage · Mirror", active: "mirror" },
    { name: "away from places, one point", points: arranged([5, 0, -2], "same"), text: "Pointed on stage", active: "same" },
    { name: "one head of two", points: { a: [0, 0, 3], b: null }, text: "Pointed on stage", active: "fan" },
  ] as { name: string; points: Record<string, V3 | null>; last?: SpreadId; text: string | null; active: SpreadId }[])("$name", ({ points, last: chosen, text, active }) => {
    const summary = headsSummary(lit(points), heads, places);
    expect(aimText(summary)).toBe(text);
    expect(activeArrangement(summary, chosen ?? "fan", heads)).toBe(active);
  });

  it("keeps the arrangement chosen when close heads make it look like another", () => {
    // 0.1 m apart, mirrored: each 0.735 m out, within the stage's tolerance of a fan's 0.65 m.
    const close = [{ id: "a", position: [-0.05, 3, 0] as V3 }, { id: "b", position: [0.05, 3, 0] as V3 }];
    const points = Object.fromEntries(arrangeAims([4, 0, -2], [0, 1, 0], close, "mirror"));
    const summary = headsSummary(lit(points), close, places);
    expect(summary).toMatchObject({ kind: "elsewhere", how: "fan" });
    expect(activeArrangement(summary, "mirror", close)).toBe("mirror");
    // The same point chosen last is far from what the points show.
    expect(activeArrangement(summary, "same", close)).toBe("fan");
  });
});

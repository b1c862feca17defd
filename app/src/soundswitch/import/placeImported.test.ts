import { describe, expect, it } from "vitest";
import { commit, load, undo } from "../../show/document/editHistory";
import { newFixturePosition } from "../../show/layout/placement";
import type { ShowDocument, ShowFixture, ShowObject } from "../../show/showDocument";
import { at, doc, object, PROFILES, testLibrary, testProfile } from "../../show/testKit";
import { layoutSpots } from "../../show/describe/layoutSpots";
import type { Layout } from "../../show/describe/plan";
import { roomOf } from "../../show/space";
import { effectiveSpace } from "../../show/spaces/spaceEdit";
import { placeImported } from "./placeImported";

const hangOnly = testProfile("test/hang-only", "moving-head-wash", { mount: "truss", placements: ["hanging", "floor"] });
const bar = testProfile("test/bar", "multi", { model: "Bar" });
// An uplight that lists where it may go, as the built-in ones do.
const listsPlaces = testProfile("test/placed-uplight", "uplight", { placements: ["floor", "totem", "hanging", "truss-top", "stand"] });
const library = testLibrary([PROFILES.head, PROFILES.uplight, PROFILES.tube, hangOnly, bar, listsPlaces]);

const truss = (fields: Partial<ShowObject> = {}) => object("truss", "truss", { position: at(0, 0, -2.9), ...fields });
const booth = object("booth", "booth", { position: at(0, 0, -2.55) });

// New fixtures as the import makes them: patched one after another, at their default spots.
function imported(fixtureId: string, count: number, from = 0): ShowFixture[] {
  const profile = library.get(fixtureId);
  return Array.from({ length: count }, (_, i) => ({
    id: `${fixtureId}#${from + i}`,
    name: `${fixtureId} ${from + i + 1}`,
    fixtureId,
    modeId: "8ch",
    universe: 0,
    address: 1 + 8 * (from + i),
    ...newFixturePosition(profile, from + i),
  }));
}

const placed = (show: ShowDocument, fixtureId: string) => show.fixtures.filter((f) => f.fixtureId === fixtureId);

describe("placing imported fixtures", () => {
  it.each<[string, ShowObject[], string, number, (show: ShowDocument, fixtures: ShowFixture[]) => void]>([
    ["five heads that may hang, with a truss: all on the truss", [booth, truss()], PROFILES.head.id, 5, (show, fixtures) => {
      expect(fixtures.map((f) => f.attach)).toEqual([-2, -1, 0, 1, 2].map((t) => ({ to: "truss", mount: "under", t, turn: 0 })));
      expect(fixtures.every((f) => f.placement === "hanging" && f.position[1] === 2.805)).toBe(true);
      expect(show.objects).toHaveLength(2);
    }],
    ["three such heads with a truss: each on a new totem beside the booth", [booth, truss()], PROFILES.head.id, 3, (show, fixtures) => {
      const totems = show.objects!.filter((o) => o.kind === "totem");
      expect(totems).toHaveLength(3);
      expect(fixtures.map((f) => f.attach?.mount)).toEqual(["top", "top", "top"]);
      expect(new Set(fixtures.map((f) => f.attach?.to))).toEqual(new Set(totems.map((t) => t.id)));
      // The generic booth is 2 m wide: pairs 1.9 and 3.1 m from its middle, 0.35 m forward of it.
      expect(totems.map((t) => [t.position[0], t.position[2]])).toEqual([[-3.1, -2.2], [-1.9, -2.2], [1.9, -2.2]]);
    }],
    ["heads that hang but go on no totem, without a truss: left on the floor", [booth], hangOnly.id, 5, (show, fixtures) => {
      expect(fixtures.map((f) => [f.position, f.attach])).toEqual(imported(hangOnly.id, 5).map((f) => [f.position, undefined]));
      expect(show.objects).toHaveLength(1);
    }],
    ["four uplights without a booth: a 4.5 m row on the back wall, tipped toward it", [], PROFILES.uplight.id, 4, (_show, fixtures) => {
      expect(fixtures.map((f) => f.position)).toEqual([-2.25, -0.75, 0.75, 2.25].map((x) => [x, 0, -3.75]));
      expect(fixtures.every((f) => f.rotation[0] === -14 && f.rotation[1] === 0)).toBe(true);
    }],
    ["uplights that list their placements: tipped toward the wall all the same", [], listsPlaces.id, 2, (_show, fixtures) => {
      expect(fixtures.map((f) => f.rotation)).toEqual([[-14, 0, 0], [-14, 0, 0]]);
    }],
    ["two pixel tubes: beside the booth", [booth], PROFILES.tube.id, 2, (_show, fixtures) => {
      expect(fixtures.map((f) => f.position)).toEqual([[-1.9, 0, -2.2], [1.9, 0, -2.2]]);
    }],
  ])("%s", (_, objects, fixtureId, count, check) => {
    const show = placeImported(doc([], objects), library, imported(fixtureId, count));
    check(show, placed(show, fixtureId));
  });

  it("skips the spots beside the booth where something stands", () => {
    const speaker = object("box", "crate", { position: at(1.9, 0, -2.2), params: { w: 0.5, d: 0.5, h: 0.5 } });
    const show = placeImported(doc([], [booth, speaker]), library, imported(PROFILES.tube.id, 2));
    expect(placed(show, PROFILES.tube.id).map((f) => f.position)).toEqual([[-3.1, 0, -2.2], [3.1, 0, -2.2]]);
  });

  it("drops the bar spots outside the room, and the fixtures without one keep their default spots", () => {
    // A room 8 m wide: only the first pair, 3 m either side, lies inside it.
    const narrow: ShowDocument = { ...doc([], [booth]), spaceEdit: { widthM: 8 } };
    const fixtures = imported(bar.id, 4);
    const show = placeImported(narrow, library, fixtures);
    const bars = placed(show, bar.id);
    expect(bars.map((f) => [f.position, f.rotation[1]])).toEqual([
      [[-3, 0, -1.2], 15],
      [[3, 0, -1.2], -15],
      [fixtures[2]!.position, 0],
      [fixtures[3]!.position, 0],
    ]);
  });

  it("keeps each profile together on the truss, washes after the rest, left to right", () => {
    const heads = imported(PROFILES.head.id, 3);
    const washes = imported(hangOnly.id, 2, 3);
    // The washes come first in the patch, yet go to the outer spots.
    const fixtures = [...washes.map((f, i) => ({ ...f, address: 1 + i })), ...heads.map((f, i) => ({ ...f, address: 100 + i }))];
    const show = placeImported(doc([], [booth, truss()]), library, fixtures);
    expect(placed(show, PROFILES.head.id).map((f) => f.attach?.t)).toEqual([-1, 0, 1]);
    expect(placed(show, hangOnly.id).map((f) => f.attach?.t)).toEqual([-2, 2]);
  });

  it("is one undoable edit: one undo takes every imported fixture and totem away", () => {
    const before = doc([], [booth, truss()]);
    const fixtures = [...imported(PROFILES.head.id, 3), ...imported(PROFILES.uplight.id, 2, 3)];
    const history = commit(load(before), (s) => placeImported(s, library, fixtures), null, false, 1000);
    expect(history.present.fixtures).toHaveLength(5);
    expect(history.present.objects!.filter((o) => o.kind === "totem")).toHaveLength(3);
    expect(undo(history).present).toBe(before);
  });

  it.each<[string, ShowObject[], string, number, Layout]>([
    ["uplights on the back wall", [], PROFILES.uplight.id, 4, { shape: "row", anchor: "back-wall", span: 4.5 }],
    ["uplights behind a booth off the middle", [object("booth", "booth", { position: at(3, 0, -2.55) })], PROFILES.uplight.id, 3, { shape: "row", anchor: "booth", side: "behind", span: 3.2 }],
    ["heads on a turned truss", [booth, truss({ position: at(1, 0, -1), rotation: [0, 30, 0] })], PROFILES.head.id, 6, { shape: "row", anchor: "truss", span: 5 }],
  ])("stands %s on the spots a Describe plan would use", (_, objects, fixtureId, count, layout) => {
    const show = placeImported(doc([], objects), library, imported(fixtureId, count));
    const spots = layoutSpots(layout, count, roomOf(effectiveSpace(show)), objects).spots;
    const byX = (a: number[], b: number[]) => a[0] - b[0] || a[1] - b[1];
    const lights = placed(show, fixtureId).map((f) => [f.position[0], f.position[2]]).sort(byX);
    const wanted = spots.map((p) => [p.x, p.z]).sort(byX);
    expect(lights).toHaveLength(wanted.length);
    // Lights on a truss stand where their place along it puts them: within a centimetre of the spot.
    lights.forEach((p, i) => p.forEach((v, k) => expect(Math.abs(v - wanted[i][k])).toBeLessThanOrEqual(0.01)));
  });
});

import { describe, expect, it } from "vitest";
import { PROFILES, at, doc, fixture, object } from "../../show/testKit";
import type { ShowDocument, ShowFixture } from "../../show/showDocument";
import { placeSpot } from "../../show/placing";
import { lightsPlacement, placeNewLights } from "./placeLights";

// Lights from the library dialog placed where the stage was clicked: on the truss beam, on an
// object's top or on the floor, added and placed in the one edit.
const stage = (): ShowDocument =>
  doc(
    [fixture({ id: "old", fixtureId: PROFILES.head.id })],
    [object("truss", "truss", { position: at(0, 0, -2.9) }), object("box", "box", { position: at(3, 0, 1), params: { w: 2, d: 1, h: 0.5 } })],
  );
const newLights = (count: number, fixtureId: string): ShowFixture[] =>
  Array.from({ length: count }, (_, i) => fixture({ id: `n${i}`, name: `New ${i + 1}`, fixtureId, address: 10 + i }));
const added = (show: ShowDocument) => show.fixtures.filter((f) => f.id.startsWith("n"));

describe("placing new lights at the stage's click", () => {
  it.each([
    ["heads clicked on the truss beam hang under it, 0.6 m apart", PROFILES.head, placeSpot(0.31, -2.92, "truss", 2.95), { mount: "under", to: "truss", y: 2.805, xs: [0, 0.6] }],
    ["uplights clicked on the box's top stand on it", PROFILES.uplight, placeSpot(3, 1, "box", 0.5), { mount: "top", to: "box", y: 0.5, xs: [2.4, 3.6] }],
    ["heads clicked on the floor stand there in a row", PROFILES.head, placeSpot(-1.02, 2.03, null, 0), { mount: undefined, to: undefined, y: 0, xs: [-1.6, -0.4] }],
    ["uplights clicked on the truss (they can't hang) stand on the floor below it", PROFILES.uplight, placeSpot(0, -2.9, "truss", 2.95), { mount: undefined, to: undefined, y: 0, xs: [-0.6, 0.6] }],
  ])("%s", (_, profile, spot, expected) => {
    const show = stage();
    const placed = placeNewLights(show, newLights(2, profile.id), profile, spot)!;
    expect(placed.fixtures.slice(0, 1)).toEqual(show.fixtures);
    const lights = added(placed);
    expect(lights.map((f) => f.address)).toEqual([10, 11]);
    expect(lights.map((f) => [f.attach?.mount, f.attach?.to, f.position[1]])).toEqual([
      [expected.mount, expected.to, expected.y],
      [expected.mount, expected.to, expected.y],
    ]);
    expect(lights.map((f) => f.position[0]).sort((a, b) => a - b)).toEqual(expected.xs);
  });

  it("leaves lights that only hang waiting when the floor is clicked", () => {
    const trussOnly = { ...PROFILES.head, placements: ["hanging" as const] };
    expect(placeNewLights(stage(), newLights(2, trussOnly.id), trussOnly, placeSpot(0, 2, null, 0))).toBeNull();
    const pending = lightsPlacement(trussOnly, 2, (fixtures) => newLights(2, trussOnly.id).map((l) => ({ ...l, name: `${l.name} of ${fixtures.length}` })));
    expect(pending.place(stage(), placeSpot(0, 2, null, 0))).toBeNull();
  });

  it("names and patches the lights against the show at the click, selects them and says so", () => {
    const one = lightsPlacement(PROFILES.uplight, 1, (fixtures) => newLights(1, PROFILES.uplight.id).map((l) => ({ ...l, name: `Par ${fixtures.length + 1}` })));
    expect([one.label, one.hint]).toEqual(["Par", "Click the stage to place the Par"]);
    const placedOne = one.place(stage(), placeSpot(0, 2, null, 0))!;
    expect(placedOne.selection).toEqual({ primary: "n0", also: [] });
    expect(placedOne.toast).toBe("Added Par 2. Drag it into place.");

    const seen: string[][] = [];
    const four = lightsPlacement(PROFILES.head, 4, () => newLights(4, PROFILES.head.id), (ids) => seen.push([...ids]));
    expect([four.label, four.hint]).toEqual(["4 × Head", "Click the stage to place 4 × Head"]);
    const placed = four.place(stage(), placeSpot(0, 2, null, 0))!;
    expect(placed.selection).toEqual({ primary: "n3", also: ["n0", "n1", "n2"] });
    expect(placed.toast).toBe("Added 4 × Head. Drag them into place.");
    four.afterPlacing!(placed);
    expect(seen).toEqual([["n3", "n0", "n1", "n2"]]);
  });

  it.each([
    [[1.234, -0.024], [1.25, 0]],
    [[-2.976, 0.074], [-3, 0.05]],
  ])("puts the click %j on the 0.05 m grid", ([x, z], expected) => {
    const spot = placeSpot(x, z, null, 0);
    expect([spot.x, spot.z]).toEqual(expected);
    expect(Object.is(spot.z, -0)).toBe(false);
  });
});

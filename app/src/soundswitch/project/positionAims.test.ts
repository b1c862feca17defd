import { describe, expect, it } from "vitest";
import { PROFILES, fixture, testLibrary } from "../fixtures/profiles";
import { testVenue, venueLight } from "../fixtures/testVenue";
import { autoloopPositionAims, positionAims } from "./positionAims";
import { emptyLight, type Autoloop, type SceneLight } from "../../show/sceneRecords/records";
import type { CellId, VenuePosition } from "../venue/venueTypes";

const library = testLibrary();
const heads = [
  fixture("plain", PROFILES.wash8, 0, 1, 0),
  fixture("panInverted", PROFILES.wash8, 0, 20, 0),
  fixture("tiltInverted", PROFILES.wash8, 0, 40, 0),
  fixture("unreadFlags", PROFILES.wash8, 0, 60, 0),
  fixture("noPanTilt", PROFILES.wash8, 0, 80, 0),
  fixture("notInPosition", PROFILES.wash8, 0, 100, 0),
];
const twoCells: CellId[] = [{ node: 90, cell: 1 }, { node: 91, cell: 2 }];
const venue = testVenue("v1", [
  venueLight({ node: 5, address: 1 }),
  venueLight({ node: 6, address: 20, invert: { pan: true, tilt: false } }),
  venueLight({ node: 7, address: 40, invert: { pan: false, tilt: true } }),
  venueLight({ node: 8, address: 60, invert: null }),
  venueLight({ node: 9, address: 80, cellIds: twoCells }),
  venueLight({ node: 10, address: 100 }),
]);

const stored = { pan: 0.25, tilt: 0.6 };
const holding = (id: string, nodes: number[], venueId = "v1"): VenuePosition =>
  ({ id, name: id, color: [0, 0, 0], venues: new Map([[venueId, new Map(nodes.map((n) => [n, stored]))]]) });
const positions = [holding("up", [5, 6, 7, 8, 9, 90, 91]), holding("elsewhere", [5, 6], "v2"), holding("empty", [])];

const at = (fixtureId: string, id: string | null): SceneLight => ({ ...emptyLight(fixtureId), position: id ? { id, name: id } : null });

describe("Position aims of a scene", () => {
  const lights = heads.map((h) => at(h.id, "up"));
  const aims = positionAims({ lights }, heads, positions, venue, new Map(), library);

  it.each([
    ["a head takes the Position's stored pan and tilt", "plain", stored],
    ["an inverted pan gives 1 − pan", "panInverted", { pan: 0.75, tilt: 0.6 }],
    ["an inverted tilt gives 1 − tilt", "tiltInverted", { pan: 0.25, tilt: 0.4 }],
    ["invert flags that did not read give no aim", "unreadFlags", undefined],
    ["a light without a pan and tilt cell gives no aim", "noPanTilt", undefined],
    ["a Position missing the light's node gives no aim", "notInPosition", undefined],
  ])("%s", (_, id, aim) => {
    expect(aims.get(id)).toEqual(aim);
  });

  it("aims only the lights that name a Position held in this venue", () => {
    const scene = { lights: [at("plain", null), at("panInverted", "elsewhere"), at("tiltInverted", "gone")] };
    expect(positionAims(scene, heads, positions, venue, new Map(), library).size).toBe(0);
  });

  it("is empty without a venue or Positions", () => {
    expect(positionAims({ lights }, heads, null, venue, new Map(), library).size).toBe(0);
    expect(positionAims({ lights }, heads, positions, null, new Map(), library).size).toBe(0);
  });
});

describe("Position aims of an autoloop", () => {
  const autoloop: Pick<Autoloop, "steps"> = {
    steps: [
      { id: "a", name: "A", lights: [at("plain", "up")], beats: 4, effects: [] },
      {
        id: "b", name: "B", lights: [], beats: 4,
        effects: [{ id: "e", kind: "position-chase", fixtureIds: null, beatLength: 1, positions: [{ id: "empty", name: "Empty" }, { id: "elsewhere", name: "E" }] }],
      },
    ],
  };

  it("maps every named Position to the aims every show fixture has there, leaving out Positions without aims", () => {
    const byPosition = autoloopPositionAims(autoloop, heads, positions, venue, new Map(), library);
    expect([...byPosition.keys()]).toEqual(["up"]);
    expect(Object.fromEntries(byPosition.get("up")!)).toEqual({
      plain: stored,
      panInverted: { pan: 0.75, tilt: 0.6 },
      tiltInverted: { pan: 0.25, tilt: 0.4 },
    });
  });
});

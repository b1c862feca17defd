import { describe, expect, it } from "vitest";
import { buildLook, lookFingerprint } from "./buildLook";
import { fingerprintText } from "./fingerprint";
import { PROFILES, fixture, testLibrary } from "../fixtures/profiles";
import { attribute, position, testVenue, venueLight, venueProfile } from "../fixtures/testVenue";
import { integerHeads } from "./headAim";
import { emptyLight, type Scene, type SceneLight } from "../../show/sceneRecords/records";
import { soundSwitchChannels } from "../project/soundSwitchTables";
import { chooseVenue, findVenue, lightCategories, pairScene, positionHolds, projectVenueLabel } from "../project/venuePairing";
import type { VenueFile } from "../venue/venueTypes";

const library = testLibrary();
const GUID = "11111111-2222-4333-8444-555555555555";
const profiles = new Map([[GUID, venueProfile(5, { attributes: [attribute(3, 0), attribute(4, 1), attribute(1, 2), attribute(2, 3), attribute(9, 4)] })]]);

const lit = (id: string, l: Partial<SceneLight> = {}): SceneLight => ({ ...emptyLight(id), intensity: 1, ...l });
const scene = (lights: SceneLight[], name = "Look"): Scene => ({ id: "s", name, lights, fadeIn: 1, fadeOut: 2 });
const noAim = () => undefined;

describe("pairing show fixtures with venue lights", () => {
  const par = fixture("par", PROFILES.rgbw, 0, 1, 0);
  it.each([
    ["universe 1, address 1", { universe: 1, address: 1 }, true],
    ["universe 0", { universe: 0, address: 1 }, false],
    ["an unknown address", { universe: 1, address: null }, false],
    ["another address", { universe: 1, address: 2 }, false],
  ])("a fixture on 0/1 with a light on %s", (_, at, pairs) => {
    const venue = testVenue("v", [venueLight({ node: 5, ...at })]);
    const { paired, missing } = pairScene(scene([lit("par")]), [par], venue, new Map(), library);
    expect(paired.length).toBe(pairs ? 1 : 0);
    expect(missing.map((f) => f.id)).toEqual(pairs ? [] : ["par"]);
  });

  it("gives two fixtures at one address two lights when there are two, else the same one", () => {
    const a = fixture("a", PROFILES.rgbw, 0, 9, 0);
    const b = fixture("b", PROFILES.rgbw, 0, 9, 0);
    const two = testVenue("v", [venueLight({ node: 5, address: 9 }), venueLight({ node: 6, address: 9 })]);
    const one = testVenue("v", [venueLight({ node: 5, address: 9 })]);
    const nodes = (v: typeof two) => pairScene(scene([lit("a"), lit("b")]), [a, b], v, new Map(), library).paired.map((p) => p.light.node);
    expect(nodes(two)).toEqual([5, 6]);
    expect(nodes(one)).toEqual([5, 5]);
  });

  it("accepts another model only when its mode has as many channels", () => {
    const wash = fixture("w", PROFILES.wash8, 0, 1, 0);
    const venue = (_channels: number) => testVenue("v", [venueLight({ node: 5, guid: GUID })]);
    const withCount = (n: number) => new Map([[GUID, venueProfile(n)]]);
    expect(pairScene(scene([lit("w")]), [wash], venue(6), withCount(6), library).paired).toHaveLength(1);
    expect(pairScene(scene([lit("w")]), [wash], venue(7), withCount(7), library).paired).toHaveLength(0);
  });
});

describe("choosing and finding the venue", () => {
  const par = fixture("par", PROFILES.rgbw, 0, 1, 0);
  const empty = testVenue("e", [], [], "Empty");
  const full = testVenue("f", [venueLight({ node: 5 })], [], "Full");
  const file: VenueFile = { venues: [empty, full], profiles: new Map(), positions: null };

  it("takes the remembered venue of this project, else the one pairing the most", () => {
    expect(chooseVenue(file, [par], "/p/A.ssproj", { project: "/p/A.ssproj", venue: "e" }, library)?.id).toBe("e");
    expect(chooseVenue(file, [par], "/p/B.ssproj", { project: "/p/A.ssproj", venue: "e" }, library)?.id).toBe("f");
    expect(chooseVenue({ ...file, venues: [] }, [par], "/p", null, library)).toBeNull();
  });

  it("goes on past a remembered project that no longer reads, and takes a failing list as empty", async () => {
    const reads: string[] = [];
    const source = (list: () => Promise<string[]>) => ({
      listProjects: list,
      readVenueFile: async (p: string) => {
        reads.push(p);
        if (p === "/gone") throw new Error("unreadable");
        return file;
      },
    });
    const found = await findVenue(source(async () => ["/a", "/gone"]), [par], { project: "/gone", venue: "e" }, library);
    expect(reads).toEqual(["/gone", "/a"]);
    expect(found && { project: found.project, venue: found.venue.id }).toEqual({ project: "/a", venue: "f" });
    expect(await findVenue(source(() => Promise.reject(new Error("no"))), [par], null, library)).toBeNull();
    expect(projectVenueLabel({ project: "C:\\Music\\My Show.SSPROJ\\", venue: full })).toBe("My Show · Full");
  });
});

describe("building a look", () => {
  const head = fixture("head", PROFILES.wash8, 0, 1, 0);
  const fine = fixture("fine", PROFILES.wash, 0, 20, 0);
  const headLight = (invert: { pan: boolean; tilt: boolean } | null) => venueLight({ node: 7, address: 1, invert });
  const build = (s: Scene, invert: { pan: boolean; tilt: boolean } | null = { pan: true, tilt: false }, slot = 1, positions = null as ReturnType<typeof position>[] | null) => {
    const venue = testVenue("v", [headLight(invert), venueLight({ node: 8, address: 20 })]);
    const pairing = pairScene(s, [head, fine], venue, new Map(), library);
    return buildLook(s, pairing, "v", slot, () => ({ pan: 0.25, tilt: 0.5 }), positions, null, library);
  };

  it("mirrors an inverted 8-bit pan and sends its whole DMX value in the fingerprint", () => {
    const { look } = build(scene([lit("head", { point: [1, 2, 3] }), lit("fine", { point: [0, 0, 0] })]));
    const [eight, sixteen] = look.aim!.heads;
    expect(eight.pan).toBeCloseTo(191 / 255, 9);
    expect(eight.tilt).toBe(0.5);
    expect(integerHeads([eight])[0]).toMatchObject({ pan: 191, tilt: 128 });
    // The fingerprint hashes whole DMX values: a tilt within one DMX step hashes alike.
    const s = scene([lit("head", { point: [1, 2, 3] })]);
    const venue = testVenue("v", [headLight({ pan: true, tilt: false })]);
    const print = (tilt: number) => lookFingerprint(buildLook(s, pairScene(s, [head], venue, new Map(), library), "v", 1, () => ({ pan: 0.25, tilt }), null, null, library).look);
    expect(print(0.5001)).toBe(print(0.5));
    expect(print(0.51)).not.toBe(print(0.5));
    expect(sixteen).toMatchObject({ pan: 0.25, fine: true });
    expect(look.aim!.color).toEqual([61, 139, 253]);
  });

  it("reports a head with unknown invert flags as not aimed and still sends its light", () => {
    const { look, notAimed } = build(scene([lit("head", { point: [1, 2, 3], color: [255, 0, 0] })]), null);
    expect(notAimed.map((f) => f.id)).toEqual(["head"]);
    expect(look.aim).toBeNull();
    expect(look.lights).toEqual([{ cell: 7, intensity: 1, color: [255, 0, 0], strobe: null }]);
  });

  it("sends a movement with a Position, never a Position and an aim on one head", () => {
    const held = [position("p1", "v", [7])];
    const both = build(scene([lit("head", { position: { id: "p1", name: "P" }, movement: { shape: 2, size: 0.5, speed: 0.3 }, point: [1, 1, 1] })]), undefined, 1, held);
    expect(both.look.positions).toEqual([{ cell: 7, position: "p1" }]);
    expect(both.look.movements).toEqual([{ cell: 7, shape: 2, speed: 0.3, size: 0.5 }]);
    expect(both.look.aim).toBeNull();
    const elsewhere = build(scene([lit("head", { position: { id: "p1", name: "P" } })]), undefined, 1, [position("p1", "v", [99])]);
    expect(elsewhere.notAimed.map((f) => f.id)).toEqual(["head"]);
    expect("positions" in elsewhere.look).toBe(false);
  });

  it("fingerprints the same look alike in any slot, and anew for a new intensity or name", () => {
    const print = (s: Scene, slot: number) => lookFingerprint(build(s, undefined, slot).look);
    const base = print(scene([lit("head", { point: [1, 2, 3] })]), 1);
    expect(print(scene([lit("head", { point: [1, 2, 3] })]), 9)).toBe(base);
    expect(print(scene([lit("head", { point: [1, 2, 3], intensity: 0.99 })]), 1)).not.toBe(base);
    expect(print(scene([lit("head", { point: [1, 2, 3] })], "Other"), 1)).not.toBe(base);
    expect(base).toMatch(/^[0-9a-f]{16}$/);
  });

  it("cuts the aim's name to 300 units without splitting a surrogate pair", () => {
    const name = "a".repeat(290) + "\u{1F600}" + "b";
    const { look } = build(scene([lit("head", { point: [1, 2, 3] })], name));
    expect(look.aim!.name).toBe("lumvik · " + "a".repeat(290));
    expect(look.name).toBe(name);
  });

  it("places gobo values on the SoundSwitch attribute of the same channel, or sets none", () => {
    const spot = fixture("spot", PROFILES.spot, 0, 30, 0);
    const venue = testVenue("v", [venueLight({ node: 4, address: 30, guid: GUID })]);
    const cues = (attributes: SceneLight["attributes"], p = profiles) => {
      const s = scene([{ ...emptyLight("spot"), attributes }]);
      return buildLook(s, pairScene(s, [spot], venue, p, library), "v", 1, noAim, null, p, library);
    };
    expect(cues({ gobo: 40 }).look.attributes).toEqual([{ node: 4, attribute: 9, value: 40 }]);
    const unplaced = cues({ gobo: 40, prism: 3 });
    expect(unplaced.notSet.map((f) => f.id)).toEqual(["spot"]);
    expect("attributes" in unplaced.look).toBe(false);
  });
});

describe("the fingerprint hash", () => {
  it.each([
    ["abc", "7a91f9f91ac18c8d"],
    ["", fingerprintText("")],
  ])("hashes %j", (text, hex) => {
    expect(fingerprintText(text)).toBe(hex);
    expect(hex).toMatch(/^[0-9a-f]{16}$/);
  });
});

describe("venue-derived tables", () => {
  const spot = fixture("spot", PROFILES.spot, 0, 40, 0);
  const venue = testVenue("v", [venueLight({ node: 4, address: 40, guid: GUID, category: "mover-primary" })]);

  it("reads the channel table, Position holds and category from the paired light", () => {
    const table = soundSwitchChannels(spot, venue, profiles, library)!;
    expect(table.byChannel.get(0)?.map((a) => a.id)).toEqual([3]);
    expect(table.complete).toBe(true);
    expect(table.invert).toEqual({ pan: false, tilt: false });
    expect(soundSwitchChannels(fixture("x", PROFILES.flash, 0, 200, 0), venue, profiles, library)).toBeNull();
    const holds = positionHolds([spot], venue, profiles, [position("p1", "v", [4]), position("p2", "v", [5])], library);
    expect([...holds.get("spot")!]).toEqual(["p1"]);
    expect(lightCategories([spot], venue, profiles, library).get("spot")).toBe("mover-primary");
  });
});

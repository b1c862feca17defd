import { describe, expect, it } from "vitest";
import { FixtureLibrary } from "../../library/library";
import type { FixtureProfile } from "../../library/profile";
import { DmxStore, encodeDmxFrames } from "../../live/dmxStore";
import { newShow, type ShowDocument, type ShowFixture } from "../../show/showDocument";
import type { Venue, VenueLight, VenueProfile } from "../venue/venueTypes";
import { canImport, importedFixtures, importNames, importOverlaps } from "./importFixtures";
import {
  applyProfileChoice,
  changeRow,
  importRows,
  ROW_STATE_LABELS,
  rowState,
  venueOpenFixtures,
  type ImportRow,
} from "./importRows";
import { LiveChannelObserver, liveCheck } from "./liveCheck";
import { matchVenueLight, venueSearchText } from "./matchVenueLight";

const WASH = "6a0f3c1e-2b4d-4e8f-9a1b-2c3d4e5f6a7b";
const BAR = "7b1e4d2f-3c5e-4f90-8b2c-3d4e5f6a7b8c";
const MOVER = "8c2f5e30-4d6f-4a01-9c3d-4e5f6a7b8c9d";
const SLIM = "9d3a6f41-5e70-4b12-8d4e-5f6a7b8c9dae";
const NOBODY = "0e4b7a52-6f81-4c23-9e5f-6a7b8c9daebf";

// Mode ids "<n>ch", a second mode of the same count "<n>ch-b".
const modes = (...counts: number[]) =>
  counts.map((n, i) => ({
    id: counts.indexOf(n) === i ? `${n}ch` : `${n}ch-b`,
    name: `${n} channels`,
    blocks: [{ part: "head" as const, channels: Array.from({ length: n }, (_, c) => `c${c}`) }],
  }));
const sent = (...channels: number[]) => Array.from({ length: Math.max(...channels) }, (_, i) => (channels.includes(i + 1) ? 1 : 0));

function fixture(id: string, manufacturer: string, model: string, channelCounts: number[], soundswitch?: FixtureProfile["soundswitch"]): FixtureProfile {
  return { id, manufacturer, model, category: "uplight", mount: "floor", physical: {}, modes: modes(...channelCounts), ...(soundswitch ? { soundswitch } : {}) };
}

const library = new FixtureLibrary([
  fixture("test/wash", "Lumen", "Wash Seven", [5, 8], [
    { profile: "Old name", guid: WASH, modes: { 0: "8ch" } },
    { profile: "Wash 7", guid: `{${WASH.toUpperCase()}}`, modes: { 0: "5ch", 1: "8ch", 2: "99ch" } },
  ]),
  fixture("test/bar", "Lumen", "Bar", [4], [{ profile: "Renamed bar", guid: BAR, modes: { 0: "4ch" } }]),
  fixture("test/mover", "Lumen", "Mover", [12], [{ profile: "Mover", guid: "", modes: { 1: "12ch" } }]),
  fixture("test/slim", "Chauvet", "SlimPAR Pro-H", [3, 7, 12]),
  fixture("test/slim-wide", "Chauvet", "SlimPAR Pro H", [3, 7, 7]),
]);

const profiles = new Map<string, VenueProfile>(
  [
    [WASH, "Wash 7", "Lumen", [5, 8, 10]],
    [BAR, "Bar 4", "Lumen", [4]],
    [MOVER, "Mover", "Other maker", [6, 12]],
    [SLIM, "slimpar pro-h (RGBA)", "Chauvet DJ", [7]],
    [NOBODY, "Nothing Like It", "Nobody", [3]],
  ].map(([guid, name, manufacturer, counts]) => [
    guid as string,
    { name: name as string, manufacturer: manufacturer as string, modes: counts as number[], cells: [], attributes: [] },
  ]),
);

let nextNode = 1;
function light(guid: string | null, mode: number, address: number | null, name = "Light", universe = 1): VenueLight {
  const read = <T>(value: T | null) => (value === null ? ({ ok: false, why: "missing" } as const) : ({ ok: true, value } as const));
  return {
    node: nextNode++,
    name,
    cells: 1,
    cellIds: [],
    guid: guid === null ? { ok: false, why: "implausible" } : { ok: true, value: guid },
    mode: read(mode),
    universe: read(address === null ? null : universe),
    address: read(address),
    invert: { ok: true, value: { pan: false, tilt: false } },
  };
}

const venueOf = (...lights: VenueLight[]): Venue => ({ id: "v", name: "Club", lights, branches: [] });
const placed = (id: string, name: string, fixtureId: string, modeId: string, universe: number, address: number): ShowFixture => ({
  id, name, fixtureId, modeId, universe, address, position: [0, 0, 0], rotation: [0, 0, 0],
});
const showWith = (...fixtures: ShowFixture[]): ShowDocument => ({ ...newShow(0), fixtures });
const empty = showWith();

describe("matching a SoundSwitch light with the library", () => {
  it.each([
    ["a link with its GUID and profile name", light(WASH, 0, 1), "test/wash", "5ch"],
    ["a link by GUID when the profile was renamed", light(BAR, 0, 1), "test/bar", "4ch"],
    ["a link without a GUID by profile name", light(MOVER, 1, 1), "test/mover", "12ch"],
    ["a linked mode the fixture lacks gives no mode", light(WASH, 2, 1), "test/wash", null],
    ["a mode number the link does not list gives no mode", light(MOVER, 0, 1), "test/mover", null],
  ])("%s", (_name, l, fixtureId, modeId) => {
    const match = matchVenueLight(l, profiles, library);
    expect([match.fixture?.id, match.modeId, match.candidates]).toEqual([fixtureId, modeId, []]);
  });

  it("finds fixtures by name, the maker through its alias, ignoring case, punctuation and a bracketed suffix", () => {
    // In library order (maker, then model).
    expect(matchVenueLight(light(SLIM, 0, 1), profiles, library)).toEqual({ fixture: null, modeId: null, candidates: ["test/slim-wide", "test/slim"] });
    expect(matchVenueLight(light(NOBODY, 0, 1), profiles, library).candidates).toEqual([]);
    expect(matchVenueLight(light(null, 0, 1), profiles, library)).toEqual({ fixture: null, modeId: null, candidates: [] });
  });

  it("orders name candidates built-in, then user, then open library", () => {
    const lib = new FixtureLibrary([fixture("test/z", "ADJ", "Mega Par", [3])]);
    lib.setUser([fixture("user/mega-par-abcd", "American DJ", "Mega Par", [3])]);
    lib.setOpen([{ id: "ofl/adj/mega-par", library: "ofl", key: "adj/mega-par", file: "ofl/adj", manufacturer: "ADJ", model: "Mega-Par", category: "uplight", modes: [["3 channels", 3]] }], undefined);
    const mega = new Map([[WASH, { name: "Mega Par [2019]", manufacturer: "americanDJ", modes: [3], cells: [], attributes: [] }]]);
    expect(matchVenueLight(light(WASH, 0, 1), mega, lib).candidates).toEqual(["test/z", "user/mega-par-abcd", "ofl/adj/mega-par"]);
    expect(venueOpenFixtures(venueOf(light(WASH, 0, 1)), mega, lib)).toEqual(["ofl/adj/mega-par"]);
  });

  it.each([
    ["Chauvet DJ", "SlimPAR Pro H (RGBA)", "Chauvet SlimPAR Pro H"],
    ["American DJ", "Mega Par [2019]", "Mega Par"],
    ["  Lumen ", "Wash 7", "Lumen Wash 7"],
  ])("searches %s %s as %s", (maker, model, text) => {
    expect(venueSearchText(maker, model)).toBe(text);
  });
});

describe("import rows", () => {
  const state = (row: ImportRow, show: ShowDocument = empty) => rowState(row, library, show);

  it("gives every state with its label", () => {
    const show = showWith(placed("a", "Wash Seven 1", "test/wash", "5ch", 0, 100));
    const rows = importRows(
      venueOf(
        light(NOBODY, 0, 1),
        light(WASH, 0, null),
        light(WASH, 0, 510),
        light(WASH, 0, 100),
        light(SLIM, 0, 20),
        light(WASH, 0, 30),
      ),
      profiles, library, show,
    );
    expect(rows.map((r) => [rowState(r, library, show), ROW_STATE_LABELS[rowState(r, library, show)], r.include])).toEqual([
      ["to-choose", "To choose", true],
      ["address-not-read", "Address not read", true],
      ["past-the-end", "Past channel 512", true],
      ["already-here", "Already here", false],
      ["suggested", "Suggested", true],
      ["ready", "Ready", true],
    ]);
    expect(rows.map((r) => [r.found, r.asks.mode, r.asks.address])).toEqual([
      [null, true, false], ["link", false, true], ["link", false, true], ["link", false, false], ["name", true, false], ["link", false, false],
    ]);
    // By name, the candidate with exactly one mode of the light's channel count wins.
    expect([rows[4]!.fixtureId, rows[4]!.modeId, rows[4]!.channels]).toEqual(["test/slim", "7ch", 7]);
  });

  it("keeps asking for the address once a row needed it", () => {
    const [past] = importRows(venueOf(light(WASH, 0, 510)), profiles, library, empty);
    const moved = changeRow([past!], 0, { address: 500 }, library, empty).rows[0]!;
    expect([state(past!), state(moved), moved.asks.address]).toEqual(["past-the-end", "ready", true]);
    const [byName] = importRows(venueOf(light(SLIM, 0, 510)), profiles, library, empty);
    expect(state(changeRow([byName!], 0, { address: 500 }, library, empty).rows[0]!)).toBe("suggested");
  });

  it("applies a chosen profile to every light of the same GUID, fitting other modes by channel count", () => {
    const rows = importRows(venueOf(light(NOBODY, 0, 1), light(NOBODY, 0, 10), light(NOBODY, 1, 20), light(WASH, 0, 30)), profiles, library, empty);
    const three = new Map(profiles).set(NOBODY, { ...profiles.get(NOBODY)!, modes: [3, 7] });
    const withCounts = importRows(venueOf(...rows.map((r) => r.light)), three, library, empty);
    const chosen = applyProfileChoice(withCounts, 0, { fixtureId: "test/slim", modeId: "12ch" }, library, empty);
    expect(chosen.rows.map((r) => [r.fixtureId, r.modeId, r.found])).toEqual([
      ["test/slim", "12ch", "chosen"], ["test/slim", "12ch", "chosen"], ["test/slim", "7ch", "chosen"], ["test/wash", "5ch", "link"],
    ]);
    expect(chosen.remembered).toEqual([
      { guid: NOBODY, mode: 0, fixtureId: "test/slim", modeId: "12ch" },
      { guid: NOBODY, mode: 0, fixtureId: "test/slim", modeId: "12ch" },
      { guid: NOBODY, mode: 1, fixtureId: "test/slim", modeId: "7ch" },
    ]);
    // A fixture with two modes of that count leaves the other mode unchosen.
    const wide = applyProfileChoice(withCounts, 0, { fixtureId: "test/slim-wide", modeId: "3ch" }, library, empty);
    expect(wide.rows[2]!.modeId).toBeNull();
    expect(state(wide.rows[2]!)).toBe("to-choose");
    // The remembered choices come back when the rows are built again.
    const again = importRows(venueOf(...rows.map((r) => r.light)), three, library, empty, chosen.remembered);
    expect(again.slice(0, 3).map((r) => [r.fixtureId, r.modeId, r.found])).toEqual([
      ["test/slim", "12ch", "chosen"], ["test/slim", "12ch", "chosen"], ["test/slim", "7ch", "chosen"],
    ]);
  });

  it("finds every light of a venue already imported already here, unticked, and adds nothing", () => {
    const venue = venueOf(light(WASH, 0, 1, "Left"), light(BAR, 0, 10, "Right"), light(MOVER, 1, 20, "Top", 2));
    const first = importRows(venue, profiles, library, empty);
    expect(canImport(first, library, empty)).toBe(true);
    const show = showWith(...importedFixtures(first, library, empty));
    const second = importRows(venue, profiles, library, show);
    expect(second.map((r) => [state(r, show), r.include])).toEqual([
      ["already-here", false], ["already-here", false], ["already-here", false],
    ]);
    expect(canImport(second, library, show)).toBe(false);
    expect(canImport(changeRow(second, 0, { include: true }, library, show).rows, library, show)).toBe(false);
  });
});

describe("adding the rows", () => {
  it("keeps light names, and names the rest after the model, numbered on from the show", () => {
    const show = showWith(placed("a", "Wash Seven 1", "test/wash", "5ch", 0, 100), placed("b", "Wash Seven 3", "test/wash", "5ch", 0, 110));
    const rows = importRows(
      venueOf(light(WASH, 0, 1, "Wash 7"), light(WASH, 0, 10, ""), light(BAR, 0, 20, "Wash Seven 1"), light(NOBODY, 0, 30, "Skipped"), light(WASH, 0, 40, "Wash 7")),
      profiles, library, show,
    );
    expect(importNames(rows, library, show)).toEqual(["Wash Seven 4", "Wash Seven 5", "Wash Seven 1 2", null, "Wash Seven 6"]);
  });

  it("makes show fixtures with the port address, the names and grid spots", () => {
    const rows = importRows(venueOf(light(WASH, 0, 1, "Wash 7"), light(MOVER, 1, 20, "Top", 2)), profiles, library, empty);
    let n = 0;
    expect(importedFixtures(rows, library, empty, () => `new-${++n}`)).toEqual([
      { id: "new-1", name: "Wash Seven 1", fixtureId: "test/wash", modeId: "5ch", universe: 0, address: 1, position: [-2, 0, 1], rotation: [0, 0, 0] },
      { id: "new-2", name: "Top", fixtureId: "test/mover", modeId: "12ch", universe: 1, address: 20, position: [-2, 0, 1], rotation: [0, 0, 0] },
    ]);
  });

  it("marks rows that share channels with patched fixtures or with each other", () => {
    const show = showWith(placed("a", "House par", "test/bar", "4ch", 0, 3));
    const rows = importRows(venueOf(light(WASH, 0, 1, "A"), light(WASH, 0, 20, "B"), light(WASH, 0, 24, "C"), light(WASH, 0, 40, "D")), profiles, library, show);
    expect(importOverlaps(rows, library, show)).toEqual(
      new Map([[0, "Shares channels with House par"], [1, "Shares channels with C"], [2, "Shares channels with B"]]),
    );
  });
});

describe("the live check", () => {
  const observed = (...records: { portAddress: number; data: number[] }[]) => {
    const store = new DmxStore();
    const observer = new LiveChannelObserver();
    for (const r of records) {
      store.apply(encodeDmxFrames([r]));
      observer.observe(store);
    }
    return observer.marked;
  };
  const rowsAt = (...lights: VenueLight[]) => importRows(venueOf(...lights), profiles, library, empty);
  const threeChannels = new FixtureLibrary([fixture("test/three", "X", "Three", [3], [{ profile: "Wash 7", guid: WASH, modes: { 0: "3ch" } }])]);

  it.each([
    ["nothing sent", observed(), rowsAt(light(WASH, 0, 1)), library, { kind: "silent" }],
    ["only zeros sent", observed({ portAddress: 0, data: [0, 0, 0] }), rowsAt(), library, { kind: "silent" }],
    ["channels 1 to 4 against a 3-channel row at 1", observed({ portAddress: 0, data: [9, 9, 9, 9] }),
      importRows(venueOf(light(WASH, 0, 1)), profiles, threeChannels, empty), threeChannels,
      { kind: "uncovered", spans: [{ universe: 1, from: 4, to: 4 }] }],
    ["every sent channel covered", observed({ portAddress: 0, data: [9, 9, 9, 9, 9] }), rowsAt(light(WASH, 0, 1)), library, { kind: "matches" }],
    ["a channel once sent stays marked", observed({ portAddress: 1, data: [0, 5] }, { portAddress: 1, data: [0, 0] }), rowsAt(light(WASH, 0, 1)), library,
      { kind: "uncovered", spans: [{ universe: 2, from: 2, to: 2 }] }],
    ["a row without a mode reaches to the next row", observed({ portAddress: 0, data: sent(1, 10, 16, 32) }),
      rowsAt(light(NOBODY, 0, 1), light(WASH, 0, 11), light(NOBODY, 0, 30)), library,
      { kind: "uncovered", spans: [{ universe: 1, from: 16, to: 16 }] }],
  ])("%s", (_name, marked, rows, lib, expected) => {
    expect(liveCheck(marked, rows, lib, empty)).toEqual(expected);
  });

  it("counts the show's fixtures as covering their channels, spans merged per universe in order", () => {
    const show = showWith(placed("a", "A", "test/bar", "4ch", 2, 1), placed("b", "B", "gone/fixture", "1ch", 0, 7));
    const marked = observed({ portAddress: 2, data: [1, 1, 1, 1, 1, 1] }, { portAddress: 0, data: [0, 0, 0, 0, 0, 1, 1, 1, 1] });
    expect(liveCheck(marked, [], library, show)).toEqual({
      kind: "uncovered",
      spans: [{ universe: 1, from: 6, to: 6 }, { universe: 1, from: 8, to: 9 }, { universe: 3, from: 5, to: 6 }],
    });
  });
});

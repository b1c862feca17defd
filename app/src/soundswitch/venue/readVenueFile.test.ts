import { readFileSync } from "node:fs";
import { describe, expect, it } from "vitest";
import { seededRandom } from "../effects/seededRandom";
import { decodeBase64 } from "./base64";
import { readVenueFile } from "./readVenueFile";
import { guidText } from "./venueBytes";
import { VenueFileReader } from "./venueReaderClient";
import { VENUE_LIMITS, type VenueFile, type VenueLight } from "./venueTypes";

// Venue files written by the synthetic project generator from the descriptions in testdata
// (testdata/make.sh writes them again).
const generated = (name: string): Uint8Array => new Uint8Array(readFileSync(new URL(`./testdata/${name}.bin`, import.meta.url)));

const WASH = "6a0f3c1e-2b4d-4e8f-9a1b-2c3d4e5f6a7b";
const BAR = "7b1e4d2f-3c5e-4f90-8b2c-3d4e5f6a7b8c";
const MOVER = "8c2f5e30-4d6f-4a01-9c3d-4e5f6a7b8c9d";
const CLUB = "c0ffee00-1234-4abc-9def-0123456789ab";
const LOFT = "d00d0000-5678-4def-8123-456789abcdef";

const ok = <T>(value: T) => ({ ok: true, value });
const why = (reason: string) => ({ ok: false, why: reason });
const fields = (guid: string, mode: number, universe: number, address: number, pan = false, tilt = false) => ({
  guid: ok(guid),
  mode: ok(mode),
  universe: ok(universe),
  address: ok(address),
  invert: ok({ pan, tilt }),
});
const lightNamed = (file: VenueFile, name: string): VenueLight => file.venues[0]!.lights.find((l) => l.name === name)!;

describe("reading a generated venue file", () => {
  const file = readVenueFile(generated("venue-main"));

  it("reads back every venue, light, field, cell and branch written", () => {
    expect(file.venues.map((v) => [v.id, v.name])).toEqual([[CLUB, "Club"], [LOFT, "Loft"]]);
    const [club, loft] = file.venues;
    expect(club!.lights.map((l) => l.name)).toEqual(["Wash L", "Bar", "Mover", "Far", "Tilt only", "Bad invert", "Odd mode", "Short bar"]);
    expect(club!.lights[0]).toEqual({
      node: 21, name: "Wash L", cells: 1, cellIds: [{ node: 21, cell: 1 }], ...fields(WASH, 0, 1, 1, false, true), category: "mover-primary",
    });
    expect(club!.lights[1]).toEqual({
      node: 30, name: "Bar", cells: 4,
      cellIds: [{ node: 100000, cell: 2 }, { node: 100001, cell: 3 }, { node: 100002, cell: 4 }, { node: 100003, cell: 5 }],
      ...fields(BAR, 0, 1, 512), category: "multi-cell-primary",
    });
    expect(club!.lights[2]).toEqual({ node: 40, name: "Mover", cells: 1, cellIds: [{ node: 40, cell: 6 }], ...fields(MOVER, 1, 2, 1, true, false), category: "strobe" });
    expect(loft!.lights).toEqual([{ node: 60, name: "Wash 7", cells: 1, cellIds: [{ node: 60, cell: 1 }], ...fields(WASH, 1, 1, 100), category: "wash-primary" }]);
    expect(club!.branches).toEqual([
      { node: 30, parent: null, children: [100000, 100001, 100002, 100003], kind: "light" },
      { node: 50, parent: null, children: [100004, 100005], kind: "group" },
    ]);
    expect(loft!.branches).toEqual([]);
  });

  it("reads profiles with their modes, cells and attributes", () => {
    expect([...file.profiles.keys()]).toEqual([WASH, BAR, MOVER]);
    const wash = file.profiles.get(WASH)!;
    expect([wash.name, wash.manufacturer, wash.modes]).toEqual(["Wash 7", "Lumen", [5, 8, null]]);
    expect(wash.cells).toEqual([{ count: 1, panTilt: 0 }, { count: 1, panTilt: 0 }, { count: 1, panTilt: null }]);
    expect(wash.attributes[0]).toEqual({
      complete: true,
      list: [
        { cell: 0, id: 1, channel: 0, fine: null, from: 0, to: 255, ranges: [{ from: 0, to: 255, action: 1 }] },
        { cell: 0, id: 3, channel: 1, fine: 2, from: 0, to: 65535, ranges: [] },
        { cell: 0, id: 4, channel: 3, fine: 4, from: 0, to: 65535, ranges: [] },
      ],
    });
    expect(wash.attributes[1]!.list.map((a) => [a.id, a.channel, a.fine])).toEqual([[1, 0, null], [3, 5, null], [4, 6, null]]);
    expect(wash.attributes[2]).toEqual({ list: [], complete: false });
    const bar = file.profiles.get(BAR)!;
    expect([bar.manufacturer, bar.modes, bar.cells]).toEqual(["Chauvet DJ", [4], [{ count: 4, panTilt: null }]]);
    expect(bar.attributes[0]!.list.map((a) => [a.cell, a.channel])).toEqual([[0, 0], [1, 1], [2, 2], [3, 3]]);
  });

  it("reads the Positions in their shown order", () => {
    expect(file.positions!.map((p) => [p.id, p.name, p.color])).toEqual([
      ["d1d2d3d4-0000-4000-8000-000000000002", "Crowd", [0, 255, 0]],
      ["d1d2d3d4-0000-4000-8000-000000000001", "Home", [255, 128, 0]],
    ]);
    const [crowd, home] = file.positions!;
    expect(home!.venues.get(CLUB)).toEqual(new Map([[21, { pan: 2147483648 / 4294967295, tilt: 1073741824 / 4294967295 }], [40, { pan: 0, tilt: 1 }]]));
    expect([...crowd!.venues.keys()]).toEqual([CLUB, LOFT]);
    expect(crowd!.venues.get(LOFT)!.size).toBe(0);
  });
});

describe("the reader's edge cases", () => {
  const main = readVenueFile(generated("venue-main"));
  const cut = generated("cut-light");
  it.each([
    ["channel word 511: universe 1, address 512", () => lightNamed(main, "Bar"), { universe: ok(1), address: ok(512) }],
    ["channel word 512: universe 2, address 1", () => lightNamed(main, "Mover"), { universe: ok(2), address: ok(1) }],
    ["channel word 1024: implausible", () => lightNamed(main, "Far"), { universe: why("implausible"), address: why("implausible") }],
    ["invert bytes tilt 1, pan 0", () => lightNamed(main, "Tilt only"), { invert: ok({ pan: false, tilt: true }) }],
    ["an invert byte of 2: implausible", () => lightNamed(main, "Bad invert"), { invert: why("implausible"), guid: ok(WASH) }],
    ["mode 65: implausible", () => lightNamed(main, "Odd mode"), { mode: why("implausible") }],
    ["an unknown category code gives no category", () => lightNamed(main, "Far"), { category: undefined }],
    ["three cells named by two leaves: unaligned", () => lightNamed(main, "Short bar"),
      { node: 50, cells: 2, guid: why("unaligned"), mode: why("unaligned"), universe: why("unaligned"), address: why("unaligned"), invert: why("unaligned"), category: undefined }],
    ["a light ending 210 bytes before the end: missing", () => readVenueFile(cut.subarray(0, cut.length - 9)).venues[0]!.lights[0]!,
      { name: "A", guid: why("missing"), mode: why("missing"), universe: why("missing"), address: why("missing"), invert: why("missing") }],
    ["a light ending 211 bytes before the end: read, without its category", () => readVenueFile(cut.subarray(0, cut.length - 8)).venues[0]!.lights[0]!,
      { guid: ok(WASH), address: ok(8), category: undefined }],
    ["the same light in full has its category", () => readVenueFile(cut).venues[0]!.lights[0]!, { category: "spot-primary" }],
  ] as const)("%s", (_name, light, expected) => {
    const read = light();
    const { category, ...rest } = expected as { category?: string };
    expect(read).toMatchObject(rest);
    // A category of undefined in the table: the light has no category key at all.
    if ("category" in expected) expect(category === undefined ? "category" in read : read.category).toBe(category ?? false);
  });

  it.each([
    ["two tree patterns in one venue: no lights", "two-trees", (f: VenueFile) => [f.venues.length, f.venues[0]!.lights.length], [1, 0]],
    ["a repeated order index: no Positions", "repeated-order", (f: VenueFile) => f.positions, null],
    ["two Position lists: no Positions", "two-lists", (f: VenueFile) => f.positions, null],
    ["a mode-count mismatch: no modes", "venue-main", (f: VenueFile) => f.profiles.get(MOVER), { name: "Mover", manufacturer: "ADJ", modes: [], cells: [], attributes: [] }],
  ] as const)("%s", (_name, file, pick, expected) => {
    expect(pick(readVenueFile(generated(file)))).toEqual(expected);
  });
});

// Everything the reader returns stays within the limits, whatever the bytes.
function expectWithinLimits(file: VenueFile): void {
  const inRange = (n: number, lo: number, hi: number) => Number.isInteger(n) && n >= lo && n <= hi;
  for (const venue of file.venues) {
    for (const light of venue.lights) {
      expect(inRange(light.cells, 1, VENUE_LIMITS.treeNodes) && light.cellIds.length === light.cells).toBe(true);
      if (light.universe.ok) expect(inRange(light.universe.value, 1, 2)).toBe(true);
      if (light.address.ok) expect(inRange(light.address.value, 1, 512)).toBe(true);
      if (light.mode.ok) expect(inRange(light.mode.value, 0, VENUE_LIMITS.modeNumber)).toBe(true);
      expect(light.name.length).toBeLessThanOrEqual(300);
    }
    expect(venue.branches.length).toBeLessThanOrEqual(VENUE_LIMITS.treeNodes);
  }
  for (const profile of file.profiles.values()) {
    expect(profile.modes.length).toBeLessThanOrEqual(VENUE_LIMITS.modeNumber + 1);
    expect(profile.cells.length === profile.modes.length && profile.attributes.length === profile.modes.length).toBe(true);
    for (const n of profile.modes) if (n !== null) expect(inRange(n, 1, 512)).toBe(true);
    for (const cells of profile.cells) if (cells) expect(inRange(cells.count, 1, VENUE_LIMITS.cellsPerMode)).toBe(true);
    for (const attributes of profile.attributes) {
      for (const a of attributes?.list ?? []) {
        expect(inRange(a.channel, 0, 511) && (a.fine === null || inRange(a.fine, 0, 511)) && a.to >= a.from).toBe(true);
        expect(a.ranges.length).toBeLessThanOrEqual(VENUE_LIMITS.rangesPerAttribute);
      }
    }
  }
  for (const position of file.positions ?? []) {
    expect(inRange(position.venues.size, 1, VENUE_LIMITS.positionVenues)).toBe(true);
    for (const heads of position.venues.values()) {
      expect(heads.size).toBeLessThanOrEqual(VENUE_LIMITS.positionEntries);
      for (const { pan, tilt } of heads.values()) expect(pan >= 0 && pan <= 1 && tilt >= 0 && tilt <= 1).toBe(true);
    }
  }
}

describe("damaged bytes", () => {
  it.each([
    ["empty", new Uint8Array(0)],
    ["a few bytes", new Uint8Array([1, 0, 0, 0, 0])],
    ["random", Uint8Array.from({ length: 65536 }, seededRandomBytes("random"))],
  ])("%s bytes give no venues, no profiles and no Positions", (_name, bytes) => {
    expect(readVenueFile(bytes)).toEqual({ venues: [], profiles: new Map(), positions: null });
  });

  it("every cut of a generated file reads without failing", () => {
    const bytes = generated("venue-main");
    for (let end = 0; end <= bytes.length; end += 7) expectWithinLimits(readVenueFile(bytes.subarray(0, end)));
  }, 60_000);

  it("10,000 seeded mutations of generated files read without failing and within the limits", () => {
    const sources = ["venue-main", "cut-light", "two-trees", "two-lists"].map(generated);
    const random = seededRandom("venue mutations");
    const pick = (n: number) => Math.floor(random() * n);
    for (let round = 0; round < 10_000; round++) {
      const source = sources[round % sources.length]!;
      const bytes = source.slice();
      const edits = 1 + pick(8);
      for (let e = 0; e < edits; e++) {
        const at = pick(bytes.length);
        // Small numbers and edges of the limits are what the reader's checks turn on.
        bytes[at] = [0, 1, 2, 3, 4, 5, 7, 0xff, 0x80, pick(256)][pick(10)]!;
      }
      const cut = random() < 0.2 ? bytes.subarray(0, pick(bytes.length)) : bytes;
      expectWithinLimits(readVenueFile(cut));
    }
  }, 120_000);
});

describe("GUID text", () => {
  // The same vectors check the native GUID text.
  const vectors = [...readFileSync(new URL("../../../../soundswitch/tests/guid_text_vectors.inc", import.meta.url), "utf8")
    .matchAll(/\{"([0-9a-f]{32})", "([0-9a-f-]{36})"\}/g)];

  it("matches the native GUID text on the shared vectors", () => {
    expect(vectors.length).toBeGreaterThan(3);
    for (const [, stored, text] of vectors) {
      expect(guidText(Uint8Array.from(stored!.match(/../g)!, (h) => parseInt(h, 16)))).toBe(text);
    }
  });

  it("reads 16 zero bytes as no GUID", () => {
    expect(guidText(new Uint8Array(16))).toBe("");
  });
});

describe("the page's reader", () => {
  it("decodes the Base64 text it is given and reads it", async () => {
    const bytes = generated("venue-main");
    const read = await new VenueFileReader(() => null).read(Buffer.from(bytes).toString("base64"));
    expect(read.file).toEqual(readVenueFile(bytes));
  });

  it("puts the venues the worker sends in parts back together, and gives no venues when it fails", async () => {
    const file = readVenueFile(generated("venue-main"));
    const listeners: Record<string, ((event: unknown) => void)[]> = { message: [], error: [] };
    const texts: string[] = [];
    const emit = (type: string, event: unknown) => listeners[type]!.forEach((listener) => listener(event));
    const worker = {
      addEventListener: (type: string, listener: (event: unknown) => void) => listeners[type]!.push(listener),
      postMessage: ({ id, piece, last }: { id: number; piece: string; last: boolean }) => {
        texts.push(piece);
        if (!last) return;
        if (id === 2) return emit("error", {});
        emit("message", { data: { id, kind: "venues", venues: [file.venues[0]] } });
        emit("message", { data: { id: 99, kind: "venues", venues: [file.venues[0]] } });
        emit("message", { data: { id, kind: "done", venues: [file.venues[1]], profiles: file.profiles, positions: file.positions, decodeMs: 1, scanMs: 2, textsMs: 0, structureMs: 0, positionsMs: 0 } });
      },
      terminate: () => {},
    };
    const reader = new VenueFileReader(() => worker as unknown as Worker);
    const long = "A".repeat((2 << 20) + 4);
    const read = await reader.read(long);
    expect([read.file, read.decodeMs, read.scanMs]).toEqual([file, 1, 2]);
    expect(texts.join("")).toBe(long);
    expect(texts.length).toBe(2);
    expect((await reader.read("AAAA")).file).toEqual({ venues: [], profiles: new Map(), positions: null });
  });

  it("reads text that is not Base64 as no venues", async () => {
    const read = await new VenueFileReader(() => null).read("not*base64");
    expect(read.file.venues).toEqual([]);
    expect(decodeBase64("AAEC/w==")).toEqual(new Uint8Array([0, 1, 2, 255]));
  });
});

function seededRandomBytes(seed: string): () => number {
  const random = seededRandom(seed);
  return () => Math.floor(random() * 256);
}

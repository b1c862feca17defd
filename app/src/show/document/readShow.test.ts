import { readFileSync } from "node:fs";
import { join } from "node:path";
import { describe, expect, it } from "vitest";
import { readShow } from "./readShow";
import { upgradeShow } from "../upgradeShow";
import { spaceKey, type ShowDocument } from "../showDocument";
import { plainShowServices, type ShowServices } from "../showServices";

const NOW = Date.parse("2026-01-02T03:04:05.000Z");
const fixtureFile = (v: number): unknown =>
  JSON.parse(readFileSync(join(__dirname, "fixtures", `show-v${v}.json`), "utf8"));

// What every version-15 document must look like, whatever it was read from.
function expectValidShow(show: ShowDocument): void {
  expect(show.version).toBe(15);
  expect(show.haze).toBeGreaterThanOrEqual(0);
  expect(show.haze).toBeLessThanOrEqual(1);
  expect(typeof show.updatedAt).toBe("string");
  expect(show).not.toHaveProperty("looks");
  for (const f of show.fixtures) {
    expect(typeof f.id).toBe("string");
    expect(Number.isInteger(f.universe) && Number.isInteger(f.address)).toBe(true);
    expect(f.position).toHaveLength(3);
    expect(f.rotation).toHaveLength(3);
  }
  const objectIds = (show.objects ?? []).map((o) => o.id);
  expect(new Set(objectIds).size).toBe(objectIds.length);
  for (const key of ["objects", "customFixtures", "scenes", "readyMade", "autoloops", "readyMadeLoops"] as const) {
    if (key in show) expect((show[key] as unknown[]).length).toBeGreaterThan(0);
  }
  if (show.roomLight !== undefined) expect(show.roomLight > 0 && show.roomLight <= 1).toBe(true);
}

describe("upgrade chain", () => {
  it.each([8, 9, 10, 11, 12, 13, 14, 15])("reads a version %i document as a valid version 15", (v) => {
    const read = readShow(fixtureFile(v), plainShowServices, NOW);
    expect(read.ok).toBe(true);
    if (!read.ok) return;
    expectValidShow(read.show);
    expect(read.show.fixtures.map((f) => f.id)).toEqual(expect.arrayContaining(["f1", "f2"]));
  });

  it("turns looks into scenes with one light per fixture, which the scene readers then check", () => {
    const read = readShow(fixtureFile(9), plainShowServices, NOW);
    if (!read.ok) throw new Error(read.error);
    const light = (fixtureId: string) => ({
      fixtureId, intensity: 1, color: [1, 0, 0], strobe: null, point: null, position: null, movement: null, attributes: null,
    });
    // "Odd", whose lights are no list, and a non-object are no scenes.
    expect(read.show.scenes).toEqual([{ id: "l1", name: "Red", lights: [light("f1"), light("f2")], fadeIn: 0, fadeOut: 0 }]);
    // The upgrade itself passes an odd fixture list through and keeps a look's other keys.
    const v9 = upgradeShow(fixtureFile(9));
    const v8 = upgradeShow(fixtureFile(8));
    if (!v9.ok || !v8.ok) throw new Error("upgrade failed");
    expect((v9.value.scenes as unknown[])[1]).toEqual({ id: "l2", name: "Odd", lights: "f1" });
    expect((v8.value.scenes as unknown[])[0]).toMatchObject({ sent: 3, name: "Red" });
  });

  it.each([
    [{}, "show.json has no version: it is damaged or not a lumvik stage"],
    [{ version: 8.5, fixtures: [] }, "show.json has no version: it is damaged or not a lumvik stage"],
    [{ version: 0, fixtures: [] }, "show.json has no version: it is damaged or not a lumvik stage"],
    [{ version: 7, fixtures: [] }, "show.json is version 7 and this lumvik can't upgrade it"],
    [{ version: 16, fixtures: [] }, "show.json is from a newer lumvik (stage version 16, this one reads up to 15)"],
    [[], "show.json is damaged"],
    ["text", "show.json is damaged"],
    [{ version: 15 }, "show.json is damaged: it has no fixtures list"],
    [{ version: 12, fixtures: {} }, "show.json is damaged: it has no fixtures list"],
  ])("refuses %j with its text", (doc, error) => {
    expect(readShow(doc, plainShowServices, NOW)).toEqual({ ok: false, error });
  });

  it("never changes the document it upgrades", () => {
    const doc = fixtureFile(9) as Record<string, unknown>;
    const copy = structuredClone(doc);
    upgradeShow(doc);
    expect(doc).toEqual(copy);
  });
});

describe("reading a damaged document", () => {
  const fixture = (over: Record<string, unknown>) => ({
    id: "a", name: "A", fixtureId: "generic/par", modeId: "3ch", universe: 0, address: 1,
    position: [0, 0, 0], rotation: [0, 0, 0], ...over,
  });
  const read = (doc: Record<string, unknown>) => {
    const r = readShow({ version: 15, fixtures: [], ...doc }, plainShowServices, NOW);
    if (!r.ok) throw new Error(r.error);
    return r.show;
  };

  it("drops bad fixtures and repairs the rest", () => {
    const show = read({
      fixtures: [
        fixture({ id: "ok", housing: 3, extra: { kept: true } }),
        fixture({ id: "u", universe: 1.5 }),
        fixture({ id: "p", position: [0, 0] }),
        fixture({ id: "n", rotation: [0, NaN, 0] }),
        fixture({ id: "nm", name: 5 }),
        fixture({ id: "badattach", attach: { to: "t", mount: "under", at: [1] } }),
        fixture({ id: "goodattach", attach: { to: "t", mount: "under", t: 0.5, turn: 90 } }),
        "not a fixture",
        null,
      ],
      objects: [{ id: "t", kind: "truss", ref: "generic", position: [0, 0, 0], rotation: [0, 0, 0] }],
    });
    expect(show.fixtures.map((f) => f.id)).toEqual(["ok", "badattach", "goodattach"]);
    expect(show.fixtures[0]).not.toHaveProperty("housing");
    expect(show.fixtures[0].extra).toEqual({ kept: true });
    expect(show.fixtures[1]).not.toHaveProperty("attach");
    expect(show.fixtures[2].attach).toEqual({ to: "t", mount: "under", t: 0.5, turn: 90 });
  });

  it.each([
    [{ haze: 1.2 }, { haze: 0.35 }],
    [{ haze: "thick" }, { haze: 0.35 }],
    [{ haze: 0 }, { haze: 0 }],
    [{ roomLight: 0 }, { roomLight: undefined }],
    [{ roomLight: 1 }, { roomLight: 1 }],
    [{ roomLight: 1.5 }, { roomLight: undefined }],
    [{ updatedAt: 5 }, { updatedAt: "2026-01-02T03:04:05.000Z" }],
    [{ space: 4 }, { space: undefined }],
    [{ space: "tent" }, { space: "tent" }],
  ])("completes %j with defaults", (doc, expected) => {
    const show = read(doc) as unknown as Record<string, unknown>;
    for (const [key, value] of Object.entries(expected)) expect(show[key]).toEqual(value);
  });

  it("keeps the first of two objects with one id and copies only known keys", () => {
    const obj = (over: Record<string, unknown>) => ({
      id: "o", kind: "table", ref: "generic", position: [0, 0, 0], rotation: [0, 0, 0], ...over,
    });
    const show = read({
      objects: [
        obj({ name: "first", params: { w: 1, c: "red", on: true, bad: NaN, nested: {} }, junk: 1, hidden: false, locked: true }),
        obj({ name: "second" }),
        obj({ id: "", name: "empty id" }),
        obj({ id: "k", kind: 3 }),
      ],
    });
    expect(show.objects).toEqual([
      { id: "o", kind: "table", ref: "generic", position: [0, 0, 0], rotation: [0, 0, 0], name: "first", params: { w: 1, c: "red", on: true }, locked: true },
    ]);
  });

  it("leaves out empty lists and an object list of nothing but bad entries", () => {
    const show = read({ objects: [{ id: 1 }], scenes: [], autoloops: "no" });
    expect(Object.keys(show)).toEqual(["version", "fixtures", "haze", "updatedAt"]);
  });

  it("keeps only valid custom fixtures that fixtures use", () => {
    const r = readShow(fixtureFile(12), plainShowServices, NOW);
    if (!r.ok) throw new Error(r.error);
    // "generic/" is not a custom id; "user/unused" is used by no fixture.
    expect(r.show.customFixtures?.map((d) => d.id)).toEqual(["user/my-par"]);
  });

  it("gives the library the valid custom fixtures and takes its current mode ids", () => {
    const layers: string[][] = [];
    const services: ShowServices = {
      ...plainShowServices,
      setShowLayer: (defs) => layers.push(defs.map((d) => d.id)),
      validateProfile: (def) => ((def as { bad?: boolean }).bad ? ["bad"] : []),
      currentModeId: (_f, m) => (m === "old" ? "new" : m),
    };
    const r = readShow(
      {
        version: 15,
        fixtures: [fixture({ fixtureId: "user/a", modeId: "old" })],
        customFixtures: [{ id: "user/a" }, { id: "user/b", bad: true }],
      },
      services,
      NOW,
    );
    if (!r.ok) throw new Error(r.error);
    expect(layers).toEqual([["user/a"]]);
    expect(r.show.fixtures[0].modeId).toBe("new");
  });
});

describe("the default stage", () => {
  it("is what a show without show.json opens with", () => {
    const r = readShow(null, plainShowServices, NOW);
    if (!r.ok) throw new Error(r.error);
    expect(r.show).toMatchObject({ version: 15, fixtures: [], haze: 0.35, roomLight: 0.3 });
    expect(r.show.objects).toEqual([
      expect.objectContaining({ id: "booth-main", kind: "booth", name: "DJ booth", position: [0, 0, -2.55] }),
    ]);
    expect(r.show).not.toHaveProperty("space");
    expect(spaceKey(r.show)).toBe("generic-stage|");
  });
});

import { describe, expect, it } from "vitest";
import { readShow } from "../../show/document/readShow";
import { plainShowServices, type ShowServices } from "../../show/showServices";
import { cutText } from "../../show/sceneRecords/cutText";
import { readEffect } from "../../show/sceneRecords/readEffect";
import { readAutoloops, readReadyMadeLoops } from "../../show/sceneRecords/readAutoloops";
import { readReadyMade, readScenes } from "../../show/sceneRecords/readScenes";
import { readSent, readSceneLight } from "../../show/sceneRecords/readValues";

const sets = { fixtureIds: new Set(["par", "head"]), headIds: new Set(["head"]) };
const GUID = "0a1b2c3d-0000-4000-8000-00000000000a";
const movement = { shape: 1, size: 0.5, speed: 0.2 };

describe("reading scene lights", () => {
  const full = { intensity: 0.5, color: [1, 2, 3], strobe: 0.25, point: [1, 2, 3], movement, attributes: { gobo: 10 } };
  it.each([
    ["a plain light keeps its level, colour and strobe but nothing a head has", { fixtureId: "par", ...full },
      { intensity: 0.5, color: [1, 2, 3], strobe: 0.25, point: null, position: null, movement: null, attributes: null }],
    ["a head keeps everything", { fixtureId: "head", ...full },
      { intensity: 0.5, color: [1, 2, 3], strobe: 0.25, point: [1, 2, 3], position: null, movement, attributes: { gobo: 10 } }],
    ["a point beats a Position", { fixtureId: "head", point: [0, 1, 2], position: { id: GUID, name: "A" } },
      { point: [0, 1, 2], position: null }],
    ["a Position alone is kept", { fixtureId: "head", position: { id: GUID, name: "A" } }, { position: { id: GUID, name: "A" } }],
    ["an upper-case GUID is no Position", { fixtureId: "head", position: { id: GUID.toUpperCase(), name: "A" } }, { position: null }],
    ["shape 10 is no movement", { fixtureId: "head", movement: { ...movement, shape: 10 } }, { movement: null }],
    ["size 1.2 is no movement", { fixtureId: "head", movement: { ...movement, size: 1.2 } }, { movement: null }],
    ["out-of-range values read as null", { fixtureId: "par", intensity: 1.5, strobe: -0.1, color: [0, 0, 256] },
      { intensity: null, strobe: null, color: null }],
    ["attributes with no valid key are null", { fixtureId: "head", attributes: { gobo: 300, prism: 1.5 } }, { attributes: null }],
  ])("%s", (_name, stored, expected) => {
    expect(readSceneLight(stored, sets)).toMatchObject(expected);
  });

  it("drops lights of fixtures outside the show and later lights of the same fixture", () => {
    const [scene] = readScenes(
      [{ id: "s", name: "S", lights: [{ fixtureId: "gone" }, { fixtureId: "par", intensity: 1 }, { fixtureId: "par", intensity: 0 }, { fixtureId: "head" }] }],
      sets,
    );
    expect(scene.lights.map((l) => [l.fixtureId, l.intensity])).toEqual([["par", 1], ["head", null]]);
  });
});

describe("reading scenes and sent records", () => {
  it.each([
    [31, 0], [12.345, 12.345], [-1, 0], ["2", 0], [30, 30],
  ])("fade %s reads as %s", (stored, expected) => {
    const [scene] = readScenes([{ id: "s", name: "S", lights: [], fadeIn: stored, fadeOut: stored }], sets);
    expect([scene.fadeIn, scene.fadeOut]).toEqual([expected, expected]);
  });

  const sent = { project: "/p", venue: "v", slot: 3 };
  it.each([
    ["half a bank place keeps neither", { ...sent, bankNumber: 2 }, sent],
    ["both keep", { ...sent, bankNumber: 2, place: 32 }, { ...sent, bankNumber: 2, place: 32 }],
    ["a 15-digit fingerprint is dropped, the rest kept", { ...sent, fingerprint: "0123456789abcde", bank: "B" }, { ...sent, bank: "B" }],
    ["undone only when exactly true", { ...sent, undone: "yes", fingerprint: "0123456789abcdef" }, { ...sent, fingerprint: "0123456789abcdef" }],
  ])("%s", (_name, stored, expected) => {
    expect(readSent(stored)).toEqual(expected);
  });

  it("leaves out a sent record without its slot", () => {
    const [scene] = readScenes([{ id: "s", name: "S", lights: [], sent: { project: "/p", venue: "v", slot: 1.5 } }], sets);
    expect(scene).not.toHaveProperty("sent");
  });

  it("cuts a name of 301 units ending in an emoji to 299, never splitting the pair", () => {
    const name = "a".repeat(299) + "🎉";
    expect(name.length).toBe(301);
    const [scene] = readScenes([{ id: "s", name, lights: [] }], sets);
    expect(scene.name).toBe("a".repeat(299));
    expect(cutText("a".repeat(298) + "🎉", 300)).toBe("a".repeat(298) + "🎉");
    expect(() => JSON.parse(JSON.stringify(scene.name))).not.toThrow();
  });
});

describe("reading ready-made entries", () => {
  it("keeps the first entry of an id and only entries with an edit, a send or hidden", () => {
    const read = readReadyMade(
      [
        { id: "ready/a", hidden: true },
        { id: "ready/a", edit: { lights: [] } },
        { id: "ready/b" },
        { id: "ready/c", hidden: "true" },
        { id: "ready/d", edit: { lights: [{ fixtureId: "gone" }] } },
        { id: "ready/e", edit: { lights: [], fadeIn: 3 } },
      ],
      sets,
    );
    expect(read).toEqual([{ id: "ready/a", hidden: true }, { id: "ready/e", edit: { lights: [], fadeIn: 3, fadeOut: 0 } }]);
  });
});

describe("reading effects", () => {
  it("keeps exactly its kind's parameters, each falling back to its default", () => {
    const effect = readEffect(
      { id: "e", kind: "follow-chase", fixtureIds: null, pulse: 0.05, beatLength: 1 / 8, order: "diagonal", wrap: false, lightCount: 5, palette: "x", categories: ["strobe", "default", "nope"] },
    );
    expect(effect).toEqual({
      id: "e", kind: "follow-chase", fixtureIds: null, categories: ["default", "strobe"],
      pulse: 1, beatLength: 1 / 8, order: "left-to-right", wrap: false, lightCount: 2,
    });
  });

  it.each([
    ["shape 10 and size 1.2 fall back to 0 and 0.5", { kind: "movement", shape: 10, size: 1.2, speed: 0.9 }, { shape: 0, size: 0.5, speed: 0.9 }],
    ["a position chase allows 4 bars, a colour chase does not", { kind: "position-chase", beatLength: 4 }, { beatLength: 4 }],
    ["a colour chase falls back to a quarter bar", { kind: "color-chase", beatLength: 4, direction: "bounce" }, { beatLength: 1 / 4, direction: "bounce" }],
    ["an alternating chase may not bounce", { kind: "alternating-chase", direction: "bounce" }, { direction: "forward" }],
    ["positions lose invalid and repeated entries", { kind: "change-and-hold", positions: [{ id: GUID, name: "A" }, { id: "x", name: "B" }, { id: GUID, name: "C" }] },
      { positions: [{ id: GUID, name: "A" }] }],
  ])("%s", (_name, stored, expected) => {
    expect(readEffect({ id: "e", ...stored })).toMatchObject(expected);
  });

  it("drops an effect whose listed fixtures all left the show, keeps one on every light", () => {
    expect(readEffect({ id: "e", kind: "fade-in", fixtureIds: ["gone"] }, sets.fixtureIds)).toBeNull();
    expect(readEffect({ id: "e", kind: "fade-in", fixtureIds: ["gone", "par", "par"] }, sets.fixtureIds)?.fixtureIds).toEqual(["par"]);
    expect(readEffect({ id: "e", kind: "fade-in", fixtureIds: null }, sets.fixtureIds)?.fixtureIds).toBeNull();
    expect(readEffect({ id: "e", kind: "sparkle" })).toBeNull();
  });
});

describe("reading autoloops", () => {
  it("reads steps with defaults, unique ids and cleared attributes", () => {
    const [loop] = readAutoloops(
      [{
        id: "l", name: "L", bars: 12,
        steps: [
          { id: "a", beats: 0, lights: [{ fixtureId: "head", attributes: { gobo: 3 } }], effects: [{ id: "e", kind: "fade-in" }, { id: "e", kind: "fade-out" }] },
          { id: "b", beats: 513, name: 7, from: "" },
          { id: "a", beats: 4 },
          { id: "c", beats: 512, from: "Scene" },
        ],
      }],
      sets,
    );
    expect(loop.bars).toBe(16);
    expect(loop.steps.map((s) => [s.id, s.beats, s.name, s.from])).toEqual([["a", 16, "", undefined], ["b", 16, "", undefined], ["c", 512, "", "Scene"]]);
    expect(loop.steps[0].lights[0].attributes).toBeNull();
    expect(loop.steps[0].effects.map((e) => e.kind)).toEqual(["fade-in"]);
  });

  it("keeps the first autoloop of an id, and ready-made loops only with an edit, a send or hidden", () => {
    const loops = readAutoloops([{ id: "x", name: "A", steps: [] }, { id: "x", name: "B", steps: [] }, { id: "y", name: "C" }], sets);
    expect(loops.map((l) => l.name)).toEqual(["A"]);
    const entries = readReadyMadeLoops([{ id: "ready-loop/a", edit: { steps: [], bars: 8 } }, { id: "ready-loop/b", edit: { bars: 8 } }], sets);
    expect(entries).toEqual([{ id: "ready-loop/a", edit: { bars: 8, steps: [] } }]);
  });
});

describe("reading a damaged show", () => {
  const services: ShowServices = { ...plainShowServices, category: (id) => (id === "t/head" ? "moving-head-wash" : "uplight") };
  const fixtures = [
    { id: "par", name: "Par", fixtureId: "t/par", modeId: "m", universe: 0, address: 1, position: [0, 0, 0], rotation: [0, 0, 0] },
    { id: "head", name: "Head", fixtureId: "t/head", modeId: "m", universe: 0, address: 9, position: [0, 3, 0], rotation: [0, 0, 0] },
  ];
  const good = { id: "good", name: "Good", lights: [{ fixtureId: "head", point: [1, 0, 2] }] };

  it.each([
    ["wrong types", { scenes: { a: 1 }, readyMade: "x", autoloops: 7, readyMadeLoops: null }],
    ["NaN and infinities", { scenes: [good, { id: "n", name: "N", lights: [{ fixtureId: "par", intensity: NaN, color: [NaN, 0, 0] }], fadeIn: Infinity }] }],
    ["a __proto__ key", { scenes: JSON.parse(`[{"__proto__": {"polluted": true}, "id": "p", "name": "P", "lights": [{"fixtureId": "__proto__"}]}]`) }],
    ["bad entries between good ones", { scenes: [null, 3, "s", [], good, { id: 1 }], autoloops: [{ id: "l", name: "L", steps: [null, { id: "s", effects: [null, { id: 2 }] }] }] }],
  ])("never throws on %s and keeps the valid entries", (_name, lists) => {
    const r = readShow({ version: 15, fixtures, ...lists }, services);
    expect(r.ok).toBe(true);
    if (!r.ok) return;
    for (const scene of r.show.scenes ?? []) expect(scene.lights.every((l) => l.fixtureId === "par" || l.fixtureId === "head")).toBe(true);
    expect(({} as Record<string, unknown>).polluted).toBeUndefined();
    if (Array.isArray(lists.scenes) && lists.scenes.includes(good)) {
      expect(r.show.scenes?.find((s) => s.id === "good")?.lights[0].point).toEqual([1, 0, 2]);
    }
  });

  it("reads 100,000 entries, keeping the valid ones", () => {
    const scenes = Array.from({ length: 100_000 }, (_, i) => (i % 2 ? { id: `s${i}`, name: "S", lights: [{ fixtureId: "par", intensity: 1 }] } : { id: i }));
    const r = readShow({ version: 15, fixtures, scenes, readyMade: scenes.map((s, i) => ({ id: `r${i % 10}`, hidden: true })) }, services);
    if (!r.ok) throw new Error(r.error);
    expect(r.show.scenes).toHaveLength(50_000);
    expect(r.show.readyMade).toHaveLength(10);
  });

  it("reads a head's point only where the services know it as a moving head", () => {
    const plain = readShow({ version: 15, fixtures, scenes: [good] }, plainShowServices);
    if (!plain.ok) throw new Error(plain.error);
    expect(plain.show.scenes?.[0].lights[0].point).toBeNull();
  });
});

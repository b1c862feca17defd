import { describe, expect, it } from "vitest";
import type { ShowDocument } from "../../show/showDocument";
import { AimRegistry } from "../../show/sceneLooks/aimRegistry";
import { aimPoints, fanPoint } from "./aimPoints";
import { PROFILES, fixture, testLibrary } from "../fixtures/profiles";
import { ReadyMadeCatalogue, type CatalogueInputs } from "./readyMadeCatalogue";
import { editReadyMadeScene, hideReadyMade, mergeReadyMadeLoops, mergeReadyMadeScenes, restoreReadyMade, duplicateAutoloop } from "./readyMadeEntries";
import { buildReadyMadeLoops } from "./readyMadeLoops";
import { assignRoles } from "./readyMadeRoles";
import { buildReadyMadeScenes, type SceneBuildInput } from "./readyMadeScenes";
import { emptyLight, type Point, type Scene } from "../../show/sceneRecords/records";
import { autoloopStrip, gradientCss, sceneThumbnail } from "./thumbnails";

const library = testLibrary();
const room = { backZ: -4, frontZ: 8 };
const floorObject = (w: number, d: number, turn = 0) => ({ kind: "dance-floor", position: [1, 0, 2], rotation: [0, turn, 0], params: { w, d } });

function build(fixtures: ReturnType<typeof fixture>[], extra: Partial<SceneBuildInput> = {}) {
  const roles = assignRoles(fixtures, library);
  const scenes = buildReadyMadeScenes({ fixtures, roles, points: aimPoints([floorObject(6, 4)], [], room), language: "en", aimOf: null, ...extra });
  return { scenes, loops: buildReadyMadeLoops(scenes, roles, "en"), scene: (id: string) => scenes.find((s) => s.id === `ready/${id}`)! };
}
const colorOf = (scene: Scene, id: string) => scene.lights.find((l) => l.fixtureId === id)?.color;

describe("building the ready-made scenes", () => {
  it("gives two uplights blue then purple from left to right, and three tubes a spread of hues", () => {
    const fixtures = [fixture("right", PROFILES.rgbw, 2), fixture("left", PROFILES.rgbw, -2), ...[0, 1, 2].map((i) => fixture(`t${i}`, PROFILES.tube, i))];
    const { scene } = build(fixtures);
    expect([colorOf(scene("party-blue-purple"), "left"), colorOf(scene("party-blue-purple"), "right")]).toEqual([[0, 60, 255], [150, 0, 255]]);
    expect(["t0", "t1", "t2"].map((t) => colorOf(scene("party-rainbow"), t))).toEqual([[255, 0, 0], [0, 255, 0], [0, 0, 255]]);
  });

  it("builds nothing for a show of flashes and lasers, not even a blackout", () => {
    const { scenes, loops } = build([fixture("f", PROFILES.flash), fixture("l", PROFILES.laser)]);
    expect([scenes, loops]).toEqual([[], []]);
  });

  it("lights fixtures without a role only in the blackout", () => {
    const { scene } = build([fixture("u", PROFILES.rgbw), fixture("f", PROFILES.flash)]);
    expect(scene("blackout").lights.map((l) => [l.fixtureId, l.intensity])).toEqual([["u", 0], ["f", 0]]);
    expect(scene("full-white").lights.map((l) => l.fixtureId)).toEqual(["u"]);
  });

  it.each([
    ["one head aims at the floor point itself", 1, [[1, 0.02, 2]]],
    ["three heads fan across the floor's 6 m", 3, [[-2, 0.02, 2], [1, 0.02, 2], [4, 0.02, 2]]],
  ])("%s", (_name, count, expected) => {
    const fixtures = Array.from({ length: count }, (_, i) => fixture(`h${i}`, PROFILES.wash8, i));
    const points = build(fixtures).scene("grand-entrance").lights.map((l) => l.point);
    expect(points).toEqual(expected);
  });

  it("fans along the floor's axis nearer x, as wide as the floor is long that way", () => {
    const turned = aimPoints([floorObject(6, 4, 90), floorObject(1, 1)], [], room);
    expect(turned.fanWidth).toBe(4);
    expect(turned.fanAxis[0]).toBeCloseTo(1);
    expect(fanPoint(aimPoints([], [{ kind: "floor", point: [0, 0, 1] }], room), 0, 2)).toEqual([-2, 0, 1]);
    expect(aimPoints([{ ...floorObject(6, 6), hidden: true }], [], room).floor).toEqual([0, 0, 2]);
  });

  it("fits a head's movement around its aim, drops one that cannot fit, keeps one it cannot aim", () => {
    const head = fixture("h", PROFILES.wash8, 0);
    const movementAt = (aim: { pan: number; tilt: number } | undefined) =>
      build([head], { aimOf: () => aim }).scene("grand-entrance").lights[0].movement;
    expect(movementAt({ pan: 0.5, tilt: 0.5 })).toEqual({ shape: 0, size: 0.6, speed: 0.7 });
    expect(movementAt({ pan: 0.5, tilt: 0.9 })).toEqual({ shape: 0, size: 0.44, speed: 0.7 });
    expect(movementAt({ pan: 0.5, tilt: 1 })).toBeNull();
    expect(movementAt(undefined)).toEqual({ shape: 0, size: 0.6, speed: 0.7 });
  });
});

describe("building the ready-made autoloops", () => {
  const fixtures = [fixture("u1", PROFILES.rgbw, -1), fixture("u2", PROFILES.rgbw, 1), fixture("t", PROFILES.tube, 0), fixture("h", PROFILES.wash8, 0), fixture("f", PROFILES.flash, 3)];
  const { loops } = build(fixtures);
  const loop = (id: string) => loops.find((l) => l.id === `ready-loop/${id}`)!;

  it("names steps and effects after the catalogue and puts role effects on the roles", () => {
    const chase = loop("party-color-chase");
    expect(chase.steps.map((s) => [s.id, s.from, s.beats])).toEqual([["party-color-chase/1", "Party: Red and Gold", 16], ["party-color-chase/2", "Party: Blue and Purple", 16]]);
    expect(chase.steps[0].effects[0]).toMatchObject({
      id: "party-color-chase/1/1", kind: "color-chase", fixtureIds: ["u1", "u2", "t"],
      categories: ["default", "wash-primary", "spot-primary", "multi-cell-primary"], color: [255, 255, 255], background: [255, 0, 0],
    });
    expect(loop("grand-entrance-build").steps[1].effects[0].categories).toContain("strobe");
  });

  it("pulses every fixture of the white hits, heads included, and none of the roleless", () => {
    const hits = loop("party-white-hits").steps[0];
    expect(hits.effects[0]).toMatchObject({ kind: "flash-and-fade", fixtureIds: null, beatLength: 1 / 2 });
    expect(hits.effects[0]).not.toHaveProperty("categories");
    expect(hits.lights.map((l) => l.fixtureId)).toEqual(["u1", "u2", "t", "h"]);
  });

  it("shifts colours along each role and swaps the uplights' and tubes' colours", () => {
    const swap = loop("party-blue-purple-swap");
    expect(swap.steps.map((s) => colorOf(s as unknown as Scene, "u1"))).toEqual([[0, 60, 255], [150, 0, 255]]);
    const sweep = loop("first-dance-slow-sweep");
    expect([colorOf(sweep.steps[1] as unknown as Scene, "u1"), colorOf(sweep.steps[1] as unknown as Scene, "t")]).toEqual([[255, 120, 200], [180, 120, 255]]);
    expect(sweep.steps[0].effects.map((e) => [e.kind, e.fixtureIds, e.pulse])).toEqual([["smooth-pulse", ["u1", "u2"], 0.6], ["smooth-pulse", ["t"], 0.4]]);
  });
});

describe("the user's changes to ready-made items", () => {
  const fixtures = [fixture("u1", PROFILES.rgbw, -1), fixture("u2", PROFILES.rgbw, 1)];
  const { scenes, loops } = build(fixtures);
  const show: ShowDocument = { version: 15, fixtures: fixtures as never, haze: 0.3, updatedAt: "t" };
  const merged = (s: ShowDocument) => mergeReadyMadeScenes(scenes, s.readyMade, fixtures);

  it("hides, unhides and restores without leaving anything behind", () => {
    const hidden = hideReadyMade(show, "ready/dinner", true);
    expect(hidden.readyMade).toEqual([{ id: "ready/dinner", hidden: true }]);
    expect(merged(hidden).find((s) => s.id === "ready/dinner")?.hidden).toBe(true);
    expect(hideReadyMade(hidden, "ready/dinner", false)).toEqual(show);
    expect(restoreReadyMade(show, "ready/dinner")).toBe(show);
  });

  it("stores an edit as a difference, shows it while its fixtures stay, and restores the built scene", () => {
    const item = merged(show)[0];
    const edited = editReadyMadeScene(show, item, (s) => ({ ...s, fadeIn: 5, lights: [{ ...emptyLight("u1"), intensity: 0.3 }] }));
    const [again] = merged(edited);
    expect([again.edited, again.fadeIn, again.name, again.lights.length, again.builtFor]).toEqual([true, 5, "Ceremony", 1, 2]);
    expect(mergeReadyMadeScenes(scenes, edited.readyMade, [fixtures[1]])[0].edited).toBe(false);
    expect(editReadyMadeScene(edited, again, (s) => s)).toBe(edited);
    expect(restoreReadyMade(edited, item.id)).toEqual(show);
  });

  it("cuts an edited autoloop's effects to the show's fixtures and copies it with new ids", () => {
    const built = loops[0];
    const steps = built.steps.map((s) => ({ ...s, effects: s.effects.map((e) => ({ ...e, fixtureIds: ["gone"] })) }));
    const [item] = mergeReadyMadeLoops(loops, [{ id: built.id, edit: { bars: 8, steps } }], fixtures);
    expect(item.steps[0].effects).toEqual([]);
    let n = 0;
    const { show: copied, autoloop } = duplicateAutoloop(show, built, () => `id${n++}`, "Copy");
    expect(copied.autoloops).toEqual([autoloop]);
    expect(autoloop.steps[0].id).not.toBe(built.steps[0].id);
    expect(autoloop.steps[0].effects[0].id).not.toBe(built.steps[0].effects[0].id);
  });
});

describe("thumbnails and strips", () => {
  const fixtures = [fixture("a", PROFILES.rgbw, -1), fixture("b", PROFILES.rgbw, 1), fixture("h", PROFILES.wash8, 0), fixture("s", PROFILES.spot, 2)];
  const light = (id: string, intensity: number, color: [number, number, number] | null) => ({ ...emptyLight(id), intensity, color });

  it.each([
    ["no lit light gives two dark stops", [], [[24, 30, 44], [24, 30, 44]]],
    ["one colour gives its stop and a darker one", [light("a", 1, [255, 0, 0])], [[255, 0, 0], [140, 0, 0]]],
    ["the strongest colours first; an uncoloured head is white-blue", [light("a", 0.5, [0, 0, 255]), light("b", 1, [255, 0, 0]), light("h", 1, null)],
      [[236, 242, 255], [255, 0, 0], [8, 10, 186]]],
    ["a fixed colour wheel shows its slot's colour", [light("s", 1, [250, 10, 10])], [[255, 0, 0], [140, 0, 0]]],
  ] as const)("an own scene's gradient: %s", (_name, lights, stops) => {
    const thumb = sceneThumbnail({ id: "own", lights: lights as never }, fixtures, library);
    expect([thumb.stops, thumb.symbol, thumb.ink]).toEqual([stops, null, "light"]);
  });

  it("shows a ready-made scene's occasion and writes the gradient as CSS", () => {
    expect(sceneThumbnail({ id: "ready/full-white", lights: [] }, fixtures, library)).toMatchObject({ symbol: "sun", ink: "dark" });
    expect(gradientCss([[1, 2, 3], [4, 5, 6], [7, 8, 9]])).toBe("linear-gradient(135deg, rgb(1, 2, 3) 0%, rgb(4, 5, 6) 50%, rgb(7, 8, 9) 100%)");
  });

  it("fills an autoloop's strip from its steps' colours", () => {
    const { loops } = build([fixture("u", PROFILES.rgbw)]);
    const chase = loops.find((l) => l.id === "ready-loop/party-color-chase")!;
    expect(autoloopStrip(chase, fixtures, library)).toEqual([[255, 0, 0], [255, 255, 255], [0, 60, 255], [255, 255, 255]]);
    expect(autoloopStrip({ bars: 8, steps: [] }, fixtures, library)).toHaveLength(4);
  });
});

describe("the page's catalogue", () => {
  function setUp() {
    const timers: { fn: () => void; at: number; live: boolean }[] = [];
    let now = 0;
    const registry = new AimRegistry();
    const catalogue = new ReadyMadeCatalogue(library, registry, {
      setTimeout: (fn, ms) => { const t = { fn, at: now + ms, live: true }; timers.push(t); return t; },
      clearTimeout: (t) => { (t as { live: boolean }).live = false; },
    });
    const advance = (ms: number) => {
      now += ms;
      for (const t of timers) if (t.live && t.at <= now) { t.live = false; t.fn(); }
    };
    return { registry, catalogue, advance };
  }
  const fixtures = [fixture("u", PROFILES.rgbw), fixture("h", PROFILES.wash8, 1)];
  const inputs: CatalogueInputs = { fixtures, objects: [], space: undefined, spaceEdit: undefined, language: "en", places: [] };

  it("rebuilds once, 120 ms after a burst of aiming changes", () => {
    const { registry, catalogue, advance } = setUp();
    catalogue.update(inputs);
    expect(catalogue.builds).toBe(1);
    const aim = (_p: Point, ids: readonly string[]) => new Map(ids.map((id) => [id, { pan: 0.5, tilt: 0.5 }]));
    for (let i = 0; i < 5; i++) {
      registry.register(aim);
      advance(50);
    }
    expect(catalogue.builds).toBe(1);
    advance(70);
    expect(catalogue.builds).toBe(2);
    expect(catalogue.scenes().find((s) => s.id === "ready/grand-entrance")!.lights[1].movement).toEqual({ shape: 0, size: 0.6, speed: 0.7 });
    registry.register(null);
    advance(120);
    expect(catalogue.builds).toBe(3);
    expect(catalogue.scenes().find((s) => s.id === "ready/grand-entrance")!.lights[1].movement).not.toBeNull();
  });

  it("renames the items for a new language while their sent records stay", () => {
    const { catalogue } = setUp();
    catalogue.update(inputs);
    const sent = { project: "/p", venue: "v", slot: 2 };
    const entries = [{ id: "ready/ceremony", sent }];
    catalogue.update({ ...inputs, language: "de" });
    const [item] = mergeReadyMadeScenes(catalogue.scenes(), entries, fixtures);
    expect(item.name).not.toBe("Ceremony");
    expect(item.sent).toEqual(sent);
    expect(catalogue.loops()[0].name).not.toBe("Party: Color Chase");
  });
});

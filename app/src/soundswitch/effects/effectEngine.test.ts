import { describe, expect, it } from "vitest";
import { newEffect } from "./autoloopOps";
import { EFFECT_KIND_LIST, defaultsOf, type EffectOptions } from "../../show/sceneRecords/effectCatalogue";
import { effectOutputs } from "./effectOutputs";
import { effectTargets } from "./effectTargets";
import { effectTimelines } from "./effectTimelines";
import { PROFILES, fixture, testLibrary } from "../fixtures/profiles";
import { indexSequence } from "./indexSequence";
import { orderLights, type EffectLight } from "./orderLights";
import { emptyLight, type Autoloop, type Effect, type SceneLight, type Step } from "../../show/sceneRecords/records";
import { seedOf, seededRandom } from "./seededRandom";
import { timelineProblems } from "./timelineProblems";
import type { LightTimeline } from "./timelines";

const library = testLibrary();
const A = { id: "aaaaaaaa-0000-4000-8000-000000000001", name: "A" };
const B = { id: "bbbbbbbb-0000-4000-8000-000000000002", name: "B" };
const C = { id: "cccccccc-0000-4000-8000-000000000003", name: "C" };

const lights = (...xs: number[]): EffectLight[] => xs.map((x, i) => ({ id: `l${i}`, x, head: true }));
const effect = (kind: Effect["kind"], options: Partial<EffectOptions> = {}, id = "e1"): Effect =>
  newEffect(id, { kind, ...defaultsOf(kind), ...options } as EffectOptions);
const ctx = (start: number, end: number, ls: EffectLight[], holds: (id: string, p: { id: string }) => boolean = () => true) =>
  ({ start, end, lights: ls, random: seededRandom("e1:0"), holds });
const step = (id: string, beats: number, lightsOf: SceneLight[], effects: Effect[] = []): Step => ({ id, name: id, lights: lightsOf, beats, effects });
const loop = (bars: number, steps: Step[]): Autoloop => ({ id: "loop", name: "Loop", bars, steps });
const lit = (id: string): SceneLight => ({ ...emptyLight(id), intensity: 1 });

describe("random numbers and walking orders", () => {
  it("seeds from the text's FNV-1a hash and draws mulberry32 numbers", () => {
    const random = seededRandom("e1:0");
    expect(seedOf("e1:0")).toBe(3660700881);
    expect([random(), random(), random()].map((v) => v.toFixed(6))).toEqual(["0.310473", "0.765495", "0.064247"]);
  });

  it.each([
    ["bounce", 4, 8, [0, 1, 2, 3, 2, 1, 0, 1]],
    ["bounce", 1, 3, [0, 0, 0]],
    ["backward", 3, 4, [2, 1, 0, 2]],
  ] as const)("%s over %s for %s", (direction, count, length, expected) => {
    expect(indexSequence(direction, count, length, seededRandom("x"))).toEqual(expected);
  });

  it("never repeats an index at random and deals each index once per shuffle", () => {
    const random = indexSequence("random", 2, 20, seededRandom("r"));
    expect(random.every((v, i) => i === 0 || v !== random[i - 1])).toBe(true);
    const shuffled = indexSequence("shuffle", 4, 12, seededRandom("s"));
    for (let r = 0; r < 3; r++) expect([...shuffled.slice(r * 4, r * 4 + 4)].sort()).toEqual([0, 1, 2, 3]);
    expect(shuffled.every((v, i) => i === 0 || v !== shuffled[i - 1])).toBe(true);
  });

  it("walks from the centre out in pairs, and the other way", () => {
    const xs = (groups: EffectLight[][]) => groups.map((g) => g.map((l) => l.x));
    expect(xs(orderLights(lights(2, -1, 0, 1, -2), "center-out"))).toEqual([[0], [-1, 1], [-2, 2]]);
    expect(xs(orderLights(lights(2, -1, 0, 1, -2), "outside-in"))).toEqual([[-2, 2], [-1, 1], [0]]);
    expect(xs(orderLights(lights(-1, 1), "center-out"))).toEqual([[-1, 1]]);
    expect(xs(orderLights(lights(1, -1, 1), "right-to-left"))).toEqual([[1], [1], [-1]]);
  });
});

describe("effect outputs", () => {
  it("flash-pulse over one beat is on for its first half", () => {
    const out = effectOutputs(effect("flash-pulse", { pulse: 0.8 }), ctx(0, 600, lights(0)));
    expect(out.get("l0")!.intensity![0].points).toEqual([
      { time: 0, level: 0.8 }, { time: 299, level: 0.8 }, { time: 299, level: 0 }, { time: 599, level: 0 },
    ]);
  });

  it.each([
    [true, [[0, 1], [1, 2], [2, 0], [0, 1]]],
    [false, [[0, 1], [1, 2], [2], [0, 1]]],
  ])("follow-chase with wrap %s lights pairs of groups", (wrap, expected) => {
    const out = effectOutputs(effect("follow-chase", { wrap, beatLength: 1 / 4 }), ctx(0, 2400, lights(0, 1, 2)));
    const litAt = (t: number) => [0, 1, 2].filter((g) => out.get(`l${g}`)!.intensity![0].points.some((p) => p.time === t && p.level > 0));
    expect([0, 600, 1200, 1800].map(litAt)).toEqual(expected.map((g) => [...g].sort()));
  });

  it("strobes for half a bar every half bar when the duration exceeds the spacing", () => {
    const out = effectOutputs(effect("strobe-generator", { spacing: 1 / 2, duration: 1 }), ctx(0, 2400, lights(0)));
    expect(out.get("l0")!.strobes).toEqual([{ start: 0, end: 1200, from: 0.7, to: 0.7 }, { start: 1200, end: 2400, from: 0.7, to: 0.7 }]);
  });

  it("change-and-hold never repeats a Position while another one is takeable, and marks what a head cannot take", () => {
    const refused: string[] = [];
    const holds = (id: string, p: { id: string }) => (p.id === B.id ? (refused.push(id), false) : true);
    const out = effectOutputs(effect("change-and-hold", { spacing: 1, positions: [A, B, C] }), ctx(0, 16 * 2400, lights(0), holds));
    const names = out.get("l0")!.positions![0].cues.map((c) => ("position" in c.target ? c.target.position.name : ""));
    expect(names).toHaveLength(16);
    expect(names.every((n, i) => n !== "B" && (i === 0 || n !== names[i - 1]))).toBe(true);
    expect(refused).toEqual(["l0"]);
  });

  it("takes the fixtures of the effect's categories from its step, else the chosen set", () => {
    const sets = { ids: new Set(["a", "b", "c"]), heads: new Set(["c"]) };
    const categories = new Map([["a", "strobe" as const], ["b", "wash-primary" as const]]);
    const targets = (e: Partial<Effect>) => [...effectTargets({ kind: "fade-in", fixtureIds: null, ...e }, ["a", "b", "c"], categories, sets)];
    expect(targets({ categories: ["strobe"] })).toEqual(["a"]);
    expect(targets({ categories: ["default"] })).toEqual(["c"]);
    expect(targets({ categories: ["mover-primary"], fixtureIds: ["b"] })).toEqual(["b"]);
    expect(targets({ kind: "movement" })).toEqual(["c"]);
  });
});

describe("timelines of an autoloop", () => {
  const pars = [0, 1, 2].map((i) => fixture(`p${i}`, PROFILES.rgbw, i - 1, 1 + i * 4));

  it("plays a linked pair as one light and gives both the same timeline", () => {
    const linked = [fixture("a", PROFILES.rgbw, -1, 100), fixture("b", PROFILES.rgbw, 0, 100), fixture("c", PROFILES.rgbw, 1, 200)];
    const t = effectTimelines(loop(8, [step("s", 8, [lit("a"), lit("c")], [effect("forward-chase", { beatLength: 1 / 4 })])]), linked, new Map(), null, library);
    const points = (id: string) => t.lights.find((l) => l.fixtureId === id)!.intensity[0].points;
    expect(t.lights.map((l) => l.fixtureId)).toEqual(["a", "b", "c"]);
    expect(points("b")).toEqual(points("a"));
    // Two chase groups: a lit on the first beat, c on the second.
    expect(points("a").slice(0, 2)).toEqual([{ time: 0, level: 0 }, { time: 0, level: 1 }]);
    expect(points("c").slice(0, 2)).toEqual([{ time: 600, level: 0 }, { time: 600, level: 1 }]);
  });

  it("combines a colour and an intensity effect; a later intensity effect wins", () => {
    const t = effectTimelines(
      loop(8, [step("s", 32, pars.map((p) => lit(p.id)), [effect("fade-in", {}, "a"), effect("palette", {}, "b"), effect("fade-out", {}, "c")])]),
      pars, new Map(), null, library,
    );
    expect(t.lights[0].intensity[0].points).toEqual([{ time: 0, level: 1 }, { time: 19199, level: 0 }]);
    expect(t.lights[0].colors[0].from).toEqual([255, 0, 0]);
  });

  it("gives a head no Position block for a static Position it cannot take, and reports it", () => {
    const head = fixture("h", PROFILES.wash8, 0);
    const t = effectTimelines(loop(8, [step("s", 32, [{ ...lit("h"), position: A }])]), [head], new Map(), new Map([["h", new Set([B.id])]]), library);
    expect(t.lights[0].positions).toEqual([]);
    expect(t.unaimed).toEqual(["h"]);
  });

  it("gives a step played three times three different, fixed random patterns", () => {
    const make = () => effectTimelines(loop(16, [step("s", 16, pars.map((p) => lit(p.id)), [effect("random-intensity")]), step("q", 8, [])]), pars, new Map(), null, library);
    const t = make();
    const levels = t.lights[0].intensity.map((b) => b.points.map((p) => p.level));
    expect(levels).toHaveLength(3);
    expect(new Set(levels.map((l) => JSON.stringify(l))).size).toBe(3);
    // The first play draws from the seed text "e1:0", the next from "e1:1" and "e1:2".
    expect(levels[0][0]).toBe(seededRandom("e1:0")());
    expect(levels[2][0]).toBe(seededRandom("e1:2")());
    expect(make()).toEqual(t);
  });

  it("is deterministic for a 16-bar loop of all thirty kinds over twenty fixtures", () => {
    const fixtures = Array.from({ length: 20 }, (_, i) =>
      i % 4 === 0 ? fixture(`f${i}`, PROFILES.wash8, i - 10) : fixture(`f${i}`, [PROFILES.rgbw, PROFILES.tube, PROFILES.dimmerRgb][i % 3], i - 10));
    const steps = EFFECT_KIND_LIST.map((kind, i) =>
      step(`s${i}`, 4, fixtures.map((f) => ({ ...lit(f.id), color: [255, 0, 0] })), [effect(kind, { positions: [A, B, C] }, `e${i}`)]));
    const make = () => effectTimelines(loop(16, steps), fixtures, new Map(), null, library);
    const first = make();
    expect(first.lights).toHaveLength(20);
    expect(first.played).toHaveLength(16);
    expect(make()).toEqual(first);
    for (const light of first.lights) expect(timelineProblems(light, first.end)).toEqual([]);
  });

  it("has no timelines for a loop without steps", () => {
    const t = effectTimelines(loop(8, []), pars, new Map(), null, library);
    expect([t.played, t.lights]).toEqual([[], []]);
  });
});

describe("timeline checks", () => {
  const empty = (): LightTimeline => ({ fixtureId: "f", intensity: [], colors: [], strobes: [], positions: [], movements: [] });
  const span = (start: number, end: number) => ({ start, end, from: 0.5, to: 0.5 });
  it.each([
    ["strobe: a time that isn't whole", "strobes", [span(0.5, 10)]],
    ["strobe: blocks out of order or overlapping", "strobes", [span(0, 10), span(5, 20)]],
    ["color: a block without a length", "colors", [{ start: 10, end: 10, from: [0, 0, 0], to: [0, 0, 0] }]],
    ["movement: a block past the loop's end", "movements", [{ start: 0, end: 20000, shape: 0, sizeFrom: 0, sizeTo: 0, speed: 0, reverse: false }]],
    ["intensity: a point out of place", "intensity", [{ start: 0, end: 10, points: [{ time: 5, level: 1 }, { time: 4, level: 1 }] }]],
    ["intensity: a level out of range", "intensity", [{ start: 0, end: 10, points: [{ time: 5, level: 1.5 }] }]],
    ["strobe: out of range", "strobes", [{ start: 0, end: 10, from: 0, to: 2 }]],
    ["position: a block without a cue", "positions", [{ start: 0, end: 10, cues: [] }]],
    ["position: a cue out of place", "positions", [{ start: 0, end: 10, cues: [{ time: 0, target: { point: [0, 0, 0] } }, { time: 0, target: { point: [0, 0, 0] } }] }]],
  ] as const)("%s", (what, list, blocks) => {
    const problems = timelineProblems({ ...empty(), [list]: blocks }, 9600);
    expect(problems.map((p) => p.what)).toEqual([what]);
  });
});

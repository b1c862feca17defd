import { describe, expect, it } from "vitest";
import { newEffect } from "../effects/autoloopOps";
import { AutoloopPlayer } from "./autoloopPlayer";
import { ValueCache, compileLight } from "./compileLight";
import { EFFECT_KIND_LIST, defaultsOf, type EffectOptions } from "../../show/sceneRecords/effectCatalogue";
import { effectTimelines } from "../effects/effectTimelines";
import { PROFILES, fixture, testLibrary } from "../fixtures/profiles";
import { emptyLight, type Autoloop, type Effect, type SceneLight, type Step } from "../../show/sceneRecords/records";

const library = testLibrary();
const effect = (kind: Effect["kind"], id = "e", options: Partial<EffectOptions> = {}): Effect =>
  newEffect(id, { kind, ...defaultsOf(kind), ...options } as EffectOptions);
const lit = (id: string, l: Partial<SceneLight> = {}): SceneLight => ({ ...emptyLight(id), intensity: 1, ...l });
const step = (id: string, beats: number, lights: SceneLight[], effects: Effect[] = []): Step => ({ id, name: id, lights, beats, effects });
const loop = (id: string, bars: number, steps: Step[]): Autoloop => ({ id, name: id, bars, steps });

function keyframes(profile: typeof PROFILES.dimmer16, l: Autoloop) {
  const f = fixture("f", profile, 0, 1);
  const t = effectTimelines(l, [f], new Map(), null, library);
  const mode = library.mode(profile.id, "m")!;
  return compileLight({ timeline: t.lights[0], profile, mode, loopEnd: t.end, aimOf: null, table: null, cache: new ValueCache() })!;
}

function setUp() {
  const universe = new Uint8Array(512);
  const clock = { now: 0 };
  const player = new AutoloopPlayer({ library, store: { universes: new Map([[0, { data: universe }]]) }, clock: () => clock.now });
  const bytes = (f: ReturnType<typeof fixture>) => {
    const state = player.read(f, library.mode(f.fixtureId, "m")!);
    return state ? Object.values(state.head) : null;
  };
  return { universe, clock, player, bytes };
}

const beatsToMs = (beats: number) => (beats * 60000) / 128;

describe("compiling keyframes", () => {
  it("compiles a 16-beat fade-in on an 8-bit dimmer to one ramp and a one-tick hold", () => {
    const kf = keyframes(PROFILES.flash, loop("l", 16, [step("s", 16, [lit("f")], [effect("fade-in")]), step("q", 48, [])]));
    expect([...kf.bounds.slice(0, 3)]).toEqual([0, 9599, 9600]);
    expect([kf.from[0], kf.to[0], kf.from[1], kf.to[1]]).toEqual([0, 255, 255, 255]);
    expect(kf.sets[2]).toBe(0);
  });

  it("splits a 16-bit dimmer's ramp as it would an 8-bit one", () => {
    const plain = keyframes(PROFILES.flash, loop("l", 8, [step("s", 32, [lit("f")], [effect("smooth-pulse", "e", { beatLength: 1 })])]));
    const fine = keyframes(PROFILES.dimmer16, loop("l", 8, [step("s", 32, [lit("f")], [effect("smooth-pulse", "e", { beatLength: 1 })])]));
    expect([...fine.bounds]).toEqual([...plain.bounds]);
  });

  it("puts a boundary at every sixteenth of random levels", () => {
    const kf = keyframes(PROFILES.flash, loop("l", 8, [step("s", 32, [lit("f")], [effect("random-intensity")])]));
    expect([...kf.bounds.slice(0, 5)]).toEqual([0, 38, 75, 113, 150]);
  });
});

describe("the autoloop player", () => {
  const dim = fixture("dim", PROFILES.flash, 0, 1);
  const par = fixture("par", PROFILES.rgbw, 1, 10);

  it("plays 16 bars in 30 s at 128 beats a minute and wraps", () => {
    const { clock, player } = setUp();
    player.show(loop("l", 16, [step("s", 16, [lit("dim")])]), [dim]);
    expect(player.beats()).toBe(64);
    clock.now = 15000;
    expect(player.position()).toBeCloseTo(32);
    clock.now = 30000;
    expect(player.position()).toBeCloseTo(0);
  });

  it("loops a selected step's span, seeks inside it and shows its look while paused", () => {
    const { clock, player, bytes } = setUp();
    const l = loop("l", 8, [step("a", 16, [lit("dim", { intensity: 0.2 })]), step("b", 16, [lit("dim", { intensity: 0.8 })], [effect("fade-out")])]);
    player.show(l, [dim], { step: "b" });
    expect(player.stepSpan()).toEqual({ index: 1, start: 16, end: 32 });
    clock.now = beatsToMs(20);
    expect(player.position()).toBeCloseTo(20);
    expect(bytes(dim)).toEqual([191]);
    player.seek(40);
    expect(player.position()).toBe(16);
    player.pause();
    expect(player.holdingStep()).toBe(true);
    expect(bytes(dim)).toEqual([204]);
    player.play();
    expect(bytes(dim)).toEqual([255]);
  });

  it("keeps its place through an edit, restarts from 0 for another autoloop", () => {
    const { clock, player } = setUp();
    const l = loop("l", 8, [step("a", 16, [lit("dim")])]);
    player.show(l, [dim]);
    clock.now = beatsToMs(10);
    player.show({ ...l, steps: [step("a", 16, [lit("dim", { intensity: 0.5 })])] }, [dim]);
    expect(player.position()).toBeCloseTo(10);
    player.show({ ...l, id: "other" }, [dim]);
    expect(player.position()).toBe(0);
    expect(player.playing()).toBe(true);
  });

  it("falls through to live DMX where a light's timeline sets nothing", () => {
    const { clock, player, bytes } = setUp();
    player.show(loop("l", 8, [step("a", 16, [lit("par", { intensity: null, color: [255, 0, 0] })]), step("b", 16, [])]), [par]);
    expect(bytes(par)).toEqual([255, 0, 0, 0]);
    clock.now = beatsToMs(20);
    expect(bytes(par)).toBeNull();
    player.show(null, []);
    expect([player.shown(), player.has("par")]).toEqual([null, false]);
  });

  it("replays the same bytes for every fixture and frame on the same clock", () => {
    const fixtures = Array.from({ length: 12 }, (_, i) =>
      fixture(`f${i}`, [PROFILES.rgbw, PROFILES.tube, PROFILES.wash, PROFILES.strobeRgb][i % 4], i - 6, 20 + i * 30));
    const steps = EFFECT_KIND_LIST.map((kind, i) => step(`s${i}`, 2, fixtures.map((f) => lit(f.id, { color: [0, 0, 255], point: [0, 0, 2] })), [effect(kind, `e${i}`)]));
    const l = loop("all", 16, steps);
    const run = () => {
      const { clock, player, bytes } = setUp();
      player.show(l, fixtures, { aimOf: () => ({ pan: 0.4, tilt: 0.6 }) });
      const frames: (number[] | null)[] = [];
      for (let ms = 0; ms < 30000; ms += 97) {
        clock.now = ms;
        for (const f of fixtures) frames.push(bytes(f));
      }
      return frames;
    };
    const first = run();
    expect(first.some((f) => f !== null)).toBe(true);
    expect(run()).toEqual(first);
  });
});

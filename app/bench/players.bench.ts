// Players benchmark (not a test): 1,000 patched fixtures of mixed kinds under a 16-bar
// autoloop of chases, palettes, random levels and movements, then under a scene; every
// fixture's values read per frame through the stage's light-value sources, laid over live
// DMX, then under the scene during a fade preview. Prints the median and p99 frame time
// (also without the frames another program preempted), what each frame allocates, then
// the time the effect engine and the compile take for 100 and 1,000 fixtures.
// Run: npm run bench:players (bundled first, as the page runs it).
import { PerformanceObserver, performance } from "node:perf_hooks";
import { getHeapStatistics, setFlagsFromString } from "node:v8";
import { runInNewContext } from "node:vm";
import { availableParallelism, loadavg } from "node:os";
import { BUILT_IN_PROFILES } from "../src/library/builtin/index";
import { emptyAttributeState, type AttributeState } from "../src/library/decode";
import { FixtureLibrary } from "../src/library/library";
import { newEffect } from "../src/soundswitch/effects/autoloopOps";
import { AutoloopPlayer } from "../src/soundswitch/players/autoloopPlayer";
import { defaultsOf, type EffectOptions } from "../src/show/sceneRecords/effectCatalogue";
import type { StageFixture } from "../src/soundswitch/project/fixtureSource";
import { emptyLight, type Autoloop, type Effect, type Scene, type SceneLight } from "../src/show/sceneRecords/records";
import { ScenePlayer } from "../src/soundswitch/players/scenePlayer";
import { DmxStore, encodeDmxFrames } from "../src/live/dmxStore";
import { modelFromLibrary } from "../src/library/fixtureModel";
import { readLightValues, type LightValueSources } from "../src/live/lightValues";

const FIXTURES = 1000;
const WARMUP_FRAMES = 300;
const FRAMES = 3000;
const FRAME_GOAL = { median: 1, p99: 2 };
const BUILD_GOAL_MS = 100;
const ALLOCATION_FRAMES = 100;
const FRAME_MS = 16.7;

// A full collection on demand, so that the heap in use before and after a run of frames
// differs by exactly what the frames allocated.
setFlagsFromString("--expose-gc");
const collect = runInNewContext("gc") as () => void;
const heapUsed = (): number => getHeapStatistics().used_heap_size;

const library = new FixtureLibrary(BUILT_IN_PROFILES);
const model = modelFromLibrary(library);
const modes = BUILT_IN_PROFILES.flatMap((p) => p.modes.map((m) => ({ profile: p, mode: m.id, footprint: library.mode(p.id, m.id)!.footprint })));

function patch(count: number): StageFixture[] {
  const fixtures: StageFixture[] = [];
  let universe = 0;
  let address = 1;
  for (let i = 0; i < count; i++) {
    const { profile, mode, footprint } = modes[(i * 7) % modes.length];
    if (address + footprint - 1 > 512) {
      universe += 1;
      address = 1;
    }
    fixtures.push({ id: `f${i}`, fixtureId: profile.id, modeId: mode, universe, address, position: [((i % 40) - 20) * 0.5, 0, Math.floor(i / 40)] });
    address += footprint;
  }
  return fixtures;
}

const effect = (id: string, kind: Effect["kind"], options: Partial<EffectOptions> = {}): Effect =>
  newEffect(id, { kind, ...defaultsOf(kind), ...options } as EffectOptions);

function benchLoop(fixtures: readonly StageFixture[]): Autoloop {
  const lights = fixtures.map((f): SceneLight => ({ ...emptyLight(f.id), intensity: 1, color: [255, 120, 0], point: [0, 0, 2] }));
  const step = (id: string, effects: Effect[]) => ({ id, name: id, lights, beats: 16, effects });
  return {
    id: "bench", name: "Bench", bars: 16,
    steps: [
      step("chase", [effect("a", "forward-chase"), effect("b", "palette", { palette: "rainbow" }), effect("c", "movement", { shape: 0 })]),
      step("follow", [effect("d", "follow-chase", { order: "center-out" }), effect("e", "color-chase"), effect("f", "movement", { shape: 5 })]),
      step("random", [effect("g", "random-intensity"), effect("h", "palette", { palette: "random" }), effect("i", "strobe-chase")]),
      step("build", [effect("j", "build-up", { palette: "sea" }), effect("k", "movement", { shape: 7, size: 0.8 })]),
    ],
  };
}

function benchScene(fixtures: readonly StageFixture[]): Scene {
  const lights = fixtures.map((f, i): SceneLight => ({
    ...emptyLight(f.id), intensity: 0.8, color: [255, (i * 37) % 256, 60], strobe: i % 9 === 0 ? 0.4 : null,
    point: [0, 0, 2], movement: { shape: i % 10, size: 0.5, speed: 0.5 },
  }));
  return { id: "scene", name: "Scene", lights, fadeIn: 0, fadeOut: 0 };
}

const quantile = (list: ArrayLike<number>, q: number): number => Array.from(list).sort((a, b) => a - b)[Math.min(list.length - 1, Math.floor(q * list.length))];
const ms = (v: number): string => `${v.toFixed(3)} ms`;

// Start times of the collections; the observer hears of them a tick later.
const collections: number[] = [];
new PerformanceObserver((list) => {
  for (const entry of list.getEntries()) collections.push(entry.startTime);
}).observe({ entryTypes: ["gc"] });
const settle = (): Promise<void> => new Promise((resolve) => setTimeout(resolve, 10));
const collectionsIn = (from: number, to: number): number => collections.filter((t) => t >= from && t <= to).length;

/**
 * Bytes the heap in use grows by over a run of frames begun on a collected heap, per frame,
 * less what reading the figures costs; null when a collection ran during every try. Other
 * work (compiling the measuring code, at first) only adds, so the least growth of several
 * tries is the truest.
 */
async function allocatedPerFrame(run: (frames: number) => void): Promise<number | null> {
  const grown = async (frames: number): Promise<number> => {
    collect();
    const from = performance.now();
    const before = heapUsed();
    run(frames);
    const after = heapUsed();
    const to = performance.now();
    await settle();
    return collectionsIn(from, to) === 0 ? after - before : Infinity;
  };
  let overhead = Infinity;
  let total = Infinity;
  for (let attempt = 0; attempt < 8; attempt++) {
    overhead = Math.min(overhead, await grown(0));
    total = Math.min(total, await grown(ALLOCATION_FRAMES));
  }
  return Number.isFinite(total) && Number.isFinite(overhead) ? Math.max(0, total - overhead) / ALLOCATION_FRAMES : null;
}

async function frames(label: string, fixtures: readonly StageFixture[], store: DmxStore, sources: LightValueSources, clock: { now: number }): Promise<void> {
  const resolved = fixtures.map((f) => library.mode(f.fixtureId, f.modeId)!);
  const states: AttributeState[] = fixtures.map(() => emptyAttributeState());
  let lit = 0;
  // Advances the clock itself: a loop left to the interpreter would box the new time.
  const frame = (): void => {
    clock.now += FRAME_MS;
    for (let i = 0; i < fixtures.length; i++) {
      const state = readLightValues(model, fixtures[i], resolved[i], states[i], store, sources);
      if (state.live) lit++;
    }
  };
  for (let f = 0; f < WARMUP_FRAMES; f++) frame();
  // Frames during which the system took the processor away (another program ran): on a
  // busy machine they, not the frame's work, make the p99, so it is also given without them.
  const times = new Float64Array(FRAMES);
  const preempted = new Uint8Array(FRAMES);
  await settle();
  const timedFrom = performance.now();
  for (let f = 0; f < FRAMES; f++) {
    const switches = process.resourceUsage().involuntaryContextSwitches;
    const start = performance.now();
    frame();
    times[f] = performance.now() - start;
    preempted[f] = process.resourceUsage().involuntaryContextSwitches === switches ? 0 : 1;
  }
  const timedTo = performance.now();
  await settle();
  const timedCollections = collectionsIn(timedFrom, timedTo);
  const perFrame = await allocatedPerFrame((count) => {
    for (let f = 0; f < count; f++) frame();
  });
  const median = quantile(times, 0.5);
  const p99 = quantile(times, 0.99);
  const kept = times.filter((_, f) => preempted[f] === 0);
  console.log(`players: ${label}: ${FRAMES} frames of ${fixtures.length} fixtures, median ${ms(median)}, p99 ${ms(p99)}, worst ${ms(times.reduce((a, b) => Math.max(a, b), 0))}`);
  console.log(`players: ${label}: ${FRAMES - kept.length} frames preempted; the other ${kept.length}: median ${ms(quantile(kept, 0.5))}, p99 ${ms(quantile(kept, 0.99))}`);
  const allocated = perFrame === null ? "unknown (a collection ran in every try)" : `${Math.round(perFrame)} bytes`;
  // Collections during the timed run come from the run's own bookkeeping between frames.
  console.log(`players: ${label}: allocated per frame ${allocated}, collections during the timed run ${timedCollections}${lit < 0 ? "" : ""}`);
  console.log(`players: ${label}: goal no allocation per frame ${perFrame !== null && perFrame < 1 ? "met" : "missed"}`);
  console.log(`players: ${label}: goal median under ${FRAME_GOAL.median} ms ${median < FRAME_GOAL.median ? "met" : "missed"}, p99 under ${FRAME_GOAL.p99} ms ${p99 < FRAME_GOAL.p99 ? "met" : "missed"}`);
}

function build(count: number): void {
  const fixtures = patch(count);
  const clock = { now: 0 };
  const player = new AutoloopPlayer({ library, store: new DmxStore(), clock: () => clock.now });
  const loop = benchLoop(fixtures);
  const aimOf = () => ({ pan: 0.45, tilt: 0.6 });
  player.show(loop, fixtures, { aimOf });
  const times: number[] = [];
  for (let r = 0; r < 15; r++) {
    const start = performance.now();
    player.show({ ...loop, id: `bench-${r}` }, fixtures, { aimOf });
    times.push(performance.now() - start);
  }
  const median = quantile(times, 0.5);
  console.log(`players: effect engine and compile of the 16-bar loop for ${count} fixtures: median ${ms(median)}${count === 100 ? `, goal under ${BUILD_GOAL_MS} ms ${median < BUILD_GOAL_MS ? "met" : "missed"}` : ""}`);
}

console.log(`players: load average ${loadavg()[0].toFixed(1)} on ${availableParallelism()} processors`);
const fixtures = patch(FIXTURES);
const store = new DmxStore();
const universes = Math.max(...fixtures.map((f) => f.universe)) + 1;
const live = Array.from({ length: universes }, (_, u) => ({ portAddress: u, data: Array.from({ length: 512 }, (_, c) => (c * 31 + u * 7) & 255) }));
store.apply(encodeDmxFrames(live));
const clock = { now: 0 };
// Timers that never fire, so a fade preview lasts however long the frames run.
const timers = { setTimeout: (): null => null, clearTimeout: (): void => {} };
const deps = { library, store, clock: () => clock.now, timers };
const sources: LightValueSources = { autoloop: new AutoloopPlayer(deps), scene: new ScenePlayer(deps), tester: null };
const aimOf = () => ({ pan: 0.45, tilt: 0.6 });

(sources.autoloop as AutoloopPlayer).show(benchLoop(fixtures), fixtures, { aimOf });
await frames("autoloop", fixtures, store, sources, clock);
(sources.autoloop as AutoloopPlayer).show(null, []);
(sources.scene as ScenePlayer).show(benchScene(fixtures), fixtures, new Map(fixtures.map((f) => [f.id, { pan: 0.45, tilt: 0.6 }])));
await frames("scene", fixtures, store, sources, clock);
(sources.scene as ScenePlayer).playFade(30, 30);
await frames("scene, fade preview", fixtures, store, sources, clock);
build(100);
build(1000);

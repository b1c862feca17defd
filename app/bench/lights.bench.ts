// Lights panel benchmark (not a test): one swatch tick for 1,000 lights of mixed kinds on
// live DMX: each light's look read from the page's DMX store, decoded and turned into its
// swatch colour, painted only where it changed. Prints the median and p99 tick, and a tick
// of quiet DMX (nothing to repaint). Run: npm run bench:lights (bundled, as the page runs it).
import { performance } from "node:perf_hooks";
import { BUILT_IN_PROFILES } from "../src/library/builtin/index";
import { modelFromLibrary } from "../src/library/fixtureModel";
import { FixtureLibrary } from "../src/library/library";
import { dmxStore, encodeDmxFrames } from "../src/live/dmxStore";
import type { ShowFixture } from "../src/show/showDocument";
import { SwatchTicker, type SwatchElement } from "../src/editor/lights/swatchTicker";

const LIGHTS = 1000;
const WARMUP_TICKS = 200;
const TICKS = 2000;
const GOAL_MS = 2;

const library = new FixtureLibrary(BUILT_IN_PROFILES);
const modes = BUILT_IN_PROFILES.flatMap((p) => p.modes.map((m) => ({ profile: p, modeId: m.id, footprint: library.mode(p.id, m.id)!.footprint })));

const lights: ShowFixture[] = [];
let universe = 0;
let address = 1;
for (let i = 0; i < LIGHTS; i++) {
  const { profile, modeId, footprint } = modes[(i * 7) % modes.length]!;
  if (address + footprint - 1 > 512) {
    universe += 1;
    address = 1;
  }
  lights.push({ id: `l${i}`, name: `Light ${i}`, fixtureId: profile.id, modeId, universe, address, position: [0, 0, 0], rotation: [0, 0, 0] });
  address += footprint;
}

let painted = 0;
const element = (): SwatchElement => {
  let background = "";
  return {
    style: {
      get background() {
        return background;
      },
      set background(value: string) {
        background = value;
        painted += 1;
      },
    },
  };
};

const ticker = new SwatchTicker(modelFromLibrary(library), () => library.version);
for (const light of lights) ticker.register(light, element());

let seed = 12345;
const nextByte = (): number => {
  seed = (seed * 1103515245 + 12345) & 0x7fffffff;
  return seed & 255;
};
const frames = Array.from({ length: universe + 1 }, (_, portAddress) => ({ portAddress, data: new Uint8Array(512) }));

const times: number[] = [];
for (let t = 0; t < WARMUP_TICKS + TICKS; t++) {
  for (const f of frames) for (let c = 0; c < 512; c++) f.data[c] = nextByte();
  dmxStore.apply(encodeDmxFrames(frames));
  const start = performance.now();
  ticker.tick(t * 66.7);
  if (t >= WARMUP_TICKS) times.push(performance.now() - start);
}
const paintedLive = painted;
const quiet: number[] = [];
for (let t = 0; t < TICKS; t++) {
  const start = performance.now();
  ticker.tick((WARMUP_TICKS + TICKS) * 66.7);
  quiet.push(performance.now() - start);
}
times.sort((a, b) => a - b);
quiet.sort((a, b) => a - b);
const at = (list: number[], q: number) => list[Math.min(list.length - 1, Math.floor(q * list.length))]!;
const us = (ms: number) => `${Math.round(ms * 1000)} µs`;

console.log(`lights: ${LIGHTS} lights over ${universe + 1} universes, swatches painted ${paintedLive} times in ${WARMUP_TICKS + TICKS} live ticks`);
console.log(`lights: swatch tick on changing DMX, median ${us(at(times, 0.5))}, p99 ${us(at(times, 0.99))}`);
console.log(`lights: swatch tick on quiet DMX, median ${us(at(quiet, 0.5))}, p99 ${us(at(quiet, 0.99))}`);
console.log(`lights: goal under ${GOAL_MS} ms per tick: median ${at(times, 0.5) < GOAL_MS ? "met" : "missed"}, p99 ${at(times, 0.99) < GOAL_MS ? "met" : "missed"}`);

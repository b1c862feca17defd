// Decoder benchmark (not a test): one frame of 1,000 patched fixtures of mixed kinds,
// read from their universes and decoded. Prints the median and p99 frame time, and the
// median of a quiet frame (no new DMX: the stage keeps the values read and only decodes).
// Run: npm run bench:decoder (bundled first, as the page runs it). Wall time suffers
// when the machine is busy; the CPU time per frame is printed beside it.
import { performance } from "node:perf_hooks";
import { BUILT_IN_PROFILES } from "../src/library/builtin/index";
import { emptyAttributeState, mapSlots, decodeFixture, type AttributeState, type CompiledMode } from "../src/library/decode";
import { FixtureLibrary } from "../src/library/library";
import type { FixtureProfile } from "../src/library/profile";

const FIXTURES = 1000;
const WARMUP_FRAMES = 300;
const FRAMES = 3000;
const GOAL_MS = 2;

interface Patched {
  profile: FixtureProfile;
  compiled: CompiledMode;
  universe: number;
  address: number;
  state: AttributeState;
}

const library = new FixtureLibrary(BUILT_IN_PROFILES);
const modes = BUILT_IN_PROFILES.flatMap((p) => p.modes.map((m) => ({ profile: p, compiled: library.mode(p.id, m.id)! })));

// Patch fixtures one after another, a new universe when the next does not fit.
const patched: Patched[] = [];
let universe = 0;
let address = 1;
for (let i = 0; i < FIXTURES; i++) {
  const { profile, compiled } = modes[(i * 7) % modes.length];
  if (address + compiled.footprint - 1 > 512) {
    universe += 1;
    address = 1;
  }
  patched.push({ profile, compiled, universe, address, state: emptyAttributeState() });
  address += compiled.footprint;
}
const universes = Array.from({ length: universe + 1 }, () => new Uint8Array(512));

let seed = 12345;
const nextByte = (): number => {
  seed = (seed * 1103515245 + 12345) & 0x7fffffff;
  return seed & 255;
};

let sink = 0;
function frame(nowMs: number, quiet = false): void {
  for (const p of patched) {
    if (!quiet) mapSlots(p.compiled, universes[p.universe], p.address, p.state);
    const drawn = decodeFixture(p.profile, p.compiled, p.state, nowMs, p.address, 16.7);
    sink += drawn.kind.length;
  }
}

const times: number[] = [];
const cpuTimes: number[] = [];
for (let f = 0; f < WARMUP_FRAMES + FRAMES; f++) {
  // New DMX every frame, as a busy show sends it.
  for (const u of universes) for (let c = 0; c < 512; c += 1) u[c] = nextByte();
  const cpuStart = process.cpuUsage();
  const start = performance.now();
  frame(f * 16.7);
  const elapsed = performance.now() - start;
  const cpu = process.cpuUsage(cpuStart);
  if (f >= WARMUP_FRAMES) {
    times.push(elapsed);
    cpuTimes.push((cpu.user + cpu.system) / 1000);
  }
}
const quietTimes: number[] = [];
for (let f = 0; f < FRAMES; f++) {
  const start = performance.now();
  frame((WARMUP_FRAMES + FRAMES + f) * 16.7, true);
  quietTimes.push(performance.now() - start);
}
quietTimes.sort((a, b) => a - b);
times.sort((a, b) => a - b);
cpuTimes.sort((a, b) => a - b);
const quantile = (list: number[], q: number): number => list[Math.min(list.length - 1, Math.floor(q * list.length))];
const at = (q: number): number => quantile(times, q);
const us = (ms: number): string => `${Math.round(ms * 1000)} µs`;
const kinds = new Map<string, number>();
for (const p of patched) kinds.set(p.profile.category, (kinds.get(p.profile.category) ?? 0) + 1);

console.log(`decoder: ${FIXTURES} fixtures over ${universes.length} universes (${[...kinds].map(([k, n]) => `${n} ${k}`).join(", ")})`);
console.log(`decoder: ${FRAMES} frames, median ${us(at(0.5))}, p99 ${us(at(0.99))}, worst ${us(times[times.length - 1])} per frame`);
console.log(`decoder: quiet frame (values kept, decoded only), median ${us(quantile(quietTimes, 0.5))}, p99 ${us(quantile(quietTimes, 0.99))}`);
console.log(`decoder: CPU time per frame, median ${us(quantile(cpuTimes, 0.5))}, p99 ${us(quantile(cpuTimes, 0.99))}`);
console.log(`decoder: goal under ${GOAL_MS} ms per frame: median ${at(0.5) < GOAL_MS ? "met" : "missed"}, p99 ${at(0.99) < GOAL_MS ? "met" : "missed"}${sink < 0 ? "" : ""}`);

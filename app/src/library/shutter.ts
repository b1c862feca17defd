// Strobe and shutter channels: what state a value selects and how much light
// passes this frame. Fast strobes are box-filtered over the frame in closed form,
// so they never alias against the frame rate.
import type { Pair, RangeDef, RangeTable, ShutterKind } from "./profile";

export type StrobeState = { kind: "open" } | { kind: "strobe"; hz: number };
export type ShutterState = { kind: ShutterKind } | { kind: ShutterKind; hz: number };

export const DEFAULT_STROBE_HZ: Pair = [1, 20];
const STROBING = new Set(["strobe", "pulse", "burst", "random"]);
const DEFAULT_TABLE_HZ = 10;

const frac = (x: number): number => x - Math.floor(x);
const clamp01 = (x: number): number => (x < 0 ? 0 : x > 1 ? 1 : x);
const lerp = (a: number, b: number, t: number): number => a + (b - a) * t;

/** Fraction of the way through a range (0 for a one-value range). */
export function rangeFraction(range: RangeDef, v: number): number {
  return range.to > range.from ? (v - range.from) / (range.to - range.from) : 0;
}

export function findRange(table: RangeTable | undefined, v: number | undefined): RangeDef | undefined {
  if (!table || v === undefined) return undefined;
  for (const r of table) if (r.from <= v && v <= r.to) return r;
  return undefined;
}

/** A strobe channel without a table: open up to `offMax`, then slow to fast. */
export function strobeState(value: number | undefined, offMax: number | undefined, hz: Pair = DEFAULT_STROBE_HZ): StrobeState {
  if (value === undefined || offMax === undefined || value <= offMax) return { kind: "open" };
  return { kind: "strobe", hz: hz[0] + ((hz[1] - hz[0]) * (value - offMax - 1)) / Math.max(1, 254 - offMax) };
}

export function strobeGate(
  value: number | undefined,
  offMax: number | undefined,
  nowMs: number,
  hz: Pair = DEFAULT_STROBE_HZ,
  frameMs = 0,
): number {
  const s = strobeState(value, offMax, hz);
  return s.kind === "open" ? 1 : waveform("strobe", s.hz, nowMs, frameMs, 0);
}

export function shutterState(table: RangeTable | undefined, value: number | undefined): ShutterState {
  const r = findRange(table, value);
  if (!r || value === undefined) return { kind: "open" };
  const kind = r.kind as ShutterKind;
  if (!STROBING.has(kind)) return { kind };
  return { kind, hz: rangeRate(r, value) };
}

function rangeRate(r: RangeDef, value: number): number {
  return r.hz ? lerp(r.hz[0], r.hz[1], rangeFraction(r, value)) : DEFAULT_TABLE_HZ;
}

export function shutterGate(
  table: RangeTable | undefined,
  value: number | undefined,
  nowMs: number,
  seed = 0,
  frameMs = 0,
): number {
  const r = findRange(table, value);
  if (!r || value === undefined) return 1;
  switch (r.kind) {
    case "closed":
      return 0;
    case "dim":
      return rangeFraction(r, value);
    case "strobe":
    case "pulse":
    case "burst":
    case "random":
      return waveform(r.kind, rangeRate(r, value), nowMs, frameMs, seed);
    default:
      return 1;
  }
}

type Wave = "strobe" | "pulse" | "burst" | "random";

const BURST_LIT = 0.08;
const value01: Record<Exclude<Wave, "random">, (x: number) => number> = {
  strobe: (x) => (x < 0.25 ? 1 : 0),
  pulse: (x) => 1 - x,
  burst: (x) => (x < BURST_LIT ? 1 : Math.exp(-9 * (x - BURST_LIT))),
};
const integral: Record<Exclude<Wave, "random">, (x: number) => number> = {
  strobe: (x) => Math.min(x, 0.25),
  pulse: (x) => x - (x * x) / 2,
  burst: (x) => (x < BURST_LIT ? x : BURST_LIT + (1 - Math.exp(-9 * (x - BURST_LIT))) / 9),
};

/** The waveform's light share at nowMs, averaged over the frame that ends there. */
export function waveform(kind: Wave, hz: number, nowMs: number, frameMs: number, seed: number): number {
  const p = (nowMs / 1000) * hz;
  const w = (frameMs / 1000) * hz;
  if (kind === "random") return randomGate(seed, p, w);
  if (!(w > 0) || !Number.isFinite(p)) return value01[kind](frac(p));
  const F = integral[kind];
  const start = p - w;
  return clamp01(((Math.floor(p) - Math.floor(start)) * F(1) + F(frac(p)) - F(frac(start))) / w);
}

const RANDOM_LIT = 0.35;
const RANDOM_MAX_PERIODS = 16;

function randomLit(seed: number, n: number): boolean {
  return frac(Math.sin(seed * 127.1 + n * 311.7) * 43758.5453) > 0.45;
}

function randomGate(seed: number, p: number, w: number): number {
  if (!(w > 0) || w > RANDOM_MAX_PERIODS || !Number.isFinite(p)) {
    const n = Math.floor(p);
    return randomLit(seed, n) && p - n < RANDOM_LIT ? 1 : 0;
  }
  const start = p - w;
  let lit = 0;
  for (let n = Math.floor(start); n <= Math.floor(p); n++) {
    if (!randomLit(seed, n)) continue;
    lit += Math.max(0, Math.min(p, n + RANDOM_LIT) - Math.max(start, n));
  }
  return clamp01(lit / w);
}

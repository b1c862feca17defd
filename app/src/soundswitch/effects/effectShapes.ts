// The building blocks of the effect kinds: beat grids, pulses, colour spans and clipping
// intensity points to an effect's span, all in ticks.
import { hueColor, sameColor } from "../../show/sceneLooks/colours";
import type { EffectLight } from "./orderLights";
import { paletteColors } from "../../show/sceneRecords/palettes";
import type { PositionRef, Rgb } from "../../show/sceneRecords/records";
import type { Random } from "./seededRandom";
import { TICKS_PER_BAR, TICKS_PER_BEAT, type ColorBlock, type IntensityBlock, type IntensityPoint, type MovementBlock, type PositionBlock, type StrobeBlock } from "./timelines";

/** What an effect makes for one light, by output. */
export interface EffectOutput {
  intensity?: IntensityBlock[];
  colors?: ColorBlock[];
  strobes?: StrobeBlock[];
  positions?: PositionBlock[];
  movements?: MovementBlock[];
}

/** What one effect is computed over in one play of its step. */
export interface EffectContext {
  start: number;
  end: number;
  /** The effect's lights, in show order. */
  lights: EffectLight[];
  random: Random;
  /** Whether a head can take a Position (a failed test marks the head as not aimed). */
  holds: (fixtureId: string, position: PositionRef) => boolean;
}

export const SIXTEENTH = TICKS_PER_BEAT / 16;
export const HALF_BAR = TICKS_PER_BAR / 2;

/** A length in bars as whole ticks. */
export const barLength = (bars: number): number => Math.round(bars * TICKS_PER_BAR);

/** start, start + L, … while below end. */
export function times(start: number, end: number, length: number): number[] {
  const out: number[] = [];
  const step = Math.max(1, length);
  for (let t = start; t < end; t += step) out.push(t);
  return out;
}

export function sixteenths(start: number, end: number): number[] {
  const out: number[] = [];
  for (let k = 0, t = start; t < end; k++, t = start + Math.round(k * SIXTEENTH)) out.push(t);
  return out;
}

/** A jump to the level at t, falling linearly to 0 at t + L − 1. */
export function pulse(points: IntensityPoint[], t: number, length: number, level: number): void {
  points.push({ time: t, level: 0 }, { time: t, level }, { time: t + length - 1, level: 0 });
}

/** One block per time, up to the next time or the end; a colour equal to the one before extends it. */
export function colorSpans(at: readonly number[], end: number, colorOf: (k: number) => Rgb): ColorBlock[] {
  const out: ColorBlock[] = [];
  at.forEach((t, k) => {
    const color = colorOf(k);
    const until = k + 1 < at.length ? at[k + 1] : end;
    const last = out[out.length - 1];
    if (last && sameColor(last.from, color) && sameColor(last.to, color)) last.end = until;
    else out.push({ start: t, end: until, from: [...color], to: [...color] });
  });
  return out;
}

export const randomHue = (random: Random): Rgb => hueColor(Math.floor(random() * 360));

/** A palette's colours every half bar (a one-colour palette once), or random hues for `random`. */
export function paletteSpans(ctx: EffectContext, palette: string): ColorBlock[] {
  const colors = paletteColors(palette);
  const at = colors.length === 1 ? [ctx.start] : times(ctx.start, ctx.end, HALF_BAR);
  return colorSpans(at, ctx.end, (k) => (colors.length === 0 ? randomHue(ctx.random) : colors[k % colors.length]));
}

/** The points as one block over the span, cut at its last tick (a point there stands in for what was cut). */
export function clip(ctx: Pick<EffectContext, "start" | "end">, points: readonly IntensityPoint[]): IntensityBlock {
  const last = ctx.end - 1;
  const cut = points.findIndex((p) => p.time > last);
  if (cut < 0) return { start: ctx.start, end: ctx.end, points: [...points] };
  const kept = points.slice(0, cut);
  const dropped = points[cut];
  const before = kept[kept.length - 1];
  if (dropped.time === ctx.end) kept.push({ time: last, level: dropped.level });
  else if (before && before.time < last) {
    const level = before.level + ((dropped.level - before.level) * (last - before.time)) / (dropped.time - before.time);
    kept.push({ time: last, level });
  }
  return { start: ctx.start, end: ctx.end, points: kept };
}

/** A block holding one level over the span. */
export const steady = (ctx: Pick<EffectContext, "start" | "end">, from: number, to: number = from): IntensityBlock =>
  ({ start: ctx.start, end: ctx.end, points: [{ time: ctx.start, level: from }, { time: ctx.end - 1, level: to }] });

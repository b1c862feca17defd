// The chases: pulses, colours or strobes walking across the lights in groups.
import { paramOf } from "../../show/sceneRecords/effectCatalogue";
import { barLength, clip, colorSpans, pulse, times, type EffectContext } from "./effectShapes";
import { indexSequence, type SequenceDirection } from "./indexSequence";
import { orderLights } from "./orderLights";
import type { Effect } from "../../show/sceneRecords/records";
import type { EffectOutput } from "./effectShapes";
import type { IntensityPoint, StrobeBlock } from "./timelines";

const CHASE_STROBE = 0.7;

const LIT_SEQUENCE: Partial<Record<Effect["kind"], SequenceDirection>> = {
  "forward-chase": "forward",
  "reverse-chase": "backward",
  "bounce-chase": "bounce",
  "random-chase-1": "shuffle",
  "random-chase-2": "random",
};

/** The groups lit at each of `count` times of one of the eight chases. */
export function litGroups(effect: Effect, groups: number, count: number, ctx: EffectContext): number[][] {
  const simple = LIT_SEQUENCE[effect.kind];
  if (simple) return indexSequence(simple, groups, count, ctx.random).map((g) => [g]);
  const size = effect.kind === "multiple-pulse-chase" ? paramOf(effect, "pulseCount") : paramOf(effect, "lightCount");
  const backward = effect.kind !== "follow-chase" && paramOf(effect, "direction") === "backward";
  if (effect.kind === "alternating-chase" && paramOf(effect, "pattern") === "inline") {
    const blocks = Math.ceil(groups / size);
    return indexSequence(paramOf(effect, "direction"), blocks, count, ctx.random).map((b) => range(b * size, Math.min(groups, (b + 1) * size)));
  }
  const out: number[][] = [];
  for (let k = 0; k < count; k++) {
    if (effect.kind === "follow-chase") {
      const lit = new Set<number>();
      for (let g = k % groups; g < (k % groups) + size; g++) {
        if (paramOf(effect, "wrap")) lit.add(g % groups);
        else if (g < groups) lit.add(g);
      }
      out.push([...lit]);
    } else if (effect.kind === "alternating-chase") {
      const d = backward ? -1 : 1;
      out.push(range(0, groups).filter((g) => mod(g - d * k, size) === 0));
    } else {
      const i = Math.floor(k / size) % groups;
      out.push([backward ? groups - 1 - i : i]);
    }
  }
  return out;
}

const mod = (x: number, n: number): number => ((x % n) + n) % n;
const range = (from: number, to: number): number[] => Array.from({ length: Math.max(0, to - from) }, (_, i) => from + i);

/** The eight intensity chases: each group pulses at the times it is lit. */
export function chaseOutputs(effect: Effect, ctx: EffectContext): Map<string, EffectOutput> {
  const groups = orderLights(ctx.lights, paramOf(effect, "order"));
  const length = barLength(paramOf(effect, "beatLength"));
  const at = times(ctx.start, ctx.end, length);
  const points: IntensityPoint[][] = groups.map(() => []);
  litGroups(effect, groups.length, at.length, ctx).forEach((lit, k) => {
    for (const g of lit) pulse(points[g], at[k], length, paramOf(effect, "pulse"));
  });
  const out = new Map<string, EffectOutput>();
  groups.forEach((group, g) => {
    const block = clip(ctx, points[g]);
    for (const light of group) out.set(light.id, { intensity: [block] });
  });
  return out;
}

/** A colour walking across the groups over a background. */
export function colorChaseOutputs(effect: Effect, ctx: EffectContext): Map<string, EffectOutput> {
  const groups = orderLights(ctx.lights, paramOf(effect, "order"));
  const at = times(ctx.start, ctx.end, barLength(paramOf(effect, "beatLength")));
  const sequence = indexSequence(paramOf(effect, "direction"), groups.length, at.length, ctx.random);
  const out = new Map<string, EffectOutput>();
  groups.forEach((group, g) => {
    const colors = colorSpans(at, ctx.end, (k) => (sequence[k] === g ? paramOf(effect, "color") : paramOf(effect, "background")));
    for (const light of group) out.set(light.id, { colors });
  });
  return out;
}

/** A strobe walking across the groups. */
export function strobeChaseOutputs(effect: Effect, ctx: EffectContext): Map<string, EffectOutput> {
  const groups = orderLights(ctx.lights, paramOf(effect, "order"));
  const length = barLength(paramOf(effect, "beatLength"));
  const at = times(ctx.start, ctx.end, length);
  const sequence = indexSequence(paramOf(effect, "direction"), groups.length, at.length, ctx.random);
  const out = new Map<string, EffectOutput>();
  groups.forEach((group, g) => {
    const strobes: StrobeBlock[] = [];
    at.forEach((t, k) => {
      if (sequence[k] === g) strobes.push({ start: t, end: Math.min(ctx.end, t + length), from: CHASE_STROBE, to: CHASE_STROBE });
    });
    for (const light of group) out.set(light.id, { strobes });
  });
  return out;
}

// What each effect kind makes for its lights over one play of its step: intensity
// points, colour and strobe spans, Position cues or movements.
import { chaseOutputs, colorChaseOutputs, strobeChaseOutputs } from "./chaseOutputs";
import { hueColor } from "../../show/sceneLooks/colours";
import { paramOf } from "../../show/sceneRecords/effectCatalogue";
import {
  HALF_BAR, barLength, clip, colorSpans, paletteSpans, pulse, randomHue, sixteenths, steady, times, type EffectContext,
} from "./effectShapes";
import { positionOutputs } from "./positionOutputs";
import { RANDOM_PALETTE, paletteColors } from "../../show/sceneRecords/palettes";
import type { Effect } from "../../show/sceneRecords/records";
import { TICKS_PER_BAR, TICKS_PER_BEAT, type IntensityPoint, type MovementBlock, type StrobeBlock } from "./timelines";

export type { EffectContext, EffectOutput } from "./effectShapes";
import type { EffectOutput } from "./effectShapes";

const STROBE_LEVEL = 0.7;
const DROP_STROBE = 0.65;
const PERIODIC_STROBE = 0.2;
const RANDOM_STROBE_CHANCE = 0.25;
const BREAK_DOWN_LEVEL = 0.5;
const DROP_HUES = [0, 60, 120, 180, 240, 300].map(hueColor);

/** Light id to what the effect makes for it; nothing for an empty span or no lights. */
export function effectOutputs(effect: Effect, ctx: EffectContext): Map<string, EffectOutput> {
  if (ctx.end <= ctx.start || ctx.lights.length === 0) return new Map();
  switch (effect.kind) {
    case "forward-chase":
    case "reverse-chase":
    case "random-chase-1":
    case "random-chase-2":
    case "bounce-chase":
    case "follow-chase":
    case "alternating-chase":
    case "multiple-pulse-chase":
      return chaseOutputs(effect, ctx);
    case "color-chase":
      return colorChaseOutputs(effect, ctx);
    case "strobe-chase":
      return strobeChaseOutputs(effect, ctx);
    case "random-position":
    case "change-and-hold":
    case "position-chase":
      return positionOutputs(effect, ctx);
    case "movement": {
      const size = paramOf(effect, "size");
      const block: MovementBlock = { start: ctx.start, end: ctx.end, shape: paramOf(effect, "shape"), sizeFrom: size, sizeTo: size, speed: paramOf(effect, "speed"), reverse: false };
      return new Map(ctx.lights.filter((l) => l.head).map((l) => [l.id, { movements: [block] }]));
    }
    default: {
      const output = sameForAll(effect, ctx);
      return new Map(ctx.lights.map((l) => [l.id, output]));
    }
  }
}

/** The kinds that give every light the same output. */
function sameForAll(effect: Effect, ctx: EffectContext): EffectOutput {
  const { start, end, random } = ctx;
  const strobesAt = (every: number, length: number, level: number, chance = 1): StrobeBlock[] =>
    times(start, end, every)
      .filter(() => chance >= 1 || random() < chance)
      .map((t) => ({ start: t, end: Math.min(end, t + length), from: level, to: level }));
  switch (effect.kind) {
    case "random-intensity":
      return { intensity: [clip(ctx, sixteenths(start, end).map((time) => ({ time, level: random() })))] };
    case "fade-in":
      return { intensity: [steady(ctx, 0, 1)] };
    case "fade-out":
      return { intensity: [steady(ctx, 1, 0)] };
    case "flash-pulse":
    case "flash-and-fade":
    case "reverse-pulse":
    case "smooth-pulse":
      return { intensity: [clip(ctx, pulses(effect, ctx))] };
    case "random-color":
      return { colors: colorSpans(times(start, end, barLength(paramOf(effect, "beatLength"))), end, () => randomHue(random)) };
    case "palette": {
      const colors = paletteColors(paramOf(effect, "palette"));
      const at = times(start, end, barLength(paramOf(effect, "beatLength")));
      return { colors: colorSpans(at, end, (k) => (colors.length === 0 ? randomHue(random) : colors[k % colors.length])) };
    }
    case "periodic-strobe":
      return { strobes: strobesAt(TICKS_PER_BAR, TICKS_PER_BEAT, PERIODIC_STROBE) };
    case "random-strobe":
      return { strobes: strobesAt(TICKS_PER_BEAT, TICKS_PER_BEAT, STROBE_LEVEL, RANDOM_STROBE_CHANCE) };
    case "strobe-generator": {
      const every = barLength(paramOf(effect, "spacing"));
      return { strobes: strobesAt(every, Math.min(every, barLength(paramOf(effect, "duration"))), STROBE_LEVEL) };
    }
    case "color-drop": {
      const color = paramOf(effect, "color");
      return { intensity: [steady(ctx, 1)], colors: [{ start, end, from: [...color], to: [...color] }], strobes: [{ start, end, from: DROP_STROBE, to: DROP_STROBE }] };
    }
    case "rainbow-drop": {
      const colors = colorSpans(sixteenths(start, end), end, (k) => DROP_HUES[k % DROP_HUES.length]);
      return { intensity: [steady(ctx, 1)], colors, strobes: [{ start, end, from: DROP_STROBE, to: DROP_STROBE }] };
    }
    case "build-up": {
      const palette = paramOf(effect, "palette");
      return { intensity: [steady(ctx, palette === RANDOM_PALETTE ? 0 : 0.1, 1)], colors: paletteSpans(ctx, palette) };
    }
    case "break-down": {
      const points: IntensityPoint[] = [];
      if (paramOf(effect, "pulsing")) for (const t of times(start, end, HALF_BAR)) pulse(points, t, HALF_BAR, BREAK_DOWN_LEVEL);
      else points.push({ time: start, level: BREAK_DOWN_LEVEL }, { time: end - 1, level: BREAK_DOWN_LEVEL });
      return { intensity: [clip(ctx, points)], colors: paletteSpans(ctx, paramOf(effect, "palette")) };
    }
    default:
      return {};
  }
}

/** The pulses of the four pulse kinds, one per step length, before clipping. */
function pulses(effect: Effect, ctx: EffectContext): IntensityPoint[] {
  const period = barLength(paramOf(effect, "beatLength"));
  const half = Math.round(period / 2);
  const v = paramOf(effect, "pulse");
  const points: IntensityPoint[] = [];
  const at = (time: number, level: number): void => {
    points.push({ time, level });
  };
  let s = ctx.start;
  for (; s < ctx.end; s += period) {
    if (effect.kind === "flash-pulse") {
      at(s, v); at(s + half - 1, v); at(s + half - 1, 0); at(s + period - 1, 0);
    } else if (effect.kind === "flash-and-fade") {
      at(s, 0); at(s, v); at(s + half, v);
    } else if (effect.kind === "reverse-pulse") {
      at(s, 0); at(s + half, v); at(s + half, 0);
    } else {
      at(s, 0); at(s + half, v);
    }
  }
  if (effect.kind !== "flash-pulse") at(s, 0);
  return points;
}

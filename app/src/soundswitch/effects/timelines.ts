// Autoloop timelines: per light, blocks of intensity points, colour and strobe ramps,
// Position cues and movements, in ticks (600 a beat) from the loop's start; and the
// lookups the players use per frame. A block covers its start up to, not including, its end.
import type { Played } from "./autoloopOps";
import type { Point, PositionRef, Rgb } from "../../show/sceneRecords/records";

export const TICKS_PER_BEAT = 600;
export const TICKS_PER_BAR = 2400;

export interface IntensityPoint {
  time: number;
  level: number;
}
export interface Span {
  start: number;
  end: number;
}
export interface IntensityBlock extends Span {
  points: IntensityPoint[];
}
export interface ColorBlock extends Span {
  from: Rgb;
  to: Rgb;
}
export interface StrobeBlock extends Span {
  from: number;
  to: number;
}
export type Target = { point: Point } | { position: PositionRef };
export interface PositionCue {
  time: number;
  target: Target;
}
export interface PositionBlock extends Span {
  cues: PositionCue[];
}
export interface MovementBlock extends Span {
  shape: number;
  sizeFrom: number;
  sizeTo: number;
  speed: number;
  reverse: boolean;
}

export interface LightTimeline {
  fixtureId: string;
  intensity: IntensityBlock[];
  colors: ColorBlock[];
  strobes: StrobeBlock[];
  positions: PositionBlock[];
  movements: MovementBlock[];
}

export interface Timelines {
  bars: number;
  /** bars × 2400. */
  end: number;
  /** The play list in ticks. */
  played: Played[];
  /** The show fixtures that have a block, in show order. */
  lights: LightTimeline[];
  /** Moving heads asked to take a Position they cannot take in the paired venue. */
  unaimed: string[];
}

/** The block with start ≤ tick < end. */
export function blockAt<B extends Span>(blocks: readonly B[], tick: number): B | undefined {
  const k = blockIndexAt(blocks, tick);
  return k < 0 ? undefined : blocks[k];
}

/** `blockAt`'s index, −1 for none. */
export function blockIndexAt(blocks: readonly Span[], tick: number): number {
  let low = 0;
  let high = blocks.length - 1;
  while (low <= high) {
    const mid = (low + high) >> 1;
    const b = blocks[mid];
    if (tick < b.start) high = mid - 1;
    else if (tick >= b.end) low = mid + 1;
    else return mid;
  }
  return -1;
}

/** The level at a tick: linear between points, held before the first and after the last. */
export function levelAt(block: IntensityBlock, tick: number): number {
  const points = block.points;
  if (points.length === 0) return 0;
  if (tick < points[0].time) return points[0].level;
  let low = 0;
  let high = points.length - 1;
  while (low < high) {
    const mid = (low + high + 1) >> 1;
    if (points[mid].time <= tick) low = mid;
    else high = mid - 1;
  }
  const a = points[low];
  const b = points[low + 1];
  if (!b) return a.level;
  return b.time === a.time ? b.level : a.level + ((b.level - a.level) * (tick - a.time)) / (b.time - a.time);
}

const fraction = (b: Span, tick: number): number => (b.end > b.start ? (tick - b.start) / (b.end - b.start) : 0);

export function intensityAt(blocks: readonly IntensityBlock[], tick: number): number | null {
  const b = blockAt(blocks, tick);
  return b ? levelAt(b, tick) : null;
}

export function colorAt(blocks: readonly ColorBlock[], tick: number): Rgb | null {
  const b = blockAt(blocks, tick);
  if (!b) return null;
  const f = fraction(b, tick);
  return [0, 1, 2].map((i) => Math.round(b.from[i] + (b.to[i] - b.from[i]) * f)) as Rgb;
}

export function strobeAt(blocks: readonly StrobeBlock[], tick: number): number | null {
  const b = blockAt(blocks, tick);
  return b ? b.from + (b.to - b.from) * fraction(b, tick) : null;
}

/** The target of the last cue at or before the tick in its block. */
export function targetAt(blocks: readonly PositionBlock[], tick: number): Target | null {
  const b = blockAt(blocks, tick);
  if (!b) return null;
  let found: Target | null = null;
  for (const cue of b.cues) {
    if (cue.time > tick) break;
    found = cue.target;
  }
  return found;
}

/** The played entry with start ≤ tick < end. */
export function stepAt(timelines: Pick<Timelines, "played">, tick: number): Played | undefined {
  return blockAt(timelines.played, tick);
}

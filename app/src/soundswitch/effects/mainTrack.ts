// SoundSwitch's Main track: the cues most lights share, played once for all of them.
// Intensity and colours go there by majority, step by step, and the lights that differ
// get dark (or white) fillers where the Main track would light them; strobes and
// movements go there only when every light taking part agrees.
import type { Played } from "./autoloopOps";
import { levelAt, type IntensityBlock, type IntensityPoint, type Span } from "./timelines";

export interface ColorSpan extends Span {
  from: [number, number, number];
  to: [number, number, number];
}
export interface StrobeSpan extends Span {
  from: number;
  to: number;
}
export interface MovementSpan extends Span {
  shape: number;
  sizeFrom: number;
  sizeTo: number;
  speed: [number, number];
  reverse: boolean;
}

export interface VotingLight {
  head: boolean;
  intensity: IntensityBlock[];
  colors: ColorSpan[];
  strobes: StrobeSpan[];
  movements: MovementSpan[];
}

export interface MainCues {
  intensity: IntensityPoint[];
  colors: ColorSpan[];
  strobes: StrobeSpan[];
  movements: MovementSpan[];
}

const inside = (b: Span, p: Span): boolean => p.start <= b.start && b.end <= p.end;

/** A kind can be split only when each of its blocks lies inside one played step. */
const splittable = (lists: readonly (readonly Span[])[], played: readonly Played[]): boolean =>
  lists.every((list) => list.every((b) => played.some((p) => inside(b, p))));

const byStart = <S extends Span>(a: S, b: S): number => a.start - b.start;

/** The parts of `cover` that `own` leaves open, touching parts joined. */
function uncovered(cover: readonly Span[], own: readonly Span[]): Span[] {
  const gaps: Span[] = [];
  for (const c of cover) {
    let start = c.start;
    for (const o of [...own].sort(byStart)) {
      if (o.end <= start || o.start >= c.end) continue;
      if (o.start > start) gaps.push({ start, end: o.start });
      start = Math.max(start, o.end);
    }
    if (start < c.end) gaps.push({ start, end: c.end });
  }
  const joined: Span[] = [];
  for (const g of gaps.sort(byStart)) {
    const last = joined[joined.length - 1];
    if (last && last.end === g.start) last.end = g.end;
    else joined.push({ ...g });
  }
  return joined;
}

export const darkFiller = ({ start, end }: Span): IntensityBlock => ({
  start,
  end,
  points: end - 1 === start ? [{ time: start, level: 0 }] : [{ time: start, level: 0 }, { time: end - 1, level: 0 }],
});

export const whiteFiller = ({ start, end }: Span): ColorSpan => ({ start, end, from: [255, 255, 255], to: [255, 255, 255] });

/** Majority per played step; the lights' lists are replaced by what they keep. */
function byMajority<B extends Span>(lists: B[][], played: readonly Played[], filler: (gap: Span) => B): B[] {
  if (!splittable(lists, played)) return [];
  const main: B[] = [];
  const kept: B[][] = lists.map(() => []);
  for (const step of played) {
    const parts = lists.map((list) => list.filter((b) => inside(b, step)));
    const keys = parts.map((part) => (part.length > 0 ? JSON.stringify(part) : null));
    const counts = new Map<string, number>();
    for (const key of keys) if (key !== null) counts.set(key, (counts.get(key) ?? 0) + 1);
    let winner: string | null = null;
    for (const key of keys) if (key !== null && (winner === null || counts.get(key)! > counts.get(winner)!)) winner = key;
    if (winner === null) continue;
    const won = parts[keys.indexOf(winner)];
    main.push(...won);
    parts.forEach((part, i) => {
      if (keys[i] === winner) return;
      kept[i].push(...part, ...uncovered(won, part).map(filler));
    });
  }
  lists.forEach((list, i) => list.splice(0, list.length, ...kept[i].sort(byStart)));
  return main;
}

/** Unanimity per played step among the lights taking part. */
function byUnanimity<B extends Span>(lists: B[][], played: readonly Played[]): B[] {
  if (lists.length === 0 || !splittable(lists, played)) return [];
  const main: B[] = [];
  const kept: B[][] = lists.map(() => []);
  for (const step of played) {
    const parts = lists.map((list) => list.filter((b) => inside(b, step)));
    const first = JSON.stringify(parts[0]);
    if (parts[0].length > 0 && parts.every((p) => JSON.stringify(p) === first)) main.push(...parts[0]);
    else parts.forEach((part, i) => kept[i].push(...part));
  }
  lists.forEach((list, i) => list.splice(0, list.length, ...kept[i]));
  return main;
}

/** The Main intensity as one list of points over the loop; zero where no Main block lies. */
export function flatIntensity(blocks: readonly IntensityBlock[], loopEnd: number): IntensityPoint[] {
  if (blocks.length === 0) return [];
  const points: IntensityPoint[] = [];
  const lay = (block: IntensityBlock): void => {
    const last = block.end - 1;
    const own: IntensityPoint[] = [];
    if (!block.points.some((p) => p.time === block.start)) own.push({ time: block.start, level: levelAt(block, block.start) });
    own.push(...block.points.filter((p) => p.time <= last).map((p) => ({ ...p })));
    if (!own.some((p) => p.time === last)) own.push({ time: last, level: levelAt(block, last) });
    points.push(...own);
  };
  let cursor = 0;
  for (const block of [...blocks].sort(byStart)) {
    if (block.start > cursor) lay(darkFiller({ start: cursor, end: block.start }));
    lay(block);
    cursor = block.end;
  }
  if (cursor < loopEnd) lay(darkFiller({ start: cursor, end: loopEnd }));
  return points;
}

/** Moves the shared cues onto the Main track, leaving each light what it keeps. */
export function mainTrack(lights: VotingLight[], played: readonly Played[], loopEnd: number): MainCues {
  const intensity = byMajority(lights.map((l) => l.intensity), played, darkFiller);
  const colors = byMajority(lights.map((l) => l.colors), played, whiteFiller);
  const strobes = byUnanimity(lights.map((l) => l.strobes), played);
  const heads = lights.filter((l) => l.head);
  const movements = byUnanimity(heads.map((l) => l.movements), played);
  return { intensity: flatIntensity(intensity, loopEnd), colors, strobes, movements };
}

// The checks a timeline must pass before it can be sent: whole times, blocks in order
// inside the loop, intensity points and Position cues in place, levels in range. The
// autoloop builder refuses an autoloop with a problem; the texts name where it lies.
import { stepAt } from "./timelines";
import type { LightTimeline, Span, Timelines } from "./timelines";

export interface TimelineProblem {
  what: string;
  time: number;
}

const LISTS: readonly [keyof Omit<LightTimeline, "fixtureId">, string][] = [
  ["intensity", "intensity"],
  ["colors", "color"],
  ["strobes", "strobe"],
  ["positions", "position"],
  ["movements", "movement"],
];

const isWhole = (t: number): boolean => Number.isInteger(t);
const inRange = (v: number): boolean => v >= 0 && v <= 1;

export function timelineProblems(timeline: LightTimeline, loopEnd: number): TimelineProblem[] {
  const problems: TimelineProblem[] = [];
  const add = (what: string, time: number): void => {
    problems.push({ what, time });
  };
  for (const [key, name] of LISTS) {
    let previousEnd = -Infinity;
    for (const block of timeline[key] as readonly Span[]) {
      if (!isWhole(block.start) || !isWhole(block.end)) add(`${name}: a time that isn't whole`, block.start);
      if (block.start < previousEnd) add(`${name}: blocks out of order or overlapping`, block.start);
      if (!(block.end > block.start)) add(`${name}: a block without a length`, block.start);
      if (block.end > loopEnd) add(`${name}: a block past the loop's end`, block.start);
      previousEnd = block.end;
    }
  }
  for (const block of timeline.intensity) {
    let previous = block.start;
    for (const p of block.points) {
      if (!isWhole(p.time) || p.time < previous || p.time > block.end) add("intensity: a point out of place", p.time);
      if (!inRange(p.level)) add("intensity: a level out of range", p.time);
      previous = Math.max(previous, p.time);
    }
  }
  for (const block of timeline.strobes) {
    if (!inRange(block.from) || !inRange(block.to)) add("strobe: out of range", block.start);
  }
  for (const block of timeline.positions) {
    if (block.cues.length === 0) add("position: a block without a cue", block.start);
    let previous = -Infinity;
    block.cues.forEach((cue, i) => {
      const tooEarly = i === 0 ? cue.time < block.start : cue.time <= previous;
      if (!isWhole(cue.time) || tooEarly || cue.time > block.end) add("position: a cue out of place", cue.time);
      previous = cue.time;
    });
  }
  return problems;
}

/** The first problem of the first light that has one, with the played step it falls in. */
export function timelineProblem(timelines: Timelines): { step: number | null; what: string } | undefined {
  for (const light of timelines.lights) {
    const [first] = timelineProblems(light, timelines.end);
    if (!first) continue;
    return { step: stepAt(timelines, first.time)?.index ?? null, what: `${first.what} at ${first.time}` };
  }
  return undefined;
}

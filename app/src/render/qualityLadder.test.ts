import { describe, expect, it } from "vitest";
import { FrameBudget, givenUp, ladderFrom, startLevel, type Rung } from "./qualityLadder";

const R = "resolution {0} %";
const STANDARD: Rung = { ratio: 1, bloom: 1, mirror: false, air: "full", closedBeams: false, roomLights: true, simpleShapes: false, label: "" };
const MAX: Rung = { ...STANDARD, mirror: true };
const LOW: Rung = { ...STANDARD, bloom: 0, air: "flat", roomLights: false };

describe("the ladder under a chosen quality", () => {
  it.each([
    ["standard, software", STANDARD, "software", ["", R, "simpler beams", R, "smaller bloom", "simpler air", R, "no bloom", "flat air", "plain room lighting", "simpler shapes"]],
    ["max, unknown", MAX, "unknown", ["", R, "simpler beams", R, "smaller bloom", "no floor reflection", "simpler air", R, "no bloom", "flat air", "plain room lighting", "simpler shapes"]],
    ["low, software", LOW, "software", ["", R, "simpler beams", R, R, "simpler shapes"]],
    ["standard, GPU at ratio 2", { ...STANDARD, ratio: 2 }, "gpu", ["", R, R, R]],
    ["standard, GPU at ratio 1", STANDARD, "gpu", [""]],
  ] as const)("%s", (_, top, kind, labels) => {
    const rungs = ladderFrom(top, kind);
    expect(rungs.map((r) => r.label)).toEqual(labels);
    // Every rung is no better than the one above it in any respect.
    for (let i = 1; i < rungs.length; i++) {
      const [a, b] = [rungs[i - 1], rungs[i]];
      expect(b.ratio).toBeLessThanOrEqual(a.ratio);
      expect(b.bloom).toBeLessThanOrEqual(a.bloom);
      expect(b.mirror && !a.mirror).toBe(false);
      expect(b.roomLights && !a.roomLights).toBe(false);
    }
    expect(rungs[0]).toBe(top);
  });

  it("says what was given up, the resolution once", () => {
    const rungs = ladderFrom(STANDARD, "software");
    const words = (text: string, params?: Record<string, number>) => text.replace("{0}", String(params?.[0]));
    expect(givenUp(rungs, 0, words)).toEqual([]);
    expect(givenUp(rungs, 4, words)).toEqual(["resolution 50 %", "simpler beams", "smaller bloom"]);
  });
});

describe("where a ladder with a memory starts", () => {
  const software = ladderFrom(STANDARD, "software");
  const gpu = ladderFrom({ ...STANDARD, ratio: 2 }, "gpu");
  it.each([
    ["the kept level", software, "software", 5, 5],
    ["a kept level past the bottom: the bottom", software, "software", 40, software.length - 1],
    ["nothing kept, software: the first rung at half the resolution", software, "software", null, 3],
    ["nothing kept, a low quality's short ladder", ladderFrom(LOW, "software"), "software", null, 3],
    ["nothing kept, a GPU: the top", gpu, "gpu", null, 0],
    ["nothing kept, unknown: the top", software, "unknown", null, 0],
  ] as const)("%s", (_, rungs, kind, kept, level) => {
    expect(startLevel(rungs, kind, kept)).toBe(level);
    if (kept === null && kind === "software") expect(rungs[level].ratio).toBe(0.5);
  });

  it("takes the start's long frames as its cost, not as a slow rung", () => {
    // Four frames of programs linked and targets sized, then frames that fit.
    const frames = (_: number, since: number) => (since < 4 || since === Infinity ? 150 : 25);
    const kept = new FrameBudget(software);
    kept.startAt(4);
    expect(run(kept, 30, frames).levels.every((level) => level === 4)).toBe(true);
    // Frames over the budget while the page starts hold the level for the start's first
    // seconds; slow for good, it steps down after them.
    const slow = new FrameBudget(software);
    slow.startAt(4);
    const { levels } = run(slow, 150, (level) => (level <= 4 ? 60 : 25));
    expect(levels.slice(0, 80).every((level) => level === 4)).toBe(true);
    expect(slow.level).toBeGreaterThan(4);
  });

  it("keeps the rest its failed tries came to, and starts with it", () => {
    // The rung above too slow: each failed try makes the next wait longer.
    const slowAbove = (level: number) => (level < 3 ? 60 : 20);
    const first = new FrameBudget(software);
    first.startAt(3);
    expect(rest(first, 4000, slowAbove, 0).tries).toBe(2);
    expect(first.level).toBe(3);
    expect(first.restAbove).toBe(9600);
    // A start with that rest does not try the rung above before it has passed.
    const next = new FrameBudget(software);
    next.startAt(3, first.restAbove);
    expect(rest(next, 9000, slowAbove, 0).tries).toBe(0);
    expect(rest(next, 2000, slowAbove, 9000).tries).toBe(1);
    // Nothing kept: the first try after the shortest rest.
    const fresh = new FrameBudget(software);
    fresh.startAt(3, 0);
    expect(rest(fresh, 1000, slowAbove, 0).tries).toBe(1);
  });

  it("keeps the room its failed climbs came to, and starts with it", () => {
    // Frames with room at level 3, too slow above it: each failed climb makes the next wait longer.
    const slowAbove = (level: number) => (level < 3 ? 60 : 12);
    const climbs = (levels: number[]) => levels.filter((level, i) => level === 2 && levels[i - 1] === 3).length;
    const first = new FrameBudget(software);
    first.startAt(3);
    const firstRun = run(first, 600, slowAbove);
    expect(climbs(firstRun.levels)).toBeGreaterThanOrEqual(2);
    expect(first.level).toBe(3);
    expect(first.roomAbove).toBeGreaterThanOrEqual(16);
    // A start with that room does not climb within the frames a fresh start climbs in.
    const fresh = new FrameBudget(software);
    fresh.startAt(3);
    const freshRun = run(fresh, 120, slowAbove);
    expect(climbs(freshRun.levels)).toBeGreaterThanOrEqual(1);
    const next = new FrameBudget(software);
    next.startAt(3, undefined, first.roomAbove);
    expect(climbs(run(next, 120, slowAbove).levels)).toBe(0);
  });

  it("climbs from a low start once frames show room, at rest as in motion", () => {
    const resting = new FrameBudget(software);
    resting.startAt(6);
    rest(resting, 20_000, () => 12, 0);
    expect(resting.level).toBe(0);
    const moving = new FrameBudget(software);
    moving.startAt(6);
    run(moving, 600, () => 12);
    expect(moving.level).toBe(0);
  });
});

// Drives a budget with frames whose time depends on the rung in force and on how many frames
// ago it came in; gives the levels after each frame.
function run(budget: FrameBudget, frames: number, frameMs: (level: number, sinceChange: number) => number, start = 0): { levels: number[]; end: number } {
  let now = start;
  const levels: number[] = [];
  let since = Infinity;
  budget.sample(now, false);
  for (let i = 0; i < frames; i++) {
    now += frameMs(budget.level, since++);
    if (budget.sample(now, false) !== null) since = 0;
    levels.push(budget.level);
  }
  return { levels, end: now };
}

// A stage at rest, frame by frame as the frame loop drives it: nothing drawn but the frames of
// a rung being tried, each `frameMs` long.
function rest(budget: FrameBudget, ms: number, frameMs: (level: number) => number, start: number): { levels: number[]; tries: number } {
  let now = start;
  const levels: number[] = [];
  let tries = 0;
  while (now < start + ms) {
    if (budget.trying) {
      budget.sample(now, false);
      now += frameMs(budget.level);
    } else {
      budget.sample(now, true);
      if (budget.rest(now) !== null && budget.trying) tries++;
      now += 16;
    }
    levels.push(budget.level);
  }
  return { levels, tries };
}

const reversals = (levels: number[]) => {
  let count = 0;
  let direction = 0;
  for (let i = 1; i < levels.length; i++) {
    const d = Math.sign(levels[i] - levels[i - 1]);
    if (d !== 0 && direction !== 0 && d !== direction) count++;
    if (d !== 0) direction = d;
  }
  return count;
};

describe("the frame budget", () => {
  const rungs = ladderFrom(STANDARD, "software");

  it("steps down to the first rung that fits and stays there", () => {
    const budget = new FrameBudget(rungs);
    const { levels } = run(budget, 2000, (level) => [90, 60, 45, 30, 28, 26, 24, 22, 21, 20, 20][level]);
    expect(levels[levels.length - 1]).toBe(3);
    expect(reversals(levels)).toBe(0);
  });

  it("steps down at once on frames far over the budget, the further over the more rungs", () => {
    // The first frame after the start, and after each change, is passed over.
    expect(run(new FrameBudget(rungs), 8, (level) => (level < 2 ? 100 : 30)).levels).toEqual([0, 0, 0, 1, 1, 1, 1, 2]);
    expect(run(new FrameBudget(rungs), 8, (level) => (level < 5 ? 700 : 30)).levels).toEqual([0, 0, 3, 3, 6, 6, 6, 6]);
    // Frames of seconds: at the bottom within five frames.
    expect(run(new FrameBudget(rungs), 5, () => 2500).levels[4]).toBe(rungs.length - 1);
  });

  it("steps back up when there is room, and stops swinging between a rung just too slow and the one below", () => {
    const budget = new FrameBudget(rungs);
    // Slow for a while (over the budget on every rung, each rung 15 % quicker), then fast.
    const slow = run(budget, 400, (level) => 200 * 0.85 ** level);
    expect(budget.level).toBe(rungs.length - 1);
    const fast = run(budget, 3000, () => 12, slow.end);
    expect(fast.levels[fast.levels.length - 1]).toBe(0);
    expect(reversals(fast.levels)).toBe(0);

    // Rung 2 is a little over the budget, rung 3 has room: the budget tries rung 2 now and
    // then, each time after longer.
    const swing = new FrameBudget(rungs);
    swing.level = 3;
    const { levels } = run(swing, 3000, (level) => (level <= 2 ? 38 : 15));
    const ups = levels.flatMap((l, i) => (i > 0 && l < levels[i - 1] ? [i] : []));
    expect(ups.length).toBeGreaterThan(0);
    expect(ups.length).toBeLessThan(8);
    for (let i = 2; i < ups.length; i++) expect(ups[i] - ups[i - 1]).toBeGreaterThan(ups[i - 1] - ups[i - 2]);
    expect(levels[levels.length - 1]).toBeGreaterThanOrEqual(2);
  });

  // A change's own cost, as on a software renderer: its first frames resize targets and compile
  // and link programs, here in up to four long frames.
  it.each([
    ["stepping down", 0, (level: number) => [90, 60, 45, 30, 28, 26, 24, 22, 21, 20, 20][level], 3],
    ["stepping back up", rungs.length - 1, () => 14, 0],
  ] as const)("takes the long frames right after a change as its cost, not the rung's, %s", (_, from, steady, settled) => {
    for (const cost of [[400], [400, 900], [130, 220, 520, 2070]]) {
      const budget = new FrameBudget(rungs);
      budget.level = from;
      const { levels } = run(budget, 4000, (level, since) => cost[since] ?? steady(level));
      expect(levels[levels.length - 1], String(cost)).toBe(settled);
      expect(reversals(levels), String(cost)).toBe(0);
    }
  });

  it("goes no lower than where a step stops buying time, until frames there grow", () => {
    // Rungs 0-2 are over the budget; each step below rung 2 buys 5 %.
    const flat = (level: number) => (level <= 2 ? [60, 50, 42][level] : 42 * 0.95 ** (level - 2));
    const budget = new FrameBudget(rungs);
    const settled = run(budget, 1500, flat);
    expect(settled.levels[settled.levels.length - 1]).toBe(2);
    expect(Math.max(...settled.levels)).toBe(3);
    expect(reversals(settled.levels)).toBe(1);
    // The rig grows: frames there half as long again, and each rung below buys 30 %.
    const grown = run(budget, 1500, (level) => (level <= 2 ? 63 : 63 * 0.7 ** (level - 2)), settled.end);
    expect(grown.levels[grown.levels.length - 1]).toBe(4);
    // Frames that no rung shortens stay at the top.
    expect(run(new FrameBudget(rungs), 1500, () => 50).levels.every((l) => l <= 1)).toBe(true);
  });

  it("takes frames of seconds each as slow, not as pauses", () => {
    const budget = new FrameBudget(rungs);
    const { levels } = run(budget, 8, () => 2500);
    expect(levels[levels.length - 1]).toBeGreaterThanOrEqual(3);
  });

  it("takes a lone long frame among quick ones as no reason to step down", () => {
    const budget = new FrameBudget(rungs);
    const { levels } = run(budget, 600, () => 16);
    let now = 600 * 16;
    for (let i = 0; i < 300; i++) {
      now += i % 25 === 0 ? 400 : 16;
      budget.sample(now, false);
      levels.push(budget.level);
    }
    expect(Math.max(...levels)).toBe(0);
  });

  it("leaves out of a frame's time what was given to something else", () => {
    // Frames of 30 ms, each after a display interval left undrawn: 47 ms apart (23 below the top).
    const level = (given: number) => {
      const budget = new FrameBudget(rungs);
      let now = 0;
      for (let i = 0; i < 200; i++) budget.sample((now += budget.level === 0 ? 47 : 40), false, given);
      return budget.level;
    };
    expect(level(17)).toBe(0);
    expect(level(0)).toBeGreaterThan(0);
  });

  it("climbs back at rest, a rung at a time, to the rung whose frames fit", () => {
    // The start's compiles take it to the bottom; then the stage holds still.
    const budget = new FrameBudget(rungs);
    const start = run(budget, 6, () => 2500);
    expect(budget.level).toBe(rungs.length - 1);
    rest(budget, 20_000, () => 12, start.end);
    expect(budget.level).toBe(0);

    // Rungs above 4 are too slow: it settles at 4, and tries rung 3 ever more rarely.
    const slowTop = new FrameBudget(rungs);
    run(slowTop, 6, () => 2500);
    const frame = (level: number) => (level < 4 ? 60 : 20);
    const first = rest(slowTop, 30_000, frame, 100_000);
    expect(slowTop.level).toBe(4);
    expect(Math.min(...first.levels)).toBe(3);
    const later = rest(slowTop, 30_000, frame, 200_000);
    expect(later.tries).toBeLessThan(first.tries);
    expect(later.tries).toBeLessThanOrEqual(1);
    expect(slowTop.level).toBe(4);
  });

  it("takes neither pauses nor frames after a skipped one as slow", () => {
    const budget = new FrameBudget(rungs);
    let now = 0;
    for (let i = 0; i < 100; i++) {
      now += i % 10 === 0 ? 5000 : 16;
      budget.sample(now, i % 7 === 0);
    }
    expect(budget.level).toBe(0);
  });
});

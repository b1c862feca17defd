import { describe, expect, it } from "vitest";
import { AdaptiveResolution, ratioSteps } from "./adaptiveResolution";

// Drives the sampler with whole one-second windows of frames at a given gap.
function run(ar: AdaptiveResolution, clock: { t: number }, windows: number, gapMs: number, slowShare = gapMs > 23.4 ? 1 : 0): number[] {
  const changes: number[] = [];
  for (let w = 0; w < windows; w++) {
    let elapsed = 0;
    let i = 0;
    while (elapsed < 1000) {
      // Mix slow and fast frames to reach the share asked for.
      const slow = slowShare > 0 && (i % Math.round(1 / slowShare) === 0);
      const gap = slowShare === 0 || slowShare === 1 ? gapMs : slow ? 40 : 16;
      clock.t += gap;
      elapsed += gap;
      i++;
      const r = ar.sample(clock.t, false);
      if (r !== null) changes.push(r);
    }
  }
  return changes;
}

function started(ceiling = 2) {
  const ar = new AdaptiveResolution(ceiling);
  const clock = { t: 0 };
  ar.sample(clock.t, false);
  return { ar, clock };
}

describe("adaptive resolution", () => {
  it.each([
    [2, [2, 1.5, 1.25, 1]],
    [1.5, [1.5, 1.25, 1]],
    [1.255, [1.255, 1]],
    [1, [1]],
  ])("ceiling %d gives the steps %j", (ceiling, steps) => {
    expect(ratioSteps(ceiling)).toEqual(steps);
  });

  it("can step below a pixel ratio of 1 when asked", () => {
    expect(ratioSteps(1, [0.85, 0.7])).toEqual([1, 0.85, 0.7]);
    expect(ratioSteps(2, [0.85])).toEqual([2, 1.5, 1.25, 1, 0.85]);
  });

  it("never changes anything with a single step", () => {
    const { ar, clock } = started(1);
    expect(run(ar, clock, 30, 50)).toEqual([]);
  });

  it("lowers after three bad windows past the two settle windows", () => {
    const { ar, clock } = started();
    expect(run(ar, clock, 4, 40)).toEqual([]);
    expect(run(ar, clock, 1, 40)).toEqual([1.5]);
  });

  it("undoes a lowering that did not help and then holds off for 60 windows", () => {
    const { ar, clock } = started();
    expect(run(ar, clock, 5, 40)).toEqual([1.5]);
    // Two settle windows, then the check: still as bad, so back up.
    expect(run(ar, clock, 3, 40)).toEqual([2]);
    // Bad windows keep coming, but the block holds for 60 judged windows (after 2 settle ones).
    expect(run(ar, clock, 61, 40)).toEqual([]);
    expect(run(ar, clock, 3, 40)).toEqual([1.5]);
  });

  it("keeps a lowering that helped and raises again after 20 smooth windows", () => {
    const { ar, clock } = started();
    run(ar, clock, 5, 40);
    expect(ar.ratio).toBe(1.5);
    expect(run(ar, clock, 21, 16)).toEqual([]);
    expect(run(ar, clock, 1, 16)).toEqual([2]);
  });

  it("counts one long gap as a pause but a second in a row as a frame", () => {
    const { ar, clock } = started();
    const window = () => run(ar, clock, 1, 40);
    run(ar, clock, 4, 40);
    clock.t += 300;
    expect(ar.sample(clock.t, false)).toBeNull(); // ignored
    clock.t += 300;
    ar.sample(clock.t, false); // counted: 300 ms of the fifth window
    expect(window()).toEqual([1.5]);
  });

  it("forgets the previous frame while the page is hidden", () => {
    const { ar, clock } = started();
    run(ar, clock, 4, 16);
    ar.sample(clock.t + 10, true);
    clock.t += 100_000;
    expect(ar.sample(clock.t, false)).toBeNull();
    expect(run(ar, clock, 30, 16)).toEqual([]);
  });
});

// Lowers the pixel ratio under sustained load and raises it back after sustained smooth
// frames, with hold-offs that grow when it would otherwise oscillate.

const SLOW_GAP_MS = (1000 / 60) * 1.4;
const PAUSE_GAP_MS = 250;
const WINDOW_MS = 1000;
const SETTLE_WINDOWS = 2;
const BLOCK_START = 60;
const HOLD_MAX = 640;
const SMOOTH_START = 20;
const RECENT_RAISE = 120;

// `below` adds steps under a pixel ratio of 1, for renderers without a GPU where even one
// drawing-buffer pixel per CSS pixel is more than the frame budget allows.
export function ratioSteps(ceiling: number, below: readonly number[] = []): number[] {
  return [ceiling, ...[2, 1.5, 1.25, 1].filter((r) => r < ceiling - 0.01 && r >= 1), ...below.filter((r) => r < Math.min(1, ceiling) - 0.01)];
}

// One coarse step: a software renderer's frame has a large share that no resolution changes,
// so a small step may not speed it up by the 10 % that keeps a lowering, and the lowering is
// undone. A step in between (0.7 was tried) ran a hundred heads at 54-57 fps: too few slow
// frames to lower further, too many to raise, so it stayed there short of 60.
export const SOFTWARE_STEPS: readonly number[] = [0.5];

export class AdaptiveResolution {
  readonly steps: number[];
  level = 0;
  private previous: number | null = null;
  private pausedLast = false;
  private frames = 0;
  private slow = 0;
  private elapsed = 0;
  private settle = SETTLE_WINDOWS;
  private block = 0;
  private blockLength = BLOCK_START;
  private sinceRaise = 0;
  private raised = false;
  private badRun = 0;
  private smoothRun = 0;
  private smoothNeeded = SMOOTH_START;
  private armed: { rate: number; share: number } | null = null;

  constructor(ceiling: number, below: readonly number[] = []) {
    this.steps = ratioSteps(ceiling, below);
  }

  get ratio(): number {
    return this.steps[this.level];
  }

  // Feeds one frame; gives the new pixel ratio when the level changed, else null.
  sample(now: number, hidden: boolean): number | null {
    if (hidden) {
      this.previous = null;
      return null;
    }
    if (this.previous === null) {
      this.previous = now;
      return null;
    }
    const gap = now - this.previous;
    this.previous = now;
    if (gap > PAUSE_GAP_MS && !this.pausedLast) {
      this.pausedLast = true;
      return null;
    }
    this.pausedLast = gap > PAUSE_GAP_MS;
    this.frames++;
    if (gap > SLOW_GAP_MS) this.slow++;
    this.elapsed += gap;
    if (this.elapsed < WINDOW_MS) return null;
    const share = this.slow / this.frames;
    const rate = (this.frames * 1000) / this.elapsed;
    this.frames = this.slow = this.elapsed = 0;
    return this.judge(share, rate);
  }

  // Back to the highest resolution, as after a start.
  restart(): void {
    this.level = 0;
    this.previous = null;
    this.raised = false;
    this.sinceRaise = 0;
    this.armed = null;
    this.changed();
  }

  private judge(share: number, rate: number): number | null {
    if (this.settle > 0) {
      this.settle--;
      return null;
    }
    if (this.block > 0) this.block--;
    this.sinceRaise++;
    const bad = share >= 0.1;
    const smooth = share <= 0.05;

    if (this.armed) {
      const before = this.armed;
      this.armed = null;
      if (bad && rate < 1.1 * before.rate && share > 0.75 * before.share) {
        // Lowering did not help: undo it and hold off further lowering.
        this.level--;
        this.block = this.blockLength;
        this.blockLength = Math.min(HOLD_MAX, this.blockLength * 2);
        return this.changed();
      }
    }

    if (bad) {
      this.badRun++;
      this.smoothRun = 0;
    } else if (smooth) {
      this.smoothRun++;
      this.badRun = 0;
      this.block = 0;
      this.blockLength = BLOCK_START;
    } else {
      this.badRun = 0;
      this.smoothRun = 0;
    }

    const lowest = this.steps.length - 1;
    if (bad && this.level < lowest && ((this.raised && this.sinceRaise === 1) || (this.badRun >= 3 && this.block === 0))) {
      this.smoothNeeded =
        this.raised && this.sinceRaise <= RECENT_RAISE ? Math.min(HOLD_MAX, this.smoothNeeded * 2) : SMOOTH_START;
      this.armed = { rate, share };
      this.level++;
      return this.changed();
    }
    if (this.level > 0 && this.smoothRun >= this.smoothNeeded) {
      this.level--;
      this.sinceRaise = 0;
      this.raised = true;
      return this.changed();
    }
    return null;
  }

  private changed(): number {
    this.badRun = 0;
    this.smoothRun = 0;
    this.settle = SETTLE_WINDOWS;
    this.frames = this.slow = this.elapsed = 0;
    return this.ratio;
  }
}

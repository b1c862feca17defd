import { translatable } from "../base/i18n";
import type { RendererKind } from "./rendererPolicy";

// The rungs the stage steps down when its frames do not fit the budget, and the controller
// that picks one from measured frame times. Each rung gives up a little more picture for
// speed; the quality the user chose is the top rung, never exceeded.

export interface Rung {
  // Pixel ratio of the drawing buffer.
  ratio: number;
  // The bloom's size as a share of what the renderer's policy gives it (0: no bloom).
  bloom: number;
  mirror: boolean;
  // The air over the picture: its own full-resolution pass, added small by the output pass,
  // or flat (no drifting pattern, nothing drawn for it).
  air: "full" | "folded" | "flat";
  // Beams marched (or by quadrature) per pixel, or in closed form.
  closedBeams: boolean;
  // The fixtures' pool of lights on the room's surfaces.
  roomLights: boolean;
  // Fixture parts drawn with fewer segments round (a can as a hexagon, a lens as one), and the
  // instanced beams' cones with fewer sides.
  simpleShapes: boolean;
  // What the rung gave up below the one above it (a text to translate, `RESOLUTION` with the
  // ratio in percent); empty at the top.
  label: string;
}

export const RESOLUTION = translatable("resolution {0} %");

// One rung below another: what it changes, and its label.
type Lowering = (r: Rung) => Partial<Rung>;

// Cheapest loss for the most time first. A software frame with many heads spends most in the
// beams and in handing the picture over (which follows the pixel count); bloom, the mirror
// and the air are fixed costs that matter most with few heads.
const LOWERINGS: readonly [string, Lowering][] = [
  [RESOLUTION, (r) => ({ ratio: Math.min(r.ratio, 0.75) })],
  [translatable("simpler beams"), () => ({ closedBeams: true })],
  [RESOLUTION, (r) => ({ ratio: Math.min(r.ratio, 0.5) })],
  [translatable("smaller bloom"), (r) => ({ bloom: Math.min(r.bloom, 0.5) })],
  [translatable("no floor reflection"), () => ({ mirror: false })],
  [translatable("simpler air"), (r) => ({ air: r.air === "full" ? "folded" : r.air })],
  [RESOLUTION, (r) => ({ ratio: Math.min(r.ratio, 0.35) })],
  [translatable("no bloom"), () => ({ bloom: 0 })],
  [translatable("flat air"), () => ({ air: "flat" })],
  [translatable("plain room lighting"), () => ({ roomLights: false })],
  // At a quarter of the resolution a head's can is a few pixels wide: its roundness costs
  // triangles that no pixel shows.
  [translatable("simpler shapes"), (r) => ({ ratio: Math.min(r.ratio, 0.25), simpleShapes: true })],
];

export const sameRung = (a: Rung, b: Rung) =>
  a.ratio === b.ratio && a.bloom === b.bloom && a.mirror === b.mirror && a.air === b.air && a.closedBeams === b.closedBeams && a.roomLights === b.roomLights && a.simpleShapes === b.simpleShapes;

// The ladder under the chosen rung. On a GPU only the resolution steps down, and never below
// one drawing-buffer pixel per CSS pixel: there the chosen picture holds.
export function ladderFrom(top: Rung, kind: RendererKind): Rung[] {
  const rungs = [top];
  if (kind === "gpu") {
    for (const ratio of [2, 1.5, 1.25, 1]) if (ratio < rungs[rungs.length - 1].ratio - 0.01) rungs.push({ ...top, ratio, label: RESOLUTION });
    return rungs;
  }
  for (const [label, lower] of LOWERINGS) {
    const last = rungs[rungs.length - 1];
    const next = { ...last, ...lower(last), label };
    if (!sameRung(next, last)) rungs.push(next);
  }
  return rungs;
}

// What the rungs down to `level` gave up, in the user's words: the resolution once, as low as
// it went.
export function givenUp(rungs: readonly Rung[], level: number, translate: (text: string, params?: Record<string, number>) => string): string[] {
  const out: string[] = [];
  for (let i = 1; i <= level && i < rungs.length; i++) if (rungs[i].label !== RESOLUTION) out.push(translate(rungs[i].label));
  if (level > 0 && rungs[level].ratio < rungs[0].ratio) out.unshift(translate(RESOLUTION, { 0: Math.round(rungs[level].ratio * 100) }));
  return out;
}

// Where a ladder with a memory (see `LadderMemory`) starts: at the kept level; with none kept, a software renderer
// at half the chosen resolution (its frames at the top take 50-100 ms with WebKit's painting,
// several of them before the ladder steps down), from where it climbs once frames show room.
export function startLevel(rungs: readonly Rung[], kind: RendererKind, kept: number | null): number {
  if (kept !== null) return Math.max(0, Math.min(rungs.length - 1, Math.floor(kept)));
  if (kind !== "software") return 0;
  const half = rungs.findIndex((r) => r.ratio <= rungs[0].ratio / 2 + 0.001);
  return half < 0 ? rungs.length - 1 : half;
}

export const FRAME_BUDGET_MS = 33;
// A window's median frame over this steps down.
const OVER = FRAME_BUDGET_MS * 1.1;
// A window's median under this counts as room to step up.
const ROOM = FRAME_BUDGET_MS * 0.6;
// One frame over this, after one over the budget, steps down before the next frame (a lone
// long frame among quick ones is a compile or a collection, not a slow rung): the further
// over, the more rungs at once, so that frames of seconds reach the bottom in a few frames.
const OVERRUN = FRAME_BUDGET_MS * 2.5;
export const overrunSteps = (frameMs: number) => Math.max(1, Math.round(Math.log2(frameMs / FRAME_BUDGET_MS)) - 1);
// Frames, and at least this long, after a change not judged (new sizes, programs compiled).
const SETTLE_FRAMES = 1;
const SETTLE_MS = 250;
// A change costs its own long frames: targets resized, programs compiled and linked at their
// first draw (seconds on a software renderer, spread over several frames). Frames right after
// a change far over what the frames before it took are that cost, not the new rung's, up to
// this long after the change.
const CHANGE_COST_MS = 5000;
// A start's frames are slowed by the page's own start as well (its panels laid out and painted
// between them, the first status): for this long after a start's first frame, only windows of
// frames far over the budget step down, and single frames only when this long.
const START_HOLD_MS = 5000;
const START_OVERRUN = 1000;
const CHANGE_COST_RATIO = 1.5;
const WINDOW_FRAMES = 6;
// A gap this long after a shorter one is a pause (a hidden page, a dialog), not a slow frame;
// two in a row are slow frames.
const PAUSE_MS = 1500;
const SLOW_WINDOWS = 2;
const ROOM_WINDOWS_START = 4;
const ROOM_WINDOWS_MAX = 256;
// A failed try of a rung: how much longer the next waits.
const ROOM_WINDOWS_GROWTH = 4;
// A step down that shortens frames by less than this share is not worth its picture: the
// ladder steps back and goes no lower, until frames there grow by FLOOR_LIFT (a bigger rig).
const MIN_GAIN = 0.1;
const FLOOR_LIFT = 1.25;
// A stage at rest draws no frames, so it never shows the room to step back up: one that stepped
// down while the start compiled its programs, then held still, would keep its lowered picture
// for good. After this long at rest the rung above is tried with a few frames of its own; a
// rung found too slow waits TRY_GROWTH times longer for its next try.
const REST_MS = 600;
const REST_MAX_MS = 120_000;
const TRY_GROWTH = 4;
// The frames drawn for a try, the last of them judged: the first draws the rung's programs for
// the first time, which a software renderer turns into machine code then.
const TRY_FRAMES = 2;

// Steps down the ladder on slow frames, at once on a frame far over the budget, and back up
// after sustained room, or after a rest by trying the rung above. A rung stepped up to and
// found too slow again asks for four times the room before the next try, so that the level
// does not swing between two rungs.
export class FrameBudget {
  level = 0;
  private previous: number | null = null;
  private lastGap = 0;
  // What is left of the last change's (or the start's) cost: frames to pass over, until when
  // frames are not judged at all, until when long ones are taken as its cost, and the frame
  // time that asked for the change (null at the start).
  private settle = SETTLE_FRAMES;
  private settleUntil = Infinity;
  private costUntil = Infinity;
  private costRun = true;
  // Until when a start holds its level (see START_HOLD_MS); `holding`: started, first frame to come.
  private startUntil = -Infinity;
  private holding = false;
  private reference: number | null = null;
  private readonly window: number[] = [];
  private slowWindows = 0;
  private roomWindows = 0;
  // Per rung: windows of room needed before stepping up to it.
  private readonly needed: number[];
  // The rung last stepped up to, until the next change.
  private probing: number | null = null;
  // Windows that rung has held since.
  private probeWindows = 0;
  // The frame time a step down was asked for by, until its first window is judged.
  private stepFrom: number | null = null;
  // The lowest rung the ladder goes to, and the frame time there that lifts that limit.
  private bottom: number;
  private bottomLift = Infinity;
  // Since when the stage has been at rest, and per rung the rest that comes before trying it.
  private restSince: number | null = null;
  private readonly restNeeded: number[];
  // While a rung is tried: the frames drawn for it so far.
  private tryFrames: number | null = null;

  constructor(readonly rungs: readonly Rung[]) {
    this.needed = rungs.map(() => ROOM_WINDOWS_START);
    this.restNeeded = rungs.map(() => REST_MS);
    this.bottom = rungs.length - 1;
  }

  // True while the rung above is being tried: frames are drawn, at rest too, to judge it.
  get trying(): boolean {
    return this.tryFrames !== null;
  }

  // A frame with nothing to draw. Gives the new level when the rest has lasted long enough to
  // try the rung above, else null.
  rest(now: number): number | null {
    if (this.tryFrames !== null || this.level === 0) return null;
    this.restSince ??= now;
    if (now - this.restSince < this.restNeeded[this.level - 1]) return null;
    this.level--;
    const level = this.changed();
    this.tryFrames = 0;
    return level;
  }

  // The lowest rung the ladder steps down to now.
  get lowest(): number {
    return this.bottom;
  }

  get rung(): Rung {
    return this.rungs[this.level];
  }

  // Feeds one drawn frame's time; `skipped` when it did not follow a drawn frame; `given`, the
  // time since the last one that was left to something else (the editor's repaint after a
  // press). Gives the new level when it changed, else null.
  sample(now: number, skipped: boolean, given = 0): number | null {
    const previous = this.previous;
    this.previous = skipped ? null : now;
    if (skipped) return null;
    this.restSince = null;
    if (previous === null) return null;
    const gap = now - previous - given;
    if (this.tryFrames !== null) return this.judgeTry(gap);
    if (this.changeCost(now, gap)) return null;
    const sustained = this.lastGap > OVER;
    this.lastGap = gap;
    if (gap > PAUSE_MS && !sustained) return null;
    if (now < this.settleUntil) return null;
    const starting = now < this.startUntil;
    if (gap > (starting ? START_OVERRUN : OVERRUN) && sustained && this.level < this.bottom) return this.down(gap, overrunSteps(gap));
    this.window.push(gap);
    if (this.window.length < WINDOW_FRAMES) return null;
    const median = this.window.sort((a, b) => a - b)[WINDOW_FRAMES >> 1];
    this.window.length = 0;
    const stepFrom = this.stepFrom;
    this.stepFrom = null;
    if (stepFrom !== null && median > stepFrom * (1 - MIN_GAIN)) return this.stepBack(median);
    if (this.level === this.bottom && median > this.bottomLift) this.liftBottom();
    // A window over the budget among ones under is a busy moment, two in a row a slow rung.
    if (median > OVER) {
      if ((!starting || median > OVERRUN) && ++this.slowWindows >= SLOW_WINDOWS && this.level < this.bottom) return this.down(median);
      return null;
    }
    this.slowWindows = 0;
    if (this.probing !== null && ++this.probeWindows === this.needed[this.probing]) {
      // The rung stepped up to held as long as it waited for: it need not prove itself again
      // so dearly, though leaving it later still counts as a failed try.
      this.needed[this.probing] = Math.max(ROOM_WINDOWS_START, this.needed[this.probing] >> 1);
    }
    if (median < ROOM && this.level > 0) {
      if (++this.roomWindows >= this.needed[this.level - 1]) return this.up(median);
    } else {
      this.roomWindows = 0;
    }
    return null;
  }

  // Whether a frame is part of the last change's own cost: the first frames after it, and the
  // run of long frames that follows them. They neither count nor make the frame after them
  // look sustained.
  private changeCost(now: number, gap: number): boolean {
    if (!this.costRun) return false;
    if (this.settle > 0) {
      // Timed from the first frame after the change.
      if (this.settle-- === SETTLE_FRAMES) {
        this.settleUntil = now + SETTLE_MS;
        this.costUntil = now + CHANGE_COST_MS;
        if (this.holding) this.startUntil = now + START_HOLD_MS;
        this.holding = false;
      }
      return true;
    }
    // At the start nothing tells a cost from a slow rung: the warm-up holds while it compiles.
    if (this.reference !== null && now < this.costUntil && gap > Math.max(OVERRUN, this.reference * CHANGE_COST_RATIO)) return true;
    this.costRun = false;
    return false;
  }

  // The tried rung held its frame within the budget: it stays, as a rung stepped up to. Too
  // slow: back to the one below, and a longer rest before the next try.
  private judgeTry(gap: number): number | null {
    if (++this.tryFrames! < TRY_FRAMES) return null;
    this.tryFrames = null;
    if (gap <= OVER) {
      this.restNeeded[this.level] = REST_MS;
      this.probing = this.level;
      this.probeWindows = 0;
      return null;
    }
    this.restNeeded[this.level] = Math.min(REST_MAX_MS, this.restNeeded[this.level] * TRY_GROWTH);
    this.level++;
    return this.changed(gap);
  }

  // Starts at `level`, a rung known (or taken) to fit: the long frames of the start that follow
  // (programs linked, textures made, targets sized) are its cost, as after a change asked for by
  // frames of the budget's length, not a reason to step further down. `restAbove` and
  // `roomAbove`: the rest before the rung above is tried, and the windows of room before it is
  // stepped up to, as the last tries there left them.
  startAt(level: number, restAbove = REST_MS, roomAbove = ROOM_WINDOWS_START): void {
    this.level = Math.max(0, Math.min(this.rungs.length - 1, level));
    if (this.level > 0) {
      this.restNeeded[this.level - 1] = Math.max(REST_MS, Math.min(REST_MAX_MS, restAbove));
      this.needed[this.level - 1] = Math.max(ROOM_WINDOWS_START, Math.min(ROOM_WINDOWS_MAX, Math.round(roomAbove)));
    }
    this.changed(FRAME_BUDGET_MS);
    this.holding = true;
  }

  // The rest before the rung above is tried (0 at the top).
  get restAbove(): number {
    return this.level > 0 ? this.restNeeded[this.level - 1] : 0;
  }

  // The windows of room before the rung above is stepped up to (0 at the top).
  get roomAbove(): number {
    return this.level > 0 ? this.needed[this.level - 1] : 0;
  }

  // Back to the top, as after a start or a new chosen quality.
  restart(): void {
    this.level = 0;
    this.previous = null;
    this.probing = null;
    this.needed.fill(ROOM_WINDOWS_START);
    this.restNeeded.fill(REST_MS);
    this.liftBottom();
    this.changed();
  }

  // `frame`: the frame time that asked for the change.
  private down(frame: number, rungs = 1): number {
    if (this.probing === this.level) this.needed[this.level] = Math.min(ROOM_WINDOWS_MAX, this.needed[this.level] * ROOM_WINDOWS_GROWTH);
    this.probing = null;
    this.level = Math.min(this.bottom, this.level + rungs);
    const level = this.changed(frame);
    this.stepFrom = frame;
    return level;
  }

  // The last step down bought too little: back to the rung above, which becomes the lowest.
  private stepBack(frame: number): number {
    this.level--;
    this.bottom = this.level;
    this.bottomLift = frame * FLOOR_LIFT;
    this.probing = null;
    return this.changed(frame);
  }

  private liftBottom(): void {
    this.bottom = this.rungs.length - 1;
    this.bottomLift = Infinity;
  }

  private up(frame: number): number {
    this.level--;
    this.probing = this.level;
    this.probeWindows = 0;
    return this.changed(frame);
  }

  private changed(frame: number | null = null): number {
    this.tryFrames = null;
    this.restSince = null;
    this.settle = SETTLE_FRAMES;
    this.settleUntil = Infinity;
    this.costRun = true;
    this.reference = frame;
    this.stepFrom = null;
    this.window.length = 0;
    this.slowWindows = 0;
    this.roomWindows = 0;
    return this.level;
  }
}

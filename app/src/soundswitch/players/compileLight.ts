// Compiling a light's timeline into keyframes: time segments over which every channel runs
// linearly, split only where straight interpolation of the DMX values would be off by
// more than one step (fine channels aside), so a frame only interpolates bytes.
import type { PanTilt } from "../../library/aim";
import type { CompiledMode } from "../../library/compile";
import type { FixtureProfile } from "../../library/profile";
import { panTiltAxes, type Axes } from "./axes";
import type { ChannelTable } from "../../show/sceneLooks/channelTable";
import { NONE, Sample, Sampler, type KindValues, type KnownAim, type StateValues, type ValueCache } from "./keyframeValues";
import { homeChannels } from "../../show/sceneLooks/sceneChannels";
import { blockAt, targetAt, type LightTimeline, type Target } from "../effects/timelines";

export { ValueCache } from "./keyframeValues";

/** A head's aim toward a target: a stage point or a SoundSwitch Position. */
export type AimOf = (fixtureId: string, target: Target) => PanTilt | null | undefined;

export interface Keyframes {
  /** S + 1 tick times from 0 to the loop's end. */
  bounds: Float64Array;
  sets: Uint8Array;
  first: Int32Array;
  offsets: Int32Array;
  from: Uint8Array;
  to: Uint8Array;
  scaledFirst: Int32Array;
  scaled: Int32Array;
  scaleFrom: Float64Array;
  scaleTo: Float64Array;
  flashedFirst: Int32Array;
  flashed: Int32Array;
  /** Movement shape per segment, −1 for none. */
  shape: Int8Array;
  moveStart: Float64Array;
  moveEnd: Float64Array;
  sizeFrom: Float64Array;
  sizeTo: Float64Array;
  speed: Float64Array;
  /** The aim a movement runs around, NaN without one. */
  pan: Float64Array;
  tilt: Float64Array;
  home: number[];
  axes: Axes[];
  invert: ChannelTable["invert"];
  base: Uint8Array;
  buffer: Uint8Array;
}

export interface CompileInput {
  timeline: LightTimeline;
  profile: FixtureProfile;
  mode: CompiledMode;
  loopEnd: number;
  aimOf: AimOf | null;
  table: ChannelTable | null;
  cache: ValueCache;
}

/** The light's keyframes, or null when no segment sets anything. */
export function compileLight({ timeline, profile, mode, loopEnd, aimOf, table, cache }: CompileInput): Keyframes | null {
  const kind = cache.kind(profile, mode, table);
  const aims = new Map<Target, KnownAim>();
  const aimAt = (tick: number): KnownAim => {
    const target = aimOf && timeline.positions.length > 0 ? targetAt(timeline.positions, tick) : null;
    if (!target || !aimOf) return cache.aim(null);
    let found = aims.get(target);
    if (!found) aims.set(target, (found = cache.aim(aimOf(timeline.fixtureId, target))));
    return found;
  };

  const bounds = boundaries(timeline, loopEnd);
  if (bounds.length < 2) return null;
  const refined: number[] = [bounds[0]];
  const sampler = new Sampler(timeline);
  const A = new Sample();
  const B = new Sample();
  const M = new Sample();
  const refine = (a: number, b: number): void => {
    const m = Math.floor((a + b) / 2);
    if (m <= a || m >= b) return;
    sampler.at(a, A);
    sampler.at(b - 0.001, B);
    if (A.same(B)) return;
    const aim = aimAt(a);
    const VA = kind.values(A, aim);
    const VB = kind.values(B, aim);
    const VM = kind.spread(kind.values(sampler.at(m, M), aim));
    if (linearEnough(VM, VA, VB, (m - a) / (b - a), kind.fine)) return;
    refine(a, m);
    refined.push(m);
    refine(m, b);
  };
  for (let i = 1; i < bounds.length; i++) {
    refine(bounds[i - 1], bounds[i]);
    refined.push(bounds[i]);
  }
  return segments(refined, timeline, kind, aimAt, new Sampler(timeline));
}

function boundaries(timeline: LightTimeline, loopEnd: number): number[] {
  const at: number[] = [0, loopEnd];
  const spans = [timeline.intensity, timeline.colors, timeline.strobes, timeline.positions, timeline.movements];
  for (const list of spans) for (const b of list) at.push(b.start, b.end);
  for (const b of timeline.intensity) for (const p of b.points) at.push(p.time);
  for (const b of timeline.positions) for (const c of b.cues) at.push(c.time);
  const sorted = at.filter((t) => t >= 0 && t <= loopEnd).sort((a, b) => a - b);
  const out: number[] = [];
  for (const t of sorted) if (t !== out[out.length - 1]) out.push(t);
  return out;
}

/**
 * Whether the midpoint's values lie within one step of the line between the ends' values
 * (an end standing in for the other where it lacks a channel), and the ends set no channel
 * the midpoint lacks; fine channels aside.
 */
function linearEnough(V: Int16Array, VA: StateValues, VB: StateValues, f: number, fine: Uint8Array): boolean {
  let expected = 0;
  for (let ch = 0; ch < V.length; ch++) if (V[ch] >= 0 && !fine[ch]) expected++;
  let matched = 0;
  let ia = 0;
  let ib = 0;
  while (ia < VA.length || ib < VB.length) {
    const ca = ia < VA.length ? VA[ia] >> 8 : Infinity;
    const cb = ib < VB.length ? VB[ib] >> 8 : Infinity;
    const ch = Math.min(ca, cb);
    const a = ca === ch ? VA[ia++] & 255 : -1;
    const b = cb === ch ? VB[ib++] & 255 : -1;
    if (fine[ch]) continue;
    if (V[ch] < 0) return false;
    const from = a >= 0 ? a : b;
    const to = b >= 0 ? b : a;
    if (Math.abs(from + (to - from) * f - V[ch]) > 1) return false;
    matched++;
  }
  return matched === expected;
}

/** How many channels the union of two ends' values has. */
function unionSize(vo: StateValues, vc: StateValues): number {
  if (vo === vc) return vo.length;
  let n = 0;
  for (let i = 0, j = 0; i < vo.length || j < vc.length; n++) {
    const a = i < vo.length ? vo[i] >> 8 : Infinity;
    const b = j < vc.length ? vc[j] >> 8 : Infinity;
    if (a <= b) i++;
    if (b <= a) j++;
  }
  return n;
}

/** Writes the union of two ends' channels from `at`, in increasing order, each with its value at either end. */
function writeChannels(vo: StateValues, vc: StateValues, kf: Pick<Keyframes, "offsets" | "from" | "to">, at: number): void {
  for (let i = 0, j = 0, n = at; i < vo.length || j < vc.length; n++) {
    const a = i < vo.length ? vo[i] >> 8 : Infinity;
    const b = j < vc.length ? vc[j] >> 8 : Infinity;
    const ch = Math.min(a, b);
    const o = a === ch ? vo[i++] & 255 : -1;
    const c = b === ch ? vc[j++] & 255 : -1;
    kf.offsets[n] = ch;
    kf.from[n] = o >= 0 ? o : c;
    kf.to[n] = c >= 0 ? c : o;
  }
}

function segments(bounds: number[], timeline: LightTimeline, kind: KindValues, aimAt: (tick: number) => KnownAim, sampler: Sampler): Keyframes | null {
  const S = bounds.length - 1;
  const axes = panTiltAxes(kind.mode);
  const kf: Keyframes = {
    bounds: Float64Array.from(bounds), sets: new Uint8Array(S),
    first: new Int32Array(S + 1), offsets: new Int32Array(0), from: new Uint8Array(0), to: new Uint8Array(0),
    scaledFirst: new Int32Array(S + 1), scaled: new Int32Array(0), scaleFrom: new Float64Array(S), scaleTo: new Float64Array(S),
    flashedFirst: new Int32Array(S + 1), flashed: new Int32Array(0),
    shape: new Int8Array(S).fill(-1), moveStart: new Float64Array(S), moveEnd: new Float64Array(S),
    sizeFrom: new Float64Array(S), sizeTo: new Float64Array(S), speed: new Float64Array(S),
    pan: new Float64Array(S).fill(NaN), tilt: new Float64Array(S).fill(NaN),
    home: homeChannels(kind.mode), axes, invert: kind.table?.invert ?? null,
    base: new Uint8Array(kind.mode.footprint), buffer: new Uint8Array(kind.mode.footprint),
  };
  // First the segments' ends and counts, then the packed lists at their sizes.
  const ends: StateValues[] = new Array(2 * S);
  const scaledOf: Int32Array[] = new Array(S);
  const flashedOf: Int32Array[] = new Array(S);
  const o = new Sample();
  const c = new Sample();
  let any = false;
  for (let k = 0; k < S; k++) {
    const a = bounds[k];
    sampler.at(a, o);
    sampler.at(bounds[k + 1] - 0.001, c);
    const aim = aimAt(a);
    ends[2 * k] = kind.values(o, aim);
    ends[2 * k + 1] = kind.values(c, aim);
    const channels = unionSize(ends[2 * k], ends[2 * k + 1]);
    kf.first[k + 1] = kf.first[k] + channels;
    scaledOf[k] = kind.scaled(o);
    kf.scaledFirst[k + 1] = kf.scaledFirst[k] + scaledOf[k].length;
    kf.scaleFrom[k] = o.scale();
    kf.scaleTo[k] = c.scale();
    flashedOf[k] = kind.flashed(o.strobe === NONE ? NONE : Math.max(o.strobe, c.strobe));
    kf.flashedFirst[k + 1] = kf.flashedFirst[k] + flashedOf[k].length;
    const move = axes.length > 0 ? blockAt(timeline.movements, a) : undefined;
    if (move) {
      kf.shape[k] = move.shape;
      kf.moveStart[k] = move.start;
      kf.moveEnd[k] = move.end;
      kf.sizeFrom[k] = move.sizeFrom;
      kf.sizeTo[k] = move.sizeTo;
      kf.speed[k] = move.speed;
      if (aim.aim) {
        kf.pan[k] = aim.aim.pan;
        kf.tilt[k] = aim.aim.tilt;
      }
    }
    kf.sets[k] = channels > 0 || scaledOf[k].length > 0 || move ? 1 : 0;
    any ||= kf.sets[k] === 1;
  }
  if (!any) return null;
  kf.offsets = new Int32Array(kf.first[S]);
  kf.from = new Uint8Array(kf.first[S]);
  kf.to = new Uint8Array(kf.first[S]);
  kf.scaled = new Int32Array(kf.scaledFirst[S]);
  kf.flashed = new Int32Array(kf.flashedFirst[S]);
  for (let k = 0; k < S; k++) {
    writeChannels(ends[2 * k], ends[2 * k + 1], kf, kf.first[k]);
    kf.scaled.set(scaledOf[k], kf.scaledFirst[k]);
    kf.flashed.set(flashedOf[k], kf.flashedFirst[k]);
  }
  return kf;
}

// Compiling a light's timeline into keyframes: time segments over which every channel runs
// linearly, split only where straight interpolation of the DMX values would be off by
// more than one step (fine channels aside), so a frame only interpolates bytes.
import type { PanTilt } from "../library/aim";
import type { CompiledMode } from "../library/compile";
import type { FixtureProfile } from "../library/profile";
import { panTiltAxes, type Axes } from "./axes";
import type { ChannelTable } from "./channelTable";
import type { Rgb } from "./records";
import { flashedChannels, homeChannels, sceneChannelValues, scaledChannels, type ChannelValues, type Look } from "./sceneChannels";
import { blockAt, colorAt, intensityAt, strobeAt, targetAt, type LightTimeline, type Target } from "./timelines";

export interface LightState {
  intensity: number | null;
  color: Rgb | null;
  strobe: number | null;
}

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

const round3 = (v: number | null): number | null => (v === null ? null : Math.round(v * 1000) / 1000);

export function stateAt(timeline: LightTimeline, tick: number): LightState {
  return {
    intensity: round3(intensityAt(timeline.intensity, tick)),
    color: colorAt(timeline.colors, tick),
    strobe: round3(strobeAt(timeline.strobes, tick)),
  };
}

const stateKey = (s: LightState, aim: PanTilt | null): string =>
  `${s.intensity}|${s.color ? s.color.join(",") : "-"}|${s.strobe}|${aim ? `${aim.pan},${aim.tilt}` : "-"}`;

const sameState = (a: LightState, b: LightState): boolean =>
  a.intensity === b.intensity && a.strobe === b.strobe &&
  (a.color === null ? b.color === null : b.color !== null && a.color.every((c, i) => c === b.color![i]));

/** Channel values shared by every light of one `show` with the same profile, mode and table. */
export class ValueCache {
  private readonly byFixture = new Map<string, Map<string, ChannelValues>>();
  private readonly tableIds = new WeakMap<ChannelTable, number>();
  private tables = 0;

  valuesFor(profile: FixtureProfile, mode: CompiledMode, table: ChannelTable | null): (look: Look) => ChannelValues {
    let tableId = "-";
    if (table) {
      if (!this.tableIds.has(table)) this.tableIds.set(table, ++this.tables);
      tableId = String(this.tableIds.get(table));
    }
    const key = `${profile.id}#${mode.def.id}#${tableId}`;
    let cache = this.byFixture.get(key);
    if (!cache) this.byFixture.set(key, (cache = new Map()));
    const values = cache;
    return (look) => {
      const k = stateKey(look, look.aim);
      let v = values.get(k);
      if (!v) values.set(k, (v = sceneChannelValues(profile, mode, look, table)));
      return v;
    };
  }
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
  const values = cache.valuesFor(profile, mode, table);
  const fine = new Set(mode.slots.filter((s) => s.attr.endsWith("Fine")).map((s) => s.offset));
  const aims = new Map<string, PanTilt | null>();
  const aimAt = (tick: number): PanTilt | null => {
    const target = targetAt(timeline.positions, tick);
    if (!target || !aimOf) return null;
    const key = JSON.stringify(target);
    if (!aims.has(key)) aims.set(key, aimOf(timeline.fixtureId, target) ?? null);
    return aims.get(key)!;
  };
  const look = (s: LightState, aim: PanTilt | null): Look => ({ ...s, aim });

  const bounds = boundaries(timeline, loopEnd);
  if (bounds.length < 2) return null;
  const refined: number[] = [bounds[0]];
  const refine = (a: number, b: number): void => {
    const m = Math.floor((a + b) / 2);
    if (m <= a || m >= b) return;
    const A = stateAt(timeline, a);
    const B = stateAt(timeline, b - 0.001);
    if (sameState(A, B)) return;
    const aim = aimAt(a);
    const V = values(look(stateAt(timeline, m), aim));
    const VA = values(look(A, aim));
    const VB = values(look(B, aim));
    if (linearEnough(V, VA, VB, (m - a) / (b - a), fine)) return;
    refine(a, m);
    refined.push(m);
    refine(m, b);
  };
  for (let i = 1; i < bounds.length; i++) {
    refine(bounds[i - 1], bounds[i]);
    refined.push(bounds[i]);
  }
  return segments(refined, timeline, profile, mode, table, values, aimAt);
}

function boundaries(timeline: LightTimeline, loopEnd: number): number[] {
  const at = new Set<number>([0, loopEnd]);
  const spans = [timeline.intensity, timeline.colors, timeline.strobes, timeline.positions, timeline.movements];
  for (const list of spans) for (const b of list) at.add(b.start).add(b.end);
  for (const b of timeline.intensity) for (const p of b.points) at.add(p.time);
  for (const b of timeline.positions) for (const c of b.cues) at.add(c.time);
  return [...at].filter((t) => t >= 0 && t <= loopEnd).sort((a, b) => a - b);
}

/** Whether the midpoint's values lie within one step of the line between the ends' values. */
function linearEnough(V: ChannelValues, VA: ChannelValues, VB: ChannelValues, f: number, fine: ReadonlySet<number>): boolean {
  for (const [ch, v] of V) {
    if (fine.has(ch)) continue;
    const a = VA.get(ch) ?? VB.get(ch);
    const b = VB.get(ch) ?? VA.get(ch);
    if (a === undefined || b === undefined || Math.abs(a + (b - a) * f - v) > 1) return false;
  }
  for (const ends of [VA, VB]) for (const ch of ends.keys()) if (!fine.has(ch) && !V.has(ch)) return false;
  return true;
}

function segments(
  bounds: number[], timeline: LightTimeline, profile: FixtureProfile, mode: CompiledMode, table: ChannelTable | null,
  values: (look: Look) => ChannelValues, aimAt: (tick: number) => PanTilt | null,
): Keyframes | null {
  const S = bounds.length - 1;
  const axes = panTiltAxes(mode);
  const sets = new Uint8Array(S);
  const first: number[] = [0];
  const offsets: number[] = [];
  const from: number[] = [];
  const to: number[] = [];
  const scaledFirst: number[] = [0];
  const scaled: number[] = [];
  const scaleFrom = new Float64Array(S);
  const scaleTo = new Float64Array(S);
  const flashedFirst: number[] = [0];
  const flashed: number[] = [];
  const shape = new Int8Array(S).fill(-1);
  const [moveStart, moveEnd, sizeFrom, sizeTo, speed] = [0, 0, 0, 0, 0].map(() => new Float64Array(S));
  const pan = new Float64Array(S).fill(NaN);
  const tilt = new Float64Array(S).fill(NaN);

  for (let k = 0; k < S; k++) {
    const a = bounds[k];
    const o = stateAt(timeline, a);
    const c = stateAt(timeline, bounds[k + 1] - 0.001);
    const aim = aimAt(a);
    const vo = values({ ...o, aim });
    const vc = values({ ...c, aim });
    const channels = [...new Set([...vo.keys(), ...vc.keys()])].sort((x, y) => x - y);
    for (const ch of channels) {
      offsets.push(ch);
      from.push(vo.get(ch) ?? vc.get(ch)!);
      to.push(vc.get(ch) ?? vo.get(ch)!);
    }
    first.push(offsets.length);
    const s = scaledChannels(mode, { ...o, aim }, table);
    scaled.push(...s);
    scaledFirst.push(scaled.length);
    scaleFrom[k] = o.intensity ?? 1;
    scaleTo[k] = c.intensity ?? 1;
    const strobe = o.strobe === null ? null : Math.max(o.strobe, c.strobe ?? 0);
    flashed.push(...flashedChannels(profile, mode, { ...o, strobe, aim }, table));
    flashedFirst.push(flashed.length);
    const move = axes.length > 0 ? blockAt(timeline.movements, a) : undefined;
    if (move) {
      shape[k] = move.shape;
      moveStart[k] = move.start;
      moveEnd[k] = move.end;
      sizeFrom[k] = move.sizeFrom;
      sizeTo[k] = move.sizeTo;
      speed[k] = move.speed;
      if (aim) {
        pan[k] = aim.pan;
        tilt[k] = aim.tilt;
      }
    }
    sets[k] = channels.length > 0 || s.length > 0 || move ? 1 : 0;
  }
  if (!sets.some((v) => v === 1)) return null;
  return {
    bounds: Float64Array.from(bounds), sets,
    first: Int32Array.from(first), offsets: Int32Array.from(offsets), from: Uint8Array.from(from), to: Uint8Array.from(to),
    scaledFirst: Int32Array.from(scaledFirst), scaled: Int32Array.from(scaled), scaleFrom, scaleTo,
    flashedFirst: Int32Array.from(flashedFirst), flashed: Int32Array.from(flashed),
    shape, moveStart, moveEnd, sizeFrom, sizeTo, speed, pan, tilt,
    home: homeChannels(mode), axes, invert: table?.invert ?? null,
    base: new Uint8Array(mode.footprint), buffer: new Uint8Array(mode.footprint),
  };
}

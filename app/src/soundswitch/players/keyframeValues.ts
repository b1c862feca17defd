// The channel values the keyframe compile asks for, again and again, per light state and
// aim: a state is sampled into numbers without allocating, and its values are computed
// once per profile, mode and SoundSwitch table in one `show` and looked up by those numbers.
import type { PanTilt } from "../../library/aim";
import type { CompiledMode } from "../../library/compile";
import type { FixtureProfile } from "../../library/profile";
import type { ChannelTable } from "../../show/sceneLooks/channelTable";
import { flashedChannels, scaledChannels, writeChannelValues, type Look } from "../../show/sceneLooks/sceneChannels";
import { blockIndexAt, levelAt, type LightTimeline } from "../effects/timelines";

/** No value: a level or colour the timeline leaves alone. */
export const NONE = -1;

/**
 * A light's state at a tick as numbers: intensity and strobe in thousandths (rounded to
 * 0.001), the colour as 0xRRGGBB; NONE where the timeline has no block.
 */
export class Sample {
  intensity = NONE;
  strobe = NONE;
  color = NONE;

  same(other: Sample): boolean {
    return this.intensity === other.intensity && this.strobe === other.strobe && this.color === other.color;
  }

  /** The intensity as a level, 1 without one (the scale of live channels). */
  scale(): number {
    return this.intensity === NONE ? 1 : this.intensity / 1000;
  }
}

// Levels outside 0..1 (which no reader lets through) count as the nearest end.
const thousandths = (v: number): number => Math.min(1000, Math.max(0, Math.round(v * 1000)));

/** Samples a light's timeline; ticks asked in order find their blocks without a search. */
export class Sampler {
  private readonly hints = [0, 0, 0];

  constructor(private readonly timeline: LightTimeline) {}

  at(tick: number, out: Sample): Sample {
    const t = this.timeline;
    const i = this.find(t.intensity, 0, tick);
    out.intensity = i ? thousandths(levelAt(i, tick)) : NONE;
    const s = this.find(t.strobes, 1, tick);
    out.strobe = s ? thousandths(s.from + (s.to - s.from) * fraction(s, tick)) : NONE;
    const c = this.find(t.colors, 2, tick);
    if (!c) out.color = NONE;
    else {
      const f = fraction(c, tick);
      const r = Math.round(c.from[0] + (c.to[0] - c.from[0]) * f) & 255;
      const g = Math.round(c.from[1] + (c.to[1] - c.from[1]) * f) & 255;
      const b = Math.round(c.from[2] + (c.to[2] - c.from[2]) * f) & 255;
      out.color = (r << 16) | (g << 8) | b;
    }
    return out;
  }

  private find<B extends { start: number; end: number }>(blocks: readonly B[], list: number, tick: number): B | undefined {
    const h = this.hints[list];
    for (let k = h; k < h + 2 && k < blocks.length; k++) {
      if (tick >= blocks[k].start && tick < blocks[k].end) {
        this.hints[list] = k;
        return blocks[k];
      }
    }
    const k = blockIndexAt(blocks, tick);
    if (k < 0) return undefined;
    this.hints[list] = k;
    return blocks[k];
  }
}

const fraction = (b: { start: number; end: number }, tick: number): number => (b.end > b.start ? (tick - b.start) / (b.end - b.start) : 0);

/** The look a sample stands for. */
export function sampledLook(s: Sample, aim: PanTilt | null): Look {
  return {
    intensity: s.intensity === NONE ? null : s.intensity / 1000,
    color: s.color === NONE ? null : [(s.color >> 16) & 255, (s.color >> 8) & 255, s.color & 255],
    strobe: s.strobe === NONE ? null : s.strobe / 1000,
    aim,
    attributes: null,
  };
}

/** An aim with a number that tells equal aims apart (0: no aim). */
export interface KnownAim {
  id: number;
  aim: PanTilt | null;
}

/** A state's channel values: per set channel, in increasing offset order, offset × 256 + value. */
export type StateValues = number[];

/** A footprint-long scratch of values (−1 where none is set) that the look builder writes into. */
class DenseSink {
  readonly dense: Int16Array;
  constructor(footprint: number) {
    this.dense = new Int16Array(footprint);
  }
  set(offset: number, value: number): void {
    this.dense[offset] = value;
  }
}

const NO_AIM: KnownAim = { id: 0, aim: null };
const LEVELS = 1002;

/** The values of one profile, mode and table. */
export class KindValues {
  private readonly byAim = new Map<number, Map<number, Map<number, StateValues>>>();
  private readonly scaledBy = new Map<number, Int32Array>();
  private readonly flashedBy = new Map<boolean, Int32Array>();
  /** 1 at the offsets of fine channels. */
  readonly fine: Uint8Array;
  private readonly sink: DenseSink;
  private readonly spreadScratch: Int16Array;

  constructor(readonly profile: FixtureProfile, readonly mode: CompiledMode, readonly table: ChannelTable | null) {
    this.fine = new Uint8Array(mode.footprint);
    for (const s of mode.slots) if (s.attr.endsWith("Fine")) this.fine[s.offset] = 1;
    this.sink = new DenseSink(mode.footprint);
    this.spreadScratch = new Int16Array(mode.footprint);
  }

  // The last lookup, which the next one often repeats.
  private lastAim = -1;
  private lastColor = -1;
  private lastLevels = -1;
  private lastValues: StateValues | null = null;

  values(s: Sample, aim: KnownAim): StateValues {
    const levels = (s.intensity + 1) * LEVELS + s.strobe + 1;
    if (this.lastValues && this.lastAim === aim.id && this.lastColor === s.color && this.lastLevels === levels) return this.lastValues;
    this.lastAim = aim.id;
    this.lastColor = s.color;
    this.lastLevels = levels;
    return (this.lastValues = this.lookUp(s, aim, levels));
  }

  private lookUp(s: Sample, aim: KnownAim, levels: number): StateValues {
    // Keys stay small whole numbers: aim, colour, then both levels in one.
    let byColor = this.byAim.get(aim.id);
    if (!byColor) this.byAim.set(aim.id, (byColor = new Map()));
    let byLevels = byColor.get(s.color);
    if (!byLevels) byColor.set(s.color, (byLevels = new Map()));
    let found = byLevels.get(levels);
    if (found) return found;
    const dense = this.dense(s, aim);
    let count = 0;
    for (let k = 0; k < dense.length; k++) if (dense[k] >= 0) count++;
    found = new Array<number>(count);
    for (let k = 0, n = 0; k < dense.length; k++) if (dense[k] >= 0) found[n++] = k * 256 + dense[k];
    byLevels.set(levels, found);
    return found;
  }

  /**
   * Values spread over a scratch (−1 where none), valid until the next call. A midpoint's
   * state is often one already met, so looking its values up beats building them again.
   */
  spread(values: StateValues): Int16Array {
    const dense = this.spreadScratch;
    dense.fill(-1);
    for (let i = 0; i < values.length; i++) dense[values[i] >> 8] = values[i] & 255;
    return dense;
  }

  /** The sample's values in a scratch (−1 where none), valid until the next call; nothing is kept. */
  private dense(s: Sample, aim: KnownAim): Int16Array {
    const dense = this.sink.dense;
    for (let k = 0; k < dense.length; k++) dense[k] = -1;
    writeChannelValues(this.profile, this.mode, sampledLook(s, aim.aim), this.table, this.sink);
    return dense;
  }

  /** The channels whose live value the sample's intensity scales. */
  scaled(s: Sample): Int32Array {
    const key = (s.intensity === NONE ? 0 : 1) + (s.color === NONE ? 0 : 2);
    let found = this.scaledBy.get(key);
    if (!found) this.scaledBy.set(key, (found = Int32Array.from(scaledChannels(this.mode, sampledLook(s, null), this.table))));
    return found;
  }

  /** The channels the flash zeroes for a strobe (NONE or 0: none). */
  flashed(strobe: number): Int32Array {
    const on = strobe !== NONE && strobe !== 0;
    let found = this.flashedBy.get(on);
    if (!found) {
      const look = { intensity: null, color: null, strobe: on ? 1 : null, aim: null };
      this.flashedBy.set(on, (found = Int32Array.from(flashedChannels(this.profile, this.mode, look, this.table))));
    }
    return found;
  }
}

/** Everything computed for the lights of one `show`. */
export class ValueCache {
  private readonly kinds = new Map<string, KindValues>();
  private readonly tableIds = new WeakMap<ChannelTable, number>();
  private readonly aimIds = new Map<string, number>();
  private tables = 0;

  kind(profile: FixtureProfile, mode: CompiledMode, table: ChannelTable | null): KindValues {
    let tableId = 0;
    if (table) {
      if (!this.tableIds.has(table)) this.tableIds.set(table, ++this.tables);
      tableId = this.tableIds.get(table)!;
    }
    const key = `${profile.id}#${mode.def.id}#${tableId}`;
    let found = this.kinds.get(key);
    if (!found) this.kinds.set(key, (found = new KindValues(profile, mode, table)));
    return found;
  }

  aim(aim: PanTilt | null | undefined): KnownAim {
    if (!aim) return NO_AIM;
    const key = `${aim.pan},${aim.tilt}`;
    let id = this.aimIds.get(key);
    if (id === undefined) this.aimIds.set(key, (id = this.aimIds.size + 1));
    return { id, aim: { pan: aim.pan, tilt: aim.tilt } };
  }
}

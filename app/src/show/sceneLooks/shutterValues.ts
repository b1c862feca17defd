// The DMX values that open, dim and strobe a light through its dimmer, shutter or strobe
// channel, from the fixture's shutter tables, its strobe range, or SoundSwitch's own
// strobe-speed range of the channel.
import { toCoarseFine } from "../../library/aim";
import type { CompiledMode } from "../../library/compile";
import type { FixtureProfile, RangeDef, RangeTable } from "../../library/profile";
import { isMovingHeadCategory } from "../linkedGroups";
import { strobeRangeOf, type TableAttribute } from "./channelTable";

export interface StrobeSpan {
  slow: number;
  fast: number;
}

const isMovingHead = (profile: FixtureProfile): boolean => isMovingHeadCategory(profile.category);
// Loops rather than `find` and a copy only when out of order: the keyframe compile asks
// these for thousands of light states per show.
function firstOf(table: RangeTable | undefined, kind: string): RangeDef | undefined {
  if (table) for (let i = 0; i < table.length; i++) if (table[i].kind === kind) return table[i];
  return undefined;
}

function byFrom(ranges: RangeTable): RangeTable {
  for (let i = 1; i < ranges.length; i++) if (ranges[i].from < ranges[i - 1].from) return [...ranges].sort((a, b) => a.from - b.from);
  return ranges;
}

const STROBE_KINDS = ["strobe", "pulse"];
const middle = (r: RangeDef): number => Math.round((r.from + r.to) / 2);

/** The strobe (else pulse) span of a shutter table, slow end first; undefined without one. */
export function shutterStrobeRange(ranges: RangeTable | undefined): StrobeSpan | undefined {
  if (!ranges || ranges.length === 0) return undefined;
  const sorted = byFrom(ranges);
  for (const kind of STROBE_KINDS) {
    let i = 0;
    while (i < sorted.length && sorted[i].kind !== kind) i++;
    if (i === sorted.length) continue;
    let last = sorted[i];
    for (let j = i + 1; j < sorted.length && sorted[j].kind === kind && sorted[j].from === last.to + 1; j++) last = sorted[j];
    const first = sorted[i];
    const swap = first.hz !== undefined && last.hz !== undefined && first.hz[0] > last.hz[1];
    return swap ? { slow: last.to, fast: first.from } : { slow: first.from, fast: last.to };
  }
  return undefined;
}

/** The shutter table a strobe uses: a moving head's profile table, else the mode's, else the profile's. */
export function strobeTableFor(profile: FixtureProfile, mode: CompiledMode, key: string): RangeTable | undefined {
  if (isMovingHead(profile)) return profile.shutter?.[key];
  return mode.shutter?.[key] ?? profile.shutter?.[key];
}

/** The value that strobes at fraction `s` of the light's strobe speeds (open or 0 for no strobe). */
export function strobeValue(profile: FixtureProfile, mode: CompiledMode, key: string, s: number, attribute?: TableAttribute): number {
  if (s > 0 && attribute) {
    const range = strobeRangeOf(attribute);
    if (range) return range.from + Math.floor((range.to - range.from) * Math.min(1, s));
  }
  const table = strobeTableFor(profile, mode, key);
  const offMax = mode.def.strobeOffMax;
  let span = shutterStrobeRange(table);
  let upward = false;
  if (!table && !isMovingHead(profile) && offMax !== undefined) {
    const hz = mode.def.strobeHz;
    upward = !(hz && hz[0] > hz[1]);
    span = upward ? { slow: offMax + 1, fast: 255 } : { slow: 255, fast: offMax + 1 };
  }
  if (!(s > 0) || !span) {
    const open = firstOf(table, "open");
    return open ? middle(open) : 0;
  }
  const u = Math.min(1, s);
  if (upward && offMax !== undefined) return offMax + Math.floor((255 - offMax) * u);
  return Math.round(span.slow + (span.fast - span.slow) * u);
}

/**
 * The value of a dimmer-like channel for a level (null: leave the level) and a strobe;
 * undefined when neither applies. Moving heads' dimmers are plain levels here.
 */
export function dimmerValue(
  profile: FixtureProfile,
  mode: CompiledMode,
  key: string,
  level: number | null,
  strobe: number | null,
  attribute?: TableAttribute,
): number | undefined {
  const table = isMovingHead(profile) ? undefined : (mode.shutter?.[key] ?? profile.shutter?.[key]);
  const strobing = table !== undefined && strobe !== null && strobe > 0 && shutterStrobeRange(table) !== undefined;
  if (level === null && !strobing) return undefined;
  const c = level === null ? 1 : Math.max(0, Math.min(1, level));
  const dim = firstOf(table, "dim");
  if (c <= 0) return dim?.from ?? firstOf(table, "closed")?.from ?? 0;
  if (strobing) return strobeValue(profile, mode, key, strobe, attribute);
  if (dim) return Math.round(dim.from + (dim.to - dim.from) * c);
  const open = firstOf(table, "open");
  if (open) return middle(open);
  return Math.round(c * 255);
}

/** The fine byte of a level at 16 bits. */
export const fineByte = (level: number): number => toCoarseFine(level, true).fine;

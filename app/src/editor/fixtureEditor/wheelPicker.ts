// The ways a wheel picker can move a wheel, by the kinds of its ranges: which slot a value
// holds and how, the value of a slot in each way, and the speeds a spinning wheel (or prism)
// offers.
import { translate } from "../../base/i18n";
import type { RangeDef, RangeTable, Wheel } from "../../library/profile";
import { findRange, rangeFraction } from "../../library/shutter";

export type WheelPickMode = "slot" | "split" | "shake" | "scroll";

const MODE_OF: Readonly<Record<string, WheelPickMode>> = {
  slot: "slot",
  slots: "slot",
  splits: "split",
  shakes: "shake",
  spin: "scroll",
  stop: "scroll",
};

const isColourWheel = (attr: string): boolean => attr === "colorWheel" || attr === "laserColor" || /^derbyColor\d*$/.test(attr);

/** The picker's modes in a fixed order, each with its button's label. */
export function wheelPickModes(wheel: Wheel, attr: string): { mode: WheelPickMode; label: string }[] {
  const present = new Set(wheel.ranges.map((r) => MODE_OF[r.kind]).filter((m) => m !== undefined));
  const slotLabel =
    attr === "gobo" || attr === "rotatingGobo"
      ? translate("Gobo")
      : attr === "laserPattern"
        ? translate("Pattern")
        : isColourWheel(attr)
          ? translate("Color")
          : translate("Slot");
  const labels: Record<WheelPickMode, string> = {
    slot: slotLabel,
    split: translate("Split"),
    shake: translate("Shake"),
    scroll: isColourWheel(attr) ? translate("Rainbow") : translate("Scroll"),
  };
  return (["slot", "split", "shake", "scroll"] as const).filter((m) => present.has(m)).map((mode) => ({ mode, label: labels[mode] }));
}

/** Where a value puts the wheel: its mode, the slot (0 while scrolling) and the place within the slot's width (0 to 1). */
export interface WheelPlace {
  mode: WheelPickMode | undefined;
  slot: number;
  within: number;
}

export function wheelPlace(wheel: Wheel, value: number): WheelPlace {
  const r = findRange(wheel.ranges, value);
  const mode = r ? MODE_OF[r.kind] : undefined;
  if (!r || mode === undefined || mode === "scroll") return { mode, slot: 0, within: 0.5 };
  if (r.kind === "slot") return { mode, slot: r.slot ?? 0, within: 0.5 };
  const width = Math.max(1, r.width ?? 1);
  const slot = Math.min(wheel.slots.length - 1, (r.first ?? 0) + Math.floor((value - r.from) / width));
  return { mode, slot, within: width > 1 ? ((value - r.from) % width) / (width - 1) : 0.5 };
}

/**
 * A slot's value in a mode, or undefined when the mode has none for it: the middle of its
 * `slot` range, or its band in a `slots`, `splits` or `shakes` range, at `within` (0 to 1)
 * of the band's width, the middle when unset.
 */
export function slotValueIn(wheel: Wheel, mode: WheelPickMode, slot: number, within?: number): number | undefined {
  if (mode === "scroll") return undefined;
  for (const r of wheel.ranges) {
    if (MODE_OF[r.kind] !== mode) continue;
    if (r.kind === "slot") {
      if (r.slot === slot) return Math.round((r.from + r.to) / 2);
      continue;
    }
    const width = r.width ?? 1;
    const first = r.first ?? 0;
    if (width < 1 || slot < first) continue;
    const start = r.from + (slot - first) * width;
    if (start + width - 1 > r.to) continue;
    const offset = within === undefined ? Math.floor((width - 1) / 2) : Math.round(Math.min(1, Math.max(0, within)) * (width - 1));
    return start + offset;
  }
  return undefined;
}

/** The value a mode's button writes: the current slot in that mode (else the next slot that has one), or, to scroll, the middle of the last spin range (else the stop range). */
export function modeValue(wheel: Wheel, mode: WheelPickMode, current: number): number | undefined {
  if (mode === "scroll") {
    const spins = wheel.ranges.filter((r) => r.kind === "spin");
    const r = spins[spins.length - 1] ?? wheel.ranges.find((x) => x.kind === "stop");
    return r && Math.round((r.from + r.to) / 2);
  }
  const n = wheel.slots.length;
  const from = wheelPlace(wheel, current).slot;
  for (let i = 0; i < n; i++) {
    const at = slotValueIn(wheel, mode, (from + i) % n);
    if (at !== undefined) return at;
  }
  return undefined;
}

/** The speeds of a table's spin ranges in rpm: the slider's ends, whether they run both ways, and the stop range. */
export interface SpinScale {
  min: number;
  max: number;
  bothWays: boolean;
  stop: RangeDef | undefined;
}

const spinsOf = (table: RangeTable): (RangeDef & { rpm: [number, number] })[] =>
  table.filter((r): r is RangeDef & { rpm: [number, number] } => r.kind === "spin" && Array.isArray(r.rpm));

export function spinScale(table: RangeTable): SpinScale | undefined {
  const rpms = spinsOf(table).flatMap((r) => r.rpm);
  if (rpms.length === 0) return undefined;
  const min = Math.min(...rpms);
  const max = Math.max(...rpms);
  return { min, max, bothWays: min < 0 && max > 0, stop: table.find((r) => r.kind === "stop") };
}

/** The rpm a value spins at (0 in the stop range), or undefined outside the spin and stop ranges. */
export function spinRpmAt(table: RangeTable, value: number): number | undefined {
  const r = findRange(table, value);
  if (r?.kind === "stop") return 0;
  if (r?.kind !== "spin" || !r.rpm) return undefined;
  return r.rpm[0] + (r.rpm[1] - r.rpm[0]) * rangeFraction(r, value);
}

/**
 * The value whose rpm is closest to `rpm`; the middle of the stop range when the rpm falls
 * between a slower and a faster spin.
 */
export function spinValueFor(table: RangeTable, rpm: number): number | undefined {
  const spins = spinsOf(table);
  let best: number | undefined;
  let bestGap = Infinity;
  for (const r of spins) {
    const [a, b] = r.rpm;
    const lo = Math.min(a, b);
    const hi = Math.max(a, b);
    if (rpm >= lo && rpm <= hi) return a === b ? r.from : Math.round(r.from + ((rpm - a) / (b - a)) * (r.to - r.from));
    const edge = rpm < lo ? lo : hi;
    const gap = Math.abs(rpm - edge);
    if (gap < bestGap) {
      bestGap = gap;
      best = edge === a ? r.from : r.to;
    }
  }
  const stop = table.find((r) => r.kind === "stop");
  const between = spins.some((r) => Math.max(...r.rpm) < rpm) && spins.some((r) => Math.min(...r.rpm) > rpm);
  if (stop && between) return Math.round((stop.from + stop.to) / 2);
  return best;
}

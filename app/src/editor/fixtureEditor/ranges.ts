// DMX range tables kept whole: every table covers 0 to 255 without gaps or overlaps
// after each edit, and wheels can be laid out evenly, one range per slot.
import type { RangeDef, RangeTable, Wheel, WheelSlot } from "../../library/profile";

const clamp = (v: number, lo: number, hi: number): number => Math.min(hi, Math.max(lo, v));

/** Each range starts where the one before ended and the last ends at 255. */
export function tileRanges(ranges: readonly RangeDef[]): RangeTable {
  const out: RangeTable = [];
  let start = 0;
  for (let i = 0; i < ranges.length && start <= 255; i++) {
    const last = i === ranges.length - 1;
    const to = last ? 255 : clamp(Math.round(ranges[i].to), start, 255);
    out.push({ ...ranges[i], from: start, to });
    start = to + 1;
  }
  if (out.length > 0) out[out.length - 1].to = 255;
  return out;
}

export function splitRange(ranges: readonly RangeDef[], index: number): RangeTable {
  const range = ranges[index];
  if (!range || range.to <= range.from) return tileRanges(ranges);
  const middle = Math.floor((range.from + range.to) / 2);
  const out = [...ranges];
  out.splice(index, 1, { ...range, to: middle }, { ...range, from: middle + 1 });
  return tileRanges(out);
}

/** The range before takes over the removed one's values; a lone range stays. */
export function removeRange(ranges: readonly RangeDef[], index: number): RangeTable {
  if (ranges.length < 2 || !ranges[index]) return tileRanges(ranges);
  const out = [...ranges];
  const [removed] = out.splice(index, 1);
  if (index > 0) out[index - 1] = { ...out[index - 1], to: removed.to };
  return tileRanges(out);
}

/** One `slot` range per slot, `width` values each, then a spin over what is left. */
export function evenSlotRanges(count: number, width: number): RangeTable {
  const w = Math.max(1, Math.round(width));
  const out: RangeTable = [];
  for (let slot = 0; slot < count && slot * w <= 255; slot++)
    out.push({ from: slot * w, to: Math.min(255, slot * w + w - 1), kind: "slot", slot });
  const next = out.length > 0 ? out[out.length - 1].to + 1 : 0;
  if (next <= 255) out.push({ from: next, to: 255, kind: "spin", rpm: [1, 30] });
  return out;
}

const sameRange = (a: RangeDef, b: RangeDef): boolean =>
  a.from === b.from &&
  a.to === b.to &&
  a.kind === b.kind &&
  a.slot === b.slot &&
  a.width === b.width &&
  a.first === b.first &&
  String(a.rpm) === String(b.rpm) &&
  String(a.hz) === String(b.hz) &&
  String(a.deg) === String(b.deg);

/** The width of an even layout, or 0 when the ranges were set by hand. */
export function evenSlotWidth(wheel: Wheel): number {
  const first = wheel.ranges[0];
  if (!first || first.kind !== "slot") return 0;
  const width = first.to - first.from + 1;
  const even = evenSlotRanges(wheel.slots.length, width);
  return even.length === wheel.ranges.length && even.every((r, i) => sameRange(r, wheel.ranges[i])) ? width : 0;
}

/** New slots: an even layout is laid out again, hand-set ranges keep their values. */
export function setWheelSlots(wheel: Wheel, slots: WheelSlot[]): Wheel {
  const width = evenSlotWidth(wheel);
  if (width > 0)
    return { ...wheel, slots, ranges: evenSlotRanges(slots.length, Math.max(1, Math.min(width, Math.floor(128 / slots.length)))) };
  return {
    ...wheel,
    slots,
    ranges: wheel.ranges.map((r) => (r.kind === "slot" && (r.slot ?? 0) >= slots.length ? { ...r, slot: 0 } : { ...r })),
  };
}

/** Removes a slot; hand-set ranges that showed it show slot 0, later slots move down one. */
export function removeWheelSlot(wheel: Wheel, slot: number): Wheel {
  const slots = wheel.slots.filter((_, i) => i !== slot);
  if (evenSlotWidth(wheel) > 0) return setWheelSlots(wheel, slots);
  const ranges = wheel.ranges.map((r) => {
    if (r.kind !== "slot" || r.slot === undefined || r.slot < slot) return { ...r };
    return { ...r, slot: r.slot === slot ? 0 : r.slot - 1 };
  });
  return { ...wheel, slots, ranges };
}

/** The values an even layout may give each slot. */
export const maxValuesEach = (slotCount: number): number => Math.max(1, Math.floor(255 / Math.max(1, slotCount)));

/** The width "Even ranges" lays a wheel out with. */
export const evenLayoutWidth = (slotCount: number): number =>
  Math.max(1, Math.min(16, Math.floor(128 / Math.max(1, slotCount))));

/** Where the edge after range `edge` may go: from that range's start to the next range's end minus 1. */
export function edgeBounds(ranges: readonly RangeDef[], edge: number): [number, number] {
  return [ranges[edge].from, ranges[edge + 1].to - 1];
}

/** Moves the end of range `edge` (and so the start of the next), held within its bounds. */
export function moveRangeEdge(ranges: readonly RangeDef[], edge: number, value: number): RangeTable {
  if (!ranges[edge] || !ranges[edge + 1]) return tileRanges(ranges);
  const [lo, hi] = edgeBounds(ranges, edge);
  const out = [...ranges];
  out[edge] = { ...out[edge], to: clamp(Math.round(value), lo, hi) };
  return tileRanges(out);
}

/** How far a key moves an edge between two ranges. */
export const EDGE_KEY_STEPS: Readonly<Record<string, number>> = { ArrowRight: 1, ArrowUp: 1, ArrowLeft: -1, ArrowDown: -1, PageUp: 10, PageDown: -10 };

/** The edge value under a pointer at `fraction` (0 to 1) of a bar 256 values wide. */
export const edgeValueAt = (fraction: number): number => Math.round(fraction * 256) - 1;

const RATE_KINDS = new Set(["strobe", "pulse", "burst", "random"]);
const BAND_KINDS = new Set(["slots", "splits", "shakes"]);

/** A range given another kind: same values, the new kind's settings (its old ones when it had them). */
export function changeRangeKind(range: RangeDef, kind: string, slotCount = 1): RangeDef {
  const next: RangeDef = { from: range.from, to: range.to, kind };
  if (RATE_KINDS.has(kind)) next.hz = range.hz ?? [1, 20];
  if (kind === "spin") next.rpm = range.rpm ?? [1, 30];
  if (kind === "index") next.deg = range.deg ?? [0, 360];
  if (kind === "slot") next.slot = range.slot !== undefined ? Math.min(range.slot, Math.max(0, slotCount - 1)) : 0;
  if (BAND_KINDS.has(kind)) {
    next.width = range.width ?? 16;
    next.first = range.first ?? 0;
  }
  return next;
}

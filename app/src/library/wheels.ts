// Rotation channels (gobo and prism rotation, derby and laser motors, lens
// rotation) and wheels (colour, gobo, laser): the state a value selects, the
// colour a wheel shows and where it stands for the motion model.
import { hexToLinear, type Rgb } from "./colour";
import type { RangeTable, Wheel } from "./profile";
import { findRange, rangeFraction } from "./shutter";

export type RotationState = { mode: "angle"; deg: number } | { mode: "spin"; rpm: number } | { mode: "out" };

export type WheelState =
  | { kind: "slot"; slot: number }
  | { kind: "split"; a: number; b: number }
  | { kind: "shake"; slot: number; hz: number }
  | { kind: "stop" }
  | { kind: "spin"; rpm: number };

const lerp = (a: number, b: number, t: number): number => a + (b - a) * t;
const mod = (x: number, n: number): number => ((x % n) + n) % n;

export function rotationState(table: RangeTable | undefined, value: number | undefined): RotationState {
  const r = findRange(table, value);
  if (!r || value === undefined) return { mode: "angle", deg: 0 };
  switch (r.kind) {
    case "out":
      return { mode: "out" };
    case "stop":
      return { mode: "spin", rpm: 0 };
    case "index":
      return { mode: "angle", deg: r.deg ? lerp(r.deg[0], r.deg[1], rangeFraction(r, value)) : 0 };
    case "spin":
      return { mode: "spin", rpm: r.rpm ? lerp(r.rpm[0], r.rpm[1], rangeFraction(r, value)) : 0 };
    default:
      return { mode: "angle", deg: 0 };
  }
}

export function wheelState(wheel: Wheel | undefined, value: number | undefined): WheelState {
  const r = wheel ? findRange(wheel.ranges, value) : undefined;
  if (!wheel || !r || value === undefined) return { kind: "slot", slot: 0 };
  const n = wheel.slots.length;
  const width = r.width ?? 1;
  const band = (): number => Math.min(n - 1, (r.first ?? 0) + Math.floor((value - r.from) / width));
  switch (r.kind) {
    case "slot":
      return { kind: "slot", slot: r.slot ?? 0 };
    case "slots":
      return { kind: "slot", slot: band() };
    case "splits": {
      const a = band();
      return { kind: "split", a, b: (a + 1) % n };
    }
    case "shakes":
      return { kind: "shake", slot: band(), hz: lerp(0.6, 6, mod(value - r.from, width) / Math.max(1, width - 1)) };
    case "stop":
      return { kind: "stop" };
    case "spin":
      return { kind: "spin", rpm: r.rpm ? lerp(r.rpm[0], r.rpm[1], rangeFraction(r, value)) : 0 };
    default:
      return { kind: "slot", slot: 0 };
  }
}

/** The DMX value that selects a slot, or undefined when no range selects it on its own. */
export function wheelSlotValue(wheel: Wheel, slot: number): number | undefined {
  for (const r of wheel.ranges) {
    if (r.kind === "slot" && r.slot === slot) return Math.round((r.from + r.to) / 2);
    if (r.kind === "slots" && r.width !== undefined && r.width > 0) {
      const first = r.first ?? 0;
      if (slot < first) continue;
      const start = r.from + (slot - first) * r.width;
      if (start + r.width - 1 <= r.to) return start + Math.floor((r.width - 1) / 2);
    }
  }
  return undefined;
}

/** Where a spinning wheel of n slots stands: between slot a and b, t of the way. */
export function spinPosition(rpm: number, n: number, nowMs: number): { a: number; b: number; t: number } {
  const count = Math.max(1, n);
  const r = mod(mod((rpm / 60) * (nowMs / 1000) * count, count), count);
  const a = Math.min(count - 1, Math.floor(r));
  return { a, b: (a + 1) % count, t: r - a };
}

/** The slot shown now: the slot, the first of a split, where a spin stands; else 0. */
export function currentSlot(wheel: Wheel | undefined, state: WheelState, nowMs: number): number {
  switch (state.kind) {
    case "slot":
    case "shake":
      return state.slot;
    case "split":
      return state.a;
    case "spin":
      return spinPosition(state.rpm, wheel?.slots.length ?? 1, nowMs).a;
    default:
      return 0;
  }
}

const WHITE: Rgb = [1, 1, 1];

function slotColor(wheel: Wheel, slot: number): Rgb {
  const hex = wheel.slots[slot]?.hex;
  return hex ? hexToLinear(hex) : [...WHITE];
}

export function wheelColor(wheel: Wheel | undefined, state: WheelState, nowMs: number): Rgb {
  if (!wheel || wheel.slots.length === 0) return [...WHITE];
  switch (state.kind) {
    case "stop":
      return slotColor(wheel, 0);
    case "slot":
    case "shake":
      return slotColor(wheel, state.slot);
    case "split": {
      const a = slotColor(wheel, state.a);
      const b = slotColor(wheel, state.b);
      return [(a[0] + b[0]) / 2, (a[1] + b[1]) / 2, (a[2] + b[2]) / 2];
    }
    case "spin": {
      const { a, b, t } = spinPosition(state.rpm, wheel.slots.length, nowMs);
      const ca = slotColor(wheel, a);
      const cb = slotColor(wheel, b);
      return [lerp(ca[0], cb[0], t), lerp(ca[1], cb[1], t), lerp(ca[2], cb[2], t)];
    }
  }
}

/** Continuous wheel position in slots, moved on from `position` over `seconds`. */
export function wheelPosition(position: number, state: WheelState, n: number, seconds: number): number {
  switch (state.kind) {
    case "slot":
    case "shake":
      return state.slot;
    case "split":
      return state.a + 0.5;
    case "stop":
      return position;
    case "spin":
      return mod(position + (state.rpm / 60) * n * seconds, n);
  }
}

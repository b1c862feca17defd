// The tester's aiming pad: pan and tilt as 16-bit values, written back to coarse
// (and fine) channels.
import { translate } from "../../base/i18n";
import { toCoarseFine } from "../../library/aim";
import type { CompiledMode } from "../../library/compile";

/** The channels one pad drives: offsets within the light. */
export interface AimChannels {
  pan: number;
  panFine?: number;
  tilt: number;
  tiltFine?: number;
}

/** An aiming pad for every head's pan that has a tilt of the same light (each head of a bar of heads), by its pan channel. */
export function aimsOf(mode: CompiledMode): Map<number, AimChannels> {
  const find = (attr: string, units?: number[]) => mode.slots.find((s) => s.part === "head" && s.attr === attr && String(s.units ?? []) === String(units ?? []));
  const aims = new Map<number, AimChannels>();
  for (const pan of mode.slots.filter((s) => s.part === "head" && s.attr === "pan")) {
    const tilt = find("tilt", pan.units);
    if (tilt) aims.set(pan.offset, { pan: pan.offset, panFine: find("panFine", pan.units)?.offset, tilt: tilt.offset, tiltFine: find("tiltFine", pan.units)?.offset });
  }
  return aims;
}


export const FULL = 65535;
/** "Home": the beam straight out of the base. */
export const HOME = 32768;
export const DEFAULT_PAN_DEG = 540;
export const DEFAULT_TILT_DEG = 270;

const clamp16 = (v: number): number => Math.max(0, Math.min(FULL, Math.round(v)));

/** The 16-bit value of a channel pair: coarse × 256 + fine, or coarse × 257 without a fine channel. */
export const aimValue = (coarse: number, fine?: number): number => (fine === undefined ? coarse * 257 : coarse * 256 + fine);

/** Pan and tilt under a point of the pad (0 to 1 across, 0 to 1 down). */
export function padAim(x: number, y: number): { pan: number; tilt: number } {
  return { pan: clamp16(x * FULL), tilt: clamp16((1 - y) * FULL) };
}

/** An arrow key's move of `degrees`: at least one step of the finest channel there is. */
export function aimStep(value: number, degrees: number, rangeDeg: number, hasFine: boolean): number {
  const change = (Math.abs(degrees) / Math.max(1, rangeDeg)) * FULL;
  const step = Math.max(hasFine ? 1 : 257, Math.round(change));
  return clamp16(value + Math.sign(degrees) * step);
}

/** The channel values for a 16-bit aim. */
export function aimBytes(value: number, hasFine: boolean): { coarse: number; fine: number } {
  return toCoarseFine(clamp16(value) / FULL, hasFine);
}

export function aimLabel(pan: number, tilt: number, panDeg = DEFAULT_PAN_DEG, tiltDeg = DEFAULT_TILT_DEG): string {
  return translate("Pan {0}° · Tilt {1}°", { 0: Math.round((pan / FULL) * panDeg), 1: Math.round((tilt / FULL) * tiltDeg) });
}

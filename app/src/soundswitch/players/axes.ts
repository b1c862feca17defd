// Pan and tilt as one value per axis, 8 or 16 bits, read from and written into a light's
// channel buffer; and the live bytes the players lay their values over.
import type { CompiledMode } from "../../library/compile";

/** Channel offsets of one head's axes; −1 where the head has no such channel. */
export interface Axes {
  pan: number;
  panFine: number;
  tilt: number;
  tiltFine: number;
}

const axesOf = (mode: CompiledMode): Axes | null => {
  const find = (attr: string): number => mode.slots.find((s) => s.part === "head" && s.attr === attr)?.offset ?? -1;
  const axes = { pan: find("pan"), panFine: find("panFine"), tilt: find("tilt"), tiltFine: find("tiltFine") };
  return axes.pan >= 0 || axes.tilt >= 0 ? axes : null;
};

/** Per unit (or the mode itself without units) that has a pan or tilt head slot, its axes. */
export function panTiltAxes(mode: CompiledMode): Axes[] {
  const modes = mode.units.length > 0 ? mode.units.map((u) => u.mode) : [mode];
  return modes.map(axesOf).filter((a): a is Axes => a !== null);
}

/** An axis's full range in steps: 255 on 8 bits, 65535 on 16. */
export const axisSteps = (fine: number): number => (fine < 0 ? 255 : 65535);

// Axes are read and written in whole steps, so that the players' frame loop hands no
// fraction to a call (see `MovementCursor`). Rounded with `| 0`, which turns −0 (boxed
// by V8 like a fraction) into 0 and changes no byte: wrapping drops the same bits.

export function readAxisSteps(bytes: ArrayLike<number>, coarse: number, fine: number): number {
  return fine < 0 ? bytes[coarse] : bytes[coarse] * 256 + bytes[fine];
}

const wrap = (x: number, n: number): number => ((x % n) + n) % n;

/** Writes an axis value in whole steps; a value past the range wraps as the bytes do. */
export function writeAxisSteps(bytes: Uint8Array, coarse: number, fine: number, steps: number): void {
  if (fine < 0) {
    bytes[coarse] = wrap(steps, 256);
    return;
  }
  const x = wrap(steps, 65536);
  bytes[coarse] = x >> 8;
  bytes[fine] = x & 255;
}

/** The page's DMX store as the players read it: 512 values per port address received. */
export interface DmxSource {
  universes: ReadonlyMap<number, { data: ArrayLike<number> }>;
}

/**
 * Fills `out` with the bytes the light receives at its universe and address (0 past the
 * universe); a universe never received leaves the `home` channels centred at 128.
 */
export function fillLiveBytes(out: Uint8Array, store: DmxSource, universe: number, address: number, home: readonly number[]): void {
  const received = store.universes.get(universe);
  if (!received) {
    out.fill(0);
    for (let i = 0; i < home.length; i++) out[home[i]] = 128;
    return;
  }
  const data = received.data;
  const base = address - 1;
  for (let k = 0; k < out.length; k++) {
    const i = base + k;
    out[k] = i >= 0 && i < data.length ? data[i] : 0;
  }
}

// The strobe and built-in-program limits of a mode as the channel table edits them.
import type { Category, Mode, Pair } from "../../library/profile";
import { STROBE_OFF_MAX } from "../../library/builtin/common";
import { DEFAULT_STROBE_HZ } from "../../library/shutter";

export interface OwnStrobe {
  strobeOffMax?: number;
  strobeHz?: Pair;
}

/** The last value with no strobe: the light's own, else the mode's, else 9. */
export const strobeOffMaxOf = (mode: Pick<Mode, "strobeOffMax">, own?: OwnStrobe): number =>
  own?.strobeOffMax ?? mode.strobeOffMax ?? STROBE_OFF_MAX;

export const strobeHzOf = (mode: Pick<Mode, "strobeHz">, own?: OwnStrobe): Pair => own?.strobeHz ?? mode.strobeHz ?? DEFAULT_STROBE_HZ;

/** A new fastest rate keeps the slowest, lowered when it would pass the fastest. */
export function withFastestStrobe(hz: Pair, fastest: number): Pair {
  return [Math.min(hz[0], fastest), fastest];
}

export const STROBE_EDGE_BOUNDS: Pair = [-1, 254];
export const FASTEST_STROBE_BOUNDS: Pair = [1, 60];

/** The last value that runs no built-in program when the mode doesn't say. */
export const defaultProgramOffMax = (category: Category | string): number => (category === "pixel-tube" ? 10 : 8);

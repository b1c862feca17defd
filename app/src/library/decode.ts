/**
 * The DMX decoder: how every light is drawn from its channel values.
 *
 *   compileMode(mode, profile) → CompiledMode
 *     Once per mode, when a profile enters a library layer (FixtureLibrary.mode
 *     hands these out); never while drawing. `footprint` is the channel count.
 *   mapSlots(compiled, values, address, reuse?) → AttributeState
 *     Per light and frame: reads the light's channels out of `values` (a 512-byte
 *     universe with the 1-based start `address`, or a value list with address 1;
 *     null/undefined when the universe was never received: `live` false, all 0).
 *     Pass the previous frame's state as `reuse`: it is refilled, not reallocated.
 *   decodeFixture(profile, compiled, state, nowMs, seed = address, frameMs = 0) → DrawnState
 *     What the light shows now: linear RGB per lens/zone/cell, level, strobe
 *     gate, pan/tilt in degrees from centre, wheels, gobos, prism, programs.
 *     `nowMs` is one monotonic clock for all lights of a frame; `frameMs` the time
 *     since the previous frame (capped at 100 by the stage; 0 samples the instant).
 *   decodeLight(...) does the last two in one call.
 *
 * Colours are linear RGB, not clamped (sRGB only at output: linearToCss).
 */
import type { AttributeState, CompiledMode } from "./compile";
import { mapSlots } from "./compile";
import type { DrawnState } from "./decoder";
import { decodeFixture } from "./decoder";
import type { FixtureProfile } from "./profile";

export * from "./colour";
export * from "./compile";
export * from "./decoder";
export * from "./shutter";
export * from "./wheels";

/** mapSlots then decodeFixture, seeded with the start address. */
export function decodeLight(
  profile: FixtureProfile,
  compiled: CompiledMode,
  values: ArrayLike<number> | undefined | null,
  address: number,
  nowMs: number,
  reuse?: AttributeState,
  frameMs = 0,
): DrawnState {
  const state = mapSlots(compiled, values, address, reuse);
  return decodeFixture(profile, compiled, state, nowMs, address, frameMs);
}

import { hexToLinear, type Rgb } from "../../library/colour";
import type { MovingHeadState } from "../../library/decoder";
import { wheelPosition, type RotationState, type WheelState as DecodedWheel } from "../../library/wheels";
import type { FixtureProfile, Wheel } from "../../library/profile";
import type { GoboState } from "../../library/pictures/goboCanvas";

// What a head's wheels and rotations show, advanced with time between DMX frames: the colour
// wheel, the gobo wheels (positions in slots, fractional between slots), the rotating gobo's
// angle, the prism's angle and a wash's lens-pattern angle.

const WHEEL_STEP_CAP_S = 0.25;
const WHITE: Rgb = [1, 1, 1];
const SHAKE_DEG = 14;

export class WheelState {
  colorWheel = 0;
  gobo = 0;
  rotatingGobo = 0;
  goboDeg = 0;
  prismDeg = 0;
  mirrorDeg = 0;
}

const slotsOf = (wheel: Wheel | undefined): number => wheel?.slots.length ?? 0;

// A wheel's position after a frame: slots jump, a split sits between two, a spin turns
// (a wheel without slots stays where it is).
export function followWheel(position: number, state: DecodedWheel, slots: number, dt: number): number {
  if (state.kind === "spin" && slots <= 0) return position;
  return wheelPosition(position, state, slots, dt);
}

// A rotation's angle after a frame: set, spun at rpm × 6 degrees a second, or kept.
export function followRotation(deg: number, state: RotationState, dt: number): number {
  if (state.mode === "angle") return state.deg;
  if (state.mode === "spin") return (((deg + state.rpm * 6 * dt) % 360) + 360) % 360;
  return deg;
}

export function advanceWheels(ws: WheelState, state: MovingHeadState, profile: FixtureProfile, dt: number): void {
  const step = Math.min(WHEEL_STEP_CAP_S, Math.max(0, dt));
  const wheels = profile.wheels ?? {};
  ws.colorWheel = followWheel(ws.colorWheel, state.colorWheel, slotsOf(wheels.colorWheel), step);
  if (state.gobos[0]) ws.gobo = followWheel(ws.gobo, state.gobos[0], slotsOf(wheels.gobo), step);
  if (state.gobos[1]) ws.rotatingGobo = followWheel(ws.rotatingGobo, state.gobos[1], slotsOf(wheels.rotatingGobo), step);
}

export function advanceRotations(ws: WheelState, state: MovingHeadState, dt: number): void {
  const step = Math.max(0, dt);
  ws.goboDeg = followRotation(ws.goboDeg, state.goboSpin, step);
  ws.prismDeg = followRotation(ws.prismDeg, state.prism, step);
  ws.mirrorDeg = followRotation(ws.mirrorDeg, state.mirror, step);
}

// The colour wheel's colour at a position, blending toward the next slot between slots.
export function colorWheelColor(wheel: Wheel | undefined, position: number, out: Rgb = [1, 1, 1]): Rgb {
  const n = slotsOf(wheel);
  if (!wheel || n === 0) return copy(out, WHITE);
  const base = Math.floor(position);
  const f = position - base;
  const r = ((base % n) + n) % n;
  const a = slotColor(wheel, r);
  if (f < 0.01) return copy(out, a);
  const b = slotColor(wheel, (r + 1) % n);
  out[0] = a[0] + (b[0] - a[0]) * f;
  out[1] = a[1] + (b[1] - a[1]) * f;
  out[2] = a[2] + (b[2] - a[2]) * f;
  return out;
}

// Slot colours in linear light, worked out once per wheel.
const slotColors = new WeakMap<Wheel, Rgb[]>();
const slotColor = (wheel: Wheel, slot: number): Rgb => {
  let colors = slotColors.get(wheel);
  if (!colors) slotColors.set(wheel, (colors = wheel.slots.map((s) => (s.hex ? hexToLinear(s.hex) : WHITE))));
  return colors[slot] ?? WHITE;
};

function copy(out: Rgb, c: Rgb): Rgb {
  out[0] = c[0];
  out[1] = c[1];
  out[2] = c[2];
  return out;
}

const patternAt = (wheel: Wheel | undefined, position: number): string => {
  const n = slotsOf(wheel);
  if (!wheel || n === 0) return "open";
  const slot = ((Math.round(position) % n) + n) % n;
  return wheel.slots[slot]?.pattern ?? "open";
};

const wobble = (state: DecodedWheel | undefined, nowMs: number): number =>
  state?.kind === "shake" ? SHAKE_DEG * Math.sin(2 * Math.PI * state.hz * (nowMs / 1000)) : 0;

// What the gobo picture shows this frame.
export function goboStateOf(ws: WheelState, state: MovingHeadState, profile: FixtureProfile, facetCount: number, prismDeg: number, nowMs: number, out?: GoboState): GoboState {
  const wheels = profile.wheels ?? {};
  const prismIn = state.prism.mode !== "out";
  const g = out ?? ({} as GoboState);
  g.fixed = patternAt(wheels.gobo, ws.gobo);
  g.fixedDeg = wobble(state.gobos[0], nowMs);
  g.rotating = patternAt(wheels.rotatingGobo, ws.rotatingGobo);
  g.rotatingDeg = ws.goboDeg + wobble(state.gobos[1], nowMs);
  g.facets = prismIn ? facetCount : 0;
  g.prismDeg = ws.prismDeg;
  g.prismSpread = prismDeg / Math.max(0.5, state.beamDeg / 2);
  return g;
}

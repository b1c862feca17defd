// Pan/tilt geometry shared by the stage and the scene players: the ten movement
// shapes with their scales and fit tests, aiming a head along a direction (and
// back), and splitting a fraction into coarse and fine DMX bytes. Pan and tilt are
// fractions of the head's full range (0.5 = centre) until they become DMX.
import { translatable } from "../base/i18n/translate";
import type { Physical } from "./profile";

export interface PanTilt {
  pan: number;
  tilt: number;
}
export interface Invert {
  pan?: boolean;
  tilt?: boolean;
}
export interface Movement {
  shape: number;
  speed: number;
  size: number;
}
export type Direction = [number, number, number];

const EPS = 1e-9;
const DEFAULT_PAN_DEG = 540;
const DEFAULT_TILT_DEG = 270;
const PAN_BASE = 0.01;
const PAN_SLOPE = 0.09;
const TILT_BASE = 0.02;
const TILT_SLOPE = 0.18;

export const MOVEMENT_SHAPES = [
  translatable("Circle"),
  translatable("Horizontal Scan"),
  translatable("Vertical Scan"),
  translatable("Oval Horizontal"),
  translatable("Oval Vertical"),
  translatable("Figure 8 Horizontal"),
  translatable("Figure 8 Vertical"),
  translatable("Square"),
  translatable("Triple 8 Horizontal"),
  translatable("Triple 8 Vertical"),
] as const;

const EXTENTS: readonly [number, number][] = [
  [1, 1], [1, 0.5], [0, 1], [1, 0.5], [0.5, 1], [1, 1], [1, 1], [1, 1], [1, 1], [1, 1],
];

const SQUARE_CORNERS: readonly [number, number][] = [[1, -1], [-1, -1], [-1, 1], [1, 1]];

/**
 * A movement's offset worked out in place, for loops that run every frame: set `seconds`,
 * call `placeMovement`, read `pan` and `tilt`. Fractions travel in fields rather than as
 * arguments or results: V8 boxes, and so allocates, a fraction passed to or returned from
 * a call it does not inline, once per light and frame.
 */
export class MovementCursor implements PanTilt {
  /** Seconds the movement has run. */
  seconds = 0;
  /** The angle along the shape. */
  theta = 0;
  pan = 0;
  tilt = 0;
}

/** The shape's point at the cursor's θ, each axis in −1..1 (before the amplitudes). */
function pointAt(shape: number, p: MovementCursor): void {
  const theta = p.theta;
  const c = Math.cos(theta);
  const s = Math.sin(theta);
  switch (shape) {
    case 0: p.pan = c; p.tilt = -s; break;
    case 1: p.pan = c; p.tilt = 0.5 * c; break;
    case 2: p.pan = 0; p.tilt = c; break;
    case 3: p.pan = c; p.tilt = -0.5 * s; break;
    case 4: p.pan = 0.5 * c; p.tilt = -s; break;
    case 5: p.pan = c; p.tilt = -Math.sin(2 * theta); break;
    case 6: p.pan = -Math.cos(2 * theta); p.tilt = c; break;
    case 7: {
      const turn = theta / (2 * Math.PI);
      const q = 4 * (turn - Math.floor(turn));
      const i = Math.min(3, Math.floor(q));
      const a = q - i;
      const from = SQUARE_CORNERS[i];
      const to = SQUARE_CORNERS[(i + 1) % 4];
      p.pan = from[0] + (to[0] - from[0]) * a;
      p.tilt = from[1] + (to[1] - from[1]) * a;
      break;
    }
    case 8: p.pan = c; p.tilt = -Math.sin(3 * theta); break;
    case 9: p.pan = -Math.sin(3 * theta); p.tilt = c; break;
    default: p.pan = 0; p.tilt = 0;
  }
}

const scratch = new MovementCursor();

/** The shape's point at θ, each axis in −1..1 (before the amplitudes). */
export function shapePoint(shape: number, theta: number, out: PanTilt): PanTilt {
  scratch.theta = theta;
  pointAt(shape, scratch);
  out.pan = scratch.pan;
  out.tilt = scratch.tilt;
  return out;
}

export const shapeExtent = (shape: number): [number, number] => {
  const e = Number.isInteger(shape) ? EXTENTS[shape] : undefined;
  return e ? [e[0], e[1]] : [0, 0];
};

/** Seconds per turn of the shape: 10 at speed 0, 2 at speed 1. */
export const movementPeriod = (speed: number): number => 10 - 8 * speed;
export const panAmplitude = (size: number): number => PAN_BASE + PAN_SLOPE * size;
export const tiltAmplitude = (size: number): number => TILT_BASE + TILT_SLOPE * size;

/** Sets the cursor's pan and tilt to the offsets from the aim at its `seconds`. */
export function placeMovement(movement: Movement, cursor: MovementCursor, invert?: Invert | null): void {
  cursor.theta = (2 * Math.PI * cursor.seconds) / movementPeriod(movement.speed);
  pointAt(movement.shape, cursor);
  cursor.pan *= panAmplitude(movement.size) * (invert?.pan ? -1 : 1);
  cursor.tilt *= tiltAmplitude(movement.size) * (invert?.tilt ? -1 : 1);
}

/** Fills `out` with the pan and tilt offsets from the aim at `seconds`. */
export function movementOffset(movement: Movement, seconds: number, out: PanTilt, invert?: Invert | null): PanTilt {
  scratch.seconds = seconds;
  placeMovement(movement, scratch, invert);
  out.pan = scratch.pan;
  out.tilt = scratch.tilt;
  return out;
}

export interface PathPoint extends PanTilt {
  past: boolean;
}

/** `count` points around the shape; `past` where the path leaves the head's range. */
export function movementPath(aim: PanTilt, movement: Movement, count: number, invert?: Invert | null): PathPoint[] {
  const out: PathPoint[] = [];
  const p: PanTilt = { pan: 0, tilt: 0 };
  const ap = panAmplitude(movement.size) * (invert?.pan ? -1 : 1);
  const at = tiltAmplitude(movement.size) * (invert?.tilt ? -1 : 1);
  for (let k = 0; k < count; k++) {
    shapePoint(movement.shape, (2 * Math.PI * k) / count, p);
    const pan = aim.pan + p.pan * ap;
    const tilt = aim.tilt + p.tilt * at;
    const past = pan < -EPS || pan > 1 + EPS || tilt < -EPS || tilt > 1 + EPS;
    out.push({ pan, tilt, past });
  }
  return out;
}

const room = (v: number): number => Math.min(v, 1 - v);

export function movementFits(aim: PanTilt, movement: Movement): boolean {
  const [a, b] = shapeExtent(movement.shape);
  return a * panAmplitude(movement.size) <= room(aim.pan) + EPS && b * tiltAmplitude(movement.size) <= room(aim.tilt) + EPS;
}

/** The largest size (in steps of 0.01, at most the movement's) that fits around the aim, or undefined. */
export function largestFittingSize(aim: PanTilt, movement: Movement): number | undefined {
  const [a, b] = shapeExtent(movement.shape);
  let limit = Infinity;
  if (a !== 0) limit = Math.min(limit, ((room(aim.pan) + EPS) / a - PAN_BASE) / PAN_SLOPE);
  if (b !== 0) limit = Math.min(limit, ((room(aim.tilt) + EPS) / b - TILT_BASE) / TILT_SLOPE);
  if (limit < 0) return undefined;
  return Math.min(movement.size, Math.floor(limit * 100 + EPS) / 100);
}

/** The movement cut down to fit around the aim; unchanged without an aim; undefined when nothing fits. */
export function fitMovement(movement: Movement, aim: PanTilt | null | undefined): Movement | undefined {
  if (!aim) return movement;
  const size = largestFittingSize(aim, movement);
  return size === undefined ? undefined : { ...movement, size };
}

export interface SceneLightAim {
  fixtureId: string;
  point?: [number, number, number] | null;
  position?: unknown;
  movement?: Movement | null;
}

/** The scene with the movements of the given lights fitted around their aims. */
export function fitSceneMovements<S extends { lights: L[] }, L extends SceneLightAim>(
  scene: S,
  fixtureIds: ReadonlySet<string>,
  aimOfPoint: (fixtureId: string, point: [number, number, number]) => PanTilt | null | undefined,
  aimOfPosition: (fixtureId: string, position: unknown) => PanTilt | null | undefined,
): S {
  const lights = scene.lights.map((light) => {
    if (!fixtureIds.has(light.fixtureId) || !light.movement || (!light.point && !light.position)) return light;
    const aim = light.point ? aimOfPoint(light.fixtureId, light.point) : aimOfPosition(light.fixtureId, light.position);
    if (!aim || movementFits(aim, light.movement)) return light;
    return { ...light, movement: fitMovement(light.movement, aim) ?? null };
  });
  return { ...scene, lights };
}

const DEG = Math.PI / 180;

/** An angle in (−180, 180]. */
export function wrapDeg(deg: number): number {
  const w = ((((deg % 360) + 540) % 360) + 360) % 360 - 180;
  return w === -180 ? 180 : w;
}

/**
 * Pan/tilt fractions that point the beam along `direction` (in the head's own
 * frame, y along the beam at tilt 0), preferring a pan near the yoke's home and
 * away from the ends of the range; undefined when no tilt reaches it.
 */
export function aimPanTilt(direction: Direction, physical: Physical = {}, invert: Invert = {}): PanTilt | undefined {
  const P = physical.panDeg ?? DEFAULT_PAN_DEG;
  const T = physical.tiltDeg ?? DEFAULT_TILT_DEG;
  const H = physical.panHomeDeg ?? 0;
  const [x, y, z] = direction;
  const d = Math.hypot(x, y, z);
  if (!(d >= EPS)) return undefined;
  const u = Math.acos(Math.max(-1, Math.min(1, y / d))) / DEG;
  const d0 = wrapDeg(-H);
  const d1 = wrapDeg(180 - H);
  const sideNegative = Math.abs(d1) < Math.abs(d0) - EPS;
  const p = sideNegative ? -1 : 1;
  const preferred = sideNegative ? d1 : d0;
  const h = 0.1 * P;
  let pan: number;
  let tilt: number;
  if (Math.hypot(x, z) < EPS * d) {
    if (u > T / 2 + EPS) return undefined;
    const limit = Math.max(0, P / 2 - h);
    pan = Math.max(-limit, Math.min(limit, preferred));
    tilt = u * p;
  } else {
    const a = Math.atan2(x, z) / DEG;
    let best: { score: number; pan: number; tilt: number } | undefined;
    for (const [candTilt, candAz] of [[u, a], [-u, a + 180]] as const) {
      if (Math.abs(candTilt) > T / 2 + EPS) continue;
      for (let k = -3; k <= 3; k++) {
        const candPan = candAz + 360 * k - H;
        if (Math.abs(candPan) > P / 2 + EPS) continue;
        const nearEnd = candPan > P / 2 - h || candPan < -P / 2 + h;
        const offSide = candTilt * p < -EPS || Math.abs(candPan - preferred) > 180;
        const score = 1000 * (nearEnd ? 2 : offSide ? 1 : 0) + Math.abs(candPan - preferred);
        if (!best || score < best.score - EPS) best = { score, pan: candPan, tilt: candTilt };
      }
    }
    if (!best) return undefined;
    pan = best.pan;
    tilt = best.tilt;
  }
  return {
    pan: (pan * (invert.pan ? -1 : 1)) / P + 0.5,
    tilt: (tilt * (invert.tilt ? -1 : 1)) / T + 0.5,
  };
}

/** The unit direction a head points at these pan/tilt fractions. */
export function panTiltDirection(panTilt: PanTilt, physical: Physical = {}, invert: Invert = {}): Direction {
  const P = physical.panDeg ?? DEFAULT_PAN_DEG;
  const T = physical.tiltDeg ?? DEFAULT_TILT_DEG;
  const H = physical.panHomeDeg ?? 0;
  const panAngle = (panTilt.pan - 0.5) * P * (invert.pan ? -1 : 1);
  const t = (panTilt.tilt - 0.5) * T * (invert.tilt ? -1 : 1) * DEG;
  const A = (H + panAngle) * DEG;
  return [Math.sin(t) * Math.sin(A), Math.cos(t), Math.sin(t) * Math.cos(A)];
}

/** A fraction as DMX bytes: coarse only, or coarse and fine of a 16-bit value. */
export function toCoarseFine(value: number, fine: boolean): { coarse: number; fine: number } {
  const v = Math.max(0, Math.min(1, Number.isFinite(value) ? value : 0));
  if (!fine) return { coarse: Math.round(v * 255), fine: 0 };
  const n = Math.round(v * 65535);
  return { coarse: n >> 8, fine: n & 255 };
}

import { roomOf, type SpaceDefinition } from "../show/space";

// Camera presets, the room-dependent limits of the orbit camera, framing inside the
// interface around the stage, and focusing on one fixture.

export type V3 = [number, number, number];

export interface CameraPreset {
  id: string;
  label: string;
  key: string;
  position: V3;
  target: V3;
}

export const cameraPresets: readonly CameraPreset[] = [
  { id: "front", label: "Front", key: "1", position: [0, 1.7, 7.8], target: [0, 1.4, -2.4] },
  { id: "wide", label: "Wide", key: "2", position: [5.4, 3.3, 5], target: [0, 1.1, -2.4] },
  { id: "top", label: "Top", key: "3", position: [0, 10.5, -1], target: [0, 0, -2.1] },
  { id: "side", label: "Side", key: "4", position: [7.2, 2.5, -0.9], target: [0, 1.3, -2.8] },
];

export const DEFAULT_HALF_WIDTH = 7;
export const DEFAULT_DEPTH = 12;

export interface RoomExtent {
  halfWidth: number;
  backZ: number;
  frontZ: number;
  // Ridge, else height; null where the room has no roof.
  top: number | null;
}

export function roomExtent(space: SpaceDefinition): RoomExtent {
  const box = roomOf(space);
  const top = Number.isFinite(box.ridge) ? box.ridge : Number.isFinite(box.height) ? box.height : null;
  return { halfWidth: box.halfWidth, backZ: box.backZ, frontZ: box.frontZ, top };
}

// A preset as it is used in a room: wide and top pull back in big rooms.
export function presetInRoom(preset: CameraPreset, room: RoomExtent): { position: V3; target: V3 } {
  const f = Math.max(1, room.halfWidth / DEFAULT_HALF_WIDTH, (room.frontZ - room.backZ) / DEFAULT_DEPTH);
  if (f <= 1 || (preset.id !== "wide" && preset.id !== "top")) {
    return { position: [...preset.position], target: [...preset.target] };
  }
  const midZ = (room.backZ + room.frontZ) / 2;
  const target: V3 = [preset.target[0], preset.target[1], preset.target[2] + (midZ - preset.target[2]) * (1 - 1 / f)];
  const position = target.map((t, i) => t + (preset.position[i] - preset.target[i]) * f) as V3;
  return { position, target };
}

const distance = (a: V3, b: V3) => Math.hypot(a[0] - b[0], a[1] - b[1], a[2] - b[2]);

export function orbitLimit(room: RoomExtent): number {
  const longest = Math.max(...cameraPresets.map((p) => {
    const { position, target } = presetInRoom(p, room);
    return distance(position, target);
  }));
  return Math.max(30, 1.25 * longest);
}

export function farPlane(room: RoomExtent): number {
  const halfDiagonal = Math.hypot(room.halfWidth, (room.frontZ - room.backZ) / 2);
  return Math.ceil(Math.max(100, orbitLimit(room) + halfDiagonal + (room.top ?? 0)));
}

// Ease in and out over a camera move's progress p in [0, 1].
export function easeCamera(p: number): number {
  return p < 0.5 ? 2 * p * p : 1 - (2 - 2 * p) ** 2 / 2;
}

// ---- Framing inside the interface around the stage

export interface Insets {
  left: number;
  right: number;
  top: number;
  bottom: number;
}

export const NO_INSETS: Readonly<Insets> = { left: 0, right: 0, top: 0, bottom: 0 };

// At least this much of each axis stays framed, however much interface covers the stage.
export const MIN_FRAMED_PX = 160;

export interface Framing {
  // The insets in effect (scaled, never negative).
  insets: Insets;
  // The rectangle the picture is framed in, in pixels of the host.
  inner: { x: number; y: number; width: number; height: number };
  // No inset remains: the camera uses the whole host.
  full: boolean;
}

const nonNegative = (v: number) => (Number.isFinite(v) && v > 0 ? v : 0);

// Insets of one axis, scaled down together so at least MIN_FRAMED_PX of the axis remain.
function fitAxis(size: number, a: number, b: number): [number, number] {
  const total = a + b;
  const room = Math.max(0, size - MIN_FRAMED_PX);
  if (total <= room) return [a, b];
  const k = room / total;
  return [a * k, b * k];
}

export function framing(width: number, height: number, requested: Insets): Framing {
  const [left, right] = fitAxis(width, nonNegative(requested.left), nonNegative(requested.right));
  const [top, bottom] = fitAxis(height, nonNegative(requested.top), nonNegative(requested.bottom));
  return {
    insets: { left, right, top, bottom },
    inner: { x: left, y: top, width: Math.max(1, width - left - right), height: Math.max(1, height - top - bottom) },
    full: left === 0 && right === 0 && top === 0 && bottom === 0,
  };
}

// ---- Focus on one fixture

// The distance at which a sphere of this radius fills the narrower half field of view, with
// a margin, clamped to the orbit's range.
export function focusDistance(radius: number, fovDeg: number, aspect: number, min: number, max: number): number {
  const halfV = (fovDeg * Math.PI) / 360;
  const halfH = Math.atan(Math.tan(halfV) * aspect);
  const d = (radius / Math.sin(Math.min(halfV, halfH))) * 1.15;
  return Math.min(max, Math.max(min, d));
}

// Where the camera goes to frame a sphere: same direction to the target as now, at the focus
// distance from the sphere's centre, never below 0.2 m.
export function focusPose(
  center: V3,
  radius: number,
  from: { position: V3; target: V3 },
  lens: { fovDeg: number; aspect: number },
  orbit: { min: number; max: number },
): { position: V3; target: V3 } {
  let dir: V3 = [from.position[0] - from.target[0], from.position[1] - from.target[1], from.position[2] - from.target[2]];
  let length = Math.hypot(...dir);
  if (!(length > 1e-6)) {
    dir = [0, 0.2, 1];
    length = Math.hypot(...dir);
  }
  const d = focusDistance(radius, lens.fovDeg, lens.aspect, orbit.min, orbit.max);
  const position = center.map((c, i) => c + (dir[i] / length) * d) as V3;
  position[1] = Math.max(0.2, position[1]);
  return { position, target: [...center] };
}

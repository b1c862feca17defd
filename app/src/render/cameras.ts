// Camera presets and the room-dependent limits of the orbit camera.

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

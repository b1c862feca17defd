// Where the ready-made scenes aim the moving heads: the couple and the floor (the top of
// the dance floor), and the fan, a line of points across it, one per head.
import type { Point } from "../../show/sceneRecords/records";

export interface StageObject {
  kind: string;
  position: readonly number[];
  rotation: readonly number[];
  params?: Record<string, unknown>;
  hidden?: boolean;
}

/** A place of the stage (its dance floors, DJ booths and the middle of the floor). */
export interface StagePlace {
  kind: string;
  point: Point;
}

export interface AimPoints {
  /** The floor point; the couple stands there too. */
  floor: Point;
  /** Unit direction of the fan across the floor, [x, z]. */
  fanAxis: [number, number];
  fanWidth: number;
}

const DANCE_FLOOR_HEIGHT = 0.02;
const DEFAULT_FAN_WIDTH = 4;

// A dance floor's size as its parameters give it (4 × 4 m by default, 1 to 20 m a side).
const side = (v: unknown): number => (typeof v === "number" && Number.isFinite(v) ? Math.max(1, Math.min(20, v)) : 4);

/**
 * The largest visible dance floor gives the point and a fan along its axis nearer the
 * room's x axis, as wide as the floor is long that way; else the stage's middle of the
 * floor, else the middle of the room's depth, each with a 4 m fan along x.
 */
export function aimPoints(objects: readonly StageObject[], places: readonly StagePlace[], room: { backZ: number; frontZ: number }): AimPoints {
  let best: { object: StageObject; w: number; d: number } | null = null;
  for (const object of objects) {
    if (object.kind !== "dance-floor" || object.hidden) continue;
    const w = side(object.params?.w);
    const d = side(object.params?.d);
    if (!best || (w / 2) * (d / 2) > (best.w / 2) * (best.d / 2)) best = { object, w, d };
  }
  if (best) {
    const [x, y, z] = best.object.position;
    const turn = ((best.object.rotation[1] ?? 0) * Math.PI) / 180;
    const c = Math.cos(turn);
    const s = Math.sin(turn);
    const alongWidth = Math.abs(c) >= Math.abs(s);
    let axis: [number, number] = alongWidth ? [c, -s] : [s, c];
    if (axis[0] < 0) axis = [-axis[0], -axis[1]];
    return { floor: [x, y + DANCE_FLOOR_HEIGHT, z], fanAxis: axis, fanWidth: alongWidth ? best.w : best.d };
  }
  const middle = places.find((p) => p.kind === "floor");
  const floor: Point = middle ? [...middle.point] : [0, 0, (room.backZ + room.frontZ) / 2];
  return { floor, fanAxis: [1, 0], fanWidth: DEFAULT_FAN_WIDTH };
}

/** Head i of n along the fan, left to right; a single head aims at the floor point itself. */
export function fanPoint(points: AimPoints, i: number, n: number): Point {
  if (n <= 1) return [...points.floor];
  const along = -points.fanWidth / 2 + (i * points.fanWidth) / (n - 1);
  const [x, y, z] = points.floor;
  return [x + points.fanAxis[0] * along, y, z + points.fanAxis[1] * along];
}

import type { RoomBox } from "../../show/space";

// Which surface a beam lands on, for the tag: an object's top, the floor, the ceiling, a wall
// (with the height) or an object's side, within 0.3 m.

export type V3 = [number, number, number];

export interface SurfaceObject {
  id: string;
  x: number;
  z: number;
  turn: number;
  halfW: number;
  halfD: number;
  round: boolean;
  y0: number;
  y1: number;
}

export type LandingSurface =
  | { kind: "top"; id: string }
  | { kind: "floor" }
  | { kind: "ceiling" }
  | { kind: "wall"; wall: "back" | "front" | "left" | "right"; height: number }
  | { kind: "side"; id: string; height: number };

const TOLERANCE_M = 0.3;

function inFootprint(o: SurfaceObject, x: number, z: number, grow: number): boolean {
  const dx = x - o.x;
  const dz = z - o.z;
  if (o.round) return Math.hypot(dx, dz) <= Math.max(o.halfW, o.halfD) + grow;
  const a = (-o.turn * Math.PI) / 180;
  const lx = dx * Math.cos(a) + dz * Math.sin(a);
  const lz = -dx * Math.sin(a) + dz * Math.cos(a);
  return Math.abs(lx) <= o.halfW + grow && Math.abs(lz) <= o.halfD + grow;
}

export function landingSurface(point: V3, normal: V3, room: RoomBox | null, objects: readonly SurfaceObject[]): LandingSurface | null {
  const [x, y, z] = point;
  if (normal[1] > 0.9) {
    let top: SurfaceObject | null = null;
    for (const o of objects) {
      if (Math.abs(o.y1 - y) <= TOLERANCE_M && inFootprint(o, x, z, 0) && (!top || o.y1 > top.y1)) top = o;
    }
    if (top) return { kind: "top", id: top.id };
    return y <= TOLERANCE_M ? { kind: "floor" } : null;
  }
  if (normal[1] < -0.9) return room && Number.isFinite(room.height) && Math.abs(room.height - y) <= TOLERANCE_M ? { kind: "ceiling" } : null;
  if (room) {
    const walls: [LandingSurface & { kind: "wall" }, number][] = [];
    const wall = (name: "back" | "front" | "left" | "right", present: boolean, d: number) => {
      if (present && d <= TOLERANCE_M) walls.push([{ kind: "wall", wall: name, height: y }, d]);
    };
    wall("back", room.backWall, Math.abs(z - room.backZ));
    wall("front", room.frontWall, Math.abs(z - room.frontZ));
    wall("left", room.leftWall, Math.abs(x + room.halfWidth));
    wall("right", room.rightWall, Math.abs(x - room.halfWidth));
    walls.sort((a, b) => a[1] - b[1]);
    if (walls.length) return walls[0][0];
  }
  const side = objects.find((o) => y >= o.y0 - TOLERANCE_M && y <= o.y1 + TOLERANCE_M && inFootprint(o, x, z, TOLERANCE_M));
  return side ? { kind: "side", id: side.id, height: y } : null;
}

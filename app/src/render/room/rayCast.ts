import type { StopBox } from "../../show/layout/objectGeometry";
import { ceilingAt, roomOf, type RoomBox, type SpaceDefinition } from "../../show/space";

// Answers how far a ray travels before it meets the room or a solid object, and which way
// the surface there faces. One instance per page; the stage view keeps it up to date.

export type Vec = [number, number, number];

// The solid part of an object, as the show works it out.
export type { StopBox };

interface AxisBox {
  min: Vec;
  max: Vec;
  wall: "back" | "front" | "left" | "right";
}

const EPS = 1e-6;
const MAX_STOP_BOXES = 64;
const NO_HIT = Number.POSITIVE_INFINITY;

export class RoomRays {
  private room: RoomBox | null = null;
  private drapes: AxisBox[] = [];
  private roofDrape: { z0: number; z1: number; thickness: number } | null = null;
  private stops: StopBox[] = [];
  private booth: number | null = null;

  setRoom(space: SpaceDefinition): void {
    const room = roomOf(space);
    this.room = room;
    this.drapes = [];
    this.roofDrape = null;
    const wallHeight = Number.isFinite(room.height) ? room.height : 3;
    // Every drawn wall drape stops light, also one hung where the space has no wall (a backdrop).
    for (const d of space.drapes ?? []) {
      const h = Math.min(d.heightM, wallHeight);
      const lo = Math.min(d.fromM, d.toM);
      const hi = Math.max(d.fromM, d.toM);
      const hw = room.halfWidth;
      if (d.wall === "back") {
        this.drapes.push({ wall: "back", min: [Math.max(-hw, lo), 0, room.backZ], max: [Math.min(hw, hi), h, room.backZ + 0.1] });
      } else if (d.wall === "front") {
        this.drapes.push({ wall: "front", min: [Math.max(-hw, lo), 0, room.frontZ - 0.1], max: [Math.min(hw, hi), h, room.frontZ] });
      } else if (d.wall === "left") {
        this.drapes.push({ wall: "left", min: [-hw, 0, lo], max: [-hw + 0.1, h, hi] });
      } else if (d.wall === "right") {
        this.drapes.push({ wall: "right", min: [hw - 0.1, 0, lo], max: [hw, h, hi] });
      } else if (d.wall === "roof" && room.roof === "pitched") {
        const slope = Math.hypot(room.halfWidth, room.ridge - room.height);
        this.roofDrape = { z0: lo, z1: hi, thickness: (0.1 * slope) / room.halfWidth };
      }
    }
  }

  roomBounds(): RoomBox | null {
    return this.room;
  }

  setStopBoxes(boxes: readonly StopBox[]): void {
    this.stops = boxes.slice(0, MAX_STOP_BOXES);
  }

  setBoothFront(z: number | null): void {
    this.booth = z;
  }

  boothFront(): number | null {
    return this.booth;
  }

  // A laser asks this for every point of its picture, every frame: the steps below are plain
  // functions of the nearest hit so far, with nothing made per call.
  rayDistance(o: Vec, d: Vec, limit: number): number {
    const room = this.room;
    let best = limit;
    if (room) {
      best = floorHit(room, o, d, best);
      best = endWallsHit(room, o, d, best);
      best = sideWallHit(room, o, d, best);
      if (room.roof === "flat") {
        best = flatRoofHit(room, o, d, best);
      } else if (room.roof === "pitched") {
        best = slopesHit(room, o, d, room.ridge, -Infinity, Infinity, best);
        const drape = this.roofDrape;
        if (drape) best = slopesHit(room, o, d, room.ridge - drape.thickness, drape.z0, drape.z1, best);
      }
      // Wall drapes, unless the ray starts outside the room on that wall's side.
      for (const box of this.drapes) {
        if (!outsideOnSide(room, o, box.wall)) best = nearer(best, slab(o, d, box.min, box.max));
      }
    }
    for (const stop of this.stops) best = nearer(best, stopBoxDistance(stop, o, d));
    return best;
  }

  // How far a cone of light reaches: its axis and four rays at its edge, projected on the axis.
  coneReach(o: Vec, d: Vec, halfAngleDeg: number, limit: number): number {
    let reach = this.rayDistance(o, d, limit);
    if (halfAngleDeg <= 0) return reach;
    const tanA = Math.tan((Math.min(Math.max(halfAngleDeg, 0), 80) * Math.PI) / 180);
    const cos = 1 / Math.sqrt(1 + tanA * tanA);
    perpendicularsInto(d, EDGE_U, EDGE_V);
    for (let k = 0; k < 4; k++) {
      const axis = k < 2 ? EDGE_U : EDGE_V;
      const step = (k % 2 === 0 ? 1 : -1) * tanA;
      for (let i = 0; i < 3; i++) EDGE_RAY[i] = d[i] + step * axis[i];
      normalizeInto(EDGE_RAY);
      reach = Math.max(reach, this.rayDistance(o, EDGE_RAY, limit) * cos);
    }
    return Math.min(reach, limit);
  }

  // The normal of the surface a ray meets at `distance`, facing the ray's origin.
  surfaceNormal(o: Vec, d: Vec, distance: number): Vec {
    const up: Vec = [0, 1, 0];
    const hit = along(o, d, distance);
    const [u, v] = perpendiculars(d);
    const far = 1e5;
    const points: Vec[] = [];
    for (const axis of [u, v]) {
      const ray = normalize([d[0] + 0.001 * axis[0], d[1] + 0.001 * axis[1], d[2] + 0.001 * axis[2]]);
      const t = this.rayDistance(o, ray, far);
      if (t >= far) return up;
      points.push(along(o, ray, t));
    }
    const a = sub(points[0], hit);
    const b = sub(points[1], hit);
    const n: Vec = [a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0]];
    const length = Math.hypot(...n);
    if (length < 1e-12) return up;
    const normal: Vec = [n[0] / length, n[1] / length, n[2] / length];
    const toOrigin = sub(o, hit);
    return dot(normal, toOrigin) < 0 ? [-normal[0], -normal[1], -normal[2]] : normal;
  }
}

// The nearer of the nearest hit so far and a hit at `t` ahead of the ray's start.
const nearer = (best: number, t: number) => (t > EPS && t < best ? t : best);

const inRect = (room: RoomBox, x: number, z: number) =>
  Math.abs(x) <= room.halfWidth + EPS && z >= room.backZ - EPS && z <= room.frontZ + EPS;

function floorHit(room: RoomBox, o: Vec, d: Vec, best: number): number {
  if (d[1] >= 0) return best;
  const t = -o[1] / d[1];
  return inRect(room, o[0] + t * d[0], o[2] + t * d[2]) ? nearer(best, t) : best;
}

// Back and front walls, up to the roof line (gables included).
function endWallsHit(room: RoomBox, o: Vec, d: Vec, best: number): number {
  if (d[2] < 0 && room.backWall) return endWallHit(room, o, d, room.backZ, best);
  if (d[2] > 0 && room.frontWall) return endWallHit(room, o, d, room.frontZ, best);
  return best;
}

function endWallHit(room: RoomBox, o: Vec, d: Vec, z: number, best: number): number {
  const t = (z - o[2]) / d[2];
  const x = o[0] + t * d[0];
  const y = o[1] + t * d[1];
  // A wall under no roof ends at its height; under a pitched roof its gable reaches the ridge.
  const top = room.roof === "pitched" ? ceilingAt(room, x) : room.height;
  return Math.abs(x) <= room.halfWidth && y >= 0 && y <= top ? nearer(best, t) : best;
}

// The side wall the ray heads for.
function sideWallHit(room: RoomBox, o: Vec, d: Vec, best: number): number {
  const sideX = d[0] > 0 ? (room.rightWall ? room.halfWidth : null) : d[0] < 0 ? (room.leftWall ? -room.halfWidth : null) : null;
  if (sideX === null) return best;
  const t = (sideX - o[0]) / d[0];
  const y = o[1] + t * d[1];
  const z = o[2] + t * d[2];
  return y >= 0 && y <= room.height && z >= room.backZ && z <= room.frontZ ? nearer(best, t) : best;
}

function flatRoofHit(room: RoomBox, o: Vec, d: Vec, best: number): number {
  if (d[1] <= 0) return best;
  const t = (room.ridge - o[1]) / d[1];
  return inRect(room, o[0] + t * d[0], o[2] + t * d[2]) ? nearer(best, t) : best;
}

// Both slopes of a pitched roof whose ridge is at `ridge`, met between z0 and z1.
function slopesHit(room: RoomBox, o: Vec, d: Vec, ridge: number, z0: number, z1: number, best: number): number {
  const k = (room.ridge - room.height) / room.halfWidth;
  for (let side = 1; side >= -1; side -= 2) {
    // Plane of this slope: y + side·k·x = ridge.
    const denom = d[1] + side * k * d[0];
    if (Math.abs(denom) < EPS) continue;
    const t = (ridge - o[1] - side * k * o[0]) / denom;
    const x = o[0] + t * d[0];
    const z = o[2] + t * d[2];
    if (side * x < -EPS || !inRect(room, x, z)) continue;
    if (z < z0 || z > z1) continue;
    best = nearer(best, t);
  }
  return best;
}

function outsideOnSide(room: RoomBox, o: Vec, wall: AxisBox["wall"]): boolean {
  switch (wall) {
    case "back": return o[2] < room.backZ;
    case "front": return o[2] > room.frontZ;
    case "left": return o[0] < -room.halfWidth;
    case "right": return o[0] > room.halfWidth;
  }
}

// Distance to an axis-aligned box; a ray starting inside passes through it.
function slab(o: Vec, d: Vec, min: Vec, max: Vec): number {
  let t0 = -Infinity;
  let t1 = Infinity;
  let inside = true;
  for (let i = 0; i < 3; i++) {
    if (o[i] < min[i] || o[i] > max[i]) inside = false;
    if (Math.abs(d[i]) < 1e-12) {
      if (o[i] < min[i] || o[i] > max[i]) return NO_HIT;
      continue;
    }
    let a = (min[i] - o[i]) / d[i];
    let b = (max[i] - o[i]) / d[i];
    if (a > b) [a, b] = [b, a];
    t0 = Math.max(t0, a);
    t1 = Math.min(t1, b);
  }
  if (inside || t1 < t0 || t0 <= 0) return NO_HIT;
  return t0;
}

function stopBoxDistance(box: StopBox, o: Vec, d: Vec): number {
  const a = (-box.turnDeg * Math.PI) / 180;
  const c = Math.cos(a);
  const s = Math.sin(a);
  // Into the box's own frame (undo its turn about y).
  const ox = o[0] - box.x;
  const oz = o[2] - box.z;
  const lo: Vec = [c * ox + s * oz, o[1], -s * ox + c * oz];
  const ld: Vec = [c * d[0] + s * d[2], d[1], -s * d[0] + c * d[2]];
  return slab(lo, ld, [-box.halfWidth, box.bottom, -box.halfDepth], [box.halfWidth, box.top, box.halfDepth]);
}

function perpendiculars(d: Vec): [Vec, Vec] {
  const u: Vec = [0, 0, 0];
  const v: Vec = [0, 0, 0];
  perpendicularsInto(d, u, v);
  return [u, v];
}

// Two unit vectors square to `d` and to each other, into `u` and `v`.
function perpendicularsInto(d: Vec, u: Vec, v: Vec): void {
  const nearVertical = Math.abs(d[1]) > Math.cos((2.6 * Math.PI) / 180);
  if (nearVertical) {
    u[0] = 1;
    u[1] = 0;
    u[2] = 0;
  } else {
    u[0] = -d[2];
    u[1] = 0;
    u[2] = d[0];
    normalizeInto(u);
  }
  v[0] = d[1] * u[2] - d[2] * u[1];
  v[1] = d[2] * u[0] - d[0] * u[2];
  v[2] = d[0] * u[1] - d[1] * u[0];
  normalizeInto(v);
}

// A cone's edge rays, worked out in place: a moving head asks for them every frame.
const EDGE_U: Vec = [0, 0, 0];
const EDGE_V: Vec = [0, 0, 0];
const EDGE_RAY: Vec = [0, 0, 0];

const along = (o: Vec, d: Vec, t: number): Vec => [o[0] + d[0] * t, o[1] + d[1] * t, o[2] + d[2] * t];
const sub = (a: Vec, b: Vec): Vec => [a[0] - b[0], a[1] - b[1], a[2] - b[2]];
const dot = (a: Vec, b: Vec) => a[0] * b[0] + a[1] * b[1] + a[2] * b[2];
function normalize(v: Vec): Vec {
  const out: Vec = [v[0], v[1], v[2]];
  normalizeInto(out);
  return out;
}

function normalizeInto(v: Vec): void {
  // Not Math.hypot: its guard against overflow costs the cone casts of every beam each frame.
  const l = Math.sqrt(v[0] * v[0] + v[1] * v[1] + v[2] * v[2]) || 1;
  v[0] /= l;
  v[1] /= l;
  v[2] /= l;
}

// The page's one ray caster.
export const roomRays = new RoomRays();

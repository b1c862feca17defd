import { BACK_WALL_Z, ceilingAt, roomOf, type ChandelierSpec, type DrapeSpec, type FurnitureSpec, type HedgeSpec, type Point2, type RoomBox, type SpaceDefinition, type StringLightSpec } from "../space";

// Refits a space's dressing and furniture when the user resizes the space or changes its walls
// and roof: positions stretch with the room (what stands near a wall keeps its distance to it),
// and whatever no longer fits is dropped.

// The stage's front edge: between the back wall line and here positions never move.
const STAGE_FRONT_Z = -1.9;
// The stage area that hedges and string lights keep clear of.
const STAGE_AREA = { halfWidth: 4.7 + 0.05, backZ: -5 - 0.05, frontZ: 1.1 + 0.05 };
const MIN_RUN_M = 1;
const MIN_DRAPE_M = 0.5;
const CHANDELIER_CLEARANCE_M = 2.2;
const WIRE_BELOW_ROOF_M = 0.15;
const MIN_WIRE_LOW_POINT_M = 2;

const mm = (v: number) => Math.round(v * 1000) / 1000;

// Moves a value at distance s from an anchor, where the wall was at a and is now at b: the band
// nearest the wall keeps its distance to the wall, the rest stretches.
export function stretch(s: number, a: number, b: number): number {
  if (a === b || a <= 0 || b <= 0 || s <= 0) return s;
  const e = Math.min(2, a / 2);
  const l = Math.min(e, b);
  if (s > a) return b + (s - a);
  if (s >= a - e) return b - ((a - s) * l) / e;
  return (s * (b - l)) / (a - e);
}

export interface RoomMap {
  x(x: number): number;
  z(z: number): number;
}

export function roomMap(from: RoomBox, to: RoomBox): RoomMap {
  return {
    x: (x) => mm(Math.sign(x) * stretch(Math.abs(x), from.halfWidth, to.halfWidth)),
    z: (z) => {
      if (z < BACK_WALL_Z) return mm(BACK_WALL_Z - stretch(BACK_WALL_Z - z, BACK_WALL_Z - from.backZ, BACK_WALL_Z - to.backZ));
      if (z > STAGE_FRONT_Z) return mm(STAGE_FRONT_Z + stretch(z - STAGE_FRONT_Z, from.frontZ - STAGE_FRONT_Z, to.frontZ - STAGE_FRONT_Z));
      return z;
    },
  };
}

const same = (a: unknown, b: unknown) => JSON.stringify(a) === JSON.stringify(b);
// The earlier object when nothing changed, so unchanged entries stay the same objects.
const keep = <T>(before: T, after: T): T => (same(before, after) ? before : after);
const clamp = (v: number, lo: number, hi: number) => Math.min(hi, Math.max(lo, v));

export function fitDressing(previous: SpaceDefinition, next: SpaceDefinition): SpaceDefinition {
  const from = roomOf(previous);
  const to = roomOf(next);
  const map = roomMap(from, to);
  const result: SpaceDefinition = { ...next };
  const set = <K extends keyof SpaceDefinition>(key: K, value: SpaceDefinition[K] | undefined) => {
    if (value === undefined || (Array.isArray(value) && value.length === 0)) delete result[key];
    else result[key] = value;
  };
  set("drapes", previous.drapes?.map((d) => fitDrape(d, to, map)).filter((d): d is DrapeSpec => d !== null));
  set("chandeliers", previous.chandeliers ? fitChandeliers(previous.chandeliers, to, map) : undefined);
  const open = to.roof === "none";
  const walled = to.backWall || to.leftWall || to.rightWall || to.frontWall;
  set("sky", open ? previous.sky : undefined);
  set("treeLine", open && !walled ? previous.treeLine : undefined);
  set("hedges", previous.hedges?.flatMap((h) => fitRun(h, h.depthM / 2, to, map)));
  set("stringLights", previous.stringLights?.flatMap((s) => fitStringLight(s, to, map)));
  set("furniture", previous.furniture?.map((f) => fitFurniture(f, to, map)).filter((f): f is FurnitureSpec => f !== null));
  return result;
}

function hasWall(room: RoomBox, wall: DrapeSpec["wall"]): boolean {
  switch (wall) {
    case "back": return room.backWall;
    case "front": return room.frontWall;
    case "left": return room.leftWall;
    case "right": return room.rightWall;
    case "roof": return room.roof === "pitched";
  }
}

function fitDrape(drape: DrapeSpec, room: RoomBox, map: RoomMap): DrapeSpec | null {
  if (!hasWall(room, drape.wall)) return null;
  const acrossX = drape.wall === "back" || drape.wall === "front";
  const place = acrossX
    ? (v: number) => clamp(map.x(v), -room.halfWidth, room.halfWidth)
    : (v: number) => clamp(map.z(v), room.backZ, room.frontZ);
  const fromM = place(drape.fromM);
  const toM = place(drape.toM);
  if (Math.abs(toM - fromM) < MIN_DRAPE_M) return null;
  const heightM = Number.isFinite(room.height) ? Math.min(drape.heightM, room.height) : drape.heightM;
  return keep(drape, { ...drape, fromM, toM, heightM });
}

function fitChandeliers(spec: ChandelierSpec, room: RoomBox, map: RoomMap): ChandelierSpec | undefined {
  if (room.roof !== "flat" || room.height - spec.dropM < CHANDELIER_CLEARANCE_M) return undefined;
  const r = spec.diameterM / 2;
  const kept: Point2[] = [];
  for (const [x0, z0] of spec.at) {
    const x = map.x(x0);
    const z = map.z(z0);
    const nearWall = room.halfWidth - Math.abs(x) < r || room.frontZ - z < r || z - room.backZ < r;
    if (nearWall || Math.abs(z - STAGE_FRONT_Z) < r) continue;
    if (kept.some(([kx, kz]) => Math.hypot(kx - x, kz - z) < spec.diameterM + 1)) continue;
    kept.push([x, z]);
  }
  if (kept.length === 0) return undefined;
  return keep(spec, { ...spec, at: kept });
}

// The parameter interval [t0, t1] of the segment p→q inside a rectangle, or null.
function clipToRect(p: Point2, q: Point2, x0: number, x1: number, z0: number, z1: number): [number, number] | null {
  let t0 = 0;
  let t1 = 1;
  const d = [q[0] - p[0], q[1] - p[1]];
  const edges: [number, number][] = [
    [-d[0], p[0] - x0], [d[0], x1 - p[0]],
    [-d[1], p[1] - z0], [d[1], z1 - p[1]],
  ];
  for (const [a, b] of edges) {
    if (a === 0) {
      if (b < 0) return null;
      continue;
    }
    const t = b / a;
    if (a < 0) t0 = Math.max(t0, t);
    else t1 = Math.min(t1, t);
  }
  return t0 <= t1 ? [t0, t1] : null;
}

// A run (hedge or string of lights) mapped, kept inside the room shrunk by `inset`, cut around
// the stage area; pieces shorter than a metre go.
function fitRun<T extends { from: Point2; to: Point2 }>(run: T, inset: number, room: RoomBox, map: RoomMap): T[] {
  const p: Point2 = [map.x(run.from[0]), map.z(run.from[1])];
  const q: Point2 = [map.x(run.to[0]), map.z(run.to[1])];
  const inside = clipToRect(p, q, -room.halfWidth + inset, room.halfWidth - inset, room.backZ + inset, room.frontZ - inset);
  if (!inside) return [];
  const stage = clipToRect(p, q, -STAGE_AREA.halfWidth, STAGE_AREA.halfWidth, STAGE_AREA.backZ, STAGE_AREA.frontZ);
  const intervals: [number, number][] = stage
    ? [[inside[0], Math.min(inside[1], stage[0])], [Math.max(inside[0], stage[1]), inside[1]]]
    : [inside];
  const length = Math.hypot(q[0] - p[0], q[1] - p[1]);
  const at = (t: number): Point2 => [mm(p[0] + (q[0] - p[0]) * t), mm(p[1] + (q[1] - p[1]) * t)];
  return intervals
    .filter(([a, b]) => (b - a) * length >= MIN_RUN_M)
    .map(([a, b]) => keep(run, { ...run, from: at(a), to: at(b) }));
}

// The highest a wire may hang between two ends, below the roof (unbounded without one).
function wireLimit(room: RoomBox, ends: Point2[]): number {
  return Math.min(...ends.map(([x]) => ceilingAt(room, x))) - WIRE_BELOW_ROOF_M;
}

function fitStringLight(run: StringLightSpec, room: RoomBox, map: RoomMap): StringLightSpec[] {
  return fitRun(run, 0.05, room, map).flatMap((piece) => {
    const heightM = mm(Math.min(piece.heightM, wireLimit(room, [piece.from, piece.to])));
    if (heightM - piece.sagM < MIN_WIRE_LOW_POINT_M) return [];
    return [keep(piece, { ...piece, heightM })];
  });
}

function insideRoom(room: RoomBox, [x, z]: Point2): boolean {
  return Math.abs(x) <= room.halfWidth && z >= room.backZ && z <= room.frontZ;
}

function fitFurniture(item: FurnitureSpec, room: RoomBox, map: RoomMap): FurnitureSpec | null {
  switch (item.kind) {
    case "dance-floor": {
      const [w, d] = item.sizeM;
      const fits = w / 2 <= room.halfWidth && item.centerZ - d / 2 >= room.backZ && item.centerZ + d / 2 <= room.frontZ;
      return fits ? item : null;
    }
    case "round-tables":
    case "cocktail-tables": {
      const [x0, z0, x1, z1] = item.area;
      return keep(item, { ...item, area: [map.x(x0), map.z(z0), map.x(x1), map.z(z1)] });
    }
    case "trees": {
      const at = item.at
        .map(([x, z, h]): [number, number, number] => [map.x(x), map.z(z), h])
        .filter(([x, z, h]) => {
          const footprint = (2.1 * h) / 6;
          if (!insideRoom(room, [x, z]) || h >= ceilingAt(room, x)) return false;
          const clear = [
            !room.leftWall || x + room.halfWidth >= footprint,
            !room.rightWall || room.halfWidth - x >= footprint,
            !room.backWall || z - room.backZ >= footprint,
            !room.frontWall || room.frontZ - z >= footprint,
          ];
          return clear.every(Boolean);
        });
      return at.length ? keep(item, { ...item, at }) : null;
    }
    case "festoons": {
      const spans = item.spans
        .map(([a, b]): [Point2, Point2] => [[map.x(a[0]), map.z(a[1])], [map.x(b[0]), map.z(b[1])]])
        .filter(([a, b]) => insideRoom(room, a) && insideRoom(room, b) && Math.hypot(b[0] - a[0], b[1] - a[1]) >= 1)
        .filter(([a, b]) => Math.min(item.heightM, wireLimit(room, [a, b])) - item.sagM >= MIN_WIRE_LOW_POINT_M);
      if (spans.length === 0) return null;
      const heightM = Math.min(item.heightM, ...spans.map((s) => wireLimit(room, s)));
      return keep(item, { ...item, spans, heightM: mm(heightM) });
    }
  }
}

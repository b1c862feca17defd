import { translatable, translate } from "../../base/i18n/translate";
import { objectBounds } from "../../show/layout/objectGeometry";
import { objectKind } from "../../show/objectKinds";
import type { ShowObject } from "../../show/showDocument";

// How one point becomes a target per moving head (the spreads), which places the stage offers
// as targets, and reading back which spread and place a set of aims forms. Pure: the stage
// view and the scene editor both use it.

export type V3 = [number, number, number];
export type SpreadId = "same" | "fan" | "mirror" | "cross";

export const SPREADS: readonly { id: SpreadId; label: string; description: string }[] = [
  { id: "same", label: translatable("Same Point"), description: translatable("Every head at the point") },
  { id: "fan", label: translatable("Fan"), description: translatable("Spread left to right across the point") },
  { id: "mirror", label: translatable("Mirror"), description: translatable("Left heads to the left, right heads to the right") },
  { id: "cross", label: translatable("Cross"), description: translatable("Left heads to the right, right heads to the left") },
];

export interface AimHead {
  id: string;
  position: V3;
}

export interface Place {
  id: string;
  name: string | null;
  kind: string;
  point: V3;
}

const FAN_STEP_M = 1.3;
const MIRROR_BASE_M = 0.7;
const MIRROR_SLOPE = 0.7;
const RECOGNISE_M = 0.15;
const ONE_POINT_M = 0.1;
const PLACE_NEAR_M = 0.5;
const FLOOR_PLACE_AHEAD_M = 2.5;
const PLACE_CLASH_M = 1;

const add = (a: V3, b: V3): V3 => [a[0] + b[0], a[1] + b[1], a[2] + b[2]];
const sub = (a: V3, b: V3): V3 => [a[0] - b[0], a[1] - b[1], a[2] - b[2]];
const scale = (a: V3, k: number): V3 => [a[0] * k, a[1] * k, a[2] * k];
const dist = (a: V3, b: V3): number => Math.hypot(a[0] - b[0], a[1] - b[1], a[2] - b[2]);
const cross = (a: V3, b: V3): V3 => [a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0]];
function normalise(v: V3): V3 {
  const l = Math.hypot(...v);
  return l > 1e-12 ? [v[0] / l, v[1] / l, v[2] / l] : [0, 0, 0];
}

// Left to right on a surface of normal n: the x axis laid onto it, or the z axis when the x
// axis nearly stands on the surface (a side wall).
export function acrossDirection(n: V3): V3 {
  const [nx, ny, nz] = n;
  const x: V3 = [1 - nx * nx, -nx * ny, -nx * nz];
  if (Math.hypot(...x) >= 0.3) return normalise(x);
  return normalise([-nz * nx, -nz * ny, 1 - nz * nz]);
}

// Heads left to right (x, then z, then id).
function ordered(heads: readonly AimHead[]): AimHead[] {
  return [...heads].sort((a, b) => a.position[0] - b.position[0] || a.position[2] - b.position[2] || (a.id < b.id ? -1 : a.id > b.id ? 1 : 0));
}

// Each head's distance along the across direction from the point, in metres.
export function spreadOffsets(heads: readonly AimHead[], spread: SpreadId): Map<string, number> {
  const list = ordered(heads);
  const mean = list.reduce((s, h) => s + h.position[0], 0) / Math.max(1, list.length);
  const mirror = (h: AimHead) => {
    const dx = h.position[0] - mean;
    return Math.abs(dx) >= 0.01 ? Math.sign(dx) * (MIRROR_BASE_M + MIRROR_SLOPE * Math.abs(dx)) : 0;
  };
  const out = new Map<string, number>();
  list.forEach((h, i) => {
    const offset =
      spread === "fan" ? (i - (list.length - 1) / 2) * FAN_STEP_M : spread === "mirror" ? mirror(h) : spread === "cross" ? -mirror(h) : 0;
    // No negative zero: an offset of 0 targets exactly the point.
    out.set(h.id, offset === 0 ? 0 : offset);
  });
  return out;
}

// The target of every head for a point on a surface of normal `normal`.
export function arrangeAims(point: V3, normal: V3, heads: readonly AimHead[], spread: SpreadId): Map<string, V3> {
  const across = acrossDirection(normal);
  const out = new Map<string, V3>();
  for (const [id, offset] of spreadOffsets(heads, spread)) out.set(id, offset === 0 ? [...point] : add(point, scale(across, offset)));
  return out;
}

// The spread whose layout explains the targets within 0.15 m, with its base point, or null.
export function recogniseSpread(heads: readonly AimHead[], targets: ReadonlyMap<string, V3>): { spread: SpreadId; base: V3 } | null {
  const aimed = heads.filter((h) => targets.has(h.id));
  if (aimed.length === 0) return null;
  const points = aimed.map((h) => targets.get(h.id)!);
  const c = scale(points.reduce(add, [0, 0, 0]), 1 / points.length);
  for (const { id: spread } of SPREADS) {
    const offsets = spreadOffsets(aimed, spread);
    const o = aimed.map((h) => offsets.get(h.id)!);
    const m = o.reduce((s, v) => s + v, 0) / o.length;
    const v = o.reduce((s, x) => s + (x - m) ** 2, 0);
    let candidates: V3[];
    if (v > 0) {
      let sum: V3 = [0, 0, 0];
      points.forEach((p, i) => (sum = add(sum, scale(sub(p, c), (o[i] - m) / v))));
      const e = normalise(sum);
      // The across directions of surfaces that could have given e (two normals at right angles
      // to it, and the x axis): these keep the left-to-right sense, so a cross never passes
      // for a mirror turned round.
      const n1 = normalise(Math.abs(e[1]) < 0.9 ? cross(e, [0, 1, 0]) : cross(e, [1, 0, 0]));
      const n2 = normalise(cross(e, n1));
      candidates = [acrossDirection(n1), acrossDirection(n2), acrossDirection([1, 0, 0])];
    } else {
      candidates = [[0, 0, 0]];
    }
    for (const e of candidates) {
      const base = sub(c, scale(e, m));
      if (points.every((p, i) => dist(p, add(base, scale(e, o[i]))) <= RECOGNISE_M)) return { spread, base };
    }
  }
  return null;
}

// The targets offered for aiming: visible dance floors and booths at the centre of their top,
// and the middle of the floor in front of a booth when nothing else is that near.
export function aimPlaces(objects: readonly ShowObject[]): Place[] {
  const places: Place[] = [];
  let booth: ShowObject | null = null;
  for (const o of objects) {
    if (o.hidden || (o.kind !== "dance-floor" && o.kind !== "booth")) continue;
    const [x, y, z] = o.position;
    if (![x, z].every(Number.isFinite)) continue;
    const foot = Number.isFinite(y) ? Math.max(0, y) : 0;
    places.push({ id: o.id, name: o.name ?? null, kind: o.kind, point: [x, foot + (objectBounds(o)?.height ?? 0), z] });
    if (o.kind === "booth" && !booth) booth = o;
  }
  if (booth) {
    const turn = ((Number.isFinite(booth.rotation?.[1]) ? booth.rotation[1] : 0) * Math.PI) / 180;
    const ahead = (objectBounds(booth)?.halfD ?? 0) + FLOOR_PLACE_AHEAD_M;
    const point: V3 = [booth.position[0] + Math.sin(turn) * ahead, 0, booth.position[2] + Math.cos(turn) * ahead];
    if (!places.some((p) => dist(p.point, point) < PLACE_CLASH_M)) places.push({ id: "floor", name: null, kind: "floor", point });
  }
  return places;
}

export function placeName(place: Place): string {
  if (place.name) return place.name;
  if (place.kind === "floor") return translate("Middle of the floor");
  const kind = objectKind(place.kind);
  return kind ? translate(kind.label) : place.kind;
}

export type AimSummary =
  | { kind: "thru" }
  | { kind: "mixed" }
  | { kind: "place"; place: Place; spread: boolean; how: SpreadId | null }
  | { kind: "elsewhere"; how: SpreadId; base: V3 };

// Where the heads point: through (nowhere), a place (with the spread that explains the
// points), elsewhere in a known spread, or mixed.
export function summarizeAims(heads: readonly AimHead[], targets: ReadonlyMap<string, V3 | null>, places: readonly Place[]): AimSummary {
  const aimed = new Map<string, V3>();
  for (const h of heads) {
    const t = targets.get(h.id);
    if (t) aimed.set(h.id, t);
  }
  if (aimed.size === 0) return { kind: "thru" };
  if (aimed.size < heads.length) return { kind: "mixed" };
  const points = [...aimed.values()];
  const centroid = scale(points.reduce(add, [0, 0, 0]), 1 / points.length);
  const onePoint = points.every((p) => dist(p, points[0]) <= ONE_POINT_M);
  const found = onePoint ? { spread: "same" as SpreadId, base: centroid } : recogniseSpread(heads, aimed);
  const from = found?.base ?? centroid;
  let near: Place | null = null;
  for (const place of places) {
    const d = dist(place.point, from);
    if (d <= PLACE_NEAR_M && (!near || d < dist(near.point, from))) near = place;
  }
  if (near) return { kind: "place", place: near, spread: !onePoint, how: found?.spread ?? null };
  if (found) return { kind: "elsewhere", how: found.spread, base: found.base };
  return { kind: "mixed" };
}

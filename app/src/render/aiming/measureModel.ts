import type { RoomBox } from "../../show/space";
import type { MeasureChip, MeasureMark } from "./measureMarks";

// What the measures show: the gaps around the selection (or the hovered item, or the spot
// being aimed) to the nearest things on the floor or the walls, drop lines from raised items,
// the selection's chip, and the room's own width and height. Pure: the texts come from the
// formatters the caller passes (the units' length and size).

export type V3 = [number, number, number];

export interface MeasureItem {
  id: string;
  name: string;
  light: boolean;
  // The footprint, axis-aligned after the item's turn; none for festoons.
  x: number;
  z: number;
  halfW: number;
  halfD: number;
  footprint: boolean;
  foot: number;
  top: number;
  hidden: boolean;
  truss: boolean;
  // What it hangs from (its attachment), or null.
  hangsFrom: string | null;
  // Round objects give a diameter; tables with chairs also the outer one.
  round: boolean;
  outerDiameter: number | null;
}

export interface Formatters {
  length(m: number): string;
  size(w: number, d: number): string;
  items(count: number): string;
  up(height: string): string;
  withChairs(diameter: string): string;
  high(height: string): string;
}

export interface Rect {
  minX: number;
  maxX: number;
  minZ: number;
  maxZ: number;
}

const FLOOR_Y = 0.01;
const MIN_GAP_M = 0.005;
const RAISED_M = 0.02;
const ON_FLOOR_M = 0.5;
const NUDGE_M = 0.3;

const rectOf = (i: MeasureItem): Rect => ({ minX: i.x - i.halfW, maxX: i.x + i.halfW, minZ: i.z - i.halfD, maxZ: i.z + i.halfD });
const union = (rs: Rect[]): Rect => ({
  minX: Math.min(...rs.map((r) => r.minX)),
  maxX: Math.max(...rs.map((r) => r.maxX)),
  minZ: Math.min(...rs.map((r) => r.minZ)),
  maxZ: Math.max(...rs.map((r) => r.maxZ)),
});

type Dir = "left" | "right" | "back" | "front";
const DIRS: Dir[] = ["left", "right", "back", "front"];

// The items a selection must not measure against: themselves, what they hang from, what hangs from them.
function excluded(ids: ReadonlySet<string>, items: readonly MeasureItem[]): Set<string> {
  const byId = new Map(items.map((i) => [i.id, i]));
  const chain = (start: string | null): string[] => {
    const out: string[] = [];
    for (let at = start, n = 0; at && n < 64; at = byId.get(at)?.hangsFrom ?? null, n++) out.push(at);
    return out;
  };
  const out = new Set(ids);
  for (const id of ids) for (const carrier of chain(byId.get(id)?.hangsFrom ?? null)) out.add(carrier);
  for (const i of items) if (chain(i.hangsFrom).some((c) => ids.has(c))) out.add(i.id);
  return out;
}

// The gap marks from a footprint in the four directions.
export function gapMarks(target: Rect, obstacles: readonly MeasureItem[], room: RoomBox | null, fmt: Formatters): MeasureMark[] {
  const marks: MeasureMark[] = [];
  const edge = (dir: Dir): number => {
    const half = room && Number.isFinite(room.halfWidth) ? room.halfWidth : 50;
    switch (dir) {
      case "left": return -half;
      case "right": return half;
      case "back": return room ? room.backZ : -50;
      case "front": return room && Number.isFinite(room.frontZ) ? room.frontZ : 50;
    }
  };
  for (const dir of DIRS) {
    const alongX = dir === "left" || dir === "right";
    const sign = dir === "right" || dir === "front" ? 1 : -1;
    const side = alongX ? (sign > 0 ? target.maxX : target.minX) : sign > 0 ? target.maxZ : target.minZ;
    const [spanLo, spanHi] = alongX ? [target.minZ, target.maxZ] : [target.minX, target.maxX];
    const ahead = obstacles
      .map((o) => {
        const r = rectOf(o);
        const near = alongX ? (sign > 0 ? r.minX : r.maxX) : sign > 0 ? r.minZ : r.maxZ;
        const [lo, hi] = alongX ? [r.minZ, r.maxZ] : [r.minX, r.maxX];
        const d = sign * (near - side);
        if (d < -1e-9 || lo >= spanHi || hi <= spanLo) return null;
        return { o, d: Math.max(0, d), at: (Math.max(lo, spanLo) + Math.min(hi, spanHi)) / 2 };
      })
      .filter((x): x is { o: MeasureItem; d: number; at: number } => x !== null)
      .sort((a, b) => a.d - b.d);
    const wall = { d: sign * (edge(dir) - side), at: (spanLo + spanHi) / 2 };
    const first = ahead[0] ?? null;
    const gaps: { d: number; at: number; from: number }[] = [];
    if (first) gaps.push({ d: first.d, at: first.at, from: side });
    else gaps.push({ d: wall.d, at: wall.at, from: side });
    // Past a light to the nearest thing that is not one (or the wall).
    if (first && first.o.light) {
      const beyond = ahead.find((a) => !a.o.light);
      let next = beyond ? { d: beyond.d, at: beyond.at } : wall;
      if (Math.abs(next.at - first.at) < NUDGE_M) next = { ...next, at: first.at + (next.at >= first.at ? NUDGE_M : -NUDGE_M) };
      gaps.push({ d: next.d, at: next.at, from: side });
    }
    for (const g of gaps) {
      if (!(g.d >= MIN_GAP_M) || !Number.isFinite(g.d)) continue;
      const a = g.from;
      const b = g.from + sign * g.d;
      const from: V3 = alongX ? [a, FLOOR_Y, g.at] : [g.at, FLOOR_Y, a];
      const to: V3 = alongX ? [b, FLOOR_Y, g.at] : [g.at, FLOOR_Y, b];
      marks.push({ from, to, label: fmt.length(g.d) });
    }
  }
  return marks;
}

// The measures of the selection (or hovered item): its gaps, drop lines and chip.
export function selectionMeasure(
  ids: readonly string[],
  items: readonly MeasureItem[],
  room: RoomBox | null,
  fmt: Formatters,
): { marks: MeasureMark[]; chip: MeasureChip | null } {
  const chosen = items.filter((i) => ids.includes(i.id));
  if (chosen.length === 0) return { marks: [], chip: null };
  const skip = excluded(new Set(ids), items);
  const obstacles = items.filter((i) => !skip.has(i.id) && !i.hidden && !i.truss && i.footprint && i.foot <= ON_FLOOR_M);
  const rects = chosen.filter((i) => i.footprint).map(rectOf);
  const marks = rects.length ? gapMarks(union(rects), obstacles, room, fmt) : [];
  if (chosen.length > 1) {
    const u = union(rects.length ? rects : chosen.map(rectOf));
    const top = Math.max(...chosen.map((i) => i.top));
    return { marks, chip: { name: fmt.items(chosen.length), detail: fmt.size(u.maxX - u.minX, u.maxZ - u.minZ), at: [(u.minX + u.maxX) / 2, top, (u.minZ + u.maxZ) / 2] } };
  }
  const item = chosen[0];
  if (item.foot > RAISED_M) marks.push({ from: [item.x, item.foot, item.z], to: [item.x, 0, item.z], label: fmt.length(item.foot) });
  let detail: string | null;
  if (item.light) detail = item.foot >= RAISED_M ? fmt.up(fmt.length(item.foot)) : null;
  else if (item.round) {
    detail = `⌀ ${fmt.length(2 * Math.max(item.halfW, item.halfD))}`;
    if (item.outerDiameter !== null) detail += ` · ${fmt.withChairs(fmt.length(item.outerDiameter))}`;
  } else detail = fmt.size(2 * item.halfW, 2 * item.halfD);
  return { marks, chip: { name: item.name, detail, at: [item.x, item.top, item.z] } };
}

// A spot being aimed: gaps from a point on the floor, or a drop line from a raised one.
export function spotMeasure(point: V3, normal: V3, items: readonly MeasureItem[], room: RoomBox | null, fmt: Formatters): MeasureMark[] {
  if (point[1] > RAISED_M) return [{ from: [...point], to: [point[0], 0, point[2]], label: fmt.length(point[1]) }];
  if (normal[1] <= 0.7 || point[1] >= 0.05) return [];
  const obstacles = items.filter((i) => !i.hidden && !i.truss && i.footprint && i.foot <= ON_FLOOR_M);
  return gapMarks({ minX: point[0], maxX: point[0], minZ: point[2], maxZ: point[2] }, obstacles, room, fmt);
}

// The room's width across the back wall and its height, when it has both.
export function roomMarks(room: RoomBox, fmt: Formatters): MeasureMark[] {
  if (!room.backWall || !Number.isFinite(room.height)) return [];
  const z = -3.97;
  const h = room.height;
  const y = Math.max(h - 0.2, h / 2);
  const x = room.halfWidth - 0.03;
  return [
    { from: [-room.halfWidth, y, z], to: [room.halfWidth, y, z], label: fmt.length(2 * room.halfWidth) },
    { from: [x, 0.01, z], to: [x, h, z], label: fmt.length(h) },
  ];
}

// The room chip's detail: its width and depth, and the ridge height under a roof that has one.
export function roomDetail(room: RoomBox, depth: number, fmt: Formatters): string {
  const size = fmt.size(2 * room.halfWidth, depth);
  return room.roof !== "none" && Number.isFinite(room.ridge) ? `${size} · ${fmt.high(fmt.length(room.ridge))}` : size;
}

// Where a Describe step puts its items: n spots (floor point and turn) for a layout's anchor,
// shape and side, in the room of the show's space, found from the visible objects.
import { r2 } from "../frames";
import { objectBounds, trussGeometry } from "../layout/objectGeometry";
import { objectKind } from "../objectKinds";
import { presetGrid } from "../layout/presets";
import type { ShowObject } from "../showDocument";
import { BACK_WALL_Z, type RoomBox } from "../space";
import type { Layout, Spot } from "./plan";

const WALL_INSET_M = 0.25;
const BACK_LINE_Z = BACK_WALL_Z + WALL_INSET_M;
const GRID_SPACING_M = 2.2;
const GRID_COLUMNS = 6;
const DEG = 180 / Math.PI;

export type LayoutProblem = "no-booth" | "no-truss" | "no-dance-floor" | "no-object";

export interface ItemSize {
  halfW: number;
  halfD: number;
}

export interface Spots {
  spots: Spot[];
  // Spots along a wall (lights there aim at the wall by default).
  wall: boolean;
  // The truss the spots lie along, when they do.
  truss?: ShowObject;
  // The object the layout was anchored to (named in plan lines).
  object?: ShowObject;
  problem?: LayoutProblem;
}

interface Box {
  x: number;
  z: number;
  halfW: number;
  halfD: number;
}

const spot = (x: number, z: number, turn: number): Spot => ({ x: r2(x), z: r2(z), turn: r2(turn) });
// The turn whose front (+z of the item) points along (dx, dz).
export const turnTowards = (dx: number, dz: number): number => (dx === 0 && dz === 0 ? 0 : Math.atan2(dx, dz) * DEG);

// n spots from a to b: one in the middle, else evenly from end to end.
function line(n: number, a: [number, number], b: [number, number], turn: number): Spot[] {
  if (n === 1) return [spot((a[0] + b[0]) / 2, (a[1] + b[1]) / 2, turn)];
  return Array.from({ length: n }, (_, i) => {
    const t = i / (n - 1);
    return spot(a[0] + (b[0] - a[0]) * t, a[1] + (b[1] - a[1]) * t, turn);
  });
}

// A line's length: the span, else the spacing times the gaps, else the anchor's default; never past its maximum.
function lineLength(layout: Layout, n: number, fallback: number, maximum: number): number {
  const wanted = layout.span ?? (layout.spacing !== undefined ? layout.spacing * (n - 1) : fallback);
  return Math.max(0, Math.min(maximum, wanted));
}

const norm = (s: string): string => s.toLowerCase().replace(/[\s-]+/g, " ").trim();
const kindLabel = (o: ShowObject): string => objectKind(o.kind)?.label ?? o.kind;

// An object's box on the floor: halves swapped when it is turned by an odd multiple of 90°.
export function boxOf(o: ShowObject): Box {
  const b = objectBounds(o);
  let halfW = b?.halfW ?? 0.25;
  let halfD = b?.halfD ?? 0.25;
  const quarter = Math.round((o.rotation[1] ?? 0) / 90);
  if (Math.abs(quarter) % 2 === 1) [halfW, halfD] = [halfD, halfW];
  return { x: o.position[0], z: o.position[2], halfW, halfD };
}

// The first visible object the name names: by its name (or its kind's label when unnamed), else by its kind.
export function objectNamed(objects: readonly ShowObject[], name: string): ShowObject | undefined {
  const wanted = norm(name);
  return (
    objects.find((o) => norm(o.name ?? kindLabel(o)) === wanted) ??
    objects.find((o) => norm(o.kind) === wanted || norm(kindLabel(o)) === wanted)
  );
}

function grid(n: number, spacing: number, cx: number, cz: number): Spot[] {
  return presetGrid(n, { columns: GRID_COLUMNS, spacingX: spacing, spacingZ: spacing, oddRowShift: 0 }).map(([x, z]) => spot(cx + x, cz + z, 0));
}

function ring(n: number, cx: number, cz: number, radius: number): Spot[] {
  return Array.from({ length: n }, (_, i) => {
    const a = (2 * Math.PI * i) / n;
    const dx = Math.sin(a) * radius;
    const dz = Math.cos(a) * radius;
    return spot(cx + dx, cz + dz, turnTowards(dx, dz));
  });
}

// n spots at the middles of n equal shares of a path through the points.
function alongPath(n: number, points: [number, number][], turnAt: (x: number, z: number) => number): Spot[] {
  const lengths = points.slice(1).map((p, i) => Math.hypot(p[0] - points[i][0], p[1] - points[i][1]));
  const total = lengths.reduce((a, b) => a + b, 0);
  return Array.from({ length: n }, (_, k) => {
    let d = ((k + 0.5) / n) * total;
    let i = 0;
    while (i < lengths.length - 1 && d > lengths[i]) d -= lengths[i++];
    const t = lengths[i] > 0 ? d / lengths[i] : 0;
    const x = points[i][0] + (points[i + 1][0] - points[i][0]) * t;
    const z = points[i][1] + (points[i + 1][1] - points[i][1]) * t;
    return spot(x, z, turnAt(x, z));
  });
}

// Spots round an object's box on the given side.
function roundBox(layout: Layout, n: number, box: Box, size: ItemSize, isDanceFloor: boolean, defaultSide: Layout["side"]): Spot[] {
  const side = layout.side ?? defaultSide;
  if (layout.shape === "grid") {
    const spacing = layout.spacing ?? GRID_SPACING_M;
    const columns = Math.max(1, Math.min(GRID_COLUMNS, Math.ceil(Math.sqrt(n))));
    const rows = Math.ceil(n / columns);
    const inFront = !(isDanceFloor || side === "along");
    const cz = inFront ? box.z + box.halfD + 0.5 + 1.1 + ((rows - 1) * spacing) / 2 : box.z;
    return grid(n, spacing, box.x, cz);
  }
  if (side === "front" || side === "behind") {
    const length = lineLength(layout, n, 2 * box.halfW, 40);
    const gap = (layout.distance ?? 0.5) + size.halfD;
    const z = side === "front" ? box.z + box.halfD + gap : box.z - box.halfD - gap;
    return line(n, [box.x - length / 2, z], [box.x + length / 2, z], 0);
  }
  if (side === "around" || side === "along") {
    const r = (layout.distance ?? 0.6) + Math.max(size.halfW, size.halfD);
    if (layout.shape === "ring") return ring(n, box.x, box.z, Math.max(box.halfW, box.halfD) + r);
    const hw = box.halfW + r;
    const hd = box.halfD + r;
    // Round the grown rectangle from the middle of its front, towards the audience's left.
    const path: [number, number][] = [
      [box.x, box.z + hd], [box.x + hw, box.z + hd], [box.x + hw, box.z - hd], [box.x - hw, box.z - hd], [box.x - hw, box.z + hd], [box.x, box.z + hd],
    ];
    return alongPath(n, path, (x, z) => turnTowards(x - box.x, z - box.z));
  }
  // Beside: alternately left and right, each further pair one spacing further out.
  const first = box.halfW + (layout.distance ?? 0.6) + size.halfW;
  const spacing = layout.spacing ?? 1;
  return Array.from({ length: n }, (_, i) => {
    const out = first + Math.floor(i / 2) * spacing;
    return spot(i % 2 === 0 ? box.x - out : box.x + out, box.z, 0);
  });
}

// Spots along a truss's beam, or beside its ends.
function onTruss(layout: Layout, n: number, truss: ShowObject, size: ItemSize): Spots {
  const half = trussGeometry(truss)!.halfLength;
  const [tx, , tz] = truss.position;
  const turn = truss.rotation[1] ?? 0;
  if (layout.side === "beside") {
    const box: Box = { x: tx, z: tz, halfW: half + 0.4, halfD: 0.15 };
    return { spots: roundBox(layout, n, box, size, false, "beside"), wall: false, object: truss };
  }
  const length = lineLength(layout, n, 2 * half, 2 * half);
  const a = (turn * Math.PI) / 180;
  const ux = Math.cos(a);
  const uz = -Math.sin(a);
  const spots = line(n, [tx - (ux * length) / 2, tz - (uz * length) / 2], [tx + (ux * length) / 2, tz + (uz * length) / 2], turn);
  return { spots, wall: false, truss, object: truss };
}

const visible = (objects: readonly ShowObject[]) => objects.filter((o) => !o.hidden);

// The spots of a layout for n items of the given size (0 for lights).
export function layoutSpots(layout: Layout, n: number, room: RoomBox, objects: readonly ShowObject[], size: ItemSize = { halfW: 0, halfD: 0 }): Spots {
  const shown = visible(objects);
  const hw = room.halfWidth;
  const backLength = (): [number, number] => [Math.min(10, 2 * (hw - 1)), 2 * (hw - WALL_INSET_M)];
  const middle: [number, number] = [0, (BACK_WALL_Z + room.frontZ) / 2];
  const anchor = layout.anchor;

  if (typeof anchor === "object") {
    const found = objectNamed(shown, anchor.object);
    if (!found) return { spots: [], wall: false, problem: "no-object" };
    if (found.kind === "truss") return onTruss(layout, n, found, size);
    return { spots: roundBox(layout, n, boxOf(found), size, found.kind === "dance-floor", "beside"), wall: false, object: found };
  }
  switch (anchor) {
    case "back-wall": {
      const [fallback, max] = backLength();
      const length = lineLength(layout, n, fallback, max);
      const z = BACK_WALL_Z + (layout.distance ?? WALL_INSET_M) + size.halfD;
      return { spots: line(n, [-length / 2, z], [length / 2, z], 0), wall: true };
    }
    case "left-wall":
    case "right-wall": {
      const sign = anchor === "left-wall" ? -1 : 1;
      const x = sign * (hw - (layout.distance ?? WALL_INSET_M) - size.halfD);
      const length = lineLength(layout, n, room.frontZ + 2, room.frontZ + 2);
      return { spots: line(n, [x, -3], [x, -3 + length], sign === -1 ? 90 : -90), wall: true };
    }
    case "room-walls": {
      const l = -hw + WALL_INSET_M;
      const r = hw - WALL_INSET_M;
      const path: [number, number][] = room.frontWall
        ? [[l, BACK_LINE_Z], [r, BACK_LINE_Z], [r, room.frontZ - WALL_INSET_M], [l, room.frontZ - WALL_INSET_M], [l, BACK_LINE_Z]]
        : [[l, room.frontZ - 1], [l, BACK_LINE_Z], [r, BACK_LINE_Z], [r, room.frontZ - 1]];
      return { spots: alongPath(n, path, (x, z) => turnTowards(middle[0] - x, middle[1] - z)), wall: true };
    }
    case "booth": {
      const booth = shown.find((o) => o.kind === "booth");
      if (!booth) return { spots: [], wall: false, problem: "no-booth" };
      if (layout.side === "behind" || layout.side === "along") {
        const [fallback, max] = backLength();
        const length = lineLength(layout, n, fallback, max);
        const limit = Math.max(0, hw - WALL_INSET_M - length / 2);
        const cx = Math.min(limit, Math.max(-limit, booth.position[0]));
        const z = BACK_LINE_Z + size.halfD;
        return { spots: line(n, [cx - length / 2, z], [cx + length / 2, z], 0), wall: true, object: booth };
      }
      return { spots: roundBox(layout, n, boxOf(booth), size, false, "beside"), wall: false, object: booth };
    }
    case "truss": {
      const truss = shown.find((o) => o.kind === "truss");
      if (!truss) return { spots: [], wall: false, problem: "no-truss" };
      return onTruss(layout, n, truss, size);
    }
    case "dance-floor": {
      const floor = shown.find((o) => o.kind === "dance-floor");
      if (!floor) return { spots: [], wall: false, problem: "no-dance-floor" };
      return { spots: roundBox(layout, n, boxOf(floor), size, true, "around"), wall: false, object: floor };
    }
    case "stage-front": {
      if (layout.shape === "grid") return { spots: grid(n, layout.spacing ?? GRID_SPACING_M, 0, 0.8), wall: false };
      const length = lineLength(layout, n, 6, 2 * (hw - WALL_INSET_M));
      return { spots: line(n, [-length / 2, -1.2], [length / 2, -1.2], 0), wall: false };
    }
    case "center": {
      const floor = shown.find((o) => o.kind === "dance-floor");
      const [cx, cz] = floor ? [floor.position[0], floor.position[2]] : middle;
      if (layout.shape === "grid") return { spots: grid(n, layout.spacing ?? GRID_SPACING_M, cx, cz), wall: false };
      if (layout.shape === "ring" || n > 1) return { spots: ring(n, cx, cz, layout.distance ?? 2), wall: false };
      return { spots: [spot(cx, cz, 0)], wall: false };
    }
  }
}

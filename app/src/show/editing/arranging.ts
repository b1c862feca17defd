// Arranging a selection: align on a side or centre, space evenly, distribute along a line, a
// wall or around an object; and applying the new places through the placement rules.
import { r4, toWorld, wrapTurn } from "../frames";
import { editorMoveFixture } from "./moveGroup";
import type { ProfileSource } from "../layout/placement";
import { movableFootprints, objectPlanItem, type Footprint } from "./planItems";
import type { ShowDocument, ShowObject } from "../showDocument";
import type { RoomBox } from "../space";
import { moveObject } from "../layout/surfaces";

export type AlignOperation = "left" | "center" | "right" | "back" | "middle" | "front" | "across" | "depth";
export type WallSide = "back" | "left" | "right" | "front";

export const ALIGN_MINIMUM: Record<AlignOperation, number> = { left: 2, center: 2, right: 2, back: 2, middle: 2, front: 2, across: 3, depth: 3 };
const WALL_INSET_M = 0.3;
const AROUND_GAP_M = 0.3;

export interface ArrangedPlace {
  x: number;
  z: number;
  turn?: number;
}

// The arrangeable items of a selection: selected, unlocked, visible, not carried by another
// selected item; fixtures first, then objects, with their turned footprints.
export function arrangeableItems(show: ShowDocument, selected: ReadonlySet<string>, library: ProfileSource): Footprint[] {
  return movableFootprints(selected, show.fixtures, show.objects ?? [], (id) => library.get(id));
}

export function alignItems(items: readonly Footprint[], operation: AlignOperation): Map<string, [number, number]> {
  const out = new Map<string, [number, number]>();
  if (items.length < ALIGN_MINIMUM[operation]) return out;
  if (operation === "across" || operation === "depth") {
    const axis = operation === "across" ? 0 : 1;
    const at = (f: Footprint) => (axis === 0 ? f.x : f.z);
    const sorted = [...items].sort((a, b) => at(a) - at(b) || (a.id < b.id ? -1 : a.id > b.id ? 1 : 0));
    const first = at(sorted[0]);
    const last = at(sorted[sorted.length - 1]);
    sorted.forEach((f, k) => {
      const v = first + ((last - first) * k) / (sorted.length - 1);
      out.set(f.id, axis === 0 ? [v, f.z] : [f.x, v]);
    });
    return out;
  }
  const acrossX = operation === "left" || operation === "center" || operation === "right";
  const lo = Math.min(...items.map((f) => (acrossX ? f.x - f.halfW : f.z - f.halfD)));
  const hi = Math.max(...items.map((f) => (acrossX ? f.x + f.halfW : f.z + f.halfD)));
  for (const f of items) {
    const half = acrossX ? f.halfW : f.halfD;
    const v = operation === "left" || operation === "back" ? lo + half : operation === "right" || operation === "front" ? hi - half : (lo + hi) / 2;
    out.set(f.id, acrossX ? [v, f.z] : [f.x, v]);
  }
  return out;
}

// The order items are distributed in: fixtures by universe, address and name, then objects by name.
export function distributionOrder(show: ShowDocument, ids: readonly string[]): string[] {
  const wanted = new Set(ids);
  const collator = new Intl.Collator(undefined, { numeric: true });
  const fixtures = show.fixtures.filter((f) => wanted.has(f.id)).sort((a, b) => a.universe - b.universe || a.address - b.address || collator.compare(a.name, b.name));
  const objects = (show.objects ?? []).filter((o) => wanted.has(o.id)).sort((a, b) => collator.compare(a.name ?? "", b.name ?? ""));
  return [...fixtures.map((f) => f.id), ...objects.map((o) => o.id)];
}

export type DistributionTarget =
  | { kind: "line"; from: [number, number]; to: [number, number] }
  | { kind: "wall"; wall: WallSide; room: RoomBox }
  | { kind: "object"; object: ShowObject };

// A wall's run (start, end) and the turn of what stands along it, already inside the room.
function wallRun(wall: WallSide, room: RoomBox): { from: [number, number]; to: [number, number]; turn: number } {
  const w = room.halfWidth;
  const runs: Record<WallSide, { from: [number, number]; to: [number, number]; turn: number }> = {
    back: { from: [-w, room.backZ], to: [w, room.backZ], turn: 0 },
    front: { from: [-w, room.frontZ], to: [w, room.frontZ], turn: 180 },
    left: { from: [-w, room.backZ], to: [-w, room.frontZ], turn: 90 },
    right: { from: [w, room.backZ], to: [w, room.frontZ], turn: -90 },
  };
  const run = runs[wall];
  const t = (run.turn * Math.PI) / 180;
  const [ix, iz] = [WALL_INSET_M * Math.sin(t), WALL_INSET_M * Math.cos(t)];
  return { from: [run.from[0] + ix, run.from[1] + iz], to: [run.to[0] + ix, run.to[1] + iz], turn: run.turn };
}

// The point at share s of the outline around a footprint of half sizes a, b, from the middle
// of its back edge to the right.
function aroundPoint(round: boolean, a: number, b: number, s: number): [number, number] {
  if (round) return [a * Math.sin(2 * Math.PI * s), -b * Math.cos(2 * Math.PI * s)];
  let d = s * 4 * (a + b);
  const legs: [number, [number, number], [number, number]][] = [
    [a, [0, -b], [1, 0]],
    [2 * b, [a, -b], [0, 1]],
    [2 * a, [a, b], [-1, 0]],
    [2 * b, [-a, b], [0, -1]],
    [a, [-a, -b], [1, 0]],
  ];
  for (const [length, [sx, sz], [dx, dz]] of legs) {
    if (d <= length) return [sx + dx * d, sz + dz * d];
    d -= length;
  }
  return [0, -b];
}

export function distributeItems(orderedIds: readonly string[], target: DistributionTarget): Map<string, ArrangedPlace> | null {
  const n = orderedIds.length;
  if (n < 2) return null;
  const out = new Map<string, ArrangedPlace>();
  if (target.kind === "line") {
    const [fx, fz] = target.from;
    const [tx, tz] = target.to;
    orderedIds.forEach((id, k) => out.set(id, { x: fx + ((tx - fx) * k) / (n - 1), z: fz + ((tz - fz) * k) / (n - 1) }));
    return out;
  }
  if (target.kind === "wall") {
    const run = wallRun(target.wall, target.room);
    orderedIds.forEach((id, k) => {
      const s = (k + 0.5) / n;
      out.set(id, { x: run.from[0] + (run.to[0] - run.from[0]) * s, z: run.from[1] + (run.to[1] - run.from[1]) * s, turn: run.turn });
    });
    return out;
  }
  const item = objectPlanItem(target.object);
  if (!item) return null;
  const a = item.halfW + AROUND_GAP_M;
  const b = item.halfD + AROUND_GAP_M;
  orderedIds.forEach((id, k) => {
    const [u, v] = aroundPoint(item.shape === "round", a, b, (k + 0.5) / n);
    const [x, z] = toWorld(item.x, item.z, item.turn, u, v);
    out.set(id, { x, z, turn: wrapTurn((Math.atan2(item.x - x, item.z - z) * 180) / Math.PI) });
  });
  return out;
}

// Moves each item to its arranged place (heights kept), through the placement rules.
export function applyArrangement(library: ProfileSource, show: ShowDocument, places: Iterable<readonly [string, ArrangedPlace]>): ShowDocument {
  let out = show;
  for (const [id, place] of places) {
    const x = r4(place.x);
    const z = r4(place.z);
    const turn = place.turn === undefined ? undefined : wrapTurn(Math.round(place.turn * 2) / 2);
    const fixture = out.fixtures.find((f) => f.id === id);
    if (fixture) {
      const rotation = turn === undefined ? fixture.rotation : ([fixture.rotation[0], turn, fixture.rotation[2]] as typeof fixture.rotation);
      out = editorMoveFixture(library, out, id, [x, fixture.position[1], z], rotation);
      continue;
    }
    const object = out.objects?.find((o) => o.id === id);
    if (object) out = moveObject(out, id, [x, object.position[1], z], turn ?? object.rotation[1]);
  }
  return out;
}

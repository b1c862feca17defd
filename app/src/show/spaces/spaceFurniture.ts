// The furniture a space brings (its dance floor, tables, trees and festoons) as objects of the
// show, and keeping it in step when the space or its size changes: furniture the user left
// alone follows the space, furniture the user moved, changed, hid, locked or carried stays.
import { translate } from "../../base/i18n/translate";
import { r4, rTurn } from "../frames";
import { objectKind } from "../objectKinds";
import { normaliseParams } from "../layout/objectParams";
import { DEFAULT_SPACE, type ParamValue, type ShowDocument, type ShowObject, type Vec3 } from "../showDocument";
import type { FurnitureSpec, SpaceDefinition } from "../space";
import { spaceById } from "./spaceCatalogue";
import { effectiveSpace } from "./spaceEdit";

export interface FurnitureItem {
  kind: string;
  position: Vec3;
  rotation: Vec3;
  params: Record<string, ParamValue>;
}

type Rect = { x0: number; z0: number; x1: number; z1: number };

// Room a table keeps around it: a round table's chair ring and aisle, a cocktail table's reach.
const TABLE_MARGIN_M = { "round-tables": 1.5, "cocktail-tables": 0.9 } as const;
const CLEAR_OF_FLOOR_M = 1;

// Positions along one axis: as many as the spacing allows, spread from end to end.
function axisPoints(from: number, to: number, margin: number, spacing: number): number[] {
  const lo = from + margin;
  const hi = to - margin;
  if (hi < lo) return [];
  const count = Math.floor((hi - lo) / spacing) + 1;
  if (count <= 1) return [(lo + hi) / 2];
  return Array.from({ length: count }, (_, i) => lo + ((hi - lo) * i) / (count - 1));
}

// Table points in an area, row by row, kept clear of the dance floor.
export function tablePoints(spec: Extract<FurnitureSpec, { area: unknown }>, floor: Rect | null): [number, number][] {
  const margin = TABLE_MARGIN_M[spec.kind];
  const [x0, z0, x1, z1] = spec.area;
  const xs = axisPoints(x0, x1, margin, spec.spacingM);
  const zs = axisPoints(z0, z1, margin, spec.spacingM);
  const clear = margin + CLEAR_OF_FLOOR_M;
  const points: [number, number][] = [];
  for (const z of zs) {
    for (const x of xs) {
      if (!floor || x < floor.x0 - clear || x > floor.x1 + clear || z < floor.z0 - clear || z > floor.z1 + clear) points.push([x, z]);
    }
  }
  return points;
}

const item = (kind: string, x: number, z: number, params: Record<string, ParamValue>, turn = 0): FurnitureItem => ({
  kind,
  position: [r4(x), 0, r4(z)],
  rotation: [0, rTurn(turn), 0],
  params: normaliseParams(kind, params),
});

// The space's furniture as objects: the dance floor, round tables, cocktail tables, trees, festoons.
export function spaceFurnitureObjects(space: SpaceDefinition): FurnitureItem[] {
  const specs = space.furniture ?? [];
  const floorSpec = specs.find((f): f is Extract<FurnitureSpec, { kind: "dance-floor" }> => f.kind === "dance-floor");
  const floor: Rect | null = floorSpec
    ? { x0: -floorSpec.sizeM[0] / 2, x1: floorSpec.sizeM[0] / 2, z0: floorSpec.centerZ - floorSpec.sizeM[1] / 2, z1: floorSpec.centerZ + floorSpec.sizeM[1] / 2 }
    : null;
  const out: FurnitureItem[] = [];
  if (floorSpec) out.push(item("dance-floor", 0, floorSpec.centerZ, { w: floorSpec.sizeM[0], d: floorSpec.sizeM[1], style: floorSpec.style }));
  for (const [kind, objectKindId, params] of [["round-tables", "table", { chairs: 10 }], ["cocktail-tables", "cocktail-table", {}]] as const) {
    for (const spec of specs) {
      if (spec.kind !== kind || !("area" in spec)) continue;
      for (const [x, z] of tablePoints(spec, floor)) out.push(item(objectKindId, x, z, params));
    }
  }
  for (const spec of specs) {
    if (spec.kind === "trees") for (const [x, z, height] of spec.at) out.push(item("tree", x, z, { height }));
  }
  for (const spec of specs) {
    if (spec.kind !== "festoons") continue;
    for (const [[ax, az], [bx, bz]] of spec.spans) {
      const dx = bx - ax;
      const dz = bz - az;
      const params = { length: Math.hypot(dx, dz), height: spec.heightM, sag: spec.sagM, poles: spec.poles ? "yes" : "no" };
      out.push(item("festoon", (ax + bx) / 2, (az + bz) / 2, params, (Math.atan2(-dz, dx) * 180) / Math.PI));
    }
  }
  return out;
}

const GROUP = /^space:(.*)#(\d+)$/;

// The furniture items made into objects of the show, after the objects it has.
function furnitureObjects(spaceId: string, items: readonly (readonly [FurnitureItem, number])[], existing: readonly ShowObject[]): ShowObject[] {
  const ids = new Set(existing.map((o) => o.id));
  const perKind = new Map<string, number>();
  for (const o of existing) perKind.set(o.kind, (perKind.get(o.kind) ?? 0) + 1);
  let n = 1;
  return items.map(([it, index]) => {
    while (ids.has(`furn-${n}`)) n++;
    const id = `furn-${n++}`;
    const count = (perKind.get(it.kind) ?? 0) + 1;
    perKind.set(it.kind, count);
    const label = objectKind(it.kind)?.label ?? it.kind;
    return {
      id,
      kind: it.kind,
      ref: "generic",
      name: `${translate(label)} ${count}`,
      position: [...it.position],
      rotation: [...it.rotation],
      params: { ...it.params },
      group: `space:${spaceId}#${index}`,
    };
  });
}

const same = (a: unknown, b: unknown): boolean => JSON.stringify(a) === JSON.stringify(b);

// True when a space-furniture object is as its space made it.
function untouched(o: ShowObject, items: readonly FurnitureItem[] | null, index: number): boolean {
  const it = items?.[index];
  if (!it || it.kind !== o.kind || o.hidden || o.locked || o.attach) return false;
  return same(o.position, it.position) && same(o.rotation, it.rotation) && same(normaliseParams(o.kind, o.params), it.params);
}

const spaceIdOf = (show: ShowDocument): string => show.space ?? DEFAULT_SPACE;

// Keeps the space's furniture in step after a change of space or of its size: untouched
// furniture of the old space goes, the new space's furniture comes after the other objects.
export function syncSpaceFurniture(before: ShowDocument, after: ShowDocument): ShowDocument {
  const objects = after.objects ?? [];
  const lists = new Map<string, FurnitureItem[]>();
  const listOf = (spaceId: string): FurnitureItem[] => {
    let list = lists.get(spaceId);
    if (!list) {
      const space = spaceId === spaceIdOf(before) ? effectiveSpace(before) : spaceById(spaceId);
      list = space.id === spaceId ? spaceFurnitureObjects(space) : [];
      lists.set(spaceId, list);
    }
    return list;
  };
  const kept = objects.filter((o) => {
    const m = o.group ? GROUP.exec(o.group) : null;
    return !m || !untouched(o, listOf(m[1]), Number(m[2]));
  });
  // A piece the user moved or changed keeps its place in the new list of the same space, so
  // resizing a room does not bring back a second table where a moved one stood.
  const afterId = spaceIdOf(after);
  const held = new Set<number>();
  for (const o of kept) {
    const m = o.group ? GROUP.exec(o.group) : null;
    if (m && m[1] === afterId) held.add(Number(m[2]));
  }
  const items = spaceFurnitureObjects(effectiveSpace(after));
  const wanted = items.map((it, index) => [it, index] as const).filter(([, index]) => !held.has(index));
  const added = furnitureObjects(afterId, wanted, kept);
  if (kept.length === objects.length && added.length === 0) return after;
  const next = [...kept, ...added];
  if (same(next, objects)) return after;
  const out: ShowDocument = { ...after, objects: next };
  if (next.length === 0) delete out.objects;
  return out;
}

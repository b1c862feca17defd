// Every fixture and object as the floor plan and the stage's measures see it: a footprint on
// the floor with a symbol, a turn and, for lights, an aim; with the patch label, the room's
// wall outline, the movable footprints of a selection and where a label goes under its item.
import type { FixtureProfile } from "../../library/profile";
import { objectBounds } from "../layout/objectGeometry";
import { objectKind } from "../objectKinds";
import type { ShowFixture, ShowObject } from "../showDocument";
import type { RoomBox } from "../space";
import { translate } from "../../base/i18n/translate";

export type FixtureSymbol = "head" | "ring" | "bar" | "dot";
export type ObjectShape = "truss" | "line" | "round" | "rect";
export type PlanLayer = "furniture" | "structure";

export interface FixturePlanItem {
  fixture: ShowFixture;
  symbol: FixtureSymbol;
  x: number;
  z: number;
  turn: number;
  aim: number;
  halfW: number;
  halfD: number;
}

export interface ObjectPlanItem {
  object: ShowObject;
  shape: ObjectShape;
  layer: PlanLayer;
  x: number;
  z: number;
  turn: number;
  halfW: number;
  halfD: number;
  innerRadius: number;
}

const HEAD_MM = [280, 400, 240];
const LIGHT_MM = [153, 145, 60];
const FURNITURE = new Set(["table", "cocktail-table", "chair", "dance-floor", "tree", "festoon"]);
const ROUND = new Set(["table", "cocktail-table", "tree"]);

const finite = (v: unknown, fallback = 0): number => (typeof v === "number" && Number.isFinite(v) ? v : fallback);

function symbolOf(profile: FixtureProfile | undefined): FixtureSymbol {
  switch (profile?.category) {
    case "moving-head-wash":
    case "moving-head-spot":
      return "head";
    case "pixel-tube":
      return "ring";
    case "multi":
      return "bar";
    default:
      return "dot";
  }
}

export function fixturePlanItem(fixture: ShowFixture, profile: FixtureProfile | undefined): FixturePlanItem {
  const symbol = symbolOf(profile);
  const physical = (profile?.physical ?? {}) as Record<string, unknown>;
  const raw = physical.sizeMm;
  const size = Array.isArray(raw) && raw.length >= 1 && raw.every((v) => typeof v === "number" && Number.isFinite(v) && v > 0) ? (raw as number[]) : symbol === "head" ? HEAD_MM : LIGHT_MM;
  const turn = finite(fixture.rotation?.[1]);
  const home = finite(physical.panHomeDeg);
  return {
    fixture,
    symbol,
    x: finite(fixture.position?.[0]),
    z: finite(fixture.position?.[2]),
    turn,
    aim: fixture.placement === "hanging" ? turn - home : turn + home,
    halfW: size[0] / 2000,
    halfD: (size[2] ?? size[0]) / 2000,
  };
}

// The object's plan item, or null when its kind has no bounds.
export function objectPlanItem(object: ShowObject): ObjectPlanItem | null {
  const b = objectBounds(object);
  if (!b) return null;
  const shape: ObjectShape = object.kind === "truss" ? "truss" : object.kind === "festoon" ? "line" : ROUND.has(object.kind) ? "round" : "rect";
  return {
    object,
    shape,
    layer: FURNITURE.has(object.kind) ? "furniture" : "structure",
    x: finite(object.position?.[0]),
    z: finite(object.position?.[2]),
    turn: finite(object.rotation?.[1]),
    halfW: b.halfW,
    halfD: b.halfD,
    innerRadius: object.kind === "table" ? Math.min(0.9, b.halfW) : 0,
  };
}

export function objectDisplayName(object: Pick<ShowObject, "name" | "kind">): string {
  if (object.name) return object.name;
  const kind = objectKind(object.kind);
  return kind ? translate(kind.label) : object.kind;
}

// Axis-aligned half extents of a footprint turned by `turnDeg`.
export function turnedExtents(halfW: number, halfD: number, turnDeg: number): { halfW: number; halfD: number } {
  const t = (turnDeg * Math.PI) / 180;
  const c = Math.abs(Math.cos(t));
  const s = Math.abs(Math.sin(t));
  return { halfW: c * halfW + s * halfD, halfD: s * halfW + c * halfD };
}

// "U1 · 1": the universe shown from 1, then the address.
export function patchLabel(fixture: Pick<ShowFixture, "universe" | "address">): string {
  return `U${finite(fixture.universe) + 1} · ${finite(fixture.address)}`;
}

// The room's present left, front and right walls as runs over the corners; the back is left out.
export function wallOutline(room: Pick<RoomBox, "halfWidth" | "backZ" | "frontZ" | "leftWall" | "frontWall" | "rightWall">): [number, number][][] {
  const w = room.halfWidth;
  const corners: [number, number][] = [
    [-w, room.backZ],
    [-w, room.frontZ],
    [w, room.frontZ],
    [w, room.backZ],
  ];
  const present = [room.leftWall, room.frontWall, room.rightWall];
  const runs: [number, number][][] = [];
  let run: [number, number][] | null = null;
  present.forEach((on, i) => {
    if (!on) {
      run = null;
      return;
    }
    if (!run) runs.push((run = [corners[i]]));
    run.push(corners[i + 1]);
  });
  return runs;
}

export interface Footprint {
  id: string;
  x: number;
  z: number;
  halfW: number;
  halfD: number;
}

// What moves with a selection: each selected, unlocked, visible item that does not hang
// (through its chain of attachments) from another selected item, with its turned extents.
export function movableFootprints(
  selected: ReadonlySet<string>,
  fixtures: readonly ShowFixture[],
  objects: readonly ShowObject[],
  profileOf: (fixtureId: string) => FixtureProfile | undefined,
): Footprint[] {
  const objectsById = new Map(objects.map((o) => [o.id, o]));
  const carriedBySelected = (attachTo: string | undefined): boolean => {
    const seen = new Set<string>();
    for (let id = attachTo; id && !seen.has(id); id = objectsById.get(id)?.attach?.to) {
      if (selected.has(id)) return true;
      seen.add(id);
    }
    return false;
  };
  const out: Footprint[] = [];
  for (const f of fixtures) {
    if (!selected.has(f.id) || f.locked || f.hidden || carriedBySelected(f.attach?.to)) continue;
    const item = fixturePlanItem(f, profileOf(f.fixtureId));
    out.push({ id: f.id, x: item.x, z: item.z, ...turnedExtents(item.halfW, item.halfD, item.turn) });
  }
  for (const o of objects) {
    if (!selected.has(o.id) || o.locked || o.hidden || carriedBySelected(o.attach?.to)) continue;
    const item = objectPlanItem(o);
    if (item) out.push({ id: o.id, x: item.x, z: item.z, ...turnedExtents(item.halfW, item.halfD, item.turn) });
  }
  return out;
}

// Where a label of height h starts under an item ending at a, clear of a mark at m.
export function labelStart(a: number, h: number, m: number | null): number {
  const start = a + 2;
  return m !== null && m > start && m < start + h ? m + 2 : start;
}

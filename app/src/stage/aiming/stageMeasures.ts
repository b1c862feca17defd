import { translate } from "../../base/i18n";
import type { FixtureProfile } from "../../library/profile";
import type { DragPreview } from "../../render/editing/editCallbacks";
import type { SurfaceObject } from "../../render/aiming/landingSurface";
import type { MeasureChip, MeasureMark } from "../../render/aiming/measureMarks";
import { roomDetail, roomMarks, selectionMeasure, spotMeasure, type Formatters, type MeasureItem, type V3 } from "../../render/aiming/measureModel";
import { objectBounds } from "../../show/layout/objectGeometry";
import { fixturePlanItem, objectDisplayName, objectPlanItem, turnedExtents } from "../../show/editing/planItems";
import type { ShowFixture, ShowObject, Vec3 } from "../../show/showDocument";
import { roomOf, type SpaceDefinition } from "../../show/space";
import { formatLength, formatRoomSize, formatSizes, type Units } from "../../base/units/units";

// The stage's measures for a show: every visible fixture and object as the measure model sees
// it (with a gizmo drag's preview applied), what its beams can land on, and the marks and chips
// of the selection, the hovered item or the spot being aimed, beside the room's own.

const finite = (v: unknown, fallback = 0): number => (typeof v === "number" && Number.isFinite(v) ? v : fallback);
const HEAD_HEIGHT_M = 0.4;
const LIGHT_HEIGHT_M = 0.145;

export function measureFormatters(units: Units, room = false): Formatters {
  return {
    length: (m) => formatLength(m, units),
    size: (w, d) => (room ? formatRoomSize([w, d], units) : formatSizes([w, d], units)),
    items: (count) => translate("{0} items", { 0: count }),
    up: (height) => translate("{0} up", { 0: height }),
    withChairs: (diameter) => translate("{0} with chairs", { 0: diameter }),
    high: (height) => translate("{0} high", { 0: height }),
  };
}

// Where a drag's preview puts an item: the dragged one where it is now, the others carried
// with it (turned about its start point, then shifted).
function previewed(id: string, position: Vec3, preview: DragPreview | null): Vec3 {
  if (!preview) return position;
  if (preview.id === id) return preview.position;
  const group = preview.group;
  if (!group || !group.ids.includes(id)) return position;
  const t = (group.turnDeg * Math.PI) / 180;
  const dx = position[0] - group.pivot[0];
  const dz = position[2] - group.pivot[2];
  return [
    group.pivot[0] + dx * Math.cos(t) + dz * Math.sin(t) + group.shift[0],
    position[1] + group.shift[1],
    group.pivot[2] - dx * Math.sin(t) + dz * Math.cos(t) + group.shift[2],
  ];
}

function fixtureHeight(profile: FixtureProfile | undefined): number {
  const size = (profile?.physical as { sizeMm?: unknown } | undefined)?.sizeMm;
  if (Array.isArray(size) && typeof size[1] === "number" && Number.isFinite(size[1]) && size[1] > 0) return size[1] / 1000;
  return profile?.category === "moving-head-wash" || profile?.category === "moving-head-spot" ? HEAD_HEIGHT_M : LIGHT_HEIGHT_M;
}

export function measureItems(
  fixtures: readonly ShowFixture[],
  objects: readonly ShowObject[],
  profileOf: (fixtureId: string) => FixtureProfile | undefined,
  preview: DragPreview | null = null,
): MeasureItem[] {
  const items: MeasureItem[] = [];
  for (const f of fixtures) {
    if (f.hidden) continue;
    const profile = profileOf(f.fixtureId);
    const position = previewed(f.id, f.position, preview);
    const plan = fixturePlanItem({ ...f, position }, profile);
    const extents = turnedExtents(plan.halfW, plan.halfD, plan.turn);
    const foot = Math.max(0, finite(position[1]));
    items.push({
      id: f.id, name: f.name, light: true, x: plan.x, z: plan.z, ...extents, footprint: true, foot, top: foot + fixtureHeight(profile),
      hidden: false, truss: false, hangsFrom: f.attach?.to ?? null, round: false, outerDiameter: null,
    });
  }
  for (const o of objects) {
    if (o.hidden) continue;
    const position = previewed(o.id, o.position, preview);
    const plan = objectPlanItem({ ...o, position });
    const bounds = objectBounds(o);
    if (!plan || !bounds) continue;
    const foot = Math.max(0, finite(position[1]));
    const round = plan.shape === "round";
    // A table with chairs measures as its top; the chairs give the outer diameter.
    const withChairs = o.kind === "table" && plan.innerRadius > 0 && plan.innerRadius < plan.halfW;
    const half = withChairs ? { halfW: plan.innerRadius, halfD: plan.innerRadius } : turnedExtents(plan.halfW, plan.halfD, plan.turn);
    items.push({
      id: o.id, name: objectDisplayName(o), light: false, x: plan.x, z: plan.z, ...half, footprint: plan.shape !== "line", foot, top: foot + bounds.height,
      hidden: false, truss: o.kind === "truss", hangsFrom: o.attach?.to ?? null, round, outerDiameter: withChairs ? 2 * plan.halfW : null,
    });
  }
  return items;
}

/** What beams land on: every visible object with a footprint and a height, but line-shaped ones. */
export function surfaceObjects(objects: readonly ShowObject[]): SurfaceObject[] {
  const out: SurfaceObject[] = [];
  for (const o of objects) {
    const plan = o.hidden ? null : objectPlanItem(o);
    const bounds = plan ? objectBounds(o) : null;
    if (!plan || !bounds || plan.shape === "line" || !(bounds.height > 0)) continue;
    const y0 = finite(o.position?.[1]);
    out.push({ id: o.id, x: plan.x, z: plan.z, turn: plan.turn, halfW: plan.halfW, halfD: plan.halfD, round: plan.shape === "round", y0, y1: y0 + bounds.height });
  }
  return out;
}

export interface MeasureFocus {
  /** The selection (primary first), the hovered item, or the spot being aimed. */
  selected: readonly string[];
  hovered: string | null;
  spot: { point: V3; normal: V3 } | null;
  pointing: boolean;
}

export function stageMeasure(items: readonly MeasureItem[], space: SpaceDefinition, focus: MeasureFocus, units: Units): { marks: MeasureMark[]; chip: MeasureChip | null } {
  const room = roomOf(space);
  const fmt = measureFormatters(units);
  const marks = roomMarks(room, fmt);
  if (focus.pointing) {
    if (focus.spot) marks.push(...spotMeasure(focus.spot.point, focus.spot.normal, items, room, fmt));
    return { marks, chip: null };
  }
  const ids = focus.selected.length ? focus.selected : focus.hovered ? [focus.hovered] : [];
  const own = selectionMeasure(ids, items, room, fmt);
  return { marks: [...marks, ...own.marks], chip: own.chip };
}

/** The room chip: the space's name, its width and depth, and its ridge height under a roof. */
export function roomChip(space: SpaceDefinition, units: Units): { name: string; detail: string } {
  const room = roomOf(space);
  return { name: translate(space.name ?? ""), detail: roomDetail(room, room.frontZ - room.backZ, measureFormatters(units, true)) };
}

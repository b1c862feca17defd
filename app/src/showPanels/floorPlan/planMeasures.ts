// The on-screen plan's measure mode: the room's width dimensioned 16 pixels above its back
// edge and its depth 16 pixels left of its left edge, with the gaps around the selection from
// the stage's measure model.
import { selectionMeasure, type Formatters, type MeasureItem } from "../../render/aiming/measureModel";
import type { RoomBox } from "../../show/space";
import type { PlanMark } from "./drawScreenPlan";
import type { SceneItem } from "./planScene";

const OFFSET_PX = 16;

export function roomDimensions(room: RoomBox, zoom: number, length: (m: number) => string): PlanMark[] {
  const off = OFFSET_PX / zoom;
  const w = room.halfWidth;
  return [
    { from: [-w, room.backZ - off], to: [w, room.backZ - off], label: length(2 * w) },
    { from: [-w - off, room.backZ], to: [-w - off, room.frontZ], label: length(room.frontZ - room.backZ) },
  ];
}

function measureItem(item: SceneItem): MeasureItem {
  const position = item.kind === "fixture" ? item.plan.fixture.position : item.plan.object.position;
  const attach = item.kind === "fixture" ? item.plan.fixture.attach : item.plan.object.attach;
  const round = item.kind === "object" && item.plan.shape === "round";
  const foot = Number.isFinite(position?.[1]) ? position[1] : 0;
  return {
    id: item.id,
    name: item.name,
    light: item.kind === "fixture",
    x: item.x,
    z: item.z,
    halfW: item.halfW,
    halfD: item.halfD,
    footprint: !(item.kind === "object" && item.plan.shape === "line"),
    foot,
    top: foot,
    hidden: false,
    truss: item.kind === "object" && item.plan.shape === "truss",
    hangsFrom: attach?.to ?? null,
    round,
    outerDiameter: null,
  };
}

/** The marks of measure mode: the room's size, and the gaps around the selection (or nothing selected: none). */
export function planMeasureMarks(room: RoomBox, items: readonly SceneItem[], selected: readonly string[], zoom: number, fmt: Formatters): PlanMark[] {
  const marks = roomDimensions(room, zoom, fmt.length);
  if (selected.length === 0) return marks;
  const measured = items.map(measureItem);
  const { marks: gaps } = selectionMeasure(selected, measured, room, fmt);
  for (const g of gaps) if (Math.abs(g.from[1] - g.to[1]) < 1e-6) marks.push({ from: [g.from[0], g.from[2]], to: [g.to[0], g.to[2]], label: g.label });
  return marks;
}


// Moving a selection on the plan: the leader follows the pointer, snapped to the snap step
// (unless Alt is held) and lined up with the other items' boxes, and the rest move with it.
import { DEFAULT_SNAP } from "../../render/editing/selectionGizmo";
import { applySnap, type SnapBox } from "../../render/editing/snap";
import { wrapTurn } from "../../show/frames";
import type { Footprint } from "../../show/editing/planItems";
import type { PlanMark } from "./drawScreenPlan";

const SNAP_STEP_M = DEFAULT_SNAP.step;
const HANDLE_PX = 18;

const boxOf = (f: Pick<Footprint, "x" | "z" | "halfW" | "halfD">, dx = 0, dz = 0): SnapBox => ({
  min: [f.x + dx - f.halfW, 0, f.z + dz - f.halfD],
  max: [f.x + dx + f.halfW, 0, f.z + dz + f.halfD],
});

export interface DragResult {
  dx: number;
  dz: number;
  guides: PlanMark[];
}

/** How far the selection moves when its leader is wanted at (x, z). */
export function dragSelection(leader: Footprint, moving: readonly Footprint[], others: readonly Footprint[], x: number, z: number, free: boolean): DragResult {
  const snapped = (v: number) => (free ? v : Math.round(v / SNAP_STEP_M) * SNAP_STEP_M);
  let dx = snapped(x) - leader.x;
  let dz = snapped(z) - leader.z;
  const union = moving.reduce(
    (b, f) => {
      const o = boxOf(f, dx, dz);
      return { min: [Math.min(b.min[0], o.min[0]), 0, Math.min(b.min[2], o.min[2])], max: [Math.max(b.max[0], o.max[0]), 0, Math.max(b.max[2], o.max[2])] } as SnapBox;
    },
    boxOf(leader, dx, dz),
  );
  const snap = applySnap(union, [0, 2], others.map((f) => boxOf(f)));
  dx += snap.shift[0];
  dz += snap.shift[2];
  return { dx, dz, guides: snap.guides.map((g) => ({ from: [g.from[0], g.from[2]], to: [g.to[0], g.to[2]], label: "" })) };
}

/** Where the turn handle of an item sits: in front of it, a little beyond its footprint. */
export function turnHandle(item: { x: number; z: number; turn: number; halfW: number; halfD: number }, zoom: number): [number, number] {
  const t = (item.turn * Math.PI) / 180;
  const reach = Math.max(item.halfW, item.halfD) + HANDLE_PX / zoom;
  return [item.x + Math.sin(t) * reach, item.z + Math.cos(t) * reach];
}

/** The turn that faces an item towards (x, z): snapped to the angle step unless free, to 0.5°, in (−180, 180]. */
export function turnTowards(item: { x: number; z: number }, x: number, z: number, free: boolean): number {
  const deg = (Math.atan2(x - item.x, z - item.z) * 180) / Math.PI;
  const snapped = free ? deg : Math.round(deg / DEFAULT_SNAP.angleDeg) * DEFAULT_SNAP.angleDeg;
  return wrapTurn(Math.round(snapped * 2) / 2);
}

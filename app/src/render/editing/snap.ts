// Snapping a dragged item to its neighbours: on each axis the gizmo moves along, the item's
// box edge or centre that comes within 0.1 m of another box's edge or centre is put on it,
// with a guide line between the two boxes' centres at the matched coordinate.

export type V3 = [number, number, number];
export type Axis = 0 | 1 | 2;

export interface SnapBox {
  min: V3;
  max: V3;
}

export interface SnapResult {
  // What to add to the item's position.
  shift: V3;
  guides: { from: V3; to: V3 }[];
}

export const SNAP_DISTANCE_M = 0.1;

const marks = (b: SnapBox, axis: Axis): [number, number, number] => [b.min[axis], (b.min[axis] + b.max[axis]) / 2, b.max[axis]];
const centre = (b: SnapBox): V3 => [(b.min[0] + b.max[0]) / 2, (b.min[1] + b.max[1]) / 2, (b.min[2] + b.max[2]) / 2];

export function applySnap(moved: SnapBox, axes: readonly Axis[], targets: readonly SnapBox[]): SnapResult {
  const shift: V3 = [0, 0, 0];
  const matches: { axis: Axis; at: number; target: SnapBox }[] = [];
  for (const axis of axes) {
    let best: { d: number; shift: number; at: number; target: SnapBox } | null = null;
    const own = marks(moved, axis);
    for (const target of targets) {
      for (const t of marks(target, axis)) {
        for (const m of own) {
          const d = Math.abs(t - m);
          if (d <= SNAP_DISTANCE_M && (!best || d < best.d)) best = { d, shift: t - m, at: t, target };
        }
      }
    }
    if (!best) continue;
    shift[axis] = best.shift;
    matches.push({ axis, at: best.at, target: best.target });
  }
  const c = centre(moved).map((v, i) => v + shift[i]) as V3;
  const guides = matches.map(({ axis, at, target }) => {
    const from: V3 = [...c];
    const to = centre(target);
    from[axis] = at;
    to[axis] = at;
    return { from, to };
  });
  return { shift, guides };
}

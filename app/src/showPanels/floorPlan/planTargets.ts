// What lies under a point of the floor plan: the object a click places on, and the object a
// distribution goes around.
import { toLocal } from "../../show/frames";
import { objectBounds, trussGeometry } from "../../show/layout/objectGeometry";
import type { SceneItem } from "./planScene";

type ObjectItem = SceneItem & { kind: "object" };

const covers = (item: ObjectItem, x: number, z: number, slack: number): boolean => {
  const [u, v] = toLocal(item.x, item.z, item.turn, x, z);
  const [a, b] = [item.w + slack, item.d + slack];
  if (item.plan.shape === "round") return (u / a) ** 2 + (v / b) ** 2 <= 1;
  return Math.abs(u) <= a && Math.abs(v) <= b;
};

// The height of an object's top: a truss's beam, else its own top.
function topOf(item: ObjectItem): number {
  const o = item.plan.object;
  const truss = trussGeometry(o);
  if (truss) return truss.onTop;
  return (o.position[1] ?? 0) + (objectBounds(o)?.height ?? 0);
}

/** The object whose footprint covers the point, the highest top first (the later on a tie); null over the floor. */
export function objectUnder(items: readonly SceneItem[], x: number, z: number, slack = 0): { id: string; y: number } | null {
  let best: { id: string; y: number } | null = null;
  for (const item of items) {
    if (item.kind !== "object" || !covers(item, x, z, slack)) continue;
    const y = topOf(item);
    if (!best || y >= best.y) best = { id: item.id, y };
  }
  return best;
}

/** An object with a round or rectangular footprint under the point, to distribute around. */
export function aroundTarget(items: readonly SceneItem[], x: number, z: number, slack = 0): string | null {
  for (let i = items.length - 1; i >= 0; i--) {
    const item = items[i];
    if (item.kind === "object" && (item.plan.shape === "round" || item.plan.shape === "rect") && covers(item, x, z, slack)) return item.id;
  }
  return null;
}

// What the on-screen plan draws: the room and the visible plan items of a show, each with its
// turned footprint, filtered by the plan's hidden layers.
import type { FixtureProfile } from "../../library/profile";
import { fixturePlanItem, objectDisplayName, objectPlanItem, patchLabel, turnedExtents, type FixturePlanItem, type ObjectPlanItem } from "../../show/editing/planItems";
import type { ShowDocument } from "../../show/showDocument";
import { roomOf, type Point2, type RoomBox } from "../../show/space";
import { effectiveSpace } from "../../show/spaces/spaceEdit";
import type { PlanLayerName } from "../../show/plan/planSettings";

interface SceneItemBase {
  id: string;
  name: string;
  x: number;
  z: number;
  turn: number;
  /** Half sizes before the turn, and the axis-aligned ones after it. */
  w: number;
  d: number;
  halfW: number;
  halfD: number;
  locked: boolean;
}

export type SceneItem = (SceneItemBase & { kind: "fixture"; plan: FixturePlanItem; address: string }) | (SceneItemBase & { kind: "object"; plan: ObjectPlanItem });

export interface PlanScene {
  room: RoomBox;
  chandeliers: readonly Point2[];
  /** Objects first (drawn under), then fixtures. */
  items: SceneItem[];
}

export function planScene(show: ShowDocument, profileOf: (fixtureId: string) => FixtureProfile | undefined, hidden: readonly PlanLayerName[]): PlanScene {
  const space = effectiveSpace(show);
  const items: SceneItem[] = [];
  for (const o of show.objects ?? []) {
    const plan = o.hidden ? null : objectPlanItem(o);
    if (!plan || hidden.includes(plan.layer)) continue;
    const ext = turnedExtents(plan.halfW, plan.halfD, plan.turn);
    items.push({ kind: "object", plan, id: o.id, name: objectDisplayName(o), x: plan.x, z: plan.z, turn: plan.turn, w: plan.halfW, d: plan.halfD, ...ext, locked: !!o.locked });
  }
  if (!hidden.includes("fixtures")) {
    for (const f of show.fixtures) {
      if (f.hidden) continue;
      const plan = fixturePlanItem(f, profileOf(f.fixtureId));
      const ext = turnedExtents(plan.halfW, plan.halfD, plan.turn);
      items.push({ kind: "fixture", plan, id: f.id, name: f.name, address: patchLabel(f), x: plan.x, z: plan.z, turn: plan.turn, w: plan.halfW, d: plan.halfD, ...ext, locked: !!f.locked });
    }
  }
  return { room: roomOf(space), chandeliers: hidden.includes("structure") ? [] : (space.chandeliers?.at ?? []), items };
}

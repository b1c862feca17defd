// The arranging tool waiting for its target on the floor plan: a line to drag or an object to
// click. Started by the plan's tools, read and ended by the plan view.
import { useSyncExternalStore } from "react";
import { Subscribers } from "../../base/localStore";

export type PlanPicking = "line" | "object" | null;

const subscribers = new Subscribers();
let picking: PlanPicking = null;

export const planPicking = (): PlanPicking => picking;

export function setPlanPicking(value: PlanPicking): void {
  if (picking === value) return;
  picking = value;
  subscribers.notify();
}

export function usePlanPicking(): PlanPicking {
  return useSyncExternalStore(subscribers.subscribe, planPicking);
}

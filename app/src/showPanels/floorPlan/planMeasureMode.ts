// Whether the floor plan is in measure mode: switched by the plan's tools, read by the view.
import { useSyncExternalStore } from "react";
import { Subscribers } from "../../base/localStore";

const subscribers = new Subscribers();
let on = false;

export const planMeasure = (): boolean => on;

export function setPlanMeasure(value: boolean): void {
  on = value;
  subscribers.notify();
}

export function usePlanMeasure(): boolean {
  return useSyncExternalStore(subscribers.subscribe, planMeasure);
}

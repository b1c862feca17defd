// The floor plan's settings, kept in local storage under "lumvik.plan": what each fixture's
// label shows and which layers are hidden. When storage can't be written they live in memory
// while the page is open. Every change notifies the plan's listeners.
import { useSyncExternalStore } from "react";
import { readStored, Subscribers, writeStored } from "../../base/localStore";

export type LabelChoice = "both" | "address" | "none";
export type PlanLayerName = "fixtures" | "furniture" | "structure";

export interface PlanSettings {
  labels: LabelChoice;
  hidden: readonly PlanLayerName[];
}

export const PLAN_KEY = "lumvik.plan";
export const PLAN_LAYERS: readonly PlanLayerName[] = ["fixtures", "furniture", "structure"];
const LABELS: readonly LabelChoice[] = ["both", "address", "none"];
export const DEFAULT_PLAN_SETTINGS: PlanSettings = { labels: "both", hidden: [] };

/** Stored text as settings: what isn't JSON reads as the defaults, unknown entries are dropped. */
export function readPlanSettings(text: string | null): PlanSettings {
  let raw: unknown;
  try {
    raw = text === null ? null : JSON.parse(text);
  } catch {
    return DEFAULT_PLAN_SETTINGS;
  }
  if (typeof raw !== "object" || raw === null || Array.isArray(raw)) return DEFAULT_PLAN_SETTINGS;
  const { labels, hidden } = raw as Record<string, unknown>;
  const listed = Array.isArray(hidden) ? hidden : [];
  return {
    labels: LABELS.includes(labels as LabelChoice) ? (labels as LabelChoice) : "both",
    hidden: PLAN_LAYERS.filter((layer) => listed.includes(layer)),
  };
}

const subscribers = new Subscribers();
let current: PlanSettings = readPlanSettings(readStored(PLAN_KEY));

export function planSettings(): PlanSettings {
  return current;
}

export function setPlanSettings(change: Partial<PlanSettings>): void {
  const next = { ...current, ...change };
  current = { labels: next.labels, hidden: PLAN_LAYERS.filter((layer) => next.hidden.includes(layer)) };
  writeStored(PLAN_KEY, JSON.stringify(current));
  subscribers.notify();
}

export function toggleLayer(layer: PlanLayerName): void {
  const hidden = current.hidden.includes(layer) ? current.hidden.filter((l) => l !== layer) : [...current.hidden, layer];
  setPlanSettings({ hidden });
}

export const subscribePlanSettings = subscribers.subscribe;

export function usePlanSettings(): PlanSettings {
  return useSyncExternalStore(subscribers.subscribe, planSettings);
}

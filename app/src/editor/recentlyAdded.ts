// What was added to the show most recently (lights from the library dialog or an import,
// objects from Add Objects), which the sidebar's lists highlight.
import { useSyncExternalStore } from "react";
import { Subscribers } from "../base/localStore";

let ids: ReadonlySet<string> = new Set();
const subscribers = new Subscribers();

export function markAdded(added: readonly string[]): void {
  ids = new Set(added);
  subscribers.notify();
}

export const useRecentlyAdded = (): ReadonlySet<string> => useSyncExternalStore(subscribers.subscribe, () => ids);

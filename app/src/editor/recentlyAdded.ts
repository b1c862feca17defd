// The lights added by the library dialog most recently, which the lights panel highlights.
import { useSyncExternalStore } from "react";
import { Subscribers } from "../base/localStore";

let ids: ReadonlySet<string> = new Set();
const subscribers = new Subscribers();

export function markAdded(added: readonly string[]): void {
  ids = new Set(added);
  subscribers.notify();
}

export const useRecentlyAdded = (): ReadonlySet<string> => useSyncExternalStore(subscribers.subscribe, () => ids);

// The fixture the fixture editor saved last, for an Add Fixtures dialog open under it: the
// dialog shows it among the user's fixtures, chosen, as it shows an imported one.
import { useSyncExternalStore } from "react";
import { Subscribers } from "../../base/localStore";

let last: { id: string } | null = null;
const subscribers = new Subscribers();

export function announceSaved(id: string): void {
  last = { id }; // a new object each time: saving the same fixture again is news too
  subscribers.notify();
}

export const useLastSaved = (): { id: string } | null => useSyncExternalStore(subscribers.subscribe, () => last);

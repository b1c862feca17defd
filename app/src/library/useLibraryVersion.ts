import { useSyncExternalStore } from "react";
import type { FixtureLibrary } from "./library";
import { fixtureLibrary } from "./shared";

// The library's change counter, so that what draws or lists fixtures follows added,
// changed and removed definitions.
export function useLibraryVersion(library: FixtureLibrary = fixtureLibrary): number {
  return useSyncExternalStore(
    (listener) => library.subscribe(listener),
    () => library.version,
  );
}

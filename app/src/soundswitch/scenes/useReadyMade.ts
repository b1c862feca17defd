// The page's ready-made scenes and autoloops for the open show, with the user's edits laid
// over them, and whether the catalogue waits for fixtures or for fixtures with a role.
import { useEffect, useMemo, useSyncExternalStore } from "react";
import { useLanguage } from "../../base/i18n";
import { fixtureLibrary } from "../../library/shared";
import type { ShowDocument } from "../../show/showDocument";
import { aimRegistry } from "../../show/sceneLooks/aimRegistry";
import type { StagePlace } from "../readyMade/aimPoints";
import { ReadyMadeCatalogue } from "../readyMade/readyMadeCatalogue";
import { mergeReadyMadeLoops, mergeReadyMadeScenes, type ReadyMadeLoop, type ReadyMadeScene } from "../readyMade/readyMadeEntries";

let pageCatalogue: ReadyMadeCatalogue | null = null;
const catalogue = (): ReadyMadeCatalogue => (pageCatalogue ??= new ReadyMadeCatalogue(fixtureLibrary, aimRegistry));
const subscribeBuilds = (fn: () => void) => catalogue().subscribe(fn);
const buildCount = () => catalogue().builds;

// The stage offers no places to the catalogue yet: the dance floor and the room decide.
const NO_PLACES: readonly StagePlace[] = [];

export type ReadyMadeWaiting = "fixtures" | "roles" | null;

export interface ReadyMadeItems {
  scenes: ReadyMadeScene[];
  loops: ReadyMadeLoop[];
  waiting: ReadyMadeWaiting;
}

export function useReadyMade(show: ShowDocument): ReadyMadeItems {
  const language = useLanguage();
  const page = catalogue();
  useEffect(() => {
    page.update({ fixtures: show.fixtures, objects: show.objects ?? [], space: show.space, spaceEdit: show.spaceEdit, language, places: NO_PLACES });
  }, [page, show.fixtures, show.objects, show.space, show.spaceEdit, language]);
  const builds = useSyncExternalStore(subscribeBuilds, buildCount);
  return useMemo(() => {
    const built = page.scenes();
    const scenes = mergeReadyMadeScenes(built, show.readyMade, show.fixtures);
    const loops = mergeReadyMadeLoops(page.loops(), show.readyMadeLoops, show.fixtures);
    const waiting: ReadyMadeWaiting = built.length > 0 ? null : show.fixtures.length === 0 ? "fixtures" : "roles";
    return { scenes, loops, waiting };
  }, [page, builds, show.readyMade, show.readyMadeLoops, show.fixtures]);
}

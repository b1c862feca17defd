// The page's one channel tester, and the stage's read of it: while any light is under
// test the stage draws it from the held values (before live DMX); with none, the seam is
// empty so a quiet stage can skip its frames again.
import { useEffect, useSyncExternalStore } from "react";
import type { FixtureLibrary } from "../../../library/library";
import { fixtureLibrary } from "../../../library/shared";
import { dmxStore, type DmxStore } from "../../../live/dmxStore";
import { lightValueSources, type LightValueSources } from "../../../live/lightValues";
import type { ShowFixture } from "../../../show/showDocument";
import { FixtureTester } from "./fixtureTester";

export const pageTester = new FixtureTester();

/** Keeps the stage's tester seam on the tester's held values while anything is tested. */
export function connectTester(tester: FixtureTester, sources: LightValueSources = lightValueSources): () => void {
  const sync = (): void => {
    sources.tester = tester.testing().length > 0 ? tester.held : null;
  };
  sync();
  return tester.subscribe(sync);
}

connectTester(pageTester);

/** The tester's version, so a component draws again on every change. */
export function useTesterVersion(tester: FixtureTester = pageTester): number {
  return useSyncExternalStore(
    (listener) => tester.subscribe(listener),
    () => tester.version,
  );
}

/** Ends the tests of lights that left the show. */
export function useTesterRetain(show: { fixtures: readonly { id: string }[] }, tester: FixtureTester = pageTester): void {
  const ids = show.fixtures.map((f) => f.id).join("\n");
  useEffect(() => {
    tester.retain(new Set(ids === "" ? [] : ids.split("\n")));
  }, [ids, tester]);
}

/** Starts a test of a light from its universe's current values; false when its fixture is unknown. */
export function startTest(
  light: ShowFixture,
  tester: FixtureTester = pageTester,
  library: Pick<FixtureLibrary, "mode"> = fixtureLibrary,
  store: DmxStore = dmxStore,
): boolean {
  const mode = library.mode(light.fixtureId, light.modeId);
  if (!mode) return false;
  tester.start(light.id, mode, store.universes.get(light.universe)?.data ?? null, light.address);
  return true;
}

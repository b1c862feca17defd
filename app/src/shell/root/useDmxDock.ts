// The dock's DMX tab as the editor keeps it: the universes the page's DMX store has seen
// (read every 300 ms), the universe shown, its status line, and the selected fixture's
// channels marked in the monitor.
import { useCallback, useEffect, useMemo, useState } from "react";
import { useLibraryVersion } from "../../library/useLibraryVersion";
import { fixtureLibrary } from "../../library/shared";
import type { ShowFixture } from "../../show/showDocument";
import { dmxStore } from "../../live/dmxStore";
import type { StatusSnapshot } from "../../base/bridge/types";
import { dmxStatusLine, dockUniverses, fixtureChannelNames, fixtureSpan, type ChannelSpan } from "./dmxDock";

const PORT_ADDRESS_POLL_MS = 300;

const sameList = (a: readonly number[], b: readonly number[]) => a.length === b.length && a.every((v, i) => v === b[i]);

/** The port addresses the page's DMX store holds, kept only when they change. */
export function useSeenUniverses(): number[] {
  const [seen, setSeen] = useState<number[]>([]);
  useEffect(() => {
    const timer = setInterval(() => {
      const now = dmxStore.portAddresses();
      setSeen((held) => (sameList(held, now) ? held : now));
    }, PORT_ADDRESS_POLL_MS);
    return () => clearInterval(timer);
  }, []);
  return seen;
}

const footprintOf = (fixture: Pick<ShowFixture, "fixtureId" | "modeId">) =>
  fixtureLibrary.mode(fixture.fixtureId, fixtureLibrary.currentModeId(fixture.fixtureId, fixture.modeId))?.footprint ?? 1;

export interface DmxDock {
  universes: number[];
  universe: number | null;
  setUniverse: (portAddress: number) => void;
  statusLine: string | null;
  highlight: ChannelSpan | null;
  names: ReadonlyMap<number, string> | null;
}

export function useDmxDock(options: {
  seen: readonly number[];
  fixtures: readonly ShowFixture[];
  selected: string | null;
  status: StatusSnapshot | null;
  /** Channel names of a universe; the fixtures' own names stand in without them. */
  channelNames?: (portAddress: number, fixtures: readonly ShowFixture[]) => ReadonlyMap<number, string>;
}): DmxDock {
  const { seen, fixtures, status, channelNames } = options;
  const [chosen, setChosen] = useState<number | null>(null);
  const libraryVersion = useLibraryVersion();

  // Selecting a fixture shows its universe; until one is chosen, the first seen.
  const selectedFixture = fixtures.find((f) => f.id === options.selected) ?? null;
  const selectedId = selectedFixture?.id;
  const selectedUniverse = selectedFixture?.universe;
  useEffect(() => {
    if (selectedUniverse !== undefined) setChosen(selectedUniverse);
  }, [selectedId, selectedUniverse]);
  useEffect(() => {
    if (chosen === null && seen.length > 0) setChosen(seen[0]);
  }, [chosen, seen]);

  const universes = dockUniverses(seen, fixtures);
  const universe = chosen !== null && universes.includes(chosen) ? chosen : (universes[0] ?? null);
  const selected = selectedFixture ? { fixture: selectedFixture, span: fixtureSpan(selectedFixture, footprintOf(selectedFixture)) } : null;
  const names = useMemo(
    () => (universe === null ? null : channelNames ? channelNames(universe, fixtures) : fixtureChannelNames(universe, fixtures, footprintOf)),
    // The library's version: a definition that arrives later changes the footprints.
    [universe, fixtures, channelNames, libraryVersion],
  );
  return {
    universes,
    universe,
    setUniverse: useCallback((p: number) => setChosen(p), []),
    statusLine: universe === null ? null : dmxStatusLine(universe, status, selected),
    highlight: selected && selected.fixture.universe === universe ? selected.span : null,
    names,
  };
}

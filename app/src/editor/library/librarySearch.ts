// One search over the page's fixture library and GDTF Share's list, for the library pickers.
import { useEffect, useMemo, useSyncExternalStore } from "react";
import type { FixtureLibrary, LibraryEntry } from "../../library/library";
import type { FixtureProfile } from "../../library/profile";
import { fixtureLibrary } from "../../library/shared";
import { downloadedCopy } from "../share/downloadedCopy";
import { searchShare } from "../share/searchShare";
import { loadShareList, shareList as pageShareList, useShareList, type ShareList } from "../share/shareList";
import type { ShareFixture, ShareListValue } from "../share/shareTypes";

export interface LibrarySearch {
  /** The library's matches; null when switched off or the query is blank. */
  results: LibraryEntry[] | null;
  /** GDTF Share's matches whose fixture type the user has not downloaded; null when not searched. */
  shareMatches: ShareFixture[] | null;
  shareList: ShareListValue | null;
}

const isBlank = (query: string) => query.trim() === "";

/** Share rows matching the query, leaving out every revision of a type already downloaded. */
export function shareMatchesOf(
  rows: readonly ShareFixture[],
  query: string,
  downloaded: (uuid: string) => FixtureProfile | undefined,
): ShareFixture[] {
  const owned = new Map<string, boolean>();
  return searchShare(rows, query).filter((row) => {
    let has = owned.get(row.uuid);
    if (has === undefined) owned.set(row.uuid, (has = downloaded(row.uuid) !== undefined));
    return !has;
  });
}

export function useLibrarySearch(
  query: string,
  enabled = true,
  library: FixtureLibrary = fixtureLibrary,
  store: ShareList = pageShareList,
): LibrarySearch {
  const version = useSyncExternalStore(
    (listener) => library.subscribe(listener),
    () => library.version,
  );
  const { list } = useShareList(store);

  useEffect(() => {
    void loadShareList("kept", store);
  }, [store]);

  const searching = enabled && !isBlank(query);
  // The library's version stands for its contents in both lists.
  const results = useMemo(() => (searching ? library.searchEntries(query) : null), [searching, query, library, version]);
  const shareMatches = useMemo(
    () => (searching && list ? shareMatchesOf(list.fixtures, query, (uuid) => downloadedCopy(uuid, library)) : null),
    [searching, list, query, library, version],
  );
  return { results, shareMatches, shareList: list };
}

// The "GDTF Share" source of the library dialog: GDTF Share's fixtures on the left, grouped
// by manufacturer and narrowed by the dialog's query, the chosen one's details and its
// download on the right. The host decides what a downloaded fixture becomes.
import { useEffect, useMemo, useRef, useState } from "react";
import { translate, useLanguage } from "../../base/i18n";
import { formatRelativeAge } from "../../base/units/relativeAge";
import type { ImportResult } from "../../library/import/fixtureFiles/fixtureFile";
import { fixtureLibrary } from "../../library/shared";
import { downloadShareFixture, type ShareDownloader } from "./downloadShare";
import { downloadedCopy, sourceVersion } from "./downloadedCopy";
import { searchShare } from "./searchShare";
import { Highlighted } from "../../base/ui/Highlighted";
import { loadShareList, shareList as pageShareList, useShareList, type ShareList } from "./shareList";
import { modeChannelsText, shareErrorText, sourceLabel } from "./shareText";
import { uploaderKind, type ShareFixture } from "./shareTypes";
import "./gdtfShareView.css";

export const kShownMatches = 300;

export interface GdtfShareViewProps {
  query: string;
  onDownloaded(result: ImportResult): void;
  /** Shows the user's fixture of that id. */
  onShow(id: string): void;
  initialRid?: number;
  /** The page's store and downloader unless a test gives its own. */
  store?: ShareList;
  downloader?: ShareDownloader;
}

function displayName(row: ShareFixture): string {
  return row.fixture || row.name || row.longName || "";
}

export function GdtfShareView({ query, onDownloaded, onShow, initialRid, store = pageShareList, downloader }: GdtfShareViewProps) {
  const { list, loading, error } = useShareList(store);
  const language = useLanguage();
  const [chosenRid, setChosenRid] = useState<number | undefined>(initialRid);
  const lastUuid = useRef<string | undefined>(undefined);
  const [fetching, setFetching] = useState<number | null>(null);
  const [downloadError, setDownloadError] = useState<string | null>(null);
  const [, setLibraryVersion] = useState(0);

  useEffect(() => {
    void loadShareList("view", store);
  }, [store]);
  useEffect(() => {
    const changed = () => setLibraryVersion(fixtureLibrary.version);
    fixtureLibrary.listeners.add(changed);
    return () => void fixtureLibrary.listeners.delete(changed);
  }, []);

  const matches = useMemo(() => (list ? searchShare(list.fixtures, query) : []), [list, query]);
  const shown = matches.slice(0, kShownMatches);
  const groups = useMemo(() => {
    const byMaker = new Map<string, ShareFixture[]>();
    for (const row of shown) {
      const group = byMaker.get(row.manufacturer);
      if (group) group.push(row);
      else byMaker.set(row.manufacturer, [row]);
    }
    return [...byMaker];
  }, [shown]);

  const selected =
    matches.find((row) => row.rid === chosenRid) ??
    (lastUuid.current !== undefined ? matches.find((row) => row.uuid === lastUuid.current) : undefined) ??
    matches[0];
  if (selected) lastUuid.current = selected.uuid;

  const choose = (row: ShareFixture) => {
    setChosenRid(row.rid);
    setDownloadError(null);
  };

  const download = async (row: ShareFixture) => {
    setDownloadError(null);
    setFetching(row.rid);
    try {
      onDownloaded(await downloadShareFixture(row, downloader));
    } catch (rejection) {
      setDownloadError(shareErrorText(rejection));
    } finally {
      setFetching(null);
    }
  };

  const tryAgain = (
    <button type="button" className="share-try-again" onClick={() => void loadShareList("now", store)}>
      {translate("Try Again")}
    </button>
  );

  if (!list) {
    return (
      <div className="gdtf-share-view">
        <section className="share-list-column">
          <h3>{translate("GDTF Share")}</h3>
          {loading ? (
            <p className="muted">{translate("Loading GDTF Share’s list…")}</p>
          ) : (
            error !== null && (
              <div className="share-error" role="alert">
                <p>{shareErrorText(error)}</p>
                {tryAgain}
              </div>
            )
          )}
        </section>
        <section className="share-details-column share-intro">
          <p>{translate("GDTF Share is a free online library of fixtures, many made by their manufacturers.")}</p>
          <p>{translate("Fixtures you download become your own, ready to add.")}</p>
        </section>
      </div>
    );
  }

  const age = Math.max(0, Date.now() / 1000 - list.fetchedAt);
  const copy = selected ? downloadedCopy(selected.uuid) : undefined;
  const sameRevision = !!copy && sourceVersion(copy) === String(selected?.rid);
  const label = selected ? sourceLabel(uploaderKind(selected)) : undefined;

  return (
    <div className="gdtf-share-view">
      <section className="share-list-column">
        <p className="share-summary muted">
          {loading
            ? translate("Loading the list…")
            : translate("{0} fixtures · updated {1}", {
                0: list.fixtures.length.toLocaleString(language),
                1: formatRelativeAge(age, language),
              })}
        </p>
        {!loading && error !== null && (
          <div className="share-error" role="alert">
            <p>{shareErrorText(error)}</p>
            {tryAgain}
          </div>
        )}
        {query.trim() !== "" && <p className="share-results">{translate("Results for “{0}”", { 0: query.trim() })}</p>}
        {matches.length === 0 && <p className="muted">{translate("No fixture matches.")}</p>}
        <div className="share-rows" role="listbox" aria-label={translate("GDTF Share")}>
          {groups.map(([maker, rows]) => (
            <div key={maker} className="share-group" role="group" aria-label={maker}>
              <div className="share-group-name">{maker}</div>
              {rows.map((row) => {
                const badge = sourceLabel(uploaderKind(row));
                return (
                  <button
                    type="button"
                    role="option"
                    aria-selected={row === selected}
                    key={row.rid}
                    className={row === selected ? "share-row selected" : "share-row"}
                    onClick={() => choose(row)}
                  >
                    <span className="share-row-name">
                      <Highlighted text={displayName(row)} query={query} />
                    </span>
                    <span className="share-badge" title={badge.tooltip}>
                      {badge.short}
                    </span>
                    <span className="share-row-channels">{modeChannelsText(row)}</span>
                  </button>
                );
              })}
            </div>
          ))}
          {matches.length > kShownMatches && (
            <p className="share-more muted">
              {translate("{0} more. Add a word to narrow the search.", {
                0: (matches.length - kShownMatches).toLocaleString(language),
              })}
            </p>
          )}
        </div>
      </section>
      <section className="share-details-column">
        {selected && label && (
          <>
            <p className="share-maker">{selected.manufacturer}</p>
            <h3 className="share-name">{displayName(selected)}</h3>
            <p className="share-source" title={label.tooltip}>
              {label.label}
              {selected.revision ? translate(" · Revision {0}", { 0: selected.revision }) : ""}
            </p>
            <h4>{translate("Modes")}</h4>
            <ul className="share-modes">
              {selected.modes.map(([name, count], i) => (
                <li key={i}>
                  <span>{name}</span>
                  <span className="muted">{translate("{0} ch", { 0: count })}</span>
                </li>
              ))}
            </ul>
            {sameRevision && copy ? (
              <button type="button" className="share-action" onClick={() => onShow(copy.id)}>
                {translate("Show in My Fixtures")}
              </button>
            ) : (
              <button
                type="button"
                className="share-action primary"
                disabled={fetching !== null}
                onClick={() => void download(selected)}
              >
                {fetching === selected.rid ? translate("Downloading…") : translate("Download")}
              </button>
            )}
            {downloadError && (
              <p className="share-download-error" role="alert">
                {downloadError}
              </p>
            )}
          </>
        )}
      </section>
    </div>
  );
}

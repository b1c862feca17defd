// "New Fixture": what kind of fixture it is and how many channels its mode has, then the
// generic templates fitted to that count, library fixtures with a mode of that count, an
// empty start, a search of the library and GDTF Share, or reading the manual.
import { useDeferredValue, useMemo, useRef, useState } from "react";
import { translate, useLanguage } from "../../../base/i18n";
import type { FixtureLibrary, LibraryEntry } from "../../../library/library";
import type { FixtureProfile } from "../../../library/profile";
import { footprintsText } from "../../library/channelTexts";
import { useLibrarySearch } from "../../library/librarySearch";
import { SourceMark } from "../../library/SourceMark";
import { useFocusTrap } from "../../../base/ui/focusTrap";
import { ManualDialog } from "../../manual/ManualDialog";
import type { ManualDraft } from "../../manual/readAnswer";
import { importIntoLibrary, type UserFixtureStore } from "../../../library/import/fixtureFiles/importIntoLibrary";
import { downloadAndTake } from "../../share/downloadAndTake";
import { GdtfShareView } from "../../share/GdtfShareView";
import type { ImportResult } from "../../../library/import/fixtureFiles/fixtureFile";
import { sourceLabel } from "../../share/shareText";
import { uploaderKind } from "../../share/shareTypes";
import type { ShareFixture } from "../../share/shareTypes";
import { copyForEditing } from "../copyAndSave";
import { channelCount, draftFromTemplate, emptyStart, FIXTURE_KINDS, type FixtureKindId, fittedNote, fixtureKind, libraryMatches, modeSummary, type NewFixtureSeed, templateMatches } from "./newFixture";

export interface NewFixtureDialogProps {
  seed?: NewFixtureSeed & { search?: string };
  library: FixtureLibrary;
  builtIn: readonly FixtureProfile[];
  onStart(draft: FixtureProfile): void;
  onRead(draft: ManualDraft): void;
  onUse?: (pick: { fixtureId: string; modeId: string }) => void;
  onClose(): void;
  /** Where a fixture downloaded in the GDTF Share view is kept. */
  userFixtures?: UserFixtureStore;
}

const LISTED = 30;
const SEARCHED = 300;
const SHARE_LISTED = 8;

interface Match {
  id: string;
  manufacturer: string;
  model: string;
  modeName: string;
  channels: number;
}

function LibraryRow({ match, library, category, seed, onStart, onUse, onError }: { match: Match; library: FixtureLibrary; category?: string; seed?: NewFixtureSeed; onStart(d: FixtureProfile): void; onUse?: NewFixtureDialogProps["onUse"]; onError(text: string): void }) {
  const def = library.inLayer("user", match.id) ?? library.get(match.id);
  const mode = def?.modes.find((m) => m.name === match.modeName);
  const load = async (): Promise<FixtureProfile | undefined> => {
    if (!library.get(match.id) && library.openRow(match.id)) await library.loadOpen([match.id]).catch(() => undefined);
    const found = library.inLayer("user", match.id) ?? library.get(match.id);
    if (!found) onError(translate("lumvik couldn't read this fixture."));
    return found;
  };
  return (
    <li className="match-row">
      <span className="match-name">
        {match.manufacturer} {match.model} · {match.modeName} <SourceMark id={match.id} />
      </span>
      <span className="muted match-summary">{def && mode ? modeSummary(mode, (category ?? def.category) as FixtureProfile["category"]) : translate("{0} ch", { 0: match.channels })}</span>
      <button
        type="button"
        className="small"
        onClick={() =>
          void load().then((found) => {
            if (!found) return;
            const copy = copyForEditing(found);
            if (seed?.manufacturer?.trim()) copy.manufacturer = seed.manufacturer.trim();
            if (seed?.model?.trim()) copy.model = seed.model.trim();
            onStart(copy);
          })
        }
      >
        {translate("Edit a Copy")}
      </button>
      {onUse && (
        <button
          type="button"
          className="small"
          onClick={() =>
            void load().then((found) => {
              const pick = found?.modes.find((m) => m.name === match.modeName);
              if (found && pick) onUse({ fixtureId: found.id, modeId: pick.id });
            })
          }
        >
          {translate("Use")}
        </button>
      )}
    </li>
  );
}

const matchesOf = (entries: readonly LibraryEntry[], count: number): Match[] => libraryMatches(entries, undefined, count);

export function NewFixtureDialog({ seed, library, builtIn, onStart, onRead, onUse, onClose, userFixtures }: NewFixtureDialogProps) {
  useLanguage();
  const [step, setStep] = useState<"kind" | "channels">("kind");
  const [kind, setKind] = useState<FixtureKindId | null>(null);
  const [countText, setCountText] = useState(seed?.channels ? String(seed.channels) : "");
  const [query, setQuery] = useState(seed?.search ?? seed?.manufacturer ?? "");
  const [taken, setTaken] = useState<string[]>([]);
  const [error, setError] = useState<string | null>(null);
  const [fetching, setFetching] = useState<number | null>(null);
  const [manualOpen, setManualOpen] = useState(false);
  const [shareOpen, setShareOpen] = useState(false);
  const box = useRef<HTMLDivElement>(null);
  const list = useRef<HTMLDivElement>(null);
  useFocusTrap(box);

  const count = channelCount(countText);
  const finding = kind === "find";
  // The matches follow the search a render behind the field, so typing never waits for them.
  const listQuery = useDeferredValue(query);
  const search = useLibrarySearch(listQuery, step === "channels" && finding, library);
  const category = kind && !finding ? fixtureKind(kind)?.category : undefined;
  const templates = useMemo(() => (kind && !finding ? templateMatches(kind, count, builtIn) : []), [kind, finding, count, builtIn]);
  const libraryFound = useMemo(() => {
    if (!kind || step !== "channels") return [];
    if (!finding) return count > 0 ? libraryMatches(library.entries(), kind, count) : [];
    const takenEntries = library.entries().filter((e) => taken.includes(e.id));
    const takenMatches = taken.flatMap((id) => {
      const entry = takenEntries.filter((e) => e.id === id);
      const withCount = matchesOf(entry, count);
      return withCount.length > 0 ? withCount : matchesOf(entry, 0);
    });
    const searched = (search.results ?? []).slice(0, SEARCHED).filter((e) => !taken.includes(e.id));
    return [...takenMatches, ...matchesOf(searched, count)];
  }, [kind, step, finding, count, library, taken, search.results]);
  const shareRows = (search.shareMatches ?? []).filter((row) => row.modes.length === 0 || count === 0 || row.modes.some((m) => m[1] === count));
  const empty = kind && !finding && count > 0 ? () => emptyStart(kind, count, builtIn, seed) : undefined;

  const take = (id: string): void => {
    setTaken((held) => [id, ...held.filter((x) => x !== id)]);
    list.current?.scrollTo({ top: 0 });
  };
  const download = (row: ShareFixture): void => void downloadAndTake(row, { setFetching, setError, take }, undefined, library);
  const takeFromView = async (result: ImportResult): Promise<void> => {
    if (!userFixtures) return;
    const outcome = await importIntoLibrary(result, userFixtures);
    if (outcome.note?.error) setError(outcome.note.text);
    if (outcome.show) {
      take(outcome.show.id);
      setShareOpen(false);
    }
  };
  const nothing = templates.length === 0 && libraryFound.length === 0 && shareRows.length === 0 && (finding ? query.trim() !== "" : count > 0);

  const hint = {
    kind: kind && !finding ? kind : undefined,
    channels: count || seed?.channels,
    manufacturer: seed?.manufacturer?.trim() || undefined,
    model: seed?.model?.trim() || undefined,
  };

  return (
    <div
      className="modal-backdrop"
      onMouseDown={(event) => {
        if (event.target === event.currentTarget) onClose();
      }}
    >
      <div
        ref={box}
        className="modal new-fixture"
        role="dialog"
        aria-modal="true"
        aria-label={translate("New Fixture")}
        onKeyDown={(event) => {
          if (event.key !== "Escape" || manualOpen) return;
          event.stopPropagation();
          onClose();
        }}
      >
        <header>
          <h3>{translate("New Fixture")}</h3>
          <button type="button" className="close" aria-label={translate("Close")} onClick={onClose}>
            ×
          </button>
        </header>
        {shareOpen ? (
          <div className="new-fixture-share">
            <label className="field">
              <span>{translate("Search GDTF Share")}</span>
              <input type="search" value={query} onChange={(event) => setQuery(event.target.value)} />
            </label>
            <GdtfShareView query={query} onDownloaded={(result) => void takeFromView(result)} onShow={take} />
          </div>
        ) : step === "kind" ? (
          <div className="new-fixture-kinds">
            <p>{translate("What kind of fixture is it?")}</p>
            <div className="kind-tiles">
              {FIXTURE_KINDS.map((k) => (
                <button
                  key={k.id}
                  type="button"
                  className="kind-tile"
                  data-kind={k.id}
                  aria-pressed={kind === k.id}
                  onClick={() => {
                    setKind(k.id);
                    setStep("channels");
                  }}
                >
                  {translate(k.label)}
                </button>
              ))}
            </div>
          </div>
        ) : (
          <div className="new-fixture-channels" ref={list}>
            {finding && (
              <label className="field">
                <span>{translate("Search the library")}</span>
                <input type="search" value={query} autoFocus onChange={(event) => setQuery(event.target.value)} />
              </label>
            )}
            <label className="field">
              <span>{translate("Channels")}</span>
              <input type="text" inputMode="numeric" value={countText} autoFocus={!finding} onChange={(event) => setCountText(event.target.value)} />
              <span className="muted">{translate("The mode SoundSwitch uses. The fixture’s display shows it as d8CH or 8CH.")}</span>
            </label>
            {error && (
              <p className="error" role="alert">
                {error}
              </p>
            )}
            <ul className="matches">
              {templates.map((match) => (
                <li key={`${match.template.id}#${match.mode.id}`} className="match-row">
                  <span className="match-name">
                    {match.template.manufacturer} {match.template.model} · {match.mode.name}
                  </span>
                  <span className="muted match-summary">{modeSummary(match.mode, match.template.category)}</span>
                  {match.fittedFrom !== undefined && <span className="muted">{fittedNote(match)}</span>}
                  <button type="button" className="small" onClick={() => onStart(draftFromTemplate(match, seed))}>
                    {translate("Edit a Copy")}
                  </button>
                </li>
              ))}
              {libraryFound.slice(0, LISTED).map((match) => (
                <LibraryRow key={`${match.id}#${match.modeName}`} match={match} library={library} category={category} seed={seed} onStart={onStart} onUse={onUse} onError={setError} />
              ))}
            </ul>
            {libraryFound.length > LISTED && <p className="muted">{translate("{0} more. Add a word to narrow the search.", { 0: libraryFound.length - LISTED })}</p>}
            {finding && listQuery.trim() !== "" && search.shareList && shareRows.length > 0 && (
              <section className="share-matches">
                <h4>GDTF Share</h4>
                {shareRows.slice(0, SHARE_LISTED).map((row) => {
                  const label = sourceLabel(uploaderKind(row));
                  return (
                    <div key={row.rid} className="match-row">
                      <span className="match-name">
                        {row.manufacturer} {row.fixture}{" "}
                        <span className="badge" title={label.tooltip}>
                          {label.label}
                        </span>
                      </span>
                      <span className="muted">{footprintsText(row.modes)}</span>
                      <button type="button" className="small" aria-label={translate("Download {0}", { 0: row.fixture })} disabled={fetching !== null} onClick={() => download(row)}>
                        {fetching === row.rid ? translate("Downloading…") : translate("Download")}
                      </button>
                    </div>
                  );
                })}
              </section>
            )}
            {nothing && <p className="muted">{translate("No fixture matches.")}</p>}
            {finding && userFixtures && nothing && !search.shareList && (
              <p className="muted">{translate("Can't find your fixture? Try GDTF Share, a free online library of fixtures, many made by their manufacturers.")}</p>
            )}
            {finding && userFixtures && query.trim() !== "" && (
              <button type="button" className="small" onClick={() => setShareOpen(true)}>
                {shareRows.length > SHARE_LISTED ? translate("More in GDTF Share") : translate("Search GDTF Share")}
              </button>
            )}
          </div>
        )}
        <footer className="actions">
          {shareOpen ? (
            <button type="button" onClick={() => setShareOpen(false)}>
              {translate("Back")}
            </button>
          ) : step === "kind" ? (
            <>
              <button type="button" onClick={() => setManualOpen(true)}>
                {translate("Import from Manual…")}
              </button>
              <span className="spacer" />
              <button type="button" onClick={onClose}>
                {translate("Cancel")}
              </button>
              {kind && (
                <button type="button" className="primary" onClick={() => setStep("channels")}>
                  {translate("Next")}
                </button>
              )}
            </>
          ) : (
            <>
              <button type="button" onClick={() => setStep("kind")}>
                {translate("Back")}
              </button>
              <span className="spacer" />
              {empty && (
                <button
                  type="button"
                  onClick={() => {
                    const draft = empty();
                    if (draft) onStart(draft);
                  }}
                >
                  {translate("Start from {0} empty channels", { 0: count })}
                </button>
              )}
            </>
          )}
        </footer>
        <ManualDialog open={manualOpen} hint={hint} onClose={() => setManualOpen(false)} onDraft={onRead} />
      </div>
    </div>
  );
}

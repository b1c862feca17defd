// The profile picker: finds the library fixture (or a GDTF Share one) for a group of import
// rows, with the mode whose channel count SoundSwitch sends.
import { useEffect, useMemo, useRef, useState } from "react";
import { translate, useLanguage } from "../../base/i18n";
import type { FixtureLibrary, LibraryEntry } from "../../library/library";
import type { FixtureProfile } from "../../library/profile";
import { kMaxListed } from "../../editor/addFixtures/dialogChoices";
import { isVerified, sourceLabel } from "../../editor/library/fixtureSource";
import { useLibrarySearch } from "../../editor/library/librarySearch";
import { useFocusTrap } from "../../base/ui/focusTrap";
import { downloadAndTake } from "../../editor/share/downloadAndTake";
import type { ShareFixture } from "../../editor/share/shareTypes";
import { venueSearchText } from "../import/matchVenueLight";
import { footprintOf, type ImportRow } from "../import/importRows";
import type { VenueProfile } from "../venue/venueTypes";

export const SHARE_SHOWN = 8;

/** What the fixture editor is seeded with when the user makes the fixture there. */
export interface FixtureSeed {
  manufacturer: string;
  model: string;
  channels: number | null;
  /** What the new-fixture dialog searches for first. */
  search?: string;
}

export interface ProfilePickerProps {
  rows: readonly ImportRow[];
  /** The row the picker was opened from, and the rows of its group. */
  index: number;
  group: readonly number[];
  profiles: ReadonlyMap<string, VenueProfile>;
  library: FixtureLibrary;
  /** True while the fixture editor opened from here covers the picker. */
  covered: boolean;
  onUse(choice: { fixtureId: string; modeId: string }): void;
  /** Opens the fixture editor; absent where the program has none to open. */
  onCreate?: (seed: FixtureSeed) => void;
  onClose(): void;
  onOpenShareSite?: () => void;
}

/** The fixture's mode for SoundSwitch's channel count: its only mode of that count, else its only mode. */
export function modeFor(library: FixtureLibrary, fixture: FixtureProfile, channels: number | null): string | null {
  const fitting = fixture.modes.filter((m) => footprintOf(library, fixture.id, m.id) === channels);
  if (fitting.length === 1) return fitting[0]!.id;
  return fixture.modes.length === 1 ? fixture.modes[0]!.id : null;
}

const hasCount = (entry: LibraryEntry, channels: number) => entry.modes.some((m) => m[1] === channels);

function versionName(library: FixtureLibrary, id: string, source: string): string {
  if (source === "lumvik") return isVerified(library.get(id), undefined, library) ? translate("lumvik, verified") : "lumvik";
  if (source === "ofl" || source === "qlcplus") return sourceLabel(source).label;
  return sourceLabel("user").label;
}

function EntryButton({ entry, active, onChoose }: { entry: LibraryEntry; active: boolean; onChoose(): void }) {
  return (
    <button type="button" className={`picker-entry${active ? " active" : ""}`} aria-pressed={active} onClick={onChoose}>
      <span>
        {entry.manufacturer} {entry.model}
      </span>
      <span className="muted">{translate("{0} ch", { 0: [...new Set(entry.modes.map((m) => m[1]))].join(", ") })}</span>
    </button>
  );
}

function ShareSection({ matches, channels, fetching, onDownload, onMore }: {
  matches: readonly ShareFixture[];
  channels: number | null;
  fetching: number | null;
  onDownload(row: ShareFixture): void;
  onMore?: () => void;
}) {
  const ordered = channels === null ? matches : [...matches.filter((m) => m.modes.some((x) => x[1] === channels)), ...matches.filter((m) => !m.modes.some((x) => x[1] === channels))];
  if (ordered.length === 0) return null;
  return (
    <section className="picker-share">
      <h4>GDTF Share</h4>
      {ordered.slice(0, SHARE_SHOWN).map((row) => (
        <div key={row.rid} className="picker-share-row">
          <span>
            {row.manufacturer} {row.fixture}
          </span>
          <span className="muted">{translate("{0} ch", { 0: [...new Set(row.modes.map((m) => m[1]))].join(", ") })}</span>
          <button type="button" className="small" disabled={fetching !== null} onClick={() => onDownload(row)}>
            {translate("Download")}
          </button>
        </div>
      ))}
      {onMore && (
        <button type="button" className="link" onClick={onMore}>
          {translate("More in GDTF Share")}
        </button>
      )}
    </section>
  );
}

export function ProfilePicker(props: ProfilePickerProps) {
  useLanguage();
  const { rows, index, library } = props;
  const row = rows[index]!;
  const guid = row.light.guid.ok ? row.light.guid.value : null;
  const ssProfile = guid ? props.profiles.get(guid) : undefined;
  const channels = row.channels;
  const current = row.fixtureId ? library.get(row.fixtureId) : undefined;
  const [query, setQuery] = useState(() =>
    current ? `${current.manufacturer} ${current.model}` : ssProfile ? venueSearchText(ssProfile.manufacturer, ssProfile.name) : "",
  );
  const [selectedId, setSelectedId] = useState<string | null>(current?.id ?? null);
  const [modeId, setModeId] = useState<string | null>(row.modeId);
  const [error, setError] = useState<string | null>(null);
  const [fetching, setFetching] = useState<number | null>(null);
  const box = useRef<HTMLDivElement>(null);
  useFocusTrap(box);
  const search = useLibrarySearch(query, true, library);

  const results = search.results ?? [];
  const shown = results.slice(0, kMaxListed);
  const withCount = channels === null ? shown : shown.filter((e) => hasCount(e, channels));
  const others = channels === null ? [] : shown.filter((e) => !hasCount(e, channels));
  const selected = selectedId ? library.get(selectedId) : undefined;
  const versions = useMemo(() => (selectedId ? library.versions(selectedId) : []), [library, selectedId, selected]);

  const choose = async (id: string) => {
    setError(null);
    if (!library.get(id) && library.openRow(id)) await library.loadOpen([id]).catch(() => undefined);
    const fixture = library.get(id);
    if (!fixture) {
      setError(translate("lumvik couldn't read this fixture."));
      return;
    }
    setSelectedId(id);
    setModeId(modeFor(library, fixture, channels));
  };

  useEffect(() => {
    const onKey = (event: KeyboardEvent) => {
      if (event.key !== "Escape" || props.covered) return;
      event.stopPropagation();
      props.onClose();
    };
    window.addEventListener("keydown", onKey, true);
    return () => window.removeEventListener("keydown", onKey, true);
  }, [props.covered, props.onClose]);

  const title =
    props.group.length > 1
      ? translate("Profile for {0} fixtures", { 0: props.group.length })
      : translate("Profile for “{0}”", { 0: row.light.name || row.profile || "" });
  const modeCount = selected && modeId ? footprintOf(library, selected.id, modeId) : null;
  const list = (entries: readonly LibraryEntry[]) =>
    entries.map((e) => <EntryButton key={e.id} entry={e} active={library.rowOf(selectedId ?? "") === e.id || selectedId === e.id} onChoose={() => void choose(e.id)} />);

  return (
    <div
      className="modal-backdrop picker-backdrop"
      onMouseDown={(event) => {
        if (event.target === event.currentTarget) props.onClose();
      }}
    >
      <div ref={box} className="modal profile-picker" role="dialog" aria-modal="true" aria-label={title}>
        <header>
          <h3>{title}</h3>
          <p className="muted">
            {translate("SoundSwitch profile: {0}", { 0: ssProfile ? `${ssProfile.manufacturer} ${ssProfile.name}`.trim() : (row.profile ?? "?") })}
            {channels !== null && ` · ${translate("{0} ch", { 0: channels })}`}
          </p>
          <input type="search" aria-label={translate("Search fixtures")} placeholder={translate("Search fixtures")} value={query} onChange={(e) => setQuery(e.target.value)} />
        </header>
        <div className="picker-body">
          <div className="picker-results">
            {shown.length === 0 && <p className="muted">{translate("No fixture matches.")}</p>}
            {channels !== null && withCount.length > 0 && <h4>{translate("With a {0}-channel mode", { 0: channels })}</h4>}
            {list(withCount)}
            {others.length > 0 && (
              <details>
                <summary>{translate("Other matches")}</summary>
                {list(others)}
              </details>
            )}
            {results.length > kMaxListed && <p className="muted">{translate("{0} more. Add a word to narrow the search.", { 0: results.length - kMaxListed })}</p>}
            <ShareSection
              matches={search.shareMatches ?? []}
              channels={channels}
              fetching={fetching}
              onMore={props.onOpenShareSite}
              onDownload={(share) => void downloadAndTake(share, { setFetching, setError, take: (id) => void choose(id) })}
            />
          </div>
          <div className="picker-details">
            {error && (
              <p className="error" role="alert">
                {error}
              </p>
            )}
            {selected && (
              <>
                <h4>
                  {selected.manufacturer} {selected.model}
                </h4>
                <fieldset className="picker-modes">
                  <legend>{translate("What SoundSwitch sends")}</legend>
                  {channels !== null && <p className="muted">{translate("SoundSwitch sends {0} channels", { 0: channels })}</p>}
                  {selected.modes.map((m) => (
                    <button key={m.id} type="button" className="small" aria-pressed={m.id === modeId} title={m.name} onClick={() => setModeId(m.id)}>
                      {translate("{0} ch", { 0: footprintOf(library, selected.id, m.id) ?? "?" })}
                    </button>
                  ))}
                </fieldset>
                {versions.length > 1 && (
                  <div className="picker-versions" role="radiogroup">
                    {versions.map((v) => (
                      <label key={v.id}>
                        <input type="radio" name="picker-version" checked={v.id === selectedId} onChange={() => void choose(v.id)} />
                        {versionName(library, v.id, v.source)}
                      </label>
                    ))}
                  </div>
                )}
              </>
            )}
          </div>
        </div>
        <footer className="actions">
          {props.onCreate && (
            <button type="button" onClick={() => props.onCreate?.({
                  manufacturer: ssProfile?.manufacturer ?? "",
                  model: ssProfile?.name ?? row.profile ?? "",
                  channels,
                  search: ssProfile ? venueSearchText(ssProfile.manufacturer, ssProfile.name) : undefined,
                })}>
              {translate("Create a Fixture")}
            </button>
          )}
          <span className="spacer" />
          <button type="button" onClick={props.onClose}>
            {translate("Cancel")}
          </button>
          {selected && modeId && modeCount !== null && (
            <button type="button" className="primary" onClick={() => props.onUse({ fixtureId: selected.id, modeId })}>
              {translate("Use {0} · {1} ch", { 0: selected.model, 1: modeCount })}
            </button>
          )}
        </footer>
      </div>
    </div>
  );
}

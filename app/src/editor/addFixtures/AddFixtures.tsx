// "Add Fixtures": the library dialog. Browse or search the library and GDTF Share, look at a
// fixture, choose its mode, quantity and patch, and add the lights to the show; import,
// export, copy and delete the user's own fixtures from here too.
import { useDeferredValue, useEffect, useMemo, useRef, useState, useSyncExternalStore } from "react";
import { translate, useLanguage } from "../../base/i18n";
import { exportFixtureToFile, importFixtureFromFile } from "../../library/import/fixtureFiles/fixtureFileDialogs";
import type { ImportResult } from "../../library/import/fixtureFiles/fixtureFile";
import type { FixtureProfile } from "../../library/profile";
import { errorText } from "../../base/errorText";
import type { ShowFixture } from "../../show/showDocument";
import { GdtfShareView } from "../share/GdtfShareView";
import { useLibrarySearch } from "../library/librarySearch";
import { useFocusTrap } from "../../base/ui/focusTrap";
import { useSteady } from "../../base/ui/useSteady";
import { defaultHousingId, defaultModeId, isUserFixtureId, listing, makerOf, makerSource, type SourceId } from "./dialogChoices";
import { FixtureDetails, type PatchState } from "./FixtureDetails";
import { FixtureList } from "./FixtureList";
import { useLastSaved } from "./savedFixture";
import { importIntoLibrary, replaceInLibrary, type ImportOutcome } from "../../library/import/fixtureFiles/importIntoLibrary";
import { channelsNeeded, patchPlan } from "./patchNote";
import { pageServices, type AddFixturesServices, type EditorStart } from "./services";
import "./addFixtures.css";

export interface AddRequest {
  def: FixtureProfile;
  modeId: string;
  quantity: number;
  universe: number;
  address: number;
  housing?: string;
  sameAddress?: true;
}

export interface AddFixturesProps {
  lights: readonly ShowFixture[];
  defaultUniverse: number;
  onAdd(request: AddRequest): void;
  onSoundSwitch?: () => void;
  onClose(): void;
  onEditor?: (start: EditorStart) => void;
  initialFixture?: string;
  initialMode?: string;
  services?: AddFixturesServices;
}

interface Note {
  text: string;
  error: boolean;
  offer?: FixtureProfile;
}

const isBlank = (text: string) => text.trim() === "";

export function AddFixtures(props: AddFixturesProps) {
  useLanguage();
  const services = useMemo(() => props.services ?? pageServices(), [props.services]);
  const { library } = services;
  const libraryVersion = useSyncExternalStore(
    (listener) => library.subscribe(listener),
    () => library.version,
  );
  const initialDef = props.initialFixture ? library.get(props.initialFixture) : undefined;
  const [query, setQuery] = useState("");
  const [source, setSource] = useState<SourceId>(initialDef ? makerSource(initialDef.manufacturer) : "all");
  const [selectedId, setSelectedId] = useState<string | null>(null);
  const [shareRid, setShareRid] = useState<number | undefined>(undefined);
  const [patch, setPatch] = useState<PatchState>({ modeId: undefined, quantity: 1, universe: props.defaultUniverse, sameAddress: false, housingId: undefined });
  const [typed, setTyped] = useState<number | null>(null);
  const [note, setNote] = useState<Note | null>(null);
  const [deleting, setDeleting] = useState<FixtureProfile | null>(null);
  const [imported, setImported] = useState<ReadonlySet<string>>(new Set());
  const dialog = useRef<HTMLDivElement>(null);
  const listBox = useRef<HTMLDivElement>(null);
  useFocusTrap(dialog);
  // The library is most often opened to look for a fixture: the search takes the first key.
  const searchField = useRef<HTMLInputElement>(null);
  useEffect(() => searchField.current?.focus({ preventScroll: true }), []);
  // The delete question's buttons go with it: the dialog takes the focus back, so that its
  // keys (Escape, Tab) still work after the answer.
  const asked = useRef(false);
  useEffect(() => {
    if (deleting) asked.current = true;
    else if (asked.current) {
      asked.current = false;
      if (!dialog.current?.contains(document.activeElement)) dialog.current?.focus({ preventScroll: true });
    }
  }, [deleting]);

  // The list follows the search a render behind the field: the field echoes each key at once,
  // and a search over thousands of fixtures never holds up the next key.
  const listQuery = useDeferredValue(query);
  const searching = !isBlank(listQuery);
  const shareActive = source === "share";
  const search = useLibrarySearch(listQuery, !shareActive, library);
  const entries = useMemo(() => {
    if (shareActive) return [];
    if (searching) return search.results ?? [];
    const all = library.entries();
    if (source === "user") return all.filter((e) => isUserFixtureId(e.id));
    const maker = makerOf(source);
    return maker === null ? all : all.filter((e) => e.manufacturer === maker);
  }, [shareActive, searching, search.results, source, library, libraryVersion]);
  const listed = useMemo(() => listing(entries, source, searching), [entries, source, searching]);
  const userCount = useMemo(() => library.entries().filter((e) => isUserFixtureId(e.id)).length, [library, libraryVersion]);
  const makers = useMemo(() => library.makers(), [library, libraryVersion]);

  // The selection follows the list: the initial fixture first, else the first listed one.
  const firstListed = listed.groups[0]?.entries[0]?.id ?? null;
  const listedIds = useMemo(() => new Set(entries.map((e) => e.id)), [entries]);
  const lastList = useRef<string | null>(null);
  const wanted = useRef<string | null>(null);
  useEffect(() => {
    const listKey = `${source}\u0000${listQuery}`;
    const changed = lastList.current !== null && lastList.current !== listKey;
    lastList.current = listKey;
    if (changed) listBox.current?.scrollTo?.({ top: 0 });
    if (shareActive) return;
    setSelectedId((held) => {
      // A fixture to show (imported, saved, or first after a deletion) waits for the list it is in.
      const shown = wanted.current;
      if (shown !== null) {
        if (!listedIds.has(library.rowOf(shown))) return held;
        wanted.current = null;
        return shown;
      }
      if (held === null) {
        if (props.initialFixture && listedIds.has(library.rowOf(props.initialFixture))) return props.initialFixture;
        return source === "all" && !searching ? null : firstListed;
      }
      if (changed && !listedIds.has(library.rowOf(held))) return firstListed;
      return held;
    });
  }, [entries, source, listQuery]); // runs when the list changes, not on every selection

  const def = selectedId ? (library.inLayer("user", selectedId) ?? library.get(selectedId)) : undefined;

  // A newly chosen fixture starts from its own mode and housing; the typed address goes.
  useEffect(() => {
    if (!def) return;
    const initialMode = def.id === props.initialFixture ? props.initialMode : undefined;
    setPatch((held) => ({ ...held, modeId: defaultModeId(def, props.lights, initialMode), housingId: defaultHousingId(def, props.lights) }));
    setTyped(null);
  }, [def?.id]); // only when another fixture is chosen

  const footprint = def && patch.modeId ? (library.mode(def.id, patch.modeId)?.footprint ?? 0) : 0;
  const needed = channelsNeeded(footprint, patch.quantity, patch.sameAddress);
  const plan =
    def && footprint > 0
      ? patchPlan({
          footprint,
          quantity: patch.quantity,
          sameAddress: patch.sameAddress,
          typed,
          nextFree: services.patch.freeAddress(props.lights, patch.universe, needed),
        })
      : null;
  const canAdd = !!def && !!plan?.fits && !shareActive;

  const choose = async (id: string) => {
    if (library.openRow(id) && !library.get(id)) {
      try {
        await library.loadOpen([id]);
      } catch (error) {
        setNote({ text: errorText(error), error: true });
        return;
      }
    }
    setSelectedId(id);
  };

  const chooseRow = useSteady((id: string) => void choose(id));
  const openShareRow = useSteady((rid: number | undefined) => {
    setShareRid(rid);
    setSource("share");
  });

  const showInMine = (id: string, isNew: boolean) => {
    setQuery("");
    setSource("user");
    setSelectedId(id);
    wanted.current = id;
    if (isNew) setImported((held) => new Set(held).add(id));
  };

  // A fixture the editor (opened from here) saved: shown among the user's fixtures, chosen.
  const saved = useLastSaved();
  const seenSaved = useRef(saved);
  useEffect(() => {
    if (saved === seenSaved.current) return;
    seenSaved.current = saved;
    if (saved) showInMine(saved.id, true);
  }, [saved]);

  const applyOutcome = (outcome: ImportOutcome) => {
    if (outcome.show) showInMine(outcome.show.id, outcome.show.isNew);
    setNote(outcome.offer ? { text: outcome.offer.text, error: false, offer: outcome.offer.def } : (outcome.note ?? null));
  };

  const takeImport = async (result: ImportResult) => applyOutcome(await importIntoLibrary(result, services.userFixtures));

  const importFile = async () => {
    try {
      const result = await importFixtureFromFile(services.io, library.makers());
      if (result) await takeImport(result);
    } catch (error) {
      setNote({ text: translate("Couldn't import it: {0}", { 0: errorText(error) }), error: true });
    }
  };

  const exportFile = async (fixture: FixtureProfile) => {
    try {
      const path = await exportFixtureToFile(fixture, services.io);
      if (path)
        setNote({
          text: translate("Saved {0} {1} to {2}. Send it to another DJ to import.", { 0: fixture.manufacturer, 1: fixture.model, 2: path }),
          error: false,
        });
    } catch (error) {
      setNote({ text: translate("Couldn't export it: {0}", { 0: errorText(error) }), error: true });
    }
  };

  const remove = async (fixture: FixtureProfile) => {
    setDeleting(null);
    try {
      await services.userFixtures.remove(fixture.id);
    } catch (error) {
      setNote({ text: translate("Couldn't delete it: {0}", { 0: errorText(error) }), error: true });
      return;
    }
    const stillThere = library.entries().some((e) => e.manufacturer === fixture.manufacturer);
    setQuery("");
    const next = stillThere ? makerSource(fixture.manufacturer) : "all";
    const rest = library.entries().filter((e) => !stillThere || e.manufacturer === fixture.manufacturer);
    setSource(next);
    const first = listing(rest, next, false).groups[0]?.entries[0]?.id ?? null;
    setSelectedId(first);
    wanted.current = first;
  };

  const add = () => {
    if (!def || !plan?.fits || !patch.modeId) return;
    const request: AddRequest = { def, modeId: patch.modeId, quantity: patch.quantity, universe: patch.universe, address: plan.start };
    if ((def.housings ?? []).length > 1 && patch.housingId) request.housing = patch.housingId;
    if (patch.sameAddress && patch.quantity > 1) request.sameAddress = true;
    props.onAdd(request);
  };

  const sourceButton = (id: SourceId, label: string, extra?: { title?: string; count?: number }) => {
    const active = source === id && (id === "share" || !searching);
    return (
      <button
        key={id}
        type="button"
        className={`library-source${active ? " active" : ""}`}
        aria-pressed={active}
        title={extra?.title}
        onClick={() => {
          setSource(id);
          if (id === "share") setShareRid(undefined);
          else setQuery("");
        }}
      >
        <span>{label}</span>
        {extra?.count !== undefined && <span className="muted">{extra.count}</span>}
      </button>
    );
  };

  return (
    <div
      className="modal-backdrop"
      onMouseDown={(event) => {
        if (event.target === event.currentTarget) props.onClose();
      }}
    >
      <div
        ref={dialog}
        className="modal add-fixtures"
        role="dialog"
        aria-modal="true"
        aria-label={translate("Add Fixtures")}
        onKeyDown={(event) => {
          if (event.key === "Escape") {
            event.stopPropagation();
            props.onClose();
          }
        }}
      >
        <header>
          <h3>{translate("Add Fixtures")}</h3>
          <input
            ref={searchField}
            type="search"
            className="library-search"
            placeholder={shareActive ? translate("Search GDTF Share") : translate("Search fixtures")}
            aria-label={shareActive ? translate("Search GDTF Share") : translate("Search fixtures")}
            value={query}
            onChange={(event) => setQuery(event.target.value)}
          />
        </header>
        <div className="add-fixtures-body">
          <nav className="library-sources">
            {userCount > 0 && (
              <>
                <h4>{translate("Yours")}</h4>
                {sourceButton("user", translate("My Fixtures"), { count: userCount })}
              </>
            )}
            <h4>{translate("Online")}</h4>
            {sourceButton("share", "GDTF Share", {
              title: translate("GDTF Share is a free online library of fixtures, many made by their manufacturers."),
            })}
            <h4>{translate("Manufacturers")}</h4>
            {sourceButton("all", translate("All Fixtures"))}
            {makers.map((maker) => sourceButton(makerSource(maker), maker))}
          </nav>
          {shareActive ? (
            <div className="library-share">
              <GdtfShareView key={shareRid ?? "list"} query={query} initialRid={shareRid} onDownloaded={(r) => void takeImport(r)} onShow={(id) => showInMine(id, false)} />
            </div>
          ) : (
            <>
              <div className="library-list" ref={listBox}>
                <FixtureList
                  listing={listed}
                  query={listQuery}
                  activeRow={selectedId ? library.rowOf(selectedId) : null}
                  showMaker={searching || source === "user"}
                  importedIds={imported}
                  shareMatches={searching ? search.shareMatches : null}
                  shareLoaded={search.shareList !== null}
                  onChoose={chooseRow}
                  onShareRow={openShareRow}
                />
              </div>
              <div className="library-details">
                {def ? (
                  <FixtureDetails
                    def={def}
                    library={library}
                    patch={patch}
                    plan={plan}
                    onPatch={({ typed: nextTyped, ...change }) => {
                      setPatch((held) => ({ ...held, ...change }));
                      if (nextTyped !== undefined) setTyped(nextTyped);
                    }}
                    onChoose={(id) => void choose(id)}
                    onEditor={props.onEditor}
                    onExport={(fixture) => void exportFile(fixture)}
                    onDelete={setDeleting}
                  />
                ) : (
                  <p className="muted">{translate("Choose a fixture, or search for yours.")}</p>
                )}
              </div>
            </>
          )}
        </div>
        {deleting && (
          <div className="library-note" role="alertdialog">
            <span>{translate("Delete it from your fixtures? Shows that use it keep their copy.")}</span>
            <button type="button" className="danger" onClick={() => void remove(deleting)}>
              {translate("Delete")}
            </button>
            <button type="button" onClick={() => setDeleting(null)}>
              {translate("Keep")}
            </button>
          </div>
        )}
        {note && (
          <div className={`library-note${note.error ? " error" : ""}`} role={note.error ? "alert" : "status"}>
            <span>{note.text}</span>
            {note.offer && (
              <>
                <button
                  type="button"
                  onClick={() => {
                    const offer = note.offer!;
                    setNote(null);
                    void replaceInLibrary(offer, services.userFixtures).then(applyOutcome);
                  }}
                >
                  {translate("Replace")}
                </button>
                <button type="button" onClick={() => setNote(null)}>
                  {translate("Keep Mine")}
                </button>
              </>
            )}
          </div>
        )}
        <footer className="actions">
          <button
            type="button"
            title={translate("Add a fixture file: one another DJ exported from lumvik, or from Open Fixture Library (.json), QLC+ (.qxf) or GDTF (.gdtf)")}
            onClick={() => void importFile()}
          >
            {translate("Import a Fixture…")}
          </button>
          {props.onSoundSwitch && (
            <button type="button" title={translate("Bring in the fixtures of a venue you patched in SoundSwitch")} onClick={props.onSoundSwitch}>
              {translate("From SoundSwitch…")}
            </button>
          )}
          {props.onEditor && (
            <button
              type="button"
              title={translate("Not in the list? Start from a generic fixture and set its channels from your fixture's manual")}
              onClick={() => props.onEditor?.({ kind: "new" })}
            >
              {translate("Create a Fixture")}
            </button>
          )}
          <span className="spacer" />
          <button type="button" onClick={props.onClose}>
            {translate("Cancel")}
          </button>
          <button type="button" className="primary" disabled={!canAdd} title={translate("Close this and click the stage where you want it")} onClick={add}>
            {patch.quantity > 1 ? translate("Add {0} fixtures", { 0: patch.quantity }) : translate("Add fixture")}
          </button>
        </footer>
      </div>
    </div>
  );
}

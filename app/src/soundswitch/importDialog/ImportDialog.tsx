// "Import from SoundSwitch": pick a project and a venue, review what lumvik matched for each
// light, fill in what it could not tell, and add the fixtures. Nothing is written into the
// SoundSwitch project.
import { useCallback, useEffect, useMemo, useRef, useState } from "react";
import { translate, useLanguage } from "../../base/i18n";
import type { FixtureProfile } from "../../library/profile";
import { useFocusTrap } from "../../base/ui/focusTrap";
import type { SoundSwitchProjectRef } from "../../base/bridge/types";
import type { ShowDocument, ShowFixture } from "../../show/showDocument";
import { canImport, importedFixtures } from "../import/importFixtures";
import { applyProfileChoice, changeRow, importRows, rowGroup, venueOpenFixtures, type ImportRow, type RememberedChoice, type RowChange } from "../import/importRows";
import { pageImportServices, type ImportServices } from "./importServices";
import { readFailure } from "./importTexts";
import { LiveBadge } from "./LiveBadge";
import { modeFor, ProfilePicker, type FixtureSeed } from "./ProfilePicker";
import { ProjectStep, type ProjectRead } from "./ProjectStep";
import { ReviewStep, rowsToChoose } from "./ReviewStep";
import "./importDialog.css";

export interface ImportDialogProps {
  show: ShowDocument;
  /** Given the new show fixtures; the host places and adds them. */
  onAdd(fixtures: ShowFixture[]): void;
  /** Opens the fixture editor seeded for a new fixture; absent where there is none. */
  onCreate?: (seed: FixtureSeed) => void;
  /** True while the fixture editor opened from here is showing. */
  covered?: boolean;
  /** The fixture made in that editor, once; the host clears it after `onCreatedTaken`. */
  created?: FixtureProfile | null;
  onCreatedTaken?: () => void;
  onClose(): void;
  onOpenShareSite?: () => void;
  services?: ImportServices;
}

export function ImportDialog(props: ImportDialogProps) {
  useLanguage();
  const services = useMemo(() => props.services ?? pageImportServices(), [props.services]);
  const { library } = services;
  const [projects, setProjects] = useState<SoundSwitchProjectRef[] | null>(null);
  const [selected, setSelected] = useState<string | null>(null);
  const [read, setRead] = useState<ProjectRead | null>(null);
  const [venueId, setVenueId] = useState<string | null>(null);
  const [rows, setRows] = useState<ImportRow[] | null>(null);
  const [remembered, setRemembered] = useState<RememberedChoice[]>([]);
  const [busy, setBusy] = useState(false);
  const [retry, setRetry] = useState(0);
  const [picking, setPicking] = useState<number | null>(null);
  const box = useRef<HTMLDivElement>(null);
  useFocusTrap(box);

  useEffect(() => {
    let live = true;
    services
      .projects()
      .catch(() => [] as SoundSwitchProjectRef[])
      .then((list) => {
        if (!live) return;
        setProjects(list);
        setSelected((held) => held ?? list.find((p) => p.exists)?.path ?? null);
      });
    return () => {
      live = false;
    };
  }, [services]);

  useEffect(() => {
    if (selected === null) return;
    let live = true;
    setRead({ state: "reading" });
    setVenueId(null);
    void (async () => {
      try {
        const project = await services.readProject(selected);
        const file = await services.readVenues(project.venues);
        if (!live) return;
        setRead({ state: "read", project, file });
        setVenueId(file.venues.find((v) => v.lights.length > 0)?.id ?? null);
      } catch (reason) {
        if (live) setRead({ state: "failed", failure: readFailure(reason) });
      }
    })();
    return () => {
      live = false;
    };
  }, [selected, retry, services]);

  const file = read?.state === "read" ? read.file : null;
  const venue = file?.venues.find((v) => v.id === venueId && v.lights.length > 0) ?? null;

  const chooseAnother = async () => {
    const path = await services.chooseFolder(translate("Choose a SoundSwitch Project")).catch(() => null);
    if (!path) return;
    setProjects((held) => (held?.some((p) => p.path === path) ? held : [...(held ?? []), { path, source: "chosen", exists: true }]));
    setSelected(path);
    setRetry((n) => n + 1);
  };

  const next = async () => {
    if (!venue || !file) return;
    setBusy(true);
    await library.loadOpen(venueOpenFixtures(venue, file.profiles, library, remembered)).catch(() => undefined);
    setRows(importRows(venue, file.profiles, library, props.show, remembered));
    setBusy(false);
  };

  const change = (index: number, delta: RowChange) => {
    if (!rows) return;
    const out = changeRow(rows, index, delta, library, props.show, remembered);
    setRows(out.rows);
    setRemembered(out.remembered);
  };

  const use = useCallback(
    (choice: { fixtureId: string; modeId: string }) => {
      if (!rows || picking === null) return;
      const out = applyProfileChoice(rows, picking, choice, library, props.show, remembered);
      setRows(out.rows);
      setRemembered(out.remembered);
      setPicking(null);
    },
    [rows, picking, library, props.show, remembered],
  );

  // A fixture made in the editor from the picker goes to the picker's rows.
  const { created, onCreatedTaken } = props;
  useEffect(() => {
    if (!created) return;
    onCreatedTaken?.();
    const row = picking !== null ? rows?.[picking] : undefined;
    const modeId = row ? modeFor(library, created, row.channels) ?? created.modes[0]?.id : undefined;
    if (row && modeId) use({ fixtureId: created.id, modeId });
  }, [created]); // once per fixture handed back

  const closeTop = () => {
    if (props.covered) return;
    if (picking !== null) setPicking(null);
    else props.onClose();
  };

  const title = rows && venue ? translate("Import “{0}”", { 0: venue.name }) : translate("Import from SoundSwitch");
  const included = rows?.filter((r) => r.include).length ?? 0;
  const toChoose = rows ? rowsToChoose(rows, library, props.show) : 0;
  const addable = rows !== null && canImport(rows, library, props.show);

  return (
    <div
      className="modal-backdrop"
      onMouseDown={(event) => {
        if (event.target === event.currentTarget) closeTop();
      }}
    >
      <div
        ref={box}
        className="modal ss-import"
        role="dialog"
        aria-modal="true"
        aria-label={title}
        onKeyDown={(event) => {
          if (event.key === "Escape" && picking === null && !props.covered) {
            event.stopPropagation();
            props.onClose();
          }
        }}
      >
        <header>
          <h3>{title}</h3>
          {rows && toChoose > 0 && (
            <span className="pill pill-warn">{toChoose === 1 ? translate("1 to choose") : translate("{0} to choose", { 0: toChoose })}</span>
          )}
        </header>
        {rows ? (
          <ReviewStep rows={rows} show={props.show} library={library} onChange={change} onPick={setPicking} />
        ) : (
          <ProjectStep
            projects={projects}
            selected={selected}
            read={read}
            venueId={venueId}
            onSelect={setSelected}
            onChooseAnother={() => void chooseAnother()}
            onRetry={() => setRetry((n) => n + 1)}
            onVenue={setVenueId}
          />
        )}
        <footer className="actions">
          {rows ? (
            <>
              <LiveBadge rows={rows} show={props.show} library={library} dmx={services.dmx} />
              <span className="spacer" />
              <button type="button" onClick={() => setRows(null)}>
                {translate("Back")}
              </button>
              <button
                type="button"
                className="primary"
                disabled={!addable}
                title={addable ? undefined : translate("Fill in what is marked, or leave those fixtures out")}
                onClick={() => props.onAdd(importedFixtures(rows, library, props.show))}
              >
                {included === 1 ? translate("Add 1 fixture") : translate("Add {0} fixtures", { 0: included })}
              </button>
            </>
          ) : (
            <>
              <span className="spacer" />
              <button type="button" onClick={props.onClose}>
                {translate("Cancel")}
              </button>
              <button type="button" className="primary" disabled={!venue || busy} onClick={() => void next()}>
                {translate("Next")}
              </button>
            </>
          )}
        </footer>
      </div>
      {rows && picking !== null && file && (
        <ProfilePicker
          rows={rows}
          index={picking}
          group={rowGroup(rows, picking)}
          profiles={file.profiles}
          library={library}
          covered={!!props.covered}
          onUse={use}
          onCreate={props.onCreate}
          onClose={() => setPicking(null)}
          onOpenShareSite={props.onOpenShareSite}
        />
      )}
    </div>
  );
}

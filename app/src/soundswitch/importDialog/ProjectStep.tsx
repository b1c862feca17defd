// The import dialog's first step: the SoundSwitch projects, the chosen one's read and its
// venues.
import { translate, useLanguage } from "../../base/i18n";
import type { SoundSwitchProject, SoundSwitchProjectRef } from "../../base/bridge/types";
import type { Venue, VenueFile } from "../venue/venueTypes";
import { failureText, savedText, showsMessage, TESTED_VERSIONS, versionText, type ReadFailure } from "./importTexts";

export type ProjectRead =
  | { state: "reading" }
  | { state: "read"; project: SoundSwitchProject; file: VenueFile }
  | { state: "failed"; failure: ReadFailure };

export interface ProjectStepProps {
  projects: readonly SoundSwitchProjectRef[] | null;
  selected: string | null;
  read: ProjectRead | null;
  venueId: string | null;
  onSelect(path: string): void;
  onChooseAnother(): void;
  onRetry(): void;
  onVenue(id: string): void;
}

const lastComponent = (path: string): string => path.replace(/[\\/]+$/, "").split(/[\\/]/).pop() || path;

function Pill({ text, tip, tone = "" }: { text: string; tip?: string; tone?: string }) {
  return (
    <span className={tone ? `pill pill-${tone}` : "pill"} title={tip}>
      {text}
    </span>
  );
}

function ProjectChoice({ project, checked, onSelect }: { project: SoundSwitchProjectRef; checked: boolean; onSelect(): void }) {
  return (
    <label className={`project-choice${project.exists ? "" : " missing"}`}>
      <input type="radio" name="ss-project" checked={checked} disabled={!project.exists} onChange={onSelect} />
      <span className="project-text">
        <span className="project-name">
          {lastComponent(project.path)}
          {project.source === "openInSoundSwitch" && <Pill text={translate("Open in SoundSwitch")} />}
          {!project.exists && <Pill text={translate("Not found")} tone="warn" />}
          <Pill text={translate("Read Only")} tip={translate("lumvik reads this project and never changes it.")} />
        </span>
        <span className="project-path muted">{project.path}</span>
      </span>
    </label>
  );
}

const venueCount = (venue: Venue): string =>
  venue.lights.length === 1 ? translate("1 fixture") : translate("{0} fixtures", { 0: venue.lights.length });

function ReadState({ read, venueId, onRetry, onVenue }: Pick<ProjectStepProps, "venueId" | "onRetry" | "onVenue"> & { read: ProjectRead }) {
  if (read.state === "reading") return <p className="muted">{translate("Reading the project…")}</p>;
  if (read.state === "failed") {
    return (
      <div className="read-failed" role="alert">
        <p>{failureText(read.failure)}</p>
        {showsMessage(read.failure) && <p className="muted">{read.failure.message}</p>}
        {read.failure.kind !== "not-a-project" && (
          <button type="button" onClick={onRetry}>
            {translate("Try Again")}
          </button>
        )}
      </div>
    );
  }
  const { project, file } = read;
  const version = versionText(project.version);
  return (
    <div className="project-read">
      <p className="muted">
        {savedText(project.venuesSavedMs, project.version)}
        {version !== null && !TESTED_VERSIONS.includes(version) && (
          <Pill
            text={translate("Not tested with this version")}
            tip={translate("lumvik reads venues the way SoundSwitch 2.11 saves them. Check the addresses in the next step.")}
            tone="warn"
          />
        )}
      </p>
      {file.venues.length === 0 ? (
        <p>{translate("lumvik found no venues in this project.")}</p>
      ) : (
        <div className="venue-list" role="radiogroup">
          {file.venues.map((venue) => (
            <label key={venue.id} className="venue-choice">
              <input type="radio" name="ss-venue" checked={venue.id === venueId} disabled={venue.lights.length === 0} onChange={() => onVenue(venue.id)} />
              <span>{venue.name}</span>
              <span className="muted">{venueCount(venue)}</span>
            </label>
          ))}
        </div>
      )}
    </div>
  );
}

export function ProjectStep(props: ProjectStepProps) {
  useLanguage();
  const { projects } = props;
  return (
    <div className="project-step">
      {projects === null ? (
        <p className="muted">{translate("Looking for SoundSwitch projects…")}</p>
      ) : projects.length === 0 ? (
        <p>{translate("No SoundSwitch project found. Choose its folder: its name ends in .ssproj.")}</p>
      ) : (
        <div className="project-list" role="radiogroup">
          {projects.map((project) => (
            <ProjectChoice key={project.path} project={project} checked={project.path === props.selected} onSelect={() => props.onSelect(project.path)} />
          ))}
        </div>
      )}
      <div>
        <button type="button" onClick={props.onChooseAnother}>
          {translate("Choose Another Project…")}
        </button>
      </div>
      {props.read && <ReadState read={props.read} venueId={props.venueId} onRetry={props.onRetry} onVenue={props.onVenue} />}
    </div>
  );
}

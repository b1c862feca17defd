// The update sheet: the new version with its release notes, then downloading with a
// progress bar and restarting into it. Its state and actions belong to the editor root.
import { useEffect } from "react";
import { currentLanguage, translate, useLanguage } from "../../base/i18n";
import { Icon, type IconName } from "../../base/ui/Icon";
import type { UpdateProgress } from "../../base/bridge/types";
import { megabytes, releaseSections, sheetPercent, type NoteKind, type NotesOfOffer } from "./releaseNotes";
import "./sheets.css";

export interface UpdateSheetProps {
  offer: NotesOfOffer & { ready: boolean };
  progress: UpdateProgress | null;
  restarting: boolean;
  error: string | null;
  recording: boolean;
  onDownload(): void;
  onRestart(): void;
  onLater(): void;
  onSkip(): void;
  onSeeAll(): void;
}

const ICONS: Record<NoteKind, IconName> = { breaking: "warn", new: "sparkle", improved: "bolt", fixed: "check", other: "chevronRight" };

function kindHeading(kind: NoteKind, title: string): string {
  if (kind === "breaking") return translate("Before you update");
  if (kind === "new") return translate("New");
  if (kind === "improved") return translate("Improved");
  if (kind === "fixed") return translate("Fixed");
  return title;
}

// The application's icon (128 × 128 pixels at double density): a spotlight over a stage.
function AppIcon() {
  return (
    <svg width={64} height={64} viewBox="0 0 64 64" aria-hidden="true">
      <rect x="2" y="2" width="60" height="60" rx="14" fill="#16181f" stroke="#2a2e38" />
      <path d="M26 16h12l12 32H14Z" fill="#4f7cff" opacity="0.35" />
      <circle cx="32" cy="16" r="6" fill="#e9edf5" />
      <rect x="12" y="48" width="40" height="4" rx="2" fill="#e9edf5" opacity="0.8" />
    </svg>
  );
}

function Progress({ progress, restarting }: { progress: UpdateProgress | null; restarting: boolean }) {
  const percent = sheetPercent(progress);
  return (
    <div className="update-progress">
      <div role="status">
        {restarting ? translate("Installing and restarting…") : translate("Downloading…")}
        {!restarting && progress && (
          <>
            {" "}
            {progress.total !== null
              ? translate("{0} of {1}", { 0: megabytes(progress.downloaded), 1: megabytes(progress.total) })
              : megabytes(progress.downloaded)}
            {percent !== null && (
              <>
                {" "}
                <b>{percent}%</b>
              </>
            )}
          </>
        )}
      </div>
      <div
        className={percent === null ? "track indeterminate" : "track"}
        role="progressbar"
        aria-label={translate("Update")}
        aria-valuemin={0}
        aria-valuemax={100}
        aria-valuenow={percent ?? undefined}
      >
        <div className="fill" style={percent === null ? undefined : { width: `${percent}%` }} />
      </div>
    </div>
  );
}

export function UpdateSheet(props: UpdateSheetProps) {
  useLanguage();
  const { offer, progress, restarting, error, recording } = props;
  const downloading = progress !== null;
  const sections = releaseSections(offer, currentLanguage());
  const title = offer.ready
    ? translate("lumvik {0} is ready", { 0: offer.version })
    : translate("lumvik {0} is available", { 0: offer.version });
  const onLater = props.onLater;
  useEffect(() => {
    const onKey = (event: KeyboardEvent) => {
      if (event.key === "Escape" && !restarting) onLater();
    };
    window.addEventListener("keydown", onKey);
    return () => window.removeEventListener("keydown", onKey);
  }, [restarting, onLater]);

  const classes = ["modal", "update-sheet", (downloading || restarting) && "installing", offer.ready && "ready"].filter(Boolean).join(" ");
  return (
    <div className="modal-backdrop">
      <div className={classes} role="dialog" aria-modal="true" aria-labelledby="update-title">
        <header className="update-header">
          <div className="app-icon" aria-hidden="true">
            <AppIcon />
            {offer.ready && (
              <span className="badge">
                <Icon name="check" size={12} />
              </span>
            )}
          </div>
          <div>
            <h2 id="update-title">{title}</h2>
            <div className="versions" role="group" aria-label={translate("From {0} to {1}", { 0: offer.currentVersion, 1: offer.version })}>
              <span className="chip" title={translate("Installed")}>
                {offer.currentVersion}
              </span>
              <Icon name="arrowRight" size={14} />
              <span className="chip new" title={translate("New version")}>
                {offer.version}
              </span>
            </div>
          </div>
        </header>
        <div className="changelog" aria-label={translate("What's New")}>
          {sections.length === 0 ? (
            <p className="muted">{translate("Small improvements behind the scenes.")}</p>
          ) : (
            sections.map((section, at) => (
              <div key={at} className={`note-section note-${section.kind}`}>
                {(section.kind !== "other" || section.title !== "") && (
                  <h3>
                    <Icon name={ICONS[section.kind]} size={14} />
                    {kindHeading(section.kind, section.title)}
                    {section.items.length > 1 && <span className="count">{section.items.length}</span>}
                  </h3>
                )}
                {section.text.map((paragraph, n) => (
                  <p key={n}>{paragraph}</p>
                ))}
                {section.items.length > 0 && (
                  <ul>
                    {section.items.map((item, n) => (
                      <li key={n}>{item}</li>
                    ))}
                  </ul>
                )}
              </div>
            ))
          )}
        </div>
        <button type="button" className="link" onClick={props.onSeeAll}>
          {translate("See All Changes")}
        </button>
        {recording && offer.ready && (
          <div className="callout warning">
            <span className="rec-mark" aria-hidden="true" />
            {translate("Stop the recording before updating.")}
          </div>
        )}
        {error && (
          <div className="callout error" role="alert">
            <Icon name="warn" size={14} />
            {error}
          </div>
        )}
        <footer className="sheet-buttons">
          {restarting ? (
            <Progress progress={progress} restarting />
          ) : downloading ? (
            <>
              <Progress progress={progress} restarting={false} />
              <button type="button" className="secondary" onClick={props.onLater}>
                {translate("Hide")}
              </button>
            </>
          ) : offer.ready ? (
            <>
              <span className="hint">{translate("Or it installs when you quit lumvik.")}</span>
              <button type="button" className="secondary" onClick={props.onLater}>
                {translate("Later")}
              </button>
              <button type="button" className="primary" disabled={recording} onClick={props.onRestart}>
                <Icon name="restart" size={14} />
                {translate("Restart to Update")}
              </button>
            </>
          ) : (
            <>
              <button type="button" className="secondary skip" onClick={props.onSkip}>
                {translate("Skip This Version")}
              </button>
              <button type="button" className="secondary" onClick={props.onLater}>
                {translate("Later")}
              </button>
              <button type="button" className="primary" onClick={props.onDownload}>
                <Icon name="download" size={14} />
                {error ? translate("Try Again") : translate("Update Now")}
              </button>
            </>
          )}
        </footer>
      </div>
    </div>
  );
}

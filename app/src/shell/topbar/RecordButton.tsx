// The record button and its popover: start a named recording, or follow and stop the one
// that runs; the newest recordings to play; the way to all of them.
import { useState } from "react";
import { translate } from "../../base/i18n";
import { defaultRecordingName, formatCount, formatCreated, formatElapsed } from "../../base/units/formats";
import { Icon } from "../../base/ui/Icon";
import type { RecordingSummary, StatusSnapshot } from "../../base/bridge/types";
import { usePopover } from "../../base/ui/usePopover";

const RECENT_COUNT = 3;

export interface RecordButtonProps {
  status: StatusSnapshot | null;
  receiving: boolean;
  recordings: readonly RecordingSummary[];
  onStartRecording: (name: string) => void;
  onStopRecording: () => void;
  onRecordMusic: (on: boolean) => void;
  onPlay: (file: string) => void;
  onAllRecordings: () => void;
  onOpenChange?: (open: boolean) => void;
}

interface RunningRecording {
  name: string;
  elapsedMs: number;
  frames: number;
  music: string | null;
}

function runningRecording(status: StatusSnapshot | null): RunningRecording | null {
  const r = status?.recording;
  if (!r) return null;
  return {
    name: typeof r.name === "string" ? r.name : "",
    elapsedMs: typeof r.elapsedMs === "number" ? r.elapsedMs : 0,
    frames: typeof r.frames === "number" ? r.frames : 0,
    music: typeof r.music === "string" ? r.music : null,
  };
}

const metaOf = (r: RecordingSummary) => (typeof r.meta === "object" && r.meta !== null ? (r.meta as Record<string, unknown>) : {});
const textOf = (v: unknown) => (typeof v === "string" ? v : "");
const createdOf = (r: RecordingSummary) => textOf(metaOf(r).created);
const byText = (a: string, b: string) => (a < b ? -1 : a > b ? 1 : 0);

export function RecordButton(props: RecordButtonProps) {
  const { status, receiving, recordings } = props;
  const { open, setOpen, root } = usePopover(props.onOpenChange);
  const [name, setName] = useState("");
  const running = runningRecording(status);
  const recent = [...recordings].sort((a, b) => byText(createdOf(b), createdOf(a))).slice(0, RECENT_COUNT);

  const start = (event: React.FormEvent) => {
    event.preventDefault();
    setOpen(false);
    props.onStartRecording(name.trim() || defaultRecordingName(new Date()));
    setName("");
  };

  return (
    <div className="popover-anchor" ref={root}>
      <button
        type="button"
        className={running ? "record-button recording" : "record-button"}
        data-coach="record"
        title={running ? translate("Recording “{0}”", { 0: running.name }) : translate("Record the live show")}
        aria-expanded={open}
        onClick={() => setOpen(!open)}
      >
        <span className="record-mark" aria-hidden="true" />
        {running && <span className="record-time">{formatElapsed(running.elapsedMs)}</span>}
      </button>
      {open && (
        <div className="record-popover popover" role="dialog" aria-label={translate("Record the live show")}>
          {running ? (
            <div className="record-running">
              <strong>{translate("Recording “{0}”", { 0: running.name })}</strong>
              <p className="muted">
                {formatElapsed(running.elapsedMs)} · {formatCount(running.frames)} {translate("frames")}
                {running.music === "music" && <Icon name="music" size={14} title={translate("Recording SoundSwitch’s music")} />}
              </p>
              {(running.music === "waiting" || running.music === "silence") && (
                <p className="warn" title={translate("If SoundSwitch is playing, check that its sound reaches this computer.")}>
                  {translate("No music from SoundSwitch")}
                </p>
              )}
              <button
                type="button"
                className="danger"
                onClick={() => {
                  setOpen(false);
                  props.onStopRecording();
                }}
              >
                {translate("Stop")}
              </button>
            </div>
          ) : (
            <form className="record-form" onSubmit={start}>
              <input autoFocus aria-label={translate("Name")} value={name} placeholder={defaultRecordingName(new Date())} onChange={(event) => setName(event.target.value)} />
              {!receiving && <p className="muted">{translate("No DMX right now")}</p>}
              {status?.musicSupported && (
                <label className="switch" title={translate("SoundSwitch’s music, to replay with the DMX.")}>
                  <input type="checkbox" role="switch" checked={status.recordMusic} onChange={(event) => props.onRecordMusic(event.target.checked)} />
                  {translate("Record music")}
                </label>
              )}
              <button
                type="submit"
                className="primary"
                title={receiving ? translate("Record the live show") : translate("Start now; frames are saved as soon as DMX arrives")}
              >
                {translate("Start Recording")}
              </button>
            </form>
          )}
          {recent.length > 0 && (
            <ul className="recent-recordings">
              {recent.map((r) => (
                <li key={r.file}>
                  <button
                    type="button"
                    className="ghost"
                    title={translate("Play")}
                    disabled={running !== null}
                    onClick={() => {
                      setOpen(false);
                      props.onPlay(r.file);
                    }}
                  >
                    <span>{textOf(metaOf(r).name) || r.file}</span>
                    <span className="muted">
                      {formatCreated(createdOf(r))} · {formatElapsed(typeof r.durationMs === "number" ? r.durationMs : 0)}
                    </span>
                  </button>
                </li>
              ))}
            </ul>
          )}
          <button
            type="button"
            className="ghost small"
            onClick={() => {
              setOpen(false);
              props.onAllRecordings();
            }}
          >
            {translate("All Recordings…")}
          </button>
        </div>
      )}
    </div>
  );
}

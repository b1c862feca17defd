// The replay controls under the stage and the recordings list in the dock.
import { useState } from "react";
import { translate } from "../../base/i18n";
import { Icon } from "../../base/ui/Icon";
import { formatBytes, formatCreated, formatElapsed } from "../../base/units/formats";
import type { RecordingSummary, StatusSnapshot } from "../../base/bridge/types";
import { playbackOf, usePlaybackPosition, type PlaybackStatus } from "./playbackPosition";
import "./transport.css";
import type { TransportActions } from "../../slots/editorSlots";
export type { TransportActions };

export interface TransportProps {
  status: StatusSnapshot | null;
  recordings: readonly RecordingSummary[];
  actions: TransportActions;
  part: "transport" | "list" | "both";
}

const SPEEDS = [0.25, 0.5, 1, 2];

export function Transport({ status, recordings, actions, part }: TransportProps) {
  const playback = playbackOf(status?.playback);
  if (part === "transport") {
    if (!playback) return null;
    return (
      <section className="show-panel transport-only capsule-bar">
        <TransportBar playback={playback} status={status} actions={actions} />
      </section>
    );
  }
  const list = <RecordingsList status={status} recordings={recordings} actions={actions} playing={playback?.file ?? null} />;
  if (part === "list") return <section className="show-panel list-only">{list}</section>;
  return (
    <section className="show-panel">
      {playback && <TransportBar playback={playback} status={status} actions={actions} />}
      {list}
    </section>
  );
}

function TransportBar({ playback, status, actions }: { playback: PlaybackStatus; status: StatusSnapshot | null; actions: TransportActions }) {
  const shown = usePlaybackPosition(playback);
  const [dragged, setDragged] = useState<number | null>(null);
  const commit = () => {
    if (dragged === null) return;
    actions.playback("seek", dragged);
    setDragged(null);
  };
  return (
    <div className="transport">
      <button
        type="button"
        className="round primary"
        title={playback.playing ? translate("Pause") : translate("Play")}
        onClick={() => actions.playback(playback.playing ? "pause" : "play")}
      >
        {playback.playing ? "❚❚" : "▶"}
      </button>
      <div className="seek">
        <span className="time">{formatElapsed(dragged ?? shown)}</span>
        <input
          type="range"
          aria-label={translate("Position")}
          min={0}
          max={Math.max(1, playback.durationMs)}
          step={10}
          value={dragged ?? shown}
          onChange={(event) => setDragged(Number(event.target.value))}
          onPointerUp={commit}
          onKeyUp={commit}
        />
        <span className="time">{formatElapsed(playback.durationMs)}</span>
      </div>
      <label className="loop">
        <input type="checkbox" checked={playback.looping} onChange={(event) => actions.playback("loop", event.target.checked ? 1 : 0)} />
        {translate("Loop")}
      </label>
      {playback.music && (
        <label
          className="dmx-delay"
          title={translate("How much later than the music the DMX plays, for speakers that are later than they say, such as Bluetooth ones")}
        >
          {translate("DMX delay")}
          <input
            type="number"
            min={-1000}
            max={1000}
            step={10}
            value={status?.musicOffsetMs ?? 0}
            onChange={(event) => {
              const ms = Number(event.target.value);
              if (Number.isFinite(ms)) actions.musicOffset(ms);
            }}
          />
          <span className="unit">ms</span>
        </label>
      )}
      <select
        aria-label={translate("Speed")}
        value={String(playback.speed)}
        disabled={playback.music}
        title={playback.music ? translate("A recording with its music plays at 1×") : undefined}
        onChange={(event) => actions.playback("speed", Number(event.target.value))}
      >
        {SPEEDS.map((speed) => (
          <option key={speed} value={String(speed)}>
            {speed}×
          </option>
        ))}
      </select>
      <button type="button" className="secondary" onClick={actions.backToLive}>
        {translate("Back to Live")}
      </button>
    </div>
  );
}

const metaOf = (recording: RecordingSummary) =>
  (recording.meta && typeof recording.meta === "object" ? recording.meta : {}) as { name?: unknown; created?: unknown; source?: unknown };

function RecordingsList({
  status,
  recordings,
  actions,
  playing,
}: {
  status: StatusSnapshot | null;
  recordings: readonly RecordingSummary[];
  actions: TransportActions;
  playing: string | null;
}) {
  const [confirming, setConfirming] = useState<string | null>(null);
  if (recordings.length === 0) {
    return (
      <p className="muted recordings-empty" title={status?.recordingsDir}>
        {translate("No recordings yet.")}
      </p>
    );
  }
  const recordingRuns = !!status?.recording;
  return (
    <table className="recordings">
      <thead>
        <tr>
          <th>{translate("Name")}</th>
          <th>{translate("Recorded")}</th>
          <th className="num">{translate("Duration")}</th>
          <th className="num">{translate("Size")}</th>
          <th />
        </tr>
      </thead>
      <tbody>
        {recordings.map((recording) => {
          const meta = metaOf(recording);
          const current = recording.file === playing;
          return (
            <tr key={recording.file} className={current ? "current" : undefined}>
              <td className="name">
                {typeof meta.name === "string" ? meta.name : recording.file}
                {recording.music === true && (
                  <span className="music-mark">
                    <Icon name="music" size={12} title={translate("With its music")} />
                  </span>
                )}
                {meta.source === "phase0-capture" && <span className="tag">{translate("phase 0")}</span>}
              </td>
              <td>{typeof meta.created === "string" ? formatCreated(meta.created) : ""}</td>
              <td className="num">{formatElapsed(Number(recording.durationMs) || 0)}</td>
              <td className="num">{formatBytes(Number(recording.sizeBytes) || 0)}</td>
              <td className="row-actions">
                {confirming === recording.file ? (
                  <>
                    <button
                      type="button"
                      className="danger"
                      onClick={() => {
                        setConfirming(null);
                        actions.remove(recording.file);
                      }}
                    >
                      {translate("Delete")}
                    </button>
                    <button type="button" className="secondary" onClick={() => setConfirming(null)}>
                      {translate("Keep")}
                    </button>
                  </>
                ) : (
                  <>
                    <button type="button" className="secondary" disabled={recordingRuns} onClick={() => actions.play(recording.file)}>
                      {current ? translate("Restart") : translate("Play")}
                    </button>
                    <button type="button" className="secondary" disabled={current} onClick={() => setConfirming(recording.file)}>
                      {translate("Delete…")}
                    </button>
                  </>
                )}
              </td>
            </tr>
          );
        })}
      </tbody>
    </table>
  );
}

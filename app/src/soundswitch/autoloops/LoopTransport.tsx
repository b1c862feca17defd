// The autoloop's transport and track: play and pause, the bar counter, the step being played,
// one block per played span, a playhead that follows the player, and seeking by pointer
// or by the playhead's keys.
import { useMemo, useRef, useState, type KeyboardEvent, type PointerEvent } from "react";
import { translate } from "../../base/i18n/translate";
import { loopBeats, playList } from "../effects/autoloopOps";
import type { FixtureSource, StageFixture } from "../project/fixtureSource";
import { BEATS_PER_BAR, type AutoloopBody } from "../../show/sceneRecords/records";
import { gradientCss, stepStrip } from "../readyMade/thumbnails";
import { barCounter, barNumbers, barOf } from "./loopTexts";
import { usePlayerFrames, usePlayerVersion, type PreviewPlayer } from "./previewPlayer";

export interface LoopTransportProps {
  loop: AutoloopBody;
  fixtures: readonly StageFixture[];
  library: FixtureSource;
  player: PreviewPlayer;
  /** Told the index of the step being played whenever it changes (null when none). */
  onPlayingStep(index: number | null): void;
}

/** The latest a seek may go: just before the loop's end. */
const LAST_SEEK = 1 / 64;

export function LoopTransport({ loop, fixtures, library, player, onPlayingStep }: LoopTransportProps) {
  usePlayerVersion(player);
  const beats = loopBeats(loop);
  const played = useMemo(() => playList(loop), [loop]);
  const numbers = useMemo(() => barNumbers(loop), [loop]);
  const track = useRef<HTMLDivElement>(null);
  const head = useRef<HTMLDivElement>(null);
  const shown = useRef({ bar: 0, x: -1, step: -2 });
  const [stepIndex, setStepIndex] = useState<number | null>(null);
  const [bar, setBar] = useState(1);

  usePlayerFrames(player, (at) => {
    const now = shown.current;
    const currentBar = Math.min(loop.bars, barOf(at));
    if (currentBar !== now.bar) {
      now.bar = currentBar;
      setBar(currentBar);
    }
    const width = track.current?.clientWidth ?? 0;
    const x = beats > 0 ? Math.round(((at / beats) * width) * 2) / 2 : 0;
    if (x !== now.x && head.current) {
      now.x = x;
      head.current.style.transform = `translateX(${x}px)`;
    }
    const index = played.find((p) => p.start <= at && at < p.end)?.index ?? null;
    if ((index ?? -1) !== now.step) {
      now.step = index ?? -1;
      setStepIndex(index);
      onPlayingStep(index);
    }
  });

  const seekToPointer = (event: PointerEvent<HTMLDivElement>) => {
    const box = track.current?.getBoundingClientRect();
    if (!box || box.width <= 0 || beats <= 0) return;
    const fraction = Math.max(0, Math.min(1, (event.clientX - box.left) / box.width));
    player.seek(Math.min(fraction * beats, beats - LAST_SEEK));
  };
  const onTrackDown = (event: PointerEvent<HTMLDivElement>) => {
    if (event.button !== 0 || played.length === 0) return;
    event.currentTarget.setPointerCapture(event.pointerId);
    seekToPointer(event);
  };
  const onTrackMove = (event: PointerEvent<HTMLDivElement>) => {
    if (event.currentTarget.hasPointerCapture(event.pointerId)) seekToPointer(event);
  };
  const onHandleKey = (event: KeyboardEvent<HTMLDivElement>) => {
    const targets: Record<string, number> = { ArrowRight: bar + 1, ArrowLeft: bar - 1, Home: 1, End: loop.bars };
    const target = targets[event.key];
    if (target === undefined) return;
    event.preventDefault();
    player.seek((Math.max(1, Math.min(loop.bars, target)) - 1) * BEATS_PER_BAR);
  };

  const playing = player.playing();
  return (
    <div className="loop-transport">
      <div className="loop-transport-row">
        <button
          type="button"
          className="small"
          disabled={played.length === 0}
          title={playing ? translate("Pause the preview") : translate("Play the autoloop on the stage")}
          onClick={() => (playing ? player.pause() : player.play())}
        >
          {playing ? translate("Pause") : translate("Play")}
        </button>
        <span className="loop-counter">
          {barCounter(bar, loop.bars)}
        </span>
        {stepIndex !== null && <span className="loop-playing-step muted">{translate("Step {0}", { 0: stepIndex + 1 })}</span>}
      </div>
      <div
        className="loop-track"
        ref={track}
        title={played.length > 0 ? translate("Click or drag to move the playhead") : undefined}
        onPointerDown={onTrackDown}
        onPointerMove={onTrackMove}
      >
        {played.map((span, k) => {
          const strip = stepStrip(loop.steps[span.index], fixtures, library);
          return (
            <div
              key={k}
              className={"loop-block" + (span.index === stepIndex ? " playing" : "")}
              style={{ left: `${(span.start / beats) * 100}%`, width: `${((span.end - span.start) / beats) * 100}%`, background: gradientCss(strip) }}
            />
          );
        })}
        <div className="loop-playhead" ref={head}>
          <div
            className="loop-playhead-handle"
            role="slider"
            tabIndex={0}
            aria-label={translate("Playhead")}
            aria-valuemin={1}
            aria-valuemax={loop.bars}
            aria-valuenow={bar}
            aria-valuetext={barCounter(bar, loop.bars)}
            onKeyDown={onHandleKey}
          />
        </div>
      </div>
      <div className="loop-bar-numbers" aria-hidden="true">
        {numbers.map((n) => (
          <span key={n.at} style={{ left: `${(n.at / beats) * 100}%` }}>
            {n.text}
          </span>
        ))}
      </div>
    </div>
  );
}

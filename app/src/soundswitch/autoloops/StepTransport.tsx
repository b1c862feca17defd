// A step's own transport: play and pause while the player holds the step, a bar in the
// step's two colours with a line every few bars, and a playhead within the step's span.
import { useRef } from "react";
import { translate } from "../../base/i18n/translate";
import type { Rgb } from "../../show/sceneRecords/records";
import { usePlayerFrames, usePlayerVersion, type PreviewPlayer } from "./previewPlayer";

export interface StepTransportProps {
  beats: number;
  strip: readonly Rgb[];
  player: PreviewPlayer;
}

/** The bars (from the step's start) at which a line is drawn: every s bars, s = max(1, ceil(bars / 16)). */
export function stepLines(beats: number): number[] {
  const bars = beats / 4;
  const every = Math.max(1, Math.ceil(bars / 16));
  const out: number[] = [];
  for (let at = every; at < bars; at += every) out.push(at);
  return out;
}

const rgb = (c: Rgb): string => `rgb(${c[0]}, ${c[1]}, ${c[2]})`;

export function StepTransport({ beats, strip, player }: StepTransportProps) {
  usePlayerVersion(player);
  const bar = useRef<HTMLDivElement>(null);
  const head = useRef<HTMLDivElement>(null);
  const shownX = useRef(-1);
  usePlayerFrames(player, (at) => {
    const span = player.stepSpan();
    const width = bar.current?.clientWidth ?? 0;
    const fraction = span && span.end > span.start ? Math.max(0, Math.min(1, (at - span.start) / (span.end - span.start))) : 0;
    const x = Math.round(fraction * width * 2) / 2;
    if (x !== shownX.current && head.current) {
      shownX.current = x;
      head.current.style.transform = `translateX(${x}px)`;
    }
  });
  const holds = player.stepSpan() !== null;
  const playing = holds && player.playing();
  const colors = strip.length > 1 ? strip : [strip[0] ?? [24, 30, 44], strip[0] ?? [24, 30, 44]];
  return (
    <div className="step-transport">
      <button
        type="button"
        className="small"
        disabled={!holds}
        title={playing ? translate("Pause the preview") : translate("Play the step on the stage")}
        onClick={() => (playing ? player.pause() : player.play())}
      >
        {playing ? translate("Pause") : translate("Play")}
      </button>
      <div className="step-bar" ref={bar} style={{ background: `linear-gradient(90deg, ${rgb(colors[0])}, ${rgb(colors[1])})` }}>
        {stepLines(beats).map((at) => (
          <span key={at} className="step-bar-line" style={{ left: `${((at * 4) / beats) * 100}%` }} />
        ))}
        <div className="loop-playhead" ref={head} />
      </div>
    </div>
  );
}

// The scene editor's fade: the presets, a custom fade in and out (with their curve, sliders
// and value fields), and the preview that plays the fade on the stage.
import { useState, useSyncExternalStore } from "react";
import { translate } from "../../base/i18n";
import {
  FADE_PRESETS, fadePresetLabel, fadePresetOf, fadeRampWidth, fadeSecondsLabel, fadeSliderPosition, fadeSliderSeconds, fadeSummary, roundFade,
} from "../players/fades";
import { scenePlayer } from "../players/pagePlayers";
import { MAX_FADE, type Scene } from "../../show/sceneRecords/records";
import { ValueField } from "../autoloops/ValueField";

export interface FadeBlockProps {
  scene: Scene;
  onChange(fades: { fadeIn: number; fadeOut: number }, key: string | null): void;
}

const clampFade = (s: number): number => Math.max(0, Math.min(MAX_FADE, roundFade(s)));

export function useFadePlaying(): boolean {
  return useSyncExternalStore(
    (fn) => scenePlayer.subscribe(fn),
    () => scenePlayer.fading(),
  );
}

function FadeCurve({ fadeIn, fadeOut }: { fadeIn: number; fadeOut: number }) {
  const up = fadeRampWidth(fadeIn);
  const down = fadeRampWidth(fadeOut);
  return (
    <div className="fade-curve">
      <svg viewBox="0 0 300 60" aria-hidden="true">
        <path d={`M16 52 L${16 + up} 8 L${284 - down} 8 L284 52`} fill="none" stroke="currentColor" strokeWidth="2" />
      </svg>
      <div className="fade-curve-labels">
        <span>{translate("in {0}", { 0: fadeSecondsLabel(fadeIn) })}</span>
        <span>{translate("out {0}", { 0: fadeSecondsLabel(fadeOut) })}</span>
      </div>
    </div>
  );
}

export function FadeBlock({ scene, onChange }: FadeBlockProps) {
  const { fadeIn, fadeOut } = scene;
  const [custom, setCustom] = useState(false);
  const [sameOff, setSameOff] = useState(false);
  const playing = useFadePlaying();
  const preset = custom ? undefined : fadePresetOf(fadeIn, fadeOut);
  const same = !sameOff && roundFade(fadeIn) === roundFade(fadeOut);
  const key = (field: "fade-in" | "fade-out") => `scene:${scene.id}:${field}`;

  const setFade = (which: "in" | "out", seconds: number) => {
    const s = clampFade(seconds);
    if (same) return onChange({ fadeIn: s, fadeOut: s }, key(which === "in" ? "fade-in" : "fade-out"));
    setSameOff(true);
    onChange(which === "in" ? { fadeIn: s, fadeOut } : { fadeIn, fadeOut: s }, key(which === "in" ? "fade-in" : "fade-out"));
  };

  const row = (which: "in" | "out", seconds: number) => (
    <div className="fade-row">
      <span>{which === "in" ? translate("In") : translate("Out")}</span>
      <input
        type="range"
        min={0}
        max={100}
        step={1}
        aria-label={which === "in" ? translate("Fade in") : translate("Fade out")}
        value={fadeSliderPosition(seconds)}
        onChange={(event) => setFade(which, fadeSliderSeconds(Number(event.target.value)))}
      />
      <ValueField
        label={which === "in" ? translate("Fade in") : translate("Fade out")}
        text={`${roundFade(seconds)} s`}
        value={seconds}
        unit="s"
        min={0}
        max={MAX_FADE}
        decimals={1}
        step={0.1}
        onChange={(s) => setFade(which, s)}
      />
    </div>
  );

  return (
    <section className="editor-card fade-block">
      <header className="card-head">
        <h4 title={translate("How long the fixtures take to reach this scene in SoundSwitch, and to leave it")}>{translate("scene fade\u0004Fade")}</h4>
        <span className="card-state">{fadeSummary(fadeIn, fadeOut)}</span>
        <button
          type="button"
          className="small"
          disabled={scene.lights.length === 0}
          title={playing ? undefined : translate("Play the fade on the stage")}
          onClick={() => (playing ? scenePlayer.stopFade() : scenePlayer.playFade(fadeIn, fadeOut))}
        >
          {playing ? translate("Stop") : `▶ ${translate("Preview")}`}
        </button>
      </header>
      <div className="segmented fade-presets">
        {FADE_PRESETS.map((p) => (
          <button
            key={p.id}
            type="button"
            className="small"
            aria-pressed={preset?.id === p.id}
            onClick={() => {
              setCustom(false);
              setSameOff(false);
              onChange({ fadeIn: p.seconds, fadeOut: p.seconds }, null);
            }}
          >
            {fadePresetLabel(p)} <small>{p.seconds} s</small>
          </button>
        ))}
        <button type="button" className="small" aria-pressed={preset === undefined} onClick={() => setCustom(true)}>
          {translate("scene fade\u0004Custom")} <small>{preset ? "…" : fadeSummary(fadeIn, fadeOut)}</small>
        </button>
      </div>
      {custom && (
        <div className="fade-custom">
          <FadeCurve fadeIn={fadeIn} fadeOut={fadeOut} />
          <label className="check">
            <input
              type="checkbox"
              checked={same}
              onChange={(event) => {
                if (event.target.checked) {
                  setSameOff(false);
                  onChange({ fadeIn, fadeOut: fadeIn }, null);
                } else setSameOff(true);
              }}
            />
            {translate("Same in and out")}
          </label>
          {row("in", fadeIn)}
          {row("out", fadeOut)}
        </div>
      )}
    </section>
  );
}

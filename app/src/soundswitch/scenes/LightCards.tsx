// The light editor's cards for colour, intensity and strobe: each shows the picked lights'
// shared value (or "Thru", "Mixed") and a Set switch that fixes the value or leaves it to
// SoundSwitch.
import { useRef, type ReactNode } from "react";
import { translate } from "../../base/i18n";
import { namedColorOf, sameColor } from "../../show/sceneLooks/colours";
import { NamedColorButtons } from "../autoloops/NamedColorButtons";
import type { Rgb } from "../../show/sceneRecords/records";
import { swatchName, type WheelSwatch } from "./cardFixtures";
import type { Combined } from "./picks";
import { roundTo } from "../autoloops/valueText";
import { ValueField } from "../autoloops/ValueField";

export interface CardProps {
  title: string;
  step: boolean;
  set: boolean;
  onSet(on: boolean): void;
  state: ReactNode;
  children?: ReactNode;
  className?: string;
}

export function Card(props: CardProps) {
  return (
    <section className={["editor-card", props.className].filter(Boolean).join(" ")} aria-label={props.title}>
      <header className="card-head">
        <h4>{props.title}</h4>
        <span className="card-state">{props.state}</span>
        <label className="set-switch" title={props.set ? (props.step ? translate("This step sets it") : translate("This scene sets it")) : translate("Left to what SoundSwitch plays")}>
          <input type="checkbox" role="switch" checked={props.set} onChange={(event) => props.onSet(event.target.checked)} />
          {translate("scene card\u0004Set")}
        </label>
      </header>
      {props.children}
    </section>
  );
}

/** The state of a card that concerns a list of fixtures: their names, marked when their values differ. */
export function ConcernedState({ names, mixed }: { names: readonly string[]; mixed: boolean }) {
  return (
    <>
      {names.join(", ")}
      {mixed && <span className="mixed-mark"> · {translate("Mixed")}</span>}
    </>
  );
}

const hex = (c: Rgb) => "#" + c.map((v) => v.toString(16).padStart(2, "0")).join("");
const fromHex = (text: string): Rgb | null => {
  const m = /^#([0-9a-f]{2})([0-9a-f]{2})([0-9a-f]{2})$/i.exec(text);
  return m ? [parseInt(m[1], 16), parseInt(m[2], 16), parseInt(m[3], 16)] : null;
};

export interface ColorCardProps {
  step: boolean;
  color: Combined<Rgb>;
  /** The first picked light's colour, for the colour input when the colours are mixed. */
  firstColor: Rgb | null;
  onSet(on: boolean): void;
  /** A swatch (no key) or the colour input being dragged (the `color` key). */
  onColor(color: Rgb, dragging: boolean): void;
  /** For fixtures whose only colour is a fixed wheel: its slots, and the one every picked light's colour maps to. */
  wheel?: { swatches: readonly WheelSwatch[]; pressed: number | undefined } | null;
  children?: ReactNode;
}


export function ColorCard(props: ColorCardProps) {
  const { color, wheel } = props;
  const dragging = useRef(false);
  const value = color.mixed ? null : color.value;
  const named = namedColorOf(value);
  const onWheel = wheel?.swatches.find((s) => s.slot === wheel.pressed);
  const state = onWheel
    ? swatchName(onWheel)
    : color.mixed ? translate("Mixed") : value === null ? translate("Thru") : named && !wheel ? translate(named.name) : translate("Custom");
  const shown = value ?? props.firstColor ?? [255, 255, 255];
  return (
    <Card title={translate("Color")} step={props.step} set={color.mixed || value !== null} onSet={props.onSet} state={state} className="color-card">
      {wheel ? (
        <div className="swatches wheel-swatches">
          {wheel.swatches.map((s) => (
            <button
              key={s.slot}
              type="button"
              className="swatch"
              aria-label={swatchName(s)}
              title={swatchName(s)}
              aria-pressed={s.slot === wheel.pressed}
              style={{ background: hex(s.color) }}
              onClick={() => props.onColor([...s.color], false)}
            />
          ))}
        </div>
      ) : (
        <div className="swatches">
          <NamedColorButtons pressed={(c) => sameColor(value, c)} onPick={(c) => props.onColor(c, false)} />
          <label className={["swatch", "other", value && !named ? "is-other" : ""].join(" ")} title={translate("Other color")}>
            +
            <input
              type="color"
              aria-label={translate("Other color")}
              value={hex(shown)}
              onChange={(event) => {
                const picked = fromHex(event.target.value);
                if (!picked) return;
                props.onColor(picked, dragging.current);
                dragging.current = true;
              }}
              onBlur={() => (dragging.current = false)}
            />
          </label>
        </div>
      )}
      {props.children}
    </Card>
  );
}

export interface LevelCardProps {
  kind: "intensity" | "strobe";
  step: boolean;
  level: Combined<number>;
  /** The first picked light's value, for the slider when mixed. */
  first: number | null;
  onSet(on: boolean): void;
  onLevel(value: number): void;
}

export function levelText(kind: "intensity" | "strobe", value: number): string {
  const percent = roundTo(value * 100, 0);
  if (percent === 0) return translate("Off");
  if (kind === "intensity") return `${percent} %`;
  return `${percent <= 50 ? translate("Slow") : translate("Fast")} · ${percent} %`;
}

export function LevelCard(props: LevelCardProps) {
  const { kind, level } = props;
  const title = kind === "intensity" ? translate("Intensity") : translate("Strobe");
  const value = level.mixed ? null : level.value;
  const slider = level.mixed ? (props.first ?? (kind === "intensity" ? 1 : 0.5)) : (value ?? 0);
  const text = level.mixed ? translate("Mixed") : value === null ? translate("Thru") : levelText(kind, value);
  const state = (
    <ValueField
      label={title}
      text={text}
      value={value === null ? null : value * 100}
      mixed={level.mixed}
      unit="%"
      min={0}
      max={100}
      onChange={(v) => props.onLevel(v / 100)}
    />
  );
  return (
    <Card title={title} step={props.step} set={level.mixed || value !== null} onSet={props.onSet} state={state} className={`${kind}-card`}>
      <input
        type="range"
        min={0}
        max={100}
        step={1}
        aria-label={title}
        title={kind === "strobe" ? translate("Slow to fast") : undefined}
        value={Math.round(slider * 100)}
        onChange={(event) => props.onLevel(Number(event.target.value) / 100)}
      />
    </Card>
  );
}

// The options of one effect kind in the effect dialog, each control writing a patch of the
// effect (with the merge key of sliders, fields and a dragged colour).
import type { ReactNode } from "react";
import { translatable, translate } from "../../base/i18n/translate";
import { MOVEMENT_SHAPES } from "../../library/aim";
import { EFFECT_KINDS, allowedValues, paramOf, type EffectOptions, type EffectParams, type ParamName } from "../../show/sceneRecords/effectCatalogue";
import { NamedColorButtons } from "./NamedColorButtons";
import { PALETTES, RANDOM_COLORS_NAME, RANDOM_PALETTE } from "../../show/sceneRecords/palettes";
import type { PositionRef, Rgb } from "../../show/sceneRecords/records";
import { gradientCss } from "../readyMade/thumbnails";
import { ORDER_NAMES, fractionText } from "./effectTexts";
import type { ReadPosition } from "./liveReadView";
import { lengthText } from "./loopTexts";
import { orderDots } from "./tileDiagrams";
import { ValueField } from "./ValueField";

export interface EffectOptionsPanelProps {
  options: EffectOptions;
  /** Editing a stored effect (not adding one): the palette and shape can be changed. */
  editing: boolean;
  /** The read project's Positions, or null when no project was read. */
  positions: readonly ReadPosition[] | null;
  /** A change of the effect; `option` names the option a slider, field or dragged colour changes. */
  onPatch(patch: EffectParams, option: ParamName | null): void;
}

const DIRECTION_NAMES: Readonly<Record<string, string>> = {
  forward: translatable("chase direction\u0004Forward"),
  backward: translatable("chase direction\u0004Backward"),
  bounce: translatable("chase direction\u0004Bounce"),
  random: translatable("chase direction\u0004Random"),
  inline: translatable("Inline"),
  diagonal: translatable("Diagonal"),
};

const hex = (c: Rgb): string => "#" + c.map((v) => v.toString(16).padStart(2, "0")).join("");
const fromHex = (text: string): Rgb => [1, 3, 5].map((i) => parseInt(text.slice(i, i + 2), 16)) as Rgb;
const same = (a: unknown, b: unknown): boolean => JSON.stringify(a) === JSON.stringify(b);
const option = (name: ParamName, value: unknown): EffectParams => ({ [name]: value }) as EffectParams;

export function EffectOptionsPanel({ options, editing, positions, onPatch }: EffectOptionsPanelProps) {
  const has = (name: ParamName): boolean => Object.prototype.hasOwnProperty.call(EFFECT_KINDS[options.kind].defaults, name);
  const rows: ReactNode[] = [];
  const row = (name: ParamName, label: string, control: ReactNode, state?: string, title?: string) =>
    rows.push(
      <div key={name} className="effect-option" data-option={name} title={title}>
        <div className="effect-option-label">
          <span>{label}</span>
          {state !== undefined && <span className="muted">{state}</span>}
        </div>
        {control}
      </div>,
    );

  const percent = (name: "pulse" | "size" | "speed", label: string, min: number) => {
    const value = paramOf(options, name);
    const shown = Math.round(value * 100);
    row(
      name,
      label,
      <div className="effect-slider">
        <input
          type="range"
          min={min}
          max={100}
          step={1}
          value={shown}
          aria-label={label}
          onChange={(event) => onPatch(option(name, Number(event.target.value) / 100), name)}
        />
        <ValueField label={label} text={`${shown} %`} value={shown} unit="%" min={min} max={100} decimals={0} onChange={(v) => onPatch(option(name, v / 100), name)} />
      </div>,
    );
  };

  const segmented = (name: ParamName, label: string, text: (value: unknown) => string, state?: string) => {
    const values = allowedValues(options.kind, name) ?? [];
    const current = paramOf(options, name);
    row(
      name,
      label,
      <div className="segmented" role="group" aria-label={label}>
        {values.map((value) => (
          <button key={String(value)} type="button" aria-pressed={same(value, current)} onClick={() => !same(value, current) && onPatch(option(name, value), null)}>
            {text(value)}
          </button>
        ))}
      </div>,
      state,
    );
  };

  const colour = (name: "color" | "background", label: string) => {
    const current = paramOf(options, name);
    row(
      name,
      label,
      <div className="effect-swatches" role="group" aria-label={label}>
        <NamedColorButtons pressed={(c) => same(c, current)} onPick={(c) => onPatch(option(name, c), null)} />
        <input type="color" aria-label={translate("Other color")} title={translate("Other color")} value={hex(current)} onChange={(event) => onPatch(option(name, fromHex(event.currentTarget.value)), name)} />
      </div>,
    );
  };

  const toggle = (name: "pulsing" | "wrap", label: string, title?: string) => {
    const on = paramOf(options, name);
    row(
      name,
      label,
      <button type="button" role="switch" aria-checked={on} aria-label={label} className="switch" onClick={() => onPatch(option(name, !on), null)} />,
      undefined,
      title,
    );
  };

  if (has("pulse")) percent("pulse", translate("Pulse"), 10);
  if (has("color")) colour("color", options.kind === "color-chase" ? translate("Chase color") : translate("Color"));
  if (has("background")) colour("background", translate("Background color"));
  if (has("palette") && (options.kind !== "palette" || editing)) {
    const current = paramOf(options, "palette");
    const cards = [...PALETTES.map((p) => ({ id: p.id, name: p.name, colors: p.colors })), { id: RANDOM_PALETTE, name: RANDOM_COLORS_NAME, colors: [[90, 90, 90], [200, 200, 200]] as Rgb[] }];
    row(
      "palette",
      translate("Palette"),
      <div className="effect-cards" role="group" aria-label={translate("Palette")}>
        {cards.map((p) => (
          <button key={p.id} type="button" className="effect-card" aria-pressed={current === p.id} onClick={() => current !== p.id && onPatch({ palette: p.id }, null)}>
            <span className="effect-card-strip" style={{ background: gradientCss(p.colors) }} />
            <span>{translate(p.name)}</span>
          </button>
        ))}
      </div>,
    );
  }
  if (has("pulsing")) toggle("pulsing", translate("Pulsing"));
  if (has("beatLength")) segmented("beatLength", translate("Beat length"), (v) => fractionText(v as number));
  if (has("duration")) segmented("duration", translate("Duration"), (v) => fractionText(v as number));
  if (has("spacing")) segmented("spacing", translate("Spacing"), (v) => fractionText(v as number), lengthText(paramOf(options, "spacing") * 4));
  if (has("direction")) segmented("direction", translate("Direction"), (v) => translate(DIRECTION_NAMES[v as string]));
  if (has("pattern")) segmented("pattern", translate("Pattern"), (v) => translate(DIRECTION_NAMES[v as string]));
  if (has("lightCount")) segmented("lightCount", translate("Light count"), String);
  if (has("pulseCount")) segmented("pulseCount", translate("Pulse count"), String);
  if (has("wrap")) toggle("wrap", translate("Wrap"), translate("Past the last fixture, the group comes round from the first"));
  if (has("order")) {
    const current = paramOf(options, "order");
    row(
      "order",
      translate("Order on the stage"),
      <>
        <div className="effect-cards" role="group" aria-label={translate("Order on the stage")}>
          {(allowedValues(options.kind, "order") as (keyof typeof ORDER_NAMES)[]).map((order) => (
            <button key={order} type="button" className="effect-card" aria-pressed={current === order} onClick={() => current !== order && onPatch({ order }, null)}>
              <span className="order-dots" aria-hidden="true">
                {orderDots(order).map((opacity, i) => (
                  <span key={i} style={{ opacity }} />
                ))}
              </span>
              <span>{translate(ORDER_NAMES[order])}</span>
            </button>
          ))}
        </div>
        <p className="muted hint">{translate("Brighter dots go first. SoundSwitch plays it in this order.")}</p>
      </>,
    );
  }
  if (has("positions")) rows.push(<PositionToggles key="positions" chosen={paramOf(options, "positions")} venue={positions} onPatch={onPatch} />);
  if (has("shape") && editing) {
    const shape = paramOf(options, "shape");
    row(
      "shape",
      translate("Shape"),
      <select aria-label={translate("Shape")} value={shape} onChange={(event) => onPatch({ shape: Number(event.target.value) }, null)}>
        {MOVEMENT_SHAPES.map((name, i) => (
          <option key={i} value={i}>
            {name}
          </option>
        ))}
      </select>,
    );
  }
  if (has("size")) percent("size", translate("Size"), 0);
  if (has("speed")) percent("speed", translate("Speed"), 0);
  return <div className="effect-options">{rows}</div>;
}

interface PositionTogglesProps {
  chosen: readonly PositionRef[];
  venue: readonly ReadPosition[] | null;
  onPatch(patch: EffectParams, option: ParamName | null): void;
}

/** The venue's Positions as toggles in the effect's order, then chosen ones the project lacks. */
function PositionToggles({ chosen, venue, onPatch }: PositionTogglesProps) {
  const known = new Set((venue ?? []).map((p) => p.id));
  const missing = chosen.filter((p) => !known.has(p.id));
  const toggle = (position: PositionRef) => {
    const on = chosen.some((p) => p.id === position.id);
    onPatch({ positions: on ? chosen.filter((p) => p.id !== position.id) : [...chosen, { id: position.id, name: position.name }] }, null);
  };
  const turn = (id: string): number => chosen.findIndex((p) => p.id === id) + 1;
  const empty = (venue ?? []).length === 0 && missing.length === 0;
  return (
    <div className="effect-option" data-option="positions">
      <div className="effect-option-label">
        <span>{translate("Positions")}</span>
        <span className="muted">{chosen.length}</span>
      </div>
      <div className="effect-positions" role="group" aria-label={translate("SoundSwitch Positions")}>
        {(venue ?? []).map((p) => (
          <button key={p.id} type="button" aria-pressed={turn(p.id) > 0} onClick={() => toggle(p)}>
            <span className="position-tag" aria-hidden="true" style={p.color ? { background: `rgb(${p.color.join(", ")})` } : undefined} />
            <span>{p.name}</span>
            {turn(p.id) > 0 && <span className="position-turn">{turn(p.id)}</span>}
          </button>
        ))}
        {missing.map((p) => (
          <button key={p.id} type="button" className="missing" aria-pressed="true" title={translate("{0} isn’t in this SoundSwitch project.", { 0: p.name })} onClick={() => toggle(p)}>
            <span>{p.name}</span>
            <span className="position-turn">{turn(p.id)}</span>
          </button>
        ))}
        {empty && <p className="muted">{venue ? translate("No Positions in this SoundSwitch project.") : translate("No SoundSwitch project found.")}</p>}
      </div>
    </div>
  );
}

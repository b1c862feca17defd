// The quick test under the editor's preview: fixed looks ("All on", a colour, "Off"), a
// slider a channel, and the look of the focused rows of the channel table alone.
import { memo, useCallback, useMemo, useRef, useState } from "react";
import { translatable, translate, useLanguage } from "../../../base/i18n";
import { linearToCss } from "../../../library/colour";
import type { Slot } from "../../../library/compile";
import { decodeLight } from "../../../library/decode";
import type { FixtureProfile } from "../../../library/profile";
import { readableName } from "../../../library/readableName";
import { channelChoice } from "../channelChoices";
import { compiledModeOf } from "../compiledModes";
import { carryValues, channelValueKeys, focusValues, quickTestValues, sliderLabel, type QuickTestLook } from "../quickTest";
import { FixturePreview } from "./FixturePreview";
import { lookColour } from "./lookColour";

const LOOKS: readonly { id: QuickTestLook; label: string }[] = [
  { id: "as-set", label: translatable("As set") },
  { id: "all", label: translatable("All on") },
  { id: "red", label: translatable("Red") },
  { id: "green", label: translatable("Green") },
  { id: "blue", label: translatable("Blue") },
  { id: "off", label: translatable("Off") },
];

/** The kind of light a channel belongs to: its light's in a bar. */
const slotCategory = (draft: FixtureProfile, slot: Slot): string =>
  draft.category === "multi" ? (draft.units?.[slot.units?.[0] ?? -1]?.kind ?? "uplight") : draft.category;

export interface QuickTestProps {
  draft: FixtureProfile;
  modeId: string;
  /** 0-based DMX offsets of the focused rows, or none. */
  focus: readonly number[] | null;
  housing?: string;
}

interface SliderProps {
  label: string;
  offset: number;
  value: number;
  onValue(offset: number, value: number): void;
}

/** One channel's slider; it draws again only when its own label or value changes. */
const Slider = memo(function Slider({ label, offset, value, onValue }: SliderProps) {
  useLanguage();
  return (
    <label className="quick-test-slider">
      <span>{label}</span>
      <input type="range" min={0} max={255} value={value} aria-label={label} data-offset={offset} onChange={(event) => onValue(offset, Number(event.target.value))} />
      <output>{value}</output>
    </label>
  );
});

export function QuickTest({ draft, modeId, focus, housing }: QuickTestProps) {
  const mode = draft.modes.find((m) => m.id === modeId) ?? draft.modes[0];
  const compiled = mode ? compiledModeOf(draft, mode) : null;
  const [look, setLook] = useState<QuickTestLook>("all");
  // The slider values and the channels they belong to: values stay with their channels when
  // the mode changes (carried while drawing, before anything shows the old ones).
  const keys = useMemo(() => (compiled ? channelValueKeys(compiled) : null), [compiled]);
  const [held, setHeld] = useState<{ keys: readonly string[]; values: number[] }>({ keys: [], values: [] });
  if (keys && held.keys !== keys) setHeld({ keys, values: carryValues(held.keys, held.values, keys) });
  const values = held.values;

  const shown = useMemo(() => {
    if (!compiled) return [];
    return look === "as-set" ? Array.from({ length: compiled.footprint }, (_, i) => values[i] ?? 0) : quickTestValues(draft, compiled, look);
  }, [compiled, draft, look, values]);
  const drawnValues = useMemo(
    () => (compiled && focus && focus.length > 0 ? focusValues(draft, compiled, shown, focus) : shown),
    [compiled, draft, shown, focus],
  );
  const previewLook = useMemo(() => (compiled ? { profile: draft, mode: compiled, values: drawnValues, housing } : null), [compiled, draft, drawnValues, housing]);
  const colour = useMemo(() => (compiled ? lookColour(decodeLight(draft, compiled, drawnValues, 1, 0)) : ([0, 0, 0] as const)), [compiled, draft, drawnValues]);
  const colourCss = linearToCss(colour);
  // A slider's label follows from its channel, the kind of light and the lights' names; the
  // labels of the last mode are kept, so an edit works out only the labels it changes.
  const knownLabels = useRef<{ category: string; units: unknown; labels: Map<string, string> } | null>(null);
  const labels = useMemo(() => {
    let known = knownLabels.current;
    if (!known || known.category !== draft.category || known.units !== draft.units) known = { category: draft.category, units: draft.units, labels: new Map() };
    const next = new Map<string, string>();
    const list =
      compiled?.slots.map((slot) => {
        const key = `${slot.offset}|${slot.part}|${slot.cell}|${slot.attr}|${slot.units?.join(",") ?? ""}`;
        let label = known.labels.get(key);
        if (label === undefined) {
          const choice = channelChoice(slot.part, slotCategory(draft, slot), slot.attr);
          label = sliderLabel(draft, slot, choice ? translate(choice.label) : readableName(slot.attr));
        }
        next.set(key, label);
        return label;
      }) ?? [];
    knownLabels.current = { ...known, labels: next };
    return list;
  }, [compiled, draft]);
  // The sliders keep one callback, which reads the values drawn last.
  const lastDrawn = useRef(drawnValues);
  lastDrawn.current = drawnValues;
  const lastKeys = useRef(keys);
  lastKeys.current = keys;
  const onValue = useCallback((offset: number, value: number) => {
    const next = [...lastDrawn.current];
    next[offset] = value;
    setHeld({ keys: lastKeys.current ?? [], values: next });
    setLook("as-set");
  }, []);

  if (!compiled) return null;
  return (
    <div className="quick-test">
      <FixturePreview look={previewLook} />
      <div className="quick-test-looks" role="group" aria-label={translate("Quick test")}>
        {LOOKS.map(({ id, label }) => (
          <button key={id} type="button" className="small" aria-pressed={look === id} onClick={() => setLook(id)}>
            {translate(label)}
          </button>
        ))}
        <span className="quick-test-result" title={translate("Result: {0}", { 0: colourCss })}>
          <span className="swatch" style={{ background: colourCss }} />
          {translate("Result: {0}", { 0: colourCss })}
        </span>
      </div>
      <div className="quick-test-sliders">
        {compiled.slots.map((slot, i) => (
          <Slider key={slot.offset} label={labels[i] ?? ""} offset={slot.offset} value={drawnValues[slot.offset] ?? 0} onValue={onValue} />
        ))}
      </div>
    </div>
  );
}

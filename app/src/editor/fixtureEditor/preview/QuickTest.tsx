// The quick test under the editor's preview: fixed looks ("All on", a colour, "Off"), a
// slider a channel, and the look of the focused rows of the channel table alone.
import { useEffect, useMemo, useRef, useState } from "react";
import { translatable, translate } from "../../../i18n";
import { linearToCss } from "../../../library/colour";
import { compileMode, type CompiledMode, type Slot } from "../../../library/compile";
import { decodeLight } from "../../../library/decode";
import type { FixtureProfile } from "../../../library/profile";
import { readableAttribute } from "../../lights/universeChannelNames";
import { channelChoice } from "../channelChoices";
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

function compiledOf(draft: FixtureProfile, modeId: string): CompiledMode | null {
  const mode = draft.modes.find((m) => m.id === modeId) ?? draft.modes[0];
  try {
    return mode ? compileMode(mode, draft) : null;
  } catch {
    return null;
  }
}

export function QuickTest({ draft, modeId, focus, housing }: QuickTestProps) {
  const compiled = useMemo(() => compiledOf(draft, modeId), [draft, modeId]);
  const [look, setLook] = useState<QuickTestLook>("all");
  const [values, setValues] = useState<number[]>([]);
  // Values stay with their channels when the mode changes.
  const keys = useRef<string[]>([]);
  useEffect(() => {
    if (!compiled) return;
    const next = channelValueKeys(compiled);
    setValues((held) => carryValues(keys.current, held, next));
    keys.current = next;
  }, [compiled]);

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
        {compiled.slots.map((slot) => {
          const choice = channelChoice(slot.part, slotCategory(draft, slot), slot.attr);
          const label = sliderLabel(draft, slot, choice ? translate(choice.label) : readableAttribute(slot.attr));
          return (
            <label key={slot.offset} className="quick-test-slider">
              <span>{label}</span>
              <input
                type="range"
                min={0}
                max={255}
                value={drawnValues[slot.offset] ?? 0}
                aria-label={label}
                data-offset={slot.offset}
                onChange={(event) => {
                  const next = [...drawnValues];
                  next[slot.offset] = Number(event.target.value);
                  setValues(next);
                  setLook("as-set");
                }}
              />
              <output>{drawnValues[slot.offset] ?? 0}</output>
            </label>
          );
        })}
      </div>
    </div>
  );
}

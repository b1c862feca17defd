// The colour buttons of a light under test: the mix its colour channels make now, and a
// button per named colour that sets them as a scene would (opening a closed dimmer).
import { translate } from "../../../base/i18n";
import { emitterColor, linearToCss } from "../../../library/colour";
import type { CompiledMode, Slot } from "../../../library/compile";
import type { FixtureProfile, RangeTable } from "../../../library/profile";
import { NAMED_COLORS } from "../../../show/sceneRecords/palettes";
import { isEmitterSlot, sceneChannelValues } from "../../../show/sceneLooks/sceneChannels";
import { openedValue } from "./openChannel";

export interface ColorSwatchesProps {
  profile: FixtureProfile;
  mode: CompiledMode;
  /** The colour channels shown (one light, one part), and the dimmer and strobe channels that open with them. */
  slots: readonly Slot[];
  dimmers: readonly Slot[];
  /** A channel's shutter table, when it has one. */
  tableOf(slot: Slot): RangeTable | undefined;
  values: readonly number[];
  onValues(changes: Map<number, number>): void;
}

/** A named colour's values on these channels, as the look builder gives them. */
function colourValues(profile: FixtureProfile, mode: CompiledMode, slots: readonly Slot[], rgb: readonly [number, number, number]): Map<number, number> {
  const all = sceneChannelValues(profile, mode, { intensity: null, color: [rgb[0], rgb[1], rgb[2]], strobe: null, aim: null });
  const out = new Map<number, number>();
  for (const slot of slots) out.set(slot.offset, all.get(slot.offset) ?? 0);
  return out;
}

export function ColorSwatches({ profile, mode, slots, dimmers, tableOf, values, onValues }: ColorSwatchesProps) {
  const levels: Record<string, number> = {};
  for (const slot of slots) if (isEmitterSlot(slot.attr)) levels[slot.attr] = values[slot.offset] ?? 0;
  const dimmer = dimmers.find((d) => d.attr === "dimmer");
  const mix = linearToCss(emitterColor(levels, dimmer ? values[dimmer.offset] : undefined));
  return (
    <div className="color-swatches">
      <span className="swatch swatch-mix" style={{ background: mix }} title={mix} />
      {NAMED_COLORS.map((named) => {
        const wanted = colourValues(profile, mode, slots, named.color);
        const pressed = [...wanted].every(([offset, value]) => (values[offset] ?? 0) === value);
        const css = `rgb(${named.color.join(", ")})`;
        return (
          <button
            key={named.name}
            type="button"
            className="small color-swatch"
            aria-pressed={pressed}
            title={translate(named.name)}
            onClick={() => {
              const changes = new Map(wanted);
              for (const d of dimmers) {
                const opened = openedValue(tableOf(d), d.attr, values[d.offset] ?? 0);
                if (opened !== undefined) changes.set(d.offset, opened);
              }
              onValues(changes);
            }}
          >
            <span className="swatch" style={{ background: css }} />
            {translate(named.name)}
          </button>
        );
      })}
    </div>
  );
}

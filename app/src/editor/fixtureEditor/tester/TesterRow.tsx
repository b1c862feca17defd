// One channel of a light under test: its number and name, the absolute DMX channel, a
// number box and slider (or a special control), what the value does, and the table's
// interesting values to jump to.
import type { ReactNode } from "react";
import { translate } from "../../../base/i18n";
import type { CompiledMode, Slot } from "../../../library/compile";
import type { FixtureProfile } from "../../../library/profile";
import { readableName } from "../../../library/readableName";
import { jumpTargets, valueMeaning } from "../valueMeaning";

export interface TesterRowProps {
  profile: FixtureProfile;
  mode: CompiledMode;
  slot: Slot;
  address: number;
  value: number;
  /** Shown without a slider (under the aiming pad). */
  bare?: boolean;
  /** A control in place of the slider. */
  control?: ReactNode;
  onValue(value: number): void;
}

export function rowLabel(profile: FixtureProfile, slot: Slot): string {
  const names = (slot.units ?? []).map((i) => profile.units?.[i]?.name ?? "").filter((n) => n !== "");
  const light = names.length > 0 ? `${names.join(", ")} · ` : "";
  const where = slot.part === "ring" ? `${translate("Ring")} · ` : slot.cell >= 0 ? `${translate("Cell {0}", { 0: slot.cell + 1 })} · ` : "";
  return `${light}${where}${readableName(slot.attr)}`;
}

export function TesterRow({ profile, mode, slot, address, value, bare, control, onValue }: TesterRowProps) {
  const label = rowLabel(profile, slot);
  const meaning = valueMeaning(profile, mode, slot.part, slot.attr, value);
  const jumps = jumpTargets(profile, mode, slot.part, slot.attr);
  const hasTable = jumps.length > 0 || meaning !== undefined;
  return (
    <div className="tester-row" data-offset={slot.offset}>
      <span className="tester-number">{slot.offset + 1}</span>
      <span className="tester-label">{label}</span>
      <span className="muted tester-dmx">{translate("DMX {0}", { 0: address + slot.offset })}</span>
      <input
        type="number"
        className="tester-value"
        min={0}
        max={255}
        aria-label={label}
        value={value}
        onChange={(event) => {
          const v = Number(event.target.value);
          if (event.target.value !== "" && Number.isFinite(v)) onValue(v);
        }}
      />
      {control ?? (!bare && <input type="range" className="tester-slider" min={0} max={255} aria-label={translate("{0} slider", { 0: label })} value={value} onChange={(event) => onValue(Number(event.target.value))} />)}
      {hasTable && <span className="muted tester-meaning">{meaning ?? translate("Not in the value table")}</span>}
      {jumps.length > 0 && (
        <select className="tester-jump" aria-label={translate("Jump to…")} value="" onChange={(event) => event.target.value !== "" && onValue(Number(event.target.value))}>
          <option value="">{translate("Jump to…")}</option>
          {jumps.map((j) => (
            <option key={j.value} value={j.value}>
              {`${j.value} · ${j.meaning}`}
            </option>
          ))}
        </select>
      )}
    </div>
  );
}

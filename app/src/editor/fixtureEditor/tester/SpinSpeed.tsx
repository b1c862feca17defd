// A spin's speed in rpm across a table's spin ranges: the slider writes the value whose rpm
// is closest, and its scale shows the ends and where the stop lies.
import { translate } from "../../../base/i18n";
import type { RangeTable } from "../../../library/profile";
import { spinRpmAt, spinScale, spinValueFor } from "../wheelPicker";

const rpmText = (rpm: number): string => translate("{0} rpm", { 0: Math.abs(rpm) < 10 ? Math.abs(rpm).toFixed(1) : Math.round(Math.abs(rpm)) });

export function SpinSpeed({ table, value, onValue }: { table: RangeTable; value: number; onValue(value: number): void }) {
  const scale = spinScale(table);
  if (!scale) return null;
  const rpm = Math.min(scale.max, Math.max(scale.min, spinRpmAt(table, value) ?? scale.min));
  return (
    <div className="spin-speed">
      <label className="table-picker-slider">
        <span>{translate("Speed")}</span>
        <input
          type="range"
          min={scale.min}
          max={scale.max}
          step={0.5}
          value={rpm}
          aria-valuetext={rpmText(rpm)}
          onChange={(event) => {
            const next = spinValueFor(table, Number(event.target.value));
            if (next !== undefined && next !== value) onValue(next);
          }}
        />
      </label>
      <div className="spin-speed-scale muted">
        <span>{scale.bothWays ? "↺" : rpmText(scale.min)}</span>
        {scale.stop && scale.bothWays && <span>{translate("Stop")}</span>}
        <span>{scale.bothWays ? "↻" : rpmText(scale.max)}</span>
      </div>
    </div>
  );
}

// A wheel channel under test: its modes when it has several, and a tile per slot that
// puts the wheel on that slot.
import { translate } from "../../../i18n";
import type { Wheel } from "../../../library/profile";
import { wheelSlotValue } from "../../../library/wheels";
import { wheelPickModes } from "../wheelPicker";

export function WheelPicker({ wheel, attr, value, onValue }: { wheel: Wheel; attr: string; value: number; onValue(value: number): void }) {
  const modes = wheelPickModes(wheel, attr);
  const spins = wheel.ranges.filter((r) => r.kind === "spin");
  const scroll = spins[spins.length - 1] ?? wheel.ranges.find((r) => r.kind === "stop");
  return (
    <div className="wheel-picker">
      {modes.length > 1 && (
        <div className="wheel-picker-modes" role="group">
          {modes.map((m) => (
            <button
              key={m.mode}
              type="button"
              className="small"
              onClick={() => {
                if (m.mode === "scroll" && scroll) onValue(Math.round((scroll.from + scroll.to) / 2));
                else {
                  const first = wheel.slots.map((_, n) => wheelSlotValue(wheel, n)).find((v) => v !== undefined);
                  if (first !== undefined) onValue(first);
                }
              }}
            >
              {m.label}
            </button>
          ))}
        </div>
      )}
      <div className="wheel-picker-slots">
        {wheel.slots.map((slot, n) => {
          const at = wheelSlotValue(wheel, n);
          return (
            <button key={n} type="button" className="small wheel-tile" disabled={at === undefined} aria-pressed={at === value} onClick={() => at !== undefined && onValue(at)}>
              {slot.hex && <span className="swatch" style={{ background: slot.hex }} />}
              {slot.name || translate("Slot {0}", { 0: n + 1 })}
            </button>
          );
        })}
      </div>
    </div>
  );
}

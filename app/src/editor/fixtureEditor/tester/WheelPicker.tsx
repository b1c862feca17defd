// A wheel channel under test: its modes when it has several, a tile per slot (a split's tile
// shows both slots) that puts the wheel on that slot in the current mode, and the speed of a
// shake or a scroll.
import { translate } from "../../../base/i18n";
import type { Wheel } from "../../../library/profile";
import { modeValue, slotValueIn, wheelPickModes, wheelPlace } from "../wheelPicker";
import { goboTile } from "./goboPictures";
import { SpinSpeed } from "./SpinSpeed";

export function WheelPicker({ wheel, attr, value, onValue }: { wheel: Wheel; attr: string; value: number; onValue(value: number): void }) {
  const modes = wheelPickModes(wheel, attr);
  const place = wheelPlace(wheel, value);
  const tileMode = place.mode && place.mode !== "scroll" ? place.mode : (modes.find((m) => m.mode !== "scroll")?.mode ?? "slot");
  const count = wheel.slots.length;
  const name = (n: number): string => wheel.slots[n]?.name?.trim() || translate("Slot {0}", { 0: n + 1 });
  const write = (next: number | undefined): void => {
    if (next !== undefined && next !== value) onValue(next);
  };
  return (
    <div className="wheel-picker">
      {modes.length > 1 && (
        <div className="wheel-picker-modes" role="group">
          {modes.map((m) => (
            <button key={m.mode} type="button" className="small" aria-pressed={place.mode === m.mode} onClick={() => write(modeValue(wheel, m.mode, value))}>
              {m.label}
            </button>
          ))}
        </div>
      )}
      <div className="wheel-picker-slots">
        {wheel.slots.map((slot, n) => {
          const at = slotValueIn(wheel, tileMode, n, tileMode === "shake" ? place.within : undefined);
          const other = wheel.slots[(n + 1) % count];
          const split = tileMode === "split";
          return (
            <button
              key={n}
              type="button"
              className="small wheel-tile"
              disabled={at === undefined}
              title={at === undefined && tileMode === "shake" ? translate("{0} doesn’t shake", { 0: name(n) }) : undefined}
              aria-pressed={place.mode === tileMode && place.slot === n}
              onClick={() => write(at)}
            >
              {slot.hex && (
                <span className="swatch" style={{ background: split && other?.hex ? `linear-gradient(90deg, ${slot.hex} 50%, ${other.hex} 50%)` : slot.hex }} />
              )}
              {slot.pattern && !slot.hex && <img className="gobo-tile" src={goboTile(slot.pattern)} alt="" />}
              {split ? `${name(n)} + ${name((n + 1) % count)}` : name(n)}
            </button>
          );
        })}
      </div>
      {place.mode === "shake" && (
        <label className="table-picker-slider">
          <span>{translate("Speed")}</span>
          <input
            type="range"
            min={0}
            max={100}
            value={Math.round(place.within * 100)}
            aria-valuetext={`${Math.round(place.within * 100)} %`}
            onChange={(event) => write(slotValueIn(wheel, "shake", place.slot, Number(event.target.value) / 100))}
          />
        </label>
      )}
      {place.mode === "scroll" && <SpinSpeed table={wheel.ranges} value={value} onValue={onValue} />}
    </div>
  );
}

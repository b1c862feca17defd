// A wheel's slots (a colour, a colour mix or a picture each) and the DMX ranges that show
// them: an even layout of so many values a slot, or ranges set by hand on a bar.
import { useEffect, useRef, useState } from "react";
import { translate } from "../../../base/i18n";
import { goboCanvas } from "../../../library/pictures/goboCanvas";
import { goboNames } from "../../../library/pictures/gobos";
import { laserPictureNames } from "../../../library/pictures/laser";
import type { Wheel, WheelSlot } from "../../../library/profile";
import { readableName } from "../../../library/readableName";
import { NumberField } from "../fields/NumberField";
import { tableKinds } from "../rangeKinds";
import { evenLayoutWidth, evenSlotRanges, evenSlotWidth, maxValuesEach, removeWheelSlot, setWheelSlots } from "../ranges";
import { RangeBar } from "./RangeBar";

export interface WheelEditorProps {
  label: string;
  /** The wheel's key: `gobo`, `colorWheel`, `laserPattern`… */
  name: string;
  wheel: Wheel;
  onChange(wheel: Wheel): void;
}

const OPEN = "open";

function Thumbnail({ picture }: { picture: string | undefined }) {
  const host = useRef<HTMLSpanElement>(null);
  useEffect(() => {
    const box = host.current;
    if (!box) return;
    const source = goboCanvas(picture ?? OPEN) as HTMLCanvasElement;
    const canvas = document.createElement("canvas");
    canvas.width = 36;
    canvas.height = 36;
    canvas.getContext("2d")?.drawImage(source, 0, 0, 36, 36);
    box.replaceChildren(canvas);
  }, [picture]);
  return <span className="wheel-thumb" ref={host} aria-hidden />;
}

export function WheelEditor({ label, name, wheel, onChange }: WheelEditorProps) {
  const pictures = name === "laserPattern" ? laserPictureNames : name === "gobo" || name === "rotatingGobo" ? goboNames : null;
  const [byHand, setByHand] = useState(false);
  const even = evenSlotWidth(wheel);
  const setSlot = (n: number, slot: WheelSlot): void => onChange({ ...wheel, slots: wheel.slots.map((s, i) => (i === n ? slot : s)) });
  const addSlot = (): void => {
    const n = wheel.slots.length;
    const slot: WheelSlot = pictures
      ? { name: `Picture ${n}`, pattern: pictures[1] ?? pictures[0] }
      : { name: `Color ${n}`, hex: "#ff0000" };
    onChange(setWheelSlots(wheel, [...wheel.slots, slot]));
  };

  return (
    <div className="wheel-editor">
      <ol className="wheel-slots" start={0}>
        {wheel.slots.map((slot, n) => (
          <li key={n}>
            <span className="wheel-slot-number">{n}</span>
            {pictures ? (
              <>
                {name !== "laserPattern" && <Thumbnail picture={slot.pattern} />}
                <select aria-label={translate("Picture of slot {0}", { 0: n })} value={slot.pattern ?? OPEN} onChange={(event) => setSlot(n, { ...slot, pattern: event.target.value })}>
                  <option value={OPEN}>{translate("Open (no picture)")}</option>
                  {pictures
                    .filter((p) => p !== OPEN)
                    .map((p) => (
                      <option key={p} value={p}>
                        {readableName(p)}
                      </option>
                    ))}
                </select>
              </>
            ) : Array.isArray(slot.mix) ? (
              <span className="muted">{slot.mix.length === 0 ? translate("Off") : translate("{0} colors", { 0: slot.mix.length })}</span>
            ) : (
              <input type="color" aria-label={translate("Color of slot {0}", { 0: n })} value={slot.hex ?? "#ffffff"} onChange={(event) => setSlot(n, { ...slot, hex: event.target.value })} />
            )}
            <input type="text" aria-label={translate("Name of slot {0}", { 0: n })} value={slot.name} onChange={(event) => setSlot(n, { ...slot, name: event.target.value })} />
            {n > 0 && (
              <button type="button" className="small" aria-label={translate("Remove slot {0}", { 0: n })} onClick={() => onChange(removeWheelSlot(wheel, n))}>
                ×
              </button>
            )}
          </li>
        ))}
      </ol>
      <button type="button" className="small" onClick={addSlot}>
        {translate("Add Slot")}
      </button>
      {even > 0 && !byHand ? (
        <div className="wheel-even">
          <span>{translate("{0} slots × {1} values each, from {2}, then spins", { 0: wheel.slots.length, 1: even, 2: 0 })}</span>
          <NumberField
            label={translate("Values each")}
            value={even}
            min={1}
            max={maxValuesEach(wheel.slots.length)}
            strict
            onValue={(width) => onChange({ ...wheel, ranges: evenSlotRanges(wheel.slots.length, width) })}
          />
          <button type="button" className="small" onClick={() => setByHand(true)}>
            {translate("Set each range by hand")}
          </button>
        </div>
      ) : (
        <div className="wheel-by-hand">
          <RangeBar label={label} ranges={wheel.ranges} kinds={tableKinds("wheels", name)} slots={wheel.slots} onChange={(ranges) => onChange({ ...wheel, ranges })} />
          <button
            type="button"
            className="small"
            onClick={() => {
              setByHand(false);
              onChange({ ...wheel, ranges: evenSlotRanges(wheel.slots.length, evenLayoutWidth(wheel.slots.length)) });
            }}
          >
            {translate("Even ranges")}
          </button>
        </div>
      )}
    </div>
  );
}

// A DMX range table as a bar 256 values wide: a part per range, an edge between two
// ranges that moves by keys or by dragging, and the settings of the range clicked.
import { useRef, useState, type KeyboardEvent, type PointerEvent } from "react";
import { translate } from "../../../base/i18n";
import type { Pair, RangeDef, RangeTable, WheelSlot } from "../../../library/profile";
import { NumberField } from "../fields/NumberField";
import { RANGE_KIND_LABELS } from "../rangeKinds";
import { changeRangeKind, EDGE_KEY_STEPS, edgeBounds, edgeValueAt, moveRangeEdge, removeRange, splitRange } from "../ranges";

export interface RangeBarProps {
  label: string;
  ranges: RangeTable;
  kinds: readonly string[];
  slots?: readonly WheelSlot[];
  /** Absent: shown read-only. */
  onChange?(ranges: RangeTable): void;
}

const RATE_KINDS = new Set(["strobe", "pulse", "burst", "random"]);
const BAND_KINDS = new Set(["slots", "splits", "shakes"]);
const kindLabel = (kind: string): string => translate(RANGE_KIND_LABELS[kind] ?? kind);
const valuesText = (r: RangeDef): string => `${r.from}–${r.to}`;

function PairFields({ label, pair, bounds, onPair }: { label: string; pair: Pair; bounds: Pair; onPair(pair: Pair): void }) {
  return (
    <div className="range-pair">
      <span>{label}</span>
      <NumberField label={translate("From")} value={pair[0]} min={bounds[0]} max={bounds[1]} step={0.1} decimals={1} strict onValue={(v) => onPair([v, pair[1]])} />
      <NumberField label={translate("To")} value={pair[1]} min={bounds[0]} max={bounds[1]} step={0.1} decimals={1} strict onValue={(v) => onPair([pair[0], v])} />
    </div>
  );
}

function RangeSettings({ ranges, index, kinds, slots, onChange }: { ranges: RangeTable; index: number; kinds: readonly string[]; slots?: readonly WheelSlot[]; onChange(ranges: RangeTable): void }) {
  const range = ranges[index];
  const set = (next: RangeDef): void => onChange(ranges.map((r, i) => (i === index ? next : r)));
  const shown = kinds.includes(range.kind) ? kinds : [...kinds, range.kind];
  return (
    <div className="range-settings">
      <label className="field">
        <span>{translate("Does")}</span>
        <select value={range.kind} onChange={(event) => set(changeRangeKind(range, event.target.value, slots?.length ?? 1))}>
          {shown.map((kind) => (
            <option key={kind} value={kind}>
              {kindLabel(kind)}
            </option>
          ))}
        </select>
      </label>
      {RATE_KINDS.has(range.kind) && <PairFields label="Hz" pair={range.hz ?? [1, 20]} bounds={[0, 1000]} onPair={(hz) => set({ ...range, hz })} />}
      {range.kind === "spin" && <PairFields label="rpm" pair={range.rpm ?? [1, 30]} bounds={[-10000, 10000]} onPair={(rpm) => set({ ...range, rpm })} />}
      {range.kind === "index" && <PairFields label="°" pair={range.deg ?? [0, 360]} bounds={[-100000, 100000]} onPair={(deg) => set({ ...range, deg })} />}
      {range.kind === "slot" && (
        <label className="field">
          <span>{translate("Slot")}</span>
          <select value={range.slot ?? 0} onChange={(event) => set({ ...range, slot: Number(event.target.value) })}>
            {(slots ?? [{ name: "" }]).map((slot, n) => (
              <option key={n} value={n}>
                {slot.name.trim() || translate("Slot {0}", { 0: n })}
              </option>
            ))}
          </select>
        </label>
      )}
      {BAND_KINDS.has(range.kind) && (
        <NumberField label={translate("Values each")} value={range.width ?? 16} min={1} max={255} strict onValue={(width) => set({ ...range, width })} />
      )}
      <button type="button" className="small" title={translate("Cut this range in two")} disabled={range.to <= range.from} onClick={() => onChange(splitRange(ranges, index))}>
        {translate("Split {0}", { 0: kindLabel(range.kind) })}
      </button>
      <button type="button" className="small" title={translate("Remove this range: the one before takes its values")} disabled={ranges.length < 2} onClick={() => onChange(removeRange(ranges, index))}>
        {translate("Remove {0}", { 0: kindLabel(range.kind) })}
      </button>
    </div>
  );
}

export function RangeBar({ label, ranges, kinds, slots, onChange }: RangeBarProps) {
  const [open, setOpen] = useState<number | null>(null);
  const bar = useRef<HTMLDivElement>(null);
  const editable = onChange !== undefined;
  const moveEdge = (edge: number, value: number): void => onChange?.(moveRangeEdge(ranges, edge, value));

  const onEdgeKey = (edge: number) => (event: KeyboardEvent) => {
    const step = EDGE_KEY_STEPS[event.key];
    if (step === undefined) return;
    event.preventDefault();
    moveEdge(edge, ranges[edge].to + step);
  };
  const onEdgeDrag = (edge: number) => (event: PointerEvent) => {
    if (event.buttons !== 1 || !bar.current) return;
    const box = bar.current.getBoundingClientRect();
    moveEdge(edge, edgeValueAt((event.clientX - box.left) / Math.max(1, box.width)));
  };

  return (
    <div className="range-bar-box">
      <div className="range-bar" ref={bar} aria-label={label} role="group">
        {ranges.map((range, i) => (
          <div key={i} className="range-part-box" style={{ flexGrow: range.to - range.from + 1 }}>
            <button
              type="button"
              className={`range-part kind-${range.kind}`}
              disabled={!editable}
              aria-expanded={editable ? open === i : undefined}
              title={`${kindLabel(range.kind)} ${valuesText(range)}`}
              onClick={() => setOpen((held) => (held === i ? null : i))}
            >
              <span>{kindLabel(range.kind)}</span>
              <span className="range-values">{valuesText(range)}</span>
            </button>
            {editable && i < ranges.length - 1 && (
              <span
                className="range-edge"
                role="slider"
                tabIndex={0}
                aria-label={translate("End of {0}", { 0: kindLabel(range.kind) })}
                aria-valuemin={edgeBounds(ranges, i)[0]}
                aria-valuemax={edgeBounds(ranges, i)[1]}
                aria-valuenow={range.to}
                onKeyDown={onEdgeKey(i)}
                onPointerDown={(event) => event.currentTarget.setPointerCapture?.(event.pointerId)}
                onPointerMove={onEdgeDrag(i)}
              />
            )}
          </div>
        ))}
      </div>
      {editable && open !== null && ranges[open] && <RangeSettings ranges={ranges} index={open} kinds={kinds} slots={slots} onChange={onChange} />}
    </div>
  );
}

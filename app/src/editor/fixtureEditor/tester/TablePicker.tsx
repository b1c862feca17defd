// A shutter channel under test: a button per kind its table has (open, closed, strobe…),
// and for a rate or a dimmer range a slider across that group of ranges.
import { translatable, translate } from "../../../base/i18n";
import type { Pair, RangeDef, RangeTable } from "../../../library/profile";
import { DEFAULT_STROBE_HZ, shutterState } from "../../../library/shutter";
import { rateText } from "../valueMeaning";

const KIND_BUTTONS: Readonly<Record<string, string>> = {
  open: translatable("Open"),
  closed: translatable("Closed"),
  strobe: translatable("Strobe"),
  pulse: translatable("Pulse"),
  burst: translatable("Burst"),
  random: translatable("Random"),
  dim: translatable("Dimmer"),
};
const SLIDING = new Set(["strobe", "pulse", "burst", "random", "dim"]);

interface Group {
  kind: string;
  from: number;
  to: number;
}

/** Neighbouring ranges of one kind, as one group. */
export function rangeGroups(table: readonly RangeDef[]): Group[] {
  const groups: Group[] = [];
  for (const range of table) {
    const last = groups[groups.length - 1];
    if (last && last.kind === range.kind && last.to + 1 >= range.from) last.to = range.to;
    else groups.push({ kind: range.kind, from: range.from, to: range.to });
  }
  return groups;
}

/** A mode's strobe limit as a table: open up to the limit, strobe above it at the mode's rates. */
export function limitTable(strobeOffMax: number, hz: Pair = DEFAULT_STROBE_HZ): RangeTable {
  const strobe = { from: strobeOffMax + 1, to: 255, kind: "strobe", hz };
  return strobeOffMax < 0 ? [strobe] : [{ from: 0, to: strobeOffMax, kind: "open" }, strobe];
}

export function TablePicker({ table, value, onValue }: { table: RangeTable; value: number; onValue(value: number): void }) {
  const groups = rangeGroups(table);
  const current = groups.find((g) => value >= g.from && value <= g.to);
  const kinds = [...new Set(groups.map((g) => g.kind))].filter((k) => KIND_BUTTONS[k]);
  const width = (g: Group): number => g.to - g.from;
  const state = shutterState(table, value);
  const hz = "hz" in state && state.hz > 0 ? state.hz : undefined;
  return (
    <div className="table-picker">
      <div className="table-picker-kinds" role="group">
        {kinds.map((kind) => (
          <button
            key={kind}
            type="button"
            className="small"
            aria-pressed={current?.kind === kind}
            onClick={() => {
              const group = groups.find((g) => g.kind === kind)!;
              onValue(SLIDING.has(kind) ? group.from + Math.round(0.5 * width(group)) : group.from);
            }}
          >
            {translate(KIND_BUTTONS[kind])}
          </button>
        ))}
      </div>
      {current && SLIDING.has(current.kind) && width(current) > 0 && (
        <label className="table-picker-slider">
          <span>{current.kind === "dim" ? translate("Level") : translate("Rate")}</span>
          <span className="muted table-picker-reading">
            {hz !== undefined && <span className="rate-mark" style={{ animationDuration: `${1 / hz}s` }} />}
            {hz !== undefined ? rateText(hz) : `${Math.round(((value - current.from) / Math.max(1, width(current))) * 100)} %`}
          </span>
          <input
            type="range"
            min={0}
            max={100}
            value={Math.round(((value - current.from) / width(current)) * 100)}
            onChange={(event) => onValue(current.from + Math.round((Number(event.target.value) / 100) * width(current)))}
          />
        </label>
      )}
    </div>
  );
}

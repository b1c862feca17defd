// The prism channel under test: out of the beam, in (still or at an angle), or spinning,
// with the spin's speed.
import { translatable, translate } from "../../../i18n";
import type { RangeDef, RangeTable } from "../../../library/profile";

type PrismMode = "out" | "in" | "spin";
const MODES: readonly { mode: PrismMode; label: string }[] = [
  { mode: "out", label: translatable("Out") },
  { mode: "in", label: translatable("In") },
  { mode: "spin", label: translatable("Spin") },
];

const middle = (r: RangeDef): number => Math.round((r.from + r.to) / 2);
const modeOf = (r: RangeDef | undefined): PrismMode | undefined =>
  r?.kind === "out" ? "out" : r?.kind === "index" || r?.kind === "stop" ? "in" : r?.kind === "spin" ? "spin" : undefined;

/** The value a prism mode starts at: the start of "out", the middle of the first spin, or of the first index (else stop) range. */
export function prismValue(table: RangeTable, mode: PrismMode): number | undefined {
  if (mode === "out") return table.find((r) => r.kind === "out")?.from;
  if (mode === "spin") {
    const spin = table.find((r) => r.kind === "spin");
    return spin && middle(spin);
  }
  const still = table.find((r) => r.kind === "index") ?? table.find((r) => r.kind === "stop");
  return still && middle(still);
}

export function PrismPicker({ table, value, onValue }: { table: RangeTable; value: number; onValue(value: number): void }) {
  const current = table.find((r) => value >= r.from && value <= r.to);
  const active = modeOf(current);
  return (
    <div className="table-picker">
      <div className="table-picker-kinds" role="group">
        {MODES.filter((m) => prismValue(table, m.mode) !== undefined).map((m) => (
          <button
            key={m.mode}
            type="button"
            className="small"
            aria-pressed={active === m.mode}
            onClick={() => {
              const next = prismValue(table, m.mode);
              if (active !== m.mode && next !== undefined) onValue(next);
            }}
          >
            {translate(m.label)}
          </button>
        ))}
      </div>
      {active === "spin" && current && current.to > current.from && (
        <label className="table-picker-slider">
          <span>{translate("Speed")}</span>
          <input type="range" min={current.from} max={current.to} value={value} onChange={(event) => onValue(Number(event.target.value))} />
        </label>
      )}
    </div>
  );
}

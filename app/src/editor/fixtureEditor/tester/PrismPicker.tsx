// The prism channel under test: a tile per way the prism can sit (out of the beam, in, or
// spinning), each showing the light's gobos through it, and the spin's speed.
import { translatable, translate } from "../../../base/i18n";
import type { FixtureProfile, RangeDef, RangeTable } from "../../../library/profile";
import { currentSlot, wheelState } from "../../../library/wheels";
import { physicalOf, prismOf } from "../../../render/visuals/shared";
import { prismTile } from "./goboPictures";
import { SpinSpeed } from "./SpinSpeed";

type PrismMode = "out" | "in" | "spin";
const MODES: readonly { mode: PrismMode; label: string }[] = [
  { mode: "out", label: translatable("Out") },
  { mode: "in", label: translatable("In") },
  { mode: "spin", label: translatable("Spin") },
];

/** What the tiles draw through the prism: the gobos the light holds and the prism's facets and spread. */
export interface PrismLook {
  fixed: string;
  rotating: string;
  facets: number;
  spread: number;
}

/** The look of a head whose gobo wheels stand at these values (undefined: open), with its prism's facets (5 when unset) and spread. */
export function prismLook(profile: FixtureProfile, valueOf: (attr: "gobo" | "rotatingGobo") => number | undefined): PrismLook {
  const pattern = (attr: "gobo" | "rotatingGobo"): string => {
    const wheel = profile.wheels?.[attr];
    const value = valueOf(attr);
    if (!wheel || value === undefined) return "open";
    return wheel.slots[currentSlot(wheel, wheelState(wheel, value), 0)]?.pattern ?? "open";
  };
  const prism = prismOf(profile);
  const spread = prism.deg / Math.max(0.5, physicalOf(profile).num("beamAngleDeg", 14, 0) / 2);
  return { fixed: pattern("gobo"), rotating: pattern("rotatingGobo"), facets: prism.facets, spread };
}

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

/** `look`: what the tiles picture through the prism; without it the tiles are words only. */
export function PrismPicker({ table, value, look, onValue }: { table: RangeTable; value: number; look?: PrismLook; onValue(value: number): void }) {
  const active = modeOf(table.find((r) => value >= r.from && value <= r.to));
  return (
    <div className="table-picker">
      <div className="table-picker-kinds prism-tiles" role="group">
        {MODES.filter((m) => prismValue(table, m.mode) !== undefined).map((m) => (
          <button
            key={m.mode}
            type="button"
            className="small prism-tile"
            aria-pressed={active === m.mode}
            onClick={() => {
              const next = prismValue(table, m.mode);
              if (active !== m.mode && next !== undefined) onValue(next);
            }}
          >
            {look && (
              <img src={prismTile(look.fixed, look.rotating, m.mode === "out" ? 0 : look.facets, look.spread)} alt="" data-look={`${look.fixed} ${look.rotating} ${m.mode === "out" ? 0 : look.facets}`} />
            )}
            {translate(m.label)}
          </button>
        ))}
      </div>
      {active === "spin" && <SpinSpeed table={table} value={value} onValue={onValue} />}
    </div>
  );
}

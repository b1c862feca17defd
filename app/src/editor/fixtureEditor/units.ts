// The lights of a bar (units): the kinds offered, a new light's place and body, and
// removing a light together with the channels that drove only it.
import { translatable } from "../../base/i18n";
import type { Block, FixtureProfile, Housing, Physical, Triple, Unit, UnitKind } from "../../library/profile";
import { blockUnitIds } from "./channelChoices";

interface UnitKindInfo {
  kind: UnitKind;
  label: string;
  prefix: string;
  rotationDeg?: Triple;
  physical?: Physical;
  starter?: string[];
}

const HEAD_BODY: Physical = { sizeMm: [160, 220, 140], panDeg: 540, tiltDeg: 180 };

/** The kinds a bar's lights can be, in the order the editor offers them. */
export const UNIT_KINDS: readonly UnitKindInfo[] = [
  {
    kind: "uplight",
    label: translatable("Par"),
    prefix: "par",
    rotationDeg: [90, 0, 0],
    physical: { sizeMm: [120, 120, 80], beamAngleDeg: 25, shape: "round", ledCount: 3, ledLayout: "ring" },
    starter: ["red", "green", "blue"],
  },
  {
    kind: "derby",
    label: translatable("Derby"),
    prefix: "derby",
    rotationDeg: [-90, 180, 0],
    physical: { sizeMm: [185, 155, 180], beamAngleDeg: 110, yokeMm: 108, lensMm: 100, facets: [7, 1] },
    starter: ["red", "green", "blue", "rotation"],
  },
  {
    kind: "flash",
    label: translatable("Strobe"),
    prefix: "strobe",
    rotationDeg: [90, 0, 0],
    physical: { sizeMm: [600, 8, 40], zones: 4 },
    starter: ["white", "strobe"],
  },
  {
    kind: "moving-head-wash",
    label: translatable("Moving head wash"),
    prefix: "wash",
    physical: { ...HEAD_BODY, zoomDeg: [10, 40] },
    starter: ["pan", "tilt", "dimmer", "red", "green", "blue", "white"],
  },
  {
    kind: "moving-head-spot",
    label: translatable("Moving head spot"),
    prefix: "spot",
    physical: { ...HEAD_BODY, beamAngleDeg: 15 },
    starter: ["pan", "tilt", "dimmer", "strobe", "colorWheel"],
  },
];

const LASER: UnitKindInfo = { kind: "laser", label: translatable("Laser"), prefix: "laser" };

const kindInfo = (kind: string): UnitKindInfo | undefined =>
  kind === "laser" ? LASER : UNIT_KINDS.find((k) => k.kind === kind);

/** The housing colours offered for new fixtures. */
export const HOUSING_COLOURS: readonly Housing[] = [
  { id: "black", label: translatable("Black"), hex: "#1b1c20" },
  { id: "white", label: translatable("White"), hex: "#e9e9e6" },
];

/** English; translated where it is shown. */
export const unitKindLabel = (kind: string): string => kindInfo(kind)?.label ?? kind;

export const starterChannels = (kind: string): string[] => [...(kindInfo(kind)?.starter ?? [])];

const UNIT_GAP_MM = 250;

/** A new light: the next free number of its kind, 250 mm right of the rightmost light. */
export function newUnit(profile: Pick<FixtureProfile, "units">, kind: UnitKind): Unit {
  const info = kindInfo(kind) ?? { kind, label: kind, prefix: kind };
  const units = profile.units ?? [];
  const ids = new Set(units.map((u) => u.id));
  let n = 1;
  while (ids.has(`${info.prefix}${n}`)) n++;
  const x = units.length === 0 ? 0 : Math.max(...units.map((u) => u.positionMm[0])) + UNIT_GAP_MM;
  const unit: Unit = { id: `${info.prefix}${n}`, name: `${info.label} ${n}`, kind, positionMm: [x, 0, 0] };
  if (info.rotationDeg) unit.rotationDeg = [...info.rotationDeg];
  if (info.physical) unit.physical = structuredClone(info.physical);
  return unit;
}

/** The profile without the light; blocks that drove only it go too. */
export function removeUnit<P extends FixtureProfile>(profile: P, unitId: string): P {
  const dropUnit = (block: Block): Block | undefined => {
    const ids = blockUnitIds(block);
    if (!ids.includes(unitId)) return block;
    const rest = ids.filter((id) => id !== unitId);
    if (rest.length === 0) return undefined;
    return { ...block, unit: rest.length === 1 ? rest[0] : rest };
  };
  return {
    ...profile,
    units: (profile.units ?? []).filter((u) => u.id !== unitId),
    modes: profile.modes.map((mode) => ({
      ...mode,
      blocks: mode.blocks.map(dropUnit).filter((b): b is Block => b !== undefined),
    })),
  };
}

// The words the body and lights forms use for stored values: which way a light of a bar
// faces, an uplight's shape, and the summary line of the "Body" fold.
import { translatable, translate } from "../../base/i18n";
import { CATEGORY_LABELS } from "../../library/ids";
import type { Category, FixtureProfile, Triple } from "../../library/profile";
import { isMovingHead } from "./channelChoices";

export interface Facing {
  id: "front" | "up" | "down" | "back";
  label: string;
  /** Absent: no rotation. */
  rotationDeg?: Triple;
}

export const FACINGS: readonly Facing[] = [
  { id: "front", label: translatable("Toward the audience"), rotationDeg: [90, 0, 0] },
  { id: "up", label: translatable("Up") },
  { id: "down", label: translatable("Down"), rotationDeg: [180, 0, 0] },
  { id: "back", label: translatable("Away from the audience"), rotationDeg: [-90, 180, 0] },
];

const sameRotation = (a: readonly number[] | undefined, b: readonly number[] | undefined): boolean => {
  const x = a ?? [0, 0, 0];
  const y = b ?? [0, 0, 0];
  return x.length === 3 && y.length === 3 && x.every((v, i) => v === y[i]);
};

/** The facing a stored rotation is, or undefined for any other rotation ("As copied"). */
export const facingOf = (rotationDeg: readonly number[] | undefined): Facing | undefined =>
  FACINGS.find((f) => sameRotation(f.rotationDeg, rotationDeg));

export const facingLabel = (rotationDeg: readonly number[] | undefined): string => {
  const facing = facingOf(rotationDeg);
  return facing ? translate(facing.label) : translate("As copied");
};

export interface UplightShape {
  /** Absent for the default flat box, which is stored as no shape. */
  id?: "round" | "upright" | "tower" | "bracket";
  label: string;
}

export const UPLIGHT_SHAPES: readonly UplightShape[] = [
  { label: translatable("Flat box") },
  { id: "round", label: translatable("Par can in a bracket") },
  { id: "upright", label: translatable("Battery par (upright)") },
  { id: "tower", label: translatable("Tall box with a visor") },
  { id: "bracket", label: translatable("Box in a bracket") },
];

export function shapeLabel(shape: unknown): string {
  if (shape === undefined || shape === null || shape === "" || shape === "flat") return translate("Flat box");
  const known = UPLIGHT_SHAPES.find((s) => s.id === shape);
  return known ? translate(known.label) : translate("As copied ({0})", { 0: String(shape) });
}

const numberOr = (value: unknown, fallback: number): number => (typeof value === "number" && Number.isFinite(value) ? value : fallback);

/** The "Body" fold's summary. */
export function bodySummary(draft: Pick<FixtureProfile, "category" | "physical" | "units">): string {
  const physical = draft.physical ?? {};
  const category: Category = draft.category;
  if (category === "multi") return translate("{0} lights on a bar", { 0: draft.units?.length ?? 0 });
  if (category === "pixel-tube") return translate("{0} mm tube", { 0: numberOr(physical.lengthMm, 1000) });
  if (isMovingHead(category)) return translate("{0}° pan, {1}° tilt", { 0: numberOr(physical.panDeg, 540), 1: numberOr(physical.tiltDeg, 270) });
  if (category === "flash") return translate("Strobe, {0} zones", { 0: numberOr(physical.zones, 1) });
  const beam = numberOr(physical.beamAngleDeg, category === "uplight" ? 25 : 60);
  const what = category === "uplight" ? shapeLabel(physical.shape) : translate(CATEGORY_LABELS[category] ?? category);
  return translate("{0}, {1}° beam", { 0: what, 1: beam });
}

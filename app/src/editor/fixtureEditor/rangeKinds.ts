// What the range editors call the kinds of range, which kinds each table offers,
// and each table's title. Texts are English; they are translated where shown.
import { translatable } from "../../base/i18n";
import { readableName } from "../../library/readableName";
import type { TableGroup } from "./rows";

export const RANGE_KIND_LABELS: Readonly<Record<string, string>> = {
  open: translatable("Open"),
  closed: translatable("Closed"),
  strobe: translatable("Strobe"),
  pulse: translatable("Pulse"),
  burst: translatable("Burst"),
  random: translatable("Random strobe"),
  dim: translatable("Dim"),
  index: translatable("Fixed angle"),
  spin: translatable("Spin"),
  stop: translatable("Stopped"),
  out: translatable("Out of the beam"),
  slot: translatable("One slot"),
  slots: translatable("Slot after slot"),
  splits: translatable("Between slots"),
  shakes: translatable("Shaking slots"),
};

const SHUTTER_KINDS = ["open", "closed", "strobe", "pulse", "burst", "random"];
const WHEEL_KINDS = ["slot", "slots", "splits", "shakes", "spin", "stop"];

/** The kinds a table's ranges may take; a range's own kind is added when the table lacks it. */
export function tableKinds(group: TableGroup, key: string, ownKind?: string): string[] {
  let kinds: string[];
  if (group === "shutter") kinds = SHUTTER_KINDS;
  else if (group === "wheels") kinds = WHEEL_KINDS;
  else if (key === "head.prism") kinds = ["out", "index", "spin", "stop"];
  else if (key === "head.rotation") kinds = ["spin", "stop"];
  else kinds = ["index", "spin", "stop"];
  return ownKind !== undefined && !kinds.includes(ownKind) ? [...kinds, ownKind] : [...kinds];
}

const TABLE_TITLES: Readonly<Record<string, string>> = {
  "head.strobe": translatable("Strobe"),
  "ring.strobe": translatable("Ring strobe"),
  "head.goboRotation": translatable("Gobo rotation"),
  "head.prism": translatable("Prism"),
  "head.mirror": translatable("Lens rotation"),
  colorWheel: translatable("Color wheel"),
  gobo: translatable("Gobo wheel (fixed)"),
  rotatingGobo: translatable("Gobo wheel (rotating)"),
  "head.rotation": translatable("Derby / laser rotation"),
  derbyColor: translatable("Derby color presets"),
  laserColor: translatable("Laser colors"),
  laserPattern: translatable("Laser patterns"),
};

/** A table's title by its key (`head.prism`, `colorWheel`); any other key its readable name. */
export function tableTitle(key: string): string {
  return TABLE_TITLES[key] ?? readableName(key.slice(key.indexOf(".") + 1));
}

/** Wheels whose slots are pictures rather than colours. */
export const isPictureWheel = (name: string): boolean => name === "gobo" || name === "rotatingGobo" || name === "laserPattern";

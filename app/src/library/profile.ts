// The fixture profile: the one plain-JSON description of a kind of light that the
// library, the importers, the editor and the decoder share. Unknown keys are kept.

export const CATEGORIES = [
  "uplight",
  "pixel-tube",
  "moving-head-wash",
  "moving-head-spot",
  "derby",
  "flash",
  "laser",
  "multi",
] as const;
export type Category = (typeof CATEGORIES)[number];
export type UnitKind = Exclude<Category, "multi">;

export const MOUNTS = ["floor", "truss", "stand"] as const;
export type Mount = (typeof MOUNTS)[number];

export const PLACEMENTS = ["floor", "totem", "hanging", "truss-top", "stand"] as const;
export type Placement = (typeof PLACEMENTS)[number];

export const PARTS = ["head", "ring", "cells"] as const;
export type Part = (typeof PARTS)[number];

export const SHUTTER_KINDS = ["open", "closed", "strobe", "pulse", "burst", "random", "dim"] as const;
export type ShutterKind = (typeof SHUTTER_KINDS)[number];
export const ROTATION_KINDS = ["index", "spin", "stop", "out"] as const;
export type RotationKind = (typeof ROTATION_KINDS)[number];
export const WHEEL_KINDS = ["slot", "slots", "splits", "shakes", "spin", "stop"] as const;
export type WheelKind = (typeof WHEEL_KINDS)[number];

export type Pair = [number, number];
export type Triple = [number, number, number];

/** One range of a range table; which extra fields count depends on the kind. */
export interface RangeDef {
  from: number;
  to: number;
  kind: string;
  hz?: Pair;
  rpm?: Pair;
  deg?: Pair;
  slot?: number;
  width?: number;
  first?: number;
}
export type RangeTable = RangeDef[];
/** Key (such as `head.strobe`) → range table. */
export type TableMap = Record<string, RangeTable>;

export interface WheelSlot {
  name: string;
  hex?: string;
  mix?: string[];
  pattern?: string;
}
export interface Wheel {
  slots: WheelSlot[];
  ranges: RangeTable;
}

export interface Physical {
  sizeMm?: Triple;
  lengthMm?: number;
  diameterMm?: number;
  lensMm?: number;
  standHeightMm?: number;
  baseHeightMm?: number;
  tiltAxisMm?: number;
  beamAngleDeg?: number;
  zoomDeg?: Pair;
  panDeg?: number;
  tiltDeg?: number;
  panHomeDeg?: number;
  ledCount?: number;
  zones?: number;
  laserPattern?: string;
  [drawingField: string]: unknown;
}

export interface Housing {
  id: string;
  label: string;
  hex: string;
}

export interface Block {
  part: Part;
  channels: string[];
  repeat?: number;
  cellStart?: number;
  unit?: string | string[];
  shutter?: TableMap;
}

export interface Mode {
  id: string;
  name: string;
  blocks: Block[];
  strobeOffMax?: number;
  strobeHz?: Pair;
  programOffMax?: number;
  mirrorZoomMin?: number;
  unverified?: string;
}

export interface Unit {
  id: string;
  name: string;
  kind: UnitKind;
  positionMm: Triple;
  rotationDeg?: Triple;
  physical?: Physical;
  strobeOffMax?: number;
  strobeHz?: Pair;
  shutter?: TableMap;
  rotations?: TableMap;
  wheels?: Record<string, Wheel>;
}

/** A decoder test vector of a built-in profile. */
export interface Check {
  mode: string;
  source?: string;
  /** 1-based channel → value; absent channels are 0. */
  dmx: Record<string, number>;
  expect: Record<string, unknown>;
  atMs?: number;
  pending?: string;
  unverified?: string;
}

export interface FixtureProfile {
  id: string;
  manufacturer: string;
  model: string;
  description?: string;
  category: Category;
  mount: Mount;
  placements?: Placement[];
  manual?: string;
  housings?: Housing[];
  physical: Physical;
  shutter?: TableMap;
  rotations?: TableMap;
  wheels?: Record<string, Wheel>;
  units?: Unit[];
  modes: Mode[];
  retiredModes?: Record<string, string>;
  estimates?: string | string[];
  notes?: string;
  soundswitch?: { profile: string; guid: string; modes: Record<string, string> }[];
  qlcplus?: string[];
  checks?: Check[];
  source?: Record<string, unknown>;
  user?: { revision: number; updated: string; template?: string; declinedRevision?: number };
  [unknownKey: string]: unknown;
}

export const DEFAULT_HOUSING: Housing = { id: "black", label: "Black", hex: "#1b1c20" };

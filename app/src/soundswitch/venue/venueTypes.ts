// The page's model of a SoundSwitch venue file: what the tolerant venue-file reader found.
import type { AttributeRange, TableAttribute } from "../../show/sceneLooks/channelTable";
import type { LightCategory } from "../../show/sceneRecords/lightCategories";

export type FieldWhy = "missing" | "implausible" | "unaligned";
export type ReadField<T> = { ok: true; value: T } | { ok: false; why: FieldWhy };

export interface Invert {
  pan: boolean;
  tilt: boolean;
}

export interface CellId {
  node: number;
  cell: number;
}

export interface VenueLight {
  node: number;
  name: string;
  cells: number;
  cellIds: CellId[];
  guid: ReadField<string>;
  mode: ReadField<number>;
  universe: ReadField<number>;
  address: ReadField<number>;
  invert: ReadField<Invert>;
  category?: Exclude<LightCategory, "default">;
}

export interface VenueBranch {
  node: number;
  parent: number | null;
  children: number[];
  kind: "light" | "group";
}

export interface Venue {
  id: string;
  name: string;
  lights: VenueLight[];
  branches: VenueBranch[];
}

// A profile attribute has the shape the scene send's channel tables take in.
export type ValueRange = AttributeRange;
export type ProfileAttribute = TableAttribute;

export interface ModeCells {
  count: number;
  panTilt: number | null;
}

export interface ModeAttributes {
  list: ProfileAttribute[];
  complete: boolean;
}

export interface VenueProfile {
  name: string;
  manufacturer: string;
  modes: (number | null)[];
  cells: (ModeCells | null)[];
  attributes: (ModeAttributes | null)[];
}

export interface PanTilt {
  pan: number;
  tilt: number;
}

export interface VenuePosition {
  id: string;
  name: string;
  color: [number, number, number];
  venues: Map<string, Map<number, PanTilt>>;
}

export interface VenueFile {
  venues: Venue[];
  profiles: Map<string, VenueProfile>;
  positions: VenuePosition[] | null;
}

export const emptyVenueFile = (): VenueFile => ({ venues: [], profiles: new Map(), positions: null });

// The reader's limits: every count is checked against these before it is used.
export const VENUE_LIMITS = {
  textUnits: 301,
  cellsPerLight: 1024,
  modeNumber: 64,
  cellsPerMode: 1024,
  rangesPerAttribute: 1024,
  channels: 1024,
  treeReferences: 8192,
  treeNodes: 8192,
  branchChildren: 8192,
  referenceWords: 1024,
  treeDepth: 16,
  positionVenues: 256,
  positionEntries: 4096,
} as const;

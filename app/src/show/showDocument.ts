// The show document: the stage the editor edits and the native side stores as show.json.
// Plain data; every change makes a new document (see editHistory).
import type { Autoloop, ReadyMadeEntry, ReadyMadeLoopEntry, Scene } from "./sceneRecords/records";

export const SHOW_VERSION = 15;
export const DEFAULT_HAZE = 0.35;
export const DEFAULT_SPACE = "generic-stage";

export type Vec3 = [number, number, number];

export type AttachMount = "under" | "on-top" | "top" | "inside";

export interface AttachRecord {
  to: string;
  mount: string;
  t?: number;
  at?: [number, number];
  turn?: number;
}

export interface ShowFixture {
  id: string;
  name: string;
  fixtureId: string;
  modeId: string;
  universe: number;
  address: number;
  position: Vec3;
  rotation: Vec3;
  placement?: string;
  attach?: AttachRecord;
  housing?: string;
  invertPan?: boolean;
  invertTilt?: boolean;
  hidden?: boolean;
  locked?: boolean;
  // Keys other than these are kept as they are.
  [key: string]: unknown;
}

export type ParamValue = string | boolean | number;

export interface ShowObject {
  id: string;
  kind: string;
  ref: string;
  name?: string;
  position: Vec3;
  rotation: Vec3;
  params?: Record<string, ParamValue>;
  attach?: AttachRecord;
  group?: string;
  hidden?: true;
  locked?: true;
}

// A fixture profile as the library defines it; the show only carries it and sorts it by id.
export interface CustomFixture {
  id: string;
  [key: string]: unknown;
}

export interface ShowDocument {
  version: number;
  fixtures: ShowFixture[];
  haze: number;
  updatedAt: string;
  space?: string;
  spaceEdit?: Record<string, unknown>;
  roomLight?: number;
  objects?: ShowObject[];
  customFixtures?: CustomFixture[];
  scenes?: Scene[];
  readyMade?: ReadyMadeEntry[];
  autoloops?: Autoloop[];
  readyMadeLoops?: ReadyMadeLoopEntry[];
}

// The order in which a document's keys are written.
export const SHOW_KEY_ORDER: readonly (keyof ShowDocument)[] = [
  "version", "fixtures", "haze", "updatedAt", "space", "spaceEdit", "roomLight",
  "objects", "customFixtures", "scenes", "readyMade", "autoloops", "readyMadeLoops",
];

const OMITTED_WHEN_EMPTY = new Set<keyof ShowDocument>([
  "objects", "customFixtures", "scenes", "readyMade", "autoloops", "readyMadeLoops",
]);

// The document as it is written: keys in their order, empty lists left out.
export function showForSaving(show: ShowDocument): ShowDocument {
  const out: Record<string, unknown> = {};
  for (const key of SHOW_KEY_ORDER) {
    const value = show[key];
    if (value === undefined) continue;
    if (OMITTED_WHEN_EMPTY.has(key) && Array.isArray(value) && value.length === 0) continue;
    out[key] = key === "version" ? SHOW_VERSION : value;
  }
  return out as unknown as ShowDocument;
}

export function nowIso(now: number = Date.now()): string {
  return new Date(now).toISOString();
}

// The base of every document the editor makes.
export function newShow(now: number = Date.now()): ShowDocument {
  return { version: SHOW_VERSION, fixtures: [], haze: DEFAULT_HAZE, updatedAt: nowIso(now) };
}

// The document used when the store has no show.json yet.
export function defaultStage(now: number = Date.now()): ShowDocument {
  return {
    ...newShow(now),
    roomLight: 0.3,
    objects: [
      {
        id: "booth-main",
        kind: "booth",
        ref: "generic",
        name: "DJ booth",
        position: [0, 0, -2.55],
        rotation: [0, 0, 0],
        params: { model: "generic/wedding-booth", color: "black" },
      },
    ],
  };
}

// A random UUID where the page offers one, else a time-based id.
export function newId(): string {
  const c = (globalThis as { crypto?: { randomUUID?: () => string } }).crypto;
  if (c?.randomUUID) return c.randomUUID();
  let tail = "";
  for (let i = 0; i < 6; i++) tail += Math.floor(Math.random() * 36).toString(36);
  return `fx-${Date.now().toString(36)}-${tail}`;
}

export function newGroupId(prefix: "preset" | "array"): string {
  return `${prefix}-${newId().slice(0, 8)}`;
}

// Two documents with the same key draw the same space.
export function spaceKey(show: ShowDocument): string {
  const id = show.space ?? DEFAULT_SPACE;
  return `${id}|${show.spaceEdit ? JSON.stringify(show.spaceEdit) : ""}`;
}

// The tolerant readers' building blocks: the parts of a scene light and the sent record.
// Reading never fails: what breaks a rule is dropped or falls back, texts are cut.
import { cutText } from "./cutText";
import {
  ATTRIBUTE_KEYS, MAX_FADE,
  type LightAttributes, type Movement, type PositionRef, type Rgb, type SceneLight, type SentRecord,
} from "./records";

export type Plain = Record<string, unknown>;

export const isPlain = (v: unknown): v is Plain => typeof v === "object" && v !== null && !Array.isArray(v);
export const isFiniteNumber = (v: unknown): v is number => typeof v === "number" && Number.isFinite(v);
export const isInteger = (v: unknown): v is number => Number.isInteger(v);
export const isText = (v: unknown): v is string => typeof v === "string";
export const within = (v: unknown, low: number, high: number): v is number => isFiniteNumber(v) && v >= low && v <= high;
const intWithin = (v: unknown, low: number, high: number): v is number => isInteger(v) && v >= low && v <= high;

/** The ids of the show's fixtures and of its moving heads, which the readers check against. */
export interface ShowSets {
  fixtureIds: ReadonlySet<string>;
  headIds: ReadonlySet<string>;
}

const GUID = /^[0-9a-f]{8}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{12}$/;
const FINGERPRINT = /^[0-9a-f]{16}$/;

export function readColor(v: unknown): Rgb | null {
  return Array.isArray(v) && v.length === 3 && v.every((c) => intWithin(c, 0, 255)) ? [v[0], v[1], v[2]] : null;
}

export function readPositionRef(v: unknown): PositionRef | null {
  if (!isPlain(v) || !isText(v.id) || !GUID.test(v.id) || !isText(v.name)) return null;
  return { id: v.id, name: cutText(v.name) };
}

export const isShape = (v: unknown): v is number => intWithin(v, 0, 9);

export function readMovement(v: unknown): Movement | null {
  if (!isPlain(v) || !isShape(v.shape) || !within(v.size, 0, 1) || !within(v.speed, 0, 1)) return null;
  return { shape: v.shape, size: v.size, speed: v.speed };
}

function readAttributes(v: unknown): LightAttributes | null {
  if (!isPlain(v)) return null;
  const out: LightAttributes = {};
  for (const key of ATTRIBUTE_KEYS) if (intWithin(v[key], 0, 255)) out[key] = v[key];
  return Object.keys(out).length > 0 ? out : null;
}

/** Seconds 0..30, kept unrounded; anything else reads as 0. */
export const readFade = (v: unknown): number => (within(v, 0, MAX_FADE) ? v : 0);

/** A light of a fixture of the show, or null; point, Position, movement and attributes for heads only. */
export function readSceneLight(v: unknown, sets: ShowSets): SceneLight | null {
  if (!isPlain(v) || !isText(v.fixtureId) || !sets.fixtureIds.has(v.fixtureId)) return null;
  const head = sets.headIds.has(v.fixtureId);
  const point = head && Array.isArray(v.point) && v.point.length === 3 && v.point.every(isFiniteNumber)
    ? ([v.point[0], v.point[1], v.point[2]] as SceneLight["point"])
    : null;
  return {
    fixtureId: v.fixtureId,
    intensity: within(v.intensity, 0, 1) ? v.intensity : null,
    color: readColor(v.color),
    strobe: within(v.strobe, 0, 1) ? v.strobe : null,
    point,
    position: head && point === null ? readPositionRef(v.position) : null,
    movement: head ? readMovement(v.movement) : null,
    attributes: head ? readAttributes(v.attributes) : null,
  };
}

/** The lights of a list, the first of each fixture; empty lights are kept. */
export function readLights(v: unknown, sets: ShowSets): SceneLight[] {
  if (!Array.isArray(v)) return [];
  const seen = new Set<string>();
  const out: SceneLight[] = [];
  for (const entry of v) {
    const light = readSceneLight(entry, sets);
    if (!light || seen.has(light.fixtureId)) continue;
    seen.add(light.fixtureId);
    out.push(light);
  }
  return out;
}

/** The record of a send, or undefined when it lacks its project, venue or slot. */
export function readSent(v: unknown): SentRecord | undefined {
  if (!isPlain(v) || !isText(v.project) || !isText(v.venue) || !isInteger(v.slot)) return undefined;
  const sent: SentRecord = { project: v.project, venue: v.venue, slot: v.slot };
  if (isText(v.bank) && v.bank !== "") sent.bank = cutText(v.bank);
  if (intWithin(v.bankNumber, 1, 4) && intWithin(v.place, 1, 32)) {
    sent.bankNumber = v.bankNumber;
    sent.place = v.place;
  }
  if (isText(v.fingerprint) && FINGERPRINT.test(v.fingerprint)) sent.fingerprint = v.fingerprint;
  if (v.undone === true) sent.undone = true;
  return sent;
}

/**
 * The entries of a ready-made list: the first kept entry of an id wins, and an entry is
 * kept only while it has an edit, a send or `hidden`.
 */
export function readReadyMadeEntries<E extends { id: string; edit?: unknown; sent?: SentRecord; hidden?: true }>(
  value: unknown,
  readEdit: (stored: unknown) => E["edit"] | undefined,
): E[] {
  if (!Array.isArray(value)) return [];
  const ids = new Set<string>();
  const out: E[] = [];
  for (const v of value) {
    if (!isPlain(v) || !isText(v.id) || ids.has(v.id)) continue;
    const entry = { id: v.id } as E;
    const edit = readEdit(v.edit);
    if (edit !== undefined) entry.edit = edit;
    const sent = readSent(v.sent);
    if (sent) entry.sent = sent;
    if (v.hidden === true) entry.hidden = true;
    if (entry.edit === undefined && !entry.sent && !entry.hidden) continue;
    ids.add(v.id);
    out.push(entry);
  }
  return out;
}

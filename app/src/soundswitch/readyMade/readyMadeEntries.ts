// The ready-made items as the lists and editors see them: the built item with the user's
// stored difference laid over it; and the changes to the show that edit, restore, hide
// and duplicate them. Each change returns a new show, to be committed as one undoable step.
import type { ShowDocument } from "../../show/showDocument";
import { copyLight, type Autoloop, type AutoloopBody, type ReadyMadeEntry, type ReadyMadeLoopEntry, type Scene, type SceneEdit, type SentRecord, type Step } from "../../show/sceneRecords/records";
import { READY_LOOP_PREFIX } from "./readyMadeScenes";

interface ItemState {
  edited: boolean;
  hidden: boolean;
  /** How many fixtures the built item lights. */
  builtFor: number;
  sent?: SentRecord;
}
export type ReadyMadeScene = Omit<Scene, "sent"> & ItemState;
export type ReadyMadeLoop = Omit<Autoloop, "sent"> & ItemState;

const state = (entry: { hidden?: true; sent?: SentRecord } | undefined, edited: boolean, builtFor: number): ItemState => {
  const s: ItemState = { edited, hidden: entry?.hidden === true, builtFor };
  if (entry?.sent) s.sent = entry.sent;
  return s;
};

export function mergeReadyMadeScenes(built: readonly Scene[], entries: readonly ReadyMadeEntry[] = [], fixtures: readonly { id: string }[]): ReadyMadeScene[] {
  const inShow = new Set(fixtures.map((f) => f.id));
  const byId = new Map(entries.map((e) => [e.id, e]));
  return built.map((scene) => {
    const entry = byId.get(scene.id);
    const edit = entry?.edit;
    const counts = !!edit && (edit.lights.length === 0 || edit.lights.some((l) => inShow.has(l.fixtureId)));
    const body: SceneEdit = counts
      ? { lights: edit!.lights.filter((l) => inShow.has(l.fixtureId)), fadeIn: edit!.fadeIn, fadeOut: edit!.fadeOut }
      : { lights: scene.lights, fadeIn: scene.fadeIn, fadeOut: scene.fadeOut };
    return { id: scene.id, name: scene.name, ...body, ...state(entry, counts, scene.lights.length) };
  });
}

export function mergeReadyMadeLoops(built: readonly Autoloop[], entries: readonly ReadyMadeLoopEntry[] = [], fixtures: readonly { id: string }[]): ReadyMadeLoop[] {
  const inShow = new Set(fixtures.map((f) => f.id));
  const byId = new Map(entries.map((e) => [e.id, e]));
  return built.map((loop) => {
    const entry = byId.get(loop.id);
    const body: AutoloopBody = entry?.edit ? { bars: entry.edit.bars, steps: entry.edit.steps.map((s) => forShow(s, inShow)) } : loop;
    return { id: loop.id, name: loop.name, bars: body.bars, steps: body.steps, ...state(entry, !!entry?.edit, namedFixtures(loop)) };
  });
}

function forShow(step: Step, inShow: ReadonlySet<string>): Step {
  const effects = step.effects.flatMap((e) => {
    if (!e.fixtureIds) return [e];
    const fixtureIds = e.fixtureIds.filter((id) => inShow.has(id));
    return fixtureIds.length > 0 ? [{ ...e, fixtureIds }] : [];
  });
  return { ...step, lights: step.lights.filter((l) => inShow.has(l.fixtureId)), effects };
}

function namedFixtures(loop: AutoloopBody): number {
  const ids = new Set<string>();
  for (const step of loop.steps) {
    for (const l of step.lights) ids.add(l.fixtureId);
    for (const e of step.effects) for (const id of e.fixtureIds ?? []) ids.add(id);
  }
  return ids.size;
}

type ListKey = "readyMade" | "readyMadeLoops";
type Entry = ReadyMadeEntry | ReadyMadeLoopEntry;
const listOf = (id: string): ListKey => (id.startsWith(READY_LOOP_PREFIX) ? "readyMadeLoops" : "readyMade");

// An entry's keys in the order records keep them.
function entryOf(id: string, edit: Entry["edit"], sent: SentRecord | undefined, hidden: boolean): Entry {
  const entry: Entry = { id };
  if (edit) entry.edit = edit as never;
  if (sent) entry.sent = sent;
  if (hidden) entry.hidden = true;
  return entry;
}

/** Stores an entry: the same entry leaves the show alone; an entry with nothing left goes, and so does an empty list. */
function storeEntry(show: ShowDocument, entry: Entry): ShowDocument {
  const key = listOf(entry.id);
  const list: Entry[] = [...(show[key] ?? [])];
  const at = list.findIndex((e) => e.id === entry.id);
  if (at >= 0 && JSON.stringify(list[at]) === JSON.stringify(entry)) return show;
  const keep = entry.edit !== undefined || entry.sent !== undefined || entry.hidden === true;
  if (at >= 0) {
    if (keep) list[at] = entry;
    else list.splice(at, 1);
  } else if (keep) list.push(entry);
  else return show;
  const out = { ...show };
  if (list.length > 0) (out as Record<ListKey, Entry[]>)[key] = list;
  else delete out[key];
  return out;
}

const storedEntry = (show: ShowDocument, id: string): Entry | undefined => (show[listOf(id)] as Entry[] | undefined)?.find((e) => e.id === id);

/** The change applied to a ready-made scene; its name stays, its edit and sent record follow the change. */
export const editReadyMadeScene = (show: ShowDocument, item: ReadyMadeScene, change: (scene: ReadyMadeScene) => ReadyMadeScene): ShowDocument =>
  editItem(show, item, change, (s) => ({ lights: s.lights, fadeIn: s.fadeIn, fadeOut: s.fadeOut }));

/** The change applied to a ready-made autoloop, as for scenes. */
export const editReadyMadeLoop = (show: ShowDocument, item: ReadyMadeLoop, change: (loop: ReadyMadeLoop) => ReadyMadeLoop): ShowDocument =>
  editItem(show, item, change, (l) => ({ bars: l.bars, steps: l.steps }));

function editItem<T extends { id: string; sent?: SentRecord }>(show: ShowDocument, item: T, change: (item: T) => T, body: (item: T) => Entry["edit"]): ShowDocument {
  const changed = change(item);
  const stored = storedEntry(show, item.id);
  const edit = JSON.stringify(body(changed)) !== JSON.stringify(body(item)) ? structuredClone(body(changed)) : stored?.edit;
  return storeEntry(show, entryOf(item.id, edit, changed.sent, stored?.hidden === true));
}

/** Drops the user's edit of a ready-made item. */
export function restoreReadyMade(show: ShowDocument, id: string): ShowDocument {
  const stored = storedEntry(show, id);
  return stored ? storeEntry(show, entryOf(id, undefined, stored.sent, stored.hidden === true)) : show;
}

export function hideReadyMade(show: ShowDocument, id: string, hidden: boolean): ShowDocument {
  const stored = storedEntry(show, id);
  return storeEntry(show, entryOf(id, stored?.edit, stored?.sent, hidden));
}

/** An own copy of a scene, right after the original in the own list (at the end for a ready-made one). */
export function duplicateScene(show: ShowDocument, scene: Pick<Scene, "id" | "lights" | "fadeIn" | "fadeOut">, id: string, name: string): { show: ShowDocument; scene: Scene } {
  const copy: Scene = { id, name, lights: scene.lights.map(copyLight), fadeIn: scene.fadeIn, fadeOut: scene.fadeOut };
  return { show: { ...show, scenes: insertAfter(show.scenes ?? [], scene.id, copy) }, scene: copy };
}

/** An own copy of an autoloop whose every step and effect has a new id. */
export function duplicateAutoloop(show: ShowDocument, loop: Pick<Autoloop, "id" | "bars" | "steps">, newId: () => string, name: string): { show: ShowDocument; autoloop: Autoloop } {
  const steps = structuredClone(loop.steps).map((s) => ({ ...s, id: newId(), effects: s.effects.map((e) => ({ ...e, id: newId() })) }));
  const copy: Autoloop = { id: newId(), name, bars: loop.bars, steps };
  return { show: { ...show, autoloops: insertAfter(show.autoloops ?? [], loop.id, copy) }, autoloop: copy };
}

function insertAfter<T extends { id: string }>(list: readonly T[], id: string, item: T): T[] {
  const at = list.findIndex((x) => x.id === id);
  const out = [...list];
  out.splice(at < 0 ? out.length : at + 1, 0, item);
  return out;
}

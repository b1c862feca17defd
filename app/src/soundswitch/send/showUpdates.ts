// What a send or an undo writes into the show: each item's sent record. The host applies
// these through the history's `record`, so no undo of the editor takes them back.
import type { ShowDocument } from "../../show/showDocument";
import { READY_LOOP_PREFIX, READY_PREFIX } from "../readyMade/readyMadeScenes";
import type { SentRecord } from "../../show/sceneRecords/records";
import type { SentSlot } from "./sendTypes";

type ListKeys = { own: "scenes" | "autoloops"; ready: "readyMade" | "readyMadeLoops"; prefix: string };
const SCENES: ListKeys = { own: "scenes", ready: "readyMade", prefix: READY_PREFIX };
const LOOPS: ListKeys = { own: "autoloops", ready: "readyMadeLoops", prefix: READY_LOOP_PREFIX };

type Holder = { id: string; sent?: SentRecord };

/** Rewrites every item's record with `change` (undefined drops it); lists and items stay the same objects when nothing changes. */
function mapRecords(show: ShowDocument, keys: ListKeys, change: (item: Holder) => SentRecord | undefined): ShowDocument {
  let out = show;
  for (const key of [keys.own, keys.ready] as const) {
    const list = show[key] as Holder[] | undefined;
    if (!list) continue;
    let changed = false;
    const next = list.map((item) => {
      const sent = change(item);
      if (JSON.stringify(sent) === JSON.stringify(item.sent)) return item;
      changed = true;
      // Records keep their keys' order: a ready-made entry's `hidden` stays after `sent`.
      const { sent: _old, hidden, ...rest } = item as Holder & { hidden?: true };
      return { ...rest, ...(sent ? { sent } : {}), ...(hidden ? { hidden } : {}) };
    });
    // A ready-made entry left with nothing to keep goes, and so does an empty list.
    const kept = key === keys.ready ? next.filter((e) => Object.keys(e).length > 1) : next;
    if (!changed) continue;
    out = { ...out, [key]: kept };
    if (key === keys.ready && kept.length === 0) delete (out as unknown as Record<string, unknown>)[key];
  }
  return out;
}

function applySends(show: ShowDocument, records: ReadonlyMap<string, SentRecord>, keys: ListKeys, sameSlot: (a: SentRecord, b: SentRecord) => boolean): ShowDocument {
  const fresh = [...records.values()];
  // Another item fills those slots now: its older record goes.
  let out = mapRecords(show, keys, (item) =>
    item.sent && !records.has(item.id) && fresh.some((r) => sameSlot(r, item.sent!)) ? undefined : item.sent,
  );
  out = mapRecords(out, keys, (item) => records.get(item.id) ?? item.sent);
  // A ready-made item sent for the first time gets its entry.
  const ready = [...(out[keys.ready] ?? [])] as Holder[];
  const ownIds = new Set(((out[keys.own] ?? []) as Holder[]).map((i) => i.id));
  let added = false;
  for (const [id, sent] of records) {
    if (!id.startsWith(keys.prefix) || ownIds.has(id) || ready.some((e) => e.id === id)) continue;
    ready.push({ id, sent });
    added = true;
  }
  return added ? { ...out, [keys.ready]: ready } : out;
}

const sameLookSlot = (a: SentRecord, b: SentRecord) => a.project === b.project && a.venue === b.venue && a.slot === b.slot;
const sameLoopSlot = (a: SentRecord, b: SentRecord) => a.project === b.project && a.slot === b.slot;

export const applyLookSends = (show: ShowDocument, records: ReadonlyMap<string, SentRecord>): ShowDocument =>
  applySends(show, records, SCENES, sameLookSlot);

export const applyAutoloopSends = (show: ShowDocument, records: ReadonlyMap<string, SentRecord>): ShowDocument =>
  applySends(show, records, LOOPS, sameLoopSlot);

function markUndone(show: ShowDocument, keys: ListKeys, undone: (sent: SentRecord) => boolean): ShowDocument {
  return mapRecords(show, keys, (item) => {
    if (!item.sent || item.sent.undone || !undone(item.sent)) return item.sent;
    const { fingerprint: _f, ...rest } = item.sent;
    return { ...rest, undone: true };
  });
}

export const markLooksUndone = (show: ShowDocument, project: string, looks: readonly SentSlot[]): ShowDocument =>
  markUndone(show, SCENES, (s) => s.project === project && looks.some((l) => l.venue === s.venue && l.slot === s.slot));

export const markAutoloopsUndone = (show: ShowDocument, project: string, autoloops: readonly SentSlot[]): ShowDocument =>
  markUndone(show, LOOPS, (s) => s.project === project && autoloops.some((l) => l.slot === s.slot));

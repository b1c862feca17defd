import { deriveShow } from "./readShow";
import { nowIso, type ShowDocument } from "../showDocument";
import { plainShowServices, type ShowServices } from "../showServices";

// One undoable history of whole documents. Actions return a new state, or the same state
// object when nothing changes, so callers can compare by identity.

export const MERGE_WINDOW_MS = 1200;
export const HISTORY_DEPTH = 100;

export type ShowChange = (show: ShowDocument) => ShowDocument;

export interface Trial {
  before: ShowDocument;
  // Length of `past` up to and including the entry holding `before`.
  pastLength: number;
}

export interface EditHistory {
  past: ShowDocument[];
  present: ShowDocument;
  future: ShowDocument[];
  lastKey: string | null;
  lastAt: number;
  trial?: Trial;
}

export function load(show: ShowDocument): EditHistory {
  return { past: [], present: show, future: [], lastKey: null, lastAt: 0 };
}

export function commit(
  state: EditHistory,
  change: ShowChange,
  key: string | null,
  gesture: boolean,
  now: number,
  services: ShowServices = plainShowServices,
): EditHistory {
  const changed = deriveShow(change(state.present), services);
  if (changed === state.present) return state;
  const present = { ...changed, updatedAt: nowIso(now) };
  const merges = key !== null && key === state.lastKey && (gesture || now - state.lastAt < MERGE_WINDOW_MS);
  let past = state.past;
  if (!merges) {
    past = [...past, state.present];
    if (!state.trial && past.length > HISTORY_DEPTH) past = past.slice(past.length - HISTORY_DEPTH);
  }
  return { ...state, past, present, future: [], lastKey: key, lastAt: now };
}

// Applies a change to every document of the history without making an undo step.
export function record(state: EditHistory, change: ShowChange, now: number): EditHistory {
  let changed = false;
  const map = (doc: ShowDocument): ShowDocument => {
    const next = change(doc);
    if (next !== doc) changed = true;
    return next;
  };
  const presentNext = map(state.present);
  const past = state.past.map(map);
  const future = state.future.map(map);
  const before = state.trial ? map(state.trial.before) : undefined;
  if (!changed) return state;
  const present = presentNext !== state.present ? { ...presentNext, updatedAt: nowIso(now) } : presentNext;
  const next: EditHistory = { ...state, past, present, future };
  if (state.trial && before) next.trial = { ...state.trial, before };
  return next;
}

export function undo(state: EditHistory): EditHistory {
  if (state.past.length === 0) return state;
  if (state.trial && state.past.length - 1 <= state.trial.pastLength) return discard(state);
  const past = state.past.slice(0, -1);
  return {
    ...state,
    past,
    present: state.past[state.past.length - 1],
    future: [state.present, ...state.future],
    lastKey: null,
    lastAt: 0,
  };
}

export function redo(state: EditHistory): EditHistory {
  if (state.future.length === 0) return state;
  return {
    ...state,
    past: [...state.past, state.present],
    present: state.future[0],
    future: state.future.slice(1),
    lastKey: null,
    lastAt: 0,
  };
}

export function tryChange(
  state: EditHistory,
  change: ShowChange,
  now: number,
  services: ShowServices = plainShowServices,
): EditHistory {
  const base = discard(state);
  const committed = commit({ ...base, lastKey: null }, change, null, false, now, services);
  if (committed.present === base.present) return base;
  return { ...committed, trial: { before: base.present, pastLength: committed.past.length - 1 } };
}

export function apply(state: EditHistory): EditHistory {
  const trial = state.trial;
  if (!trial) return state;
  let past = [...state.past.slice(0, trial.pastLength), trial.before];
  if (past.length > HISTORY_DEPTH) past = past.slice(past.length - HISTORY_DEPTH);
  const { trial: _ended, ...rest } = state;
  return { ...rest, past, future: [], lastKey: null, lastAt: 0 };
}

export function discard(state: EditHistory): EditHistory {
  const trial = state.trial;
  if (!trial) return state;
  const { trial: _ended, ...rest } = state;
  return { ...rest, present: trial.before, past: state.past.slice(0, trial.pastLength), future: [], lastKey: null, lastAt: 0 };
}

// The document persistence saves: a trial is never saved.
export function savedDocument(state: EditHistory): ShowDocument {
  return state.trial ? state.trial.before : state.present;
}

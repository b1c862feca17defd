import { useEffect, useMemo, useSyncExternalStore } from "react";
import * as history from "./editHistory";
import { ShowPersistence, type ShowStoreApi } from "./showPersistence";
import type { ShowDocument } from "../showDocument";
import type { ShowServices } from "../showServices";

export interface ShowDocumentHandle {
  show: ShowDocument;
  loaded: boolean;
  loadedFor: string | null;
  saveError: string | null;
  canUndo: boolean;
  canRedo: boolean;
  commit(change: history.ShowChange, key?: string | null, gesture?: boolean): void;
  record(change: history.ShowChange): void;
  undo(): void;
  redo(): void;
  saveNow(): Promise<void>;
  tryChange(change: history.ShowChange): void;
  apply(): void;
  discard(): void;
  trying: boolean;
  trialEdited: boolean;
  base: ShowDocument;
}

// The editor's show document: one undoable history, kept saved.
export function useShowDocument(activeId: string | null, api: ShowStoreApi, services?: ShowServices): ShowDocumentHandle {
  const keeper = useMemo(() => new ShowPersistence(api, services), [api, services]);
  const state = useSyncExternalStore(
    (listener) => keeper.subscribe(listener),
    () => keeper.state,
  );

  useEffect(() => {
    void keeper.open(activeId);
  }, [keeper, activeId]);

  // Anything unsaved leaves with the page: on hiding, on unload and on an uncaught error.
  useEffect(() => {
    const flush = () => void keeper.saveNow();
    const events = ["pagehide", "visibilitychange", "beforeunload"] as const;
    for (const e of events) globalThis.addEventListener?.(e, flush);
    globalThis.document?.addEventListener("visibilitychange", flush);
    globalThis.addEventListener?.("error", flush);
    globalThis.addEventListener?.("unhandledrejection", flush);
    return () => {
      for (const e of events) globalThis.removeEventListener?.(e, flush);
      globalThis.document?.removeEventListener("visibilitychange", flush);
      globalThis.removeEventListener?.("error", flush);
      globalThis.removeEventListener?.("unhandledrejection", flush);
      void keeper.dispose();
    };
  }, [keeper]);

  const h = state.history;
  const now = () => Date.now();
  return {
    show: h.present,
    loaded: state.loaded,
    loadedFor: state.loadedFor,
    saveError: state.saveError,
    canUndo: h.past.length > 0,
    canRedo: h.future.length > 0,
    commit: (change, key = null, gesture = false) => keeper.commit(change, key, gesture),
    record: (change) => keeper.record(change),
    undo: () => keeper.update(history.undo),
    redo: () => keeper.update(history.redo),
    saveNow: () => keeper.saveNow(),
    tryChange: (change) => keeper.update((s) => history.tryChange(s, change, now(), services)),
    apply: () => keeper.update(history.apply),
    discard: () => keeper.update(history.discard),
    trying: h.trial !== undefined,
    trialEdited: h.trial !== undefined && h.past.length > h.trial.pastLength + 1,
    base: h.trial ? h.trial.before : h.present,
  };
}

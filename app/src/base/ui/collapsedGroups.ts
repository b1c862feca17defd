// The groups the user collapsed, one set for every list of the page, kept in local storage.
// The lights panel's keys are "lights:" and the kind; other lists use keys of their own.
import { useCallback, useEffect, useSyncExternalStore } from "react";
import { readStored, Subscribers, writeStored } from "../localStore";

export const kCollapsedGroupsKey = "lumvik-collapsed-groups";

/** The stored value as a list of keys: anything unreadable counts as empty, non-texts are dropped. */
export function readCollapsedGroups(raw: string | null): string[] {
  if (raw === null) return [];
  let value: unknown;
  try {
    value = JSON.parse(raw);
  } catch {
    return [];
  }
  return Array.isArray(value) ? value.filter((key): key is string => typeof key === "string") : [];
}

class CollapsedGroups {
  private keys: ReadonlySet<string> | null = null;
  private readonly subscribers = new Subscribers();
  subscribe = (fn: () => void) => this.subscribers.subscribe(fn);
  snapshot = (): ReadonlySet<string> => (this.keys ??= new Set(readCollapsedGroups(readStored(kCollapsedGroupsKey))));
  set(keys: ReadonlySet<string>): void {
    this.keys = keys;
    writeStored(kCollapsedGroupsKey, JSON.stringify([...keys])); // a refused write only forgets
    this.subscribers.notify();
  }
}

const pageGroups = new CollapsedGroups();

export interface CollapsedGroupsHandle {
  isCollapsed(key: string): boolean;
  toggle(key: string): void;
}

/** `opened`: the group of the selected item, opened whenever the selection moves into it. */
export function useCollapsedGroups(opened?: { id: string; key: string } | null): CollapsedGroupsHandle {
  const keys = useSyncExternalStore(pageGroups.subscribe, pageGroups.snapshot);
  const openId = opened?.id;
  const openKey = opened?.key;
  useEffect(() => {
    if (openKey === undefined) return;
    const held = pageGroups.snapshot();
    if (!held.has(openKey)) return;
    const next = new Set(held);
    next.delete(openKey);
    pageGroups.set(next);
  }, [openId, openKey]);
  const toggle = useCallback((key: string) => {
    const next = new Set(pageGroups.snapshot());
    if (!next.delete(key)) next.add(key);
    pageGroups.set(next);
  }, []);
  return { isCollapsed: (key) => keys.has(key), toggle };
}

// The pages' settings in local storage (keys begin "lumvik-"), shared by every window of the
// program. Storage that can't be read counts as empty; writes report whether they worked.

function storage(): Storage | undefined {
  try {
    return typeof localStorage === "undefined" ? undefined : localStorage;
  } catch {
    return undefined;
  }
}

export function readStored(key: string): string | null {
  try {
    return storage()?.getItem(key) ?? null;
  } catch {
    return null;
  }
}

/** Writes (or, for null, removes) the key; false when storage refused. */
export function writeStored(key: string, value: string | null): boolean {
  const store = storage();
  if (!store) return false;
  try {
    if (value === null) store.removeItem(key);
    else store.setItem(key, value);
    return true;
  } catch {
    return false;
  }
}

/** Calls fn when another window changes the key, or clears local storage (a storage event with no key). */
export function onStoredChange(key: string, fn: () => void): () => void {
  if (typeof window === "undefined") return () => {};
  const listener = (event: StorageEvent) => {
    if (event.key === null || event.key === key) fn();
  };
  window.addEventListener("storage", listener);
  return () => window.removeEventListener("storage", listener);
}

/** A set of subscribers, for the small stores' React hooks. */
export class Subscribers {
  private readonly set = new Set<() => void>();
  subscribe = (fn: () => void): (() => void) => {
    this.set.add(fn);
    return () => this.set.delete(fn);
  };
  notify(): void {
    for (const fn of [...this.set]) fn();
  }
}

// ShareList: the page's one store of GDTF Share's list. It decides when the native side is
// asked to refresh: at most once a page life for the pickers (`kept`), whenever the list is
// older than two hours for the GDTF Share view (`view`), and on every "Try Again" (`now`).
import { useSyncExternalStore } from "react";
import { bridge, type Bridge } from "../../base/bridge/bridge";
import { Subscribers } from "../../base/localStore";
import { readShareList, type ShareListValue } from "./shareTypes";

export type LoadMode = "kept" | "view" | "now";

export interface ShareListState {
  list: ShareListValue | null;
  loading: boolean;
  /** The last refresh's rejection, kept until the next refresh starts. */
  error: unknown;
}

const kDay = 86_400;
const kViewMaxAge = 7_200;

/** Older than `maxAge` seconds, or from the future (a clock set back). */
export function isStale(fetchedAt: number, now: number = Date.now() / 1000, maxAge = kDay): boolean {
  return fetchedAt > now || now - fetchedAt > maxAge;
}

export type ShareListSource = Pick<Bridge, "gdtfShareStatus" | "gdtfShareList">;

export class ShareList {
  private state: ShareListState = { list: null, loading: false, error: null };
  private refreshed = false;
  private running: Promise<void> | null = null;
  private readonly subscribers = new Subscribers();

  constructor(
    private readonly source: ShareListSource,
    private readonly now: () => number = () => Date.now() / 1000,
  ) {}

  subscribe = (fn: () => void): (() => void) => this.subscribers.subscribe(fn);
  snapshot = (): ShareListState => this.state;

  /** Settles when the store is up to date for `mode`; never rejects. */
  async load(mode: LoadMode = "kept"): Promise<void> {
    if (this.running) {
      const before = this.running;
      await before;
      if (mode === "now" || (mode === "view" && this.state.error === null)) return this.load(mode);
      return;
    }
    const run = this.run(mode);
    this.running = run;
    try {
      await run;
    } finally {
      if (this.running === run) this.running = null;
    }
  }

  private async run(mode: LoadMode): Promise<void> {
    if (mode !== "now") {
      if (!this.state.list) await this.loadCached();
      const list = this.state.list;
      if (mode === "view" && list && !isStale(list.fetchedAt, this.now(), kViewMaxAge)) return;
      if (mode === "kept" && ((list && !isStale(list.fetchedAt, this.now())) || this.refreshed)) return;
    }
    this.refreshed = true;
    this.set({ loading: true, error: null });
    try {
      const fresh = readShareList(await this.source.gdtfShareList(true));
      this.set({ list: fresh ?? this.state.list, loading: false });
    } catch (error) {
      this.set({ loading: false, error });
    }
  }

  private async loadCached(): Promise<void> {
    try {
      const status = await this.source.gdtfShareStatus();
      if (status?.listFetchedAt === null || status?.listFetchedAt === undefined) return;
      const cached = readShareList(await this.source.gdtfShareList(false));
      if (cached && !this.state.list) this.set({ list: cached });
    } catch {
      // A cache that cannot be read is the same as none.
    }
  }

  private set(change: Partial<ShareListState>): void {
    this.state = { ...this.state, ...change };
    this.subscribers.notify();
  }
}

/** The page's one store. */
export const shareList = new ShareList(bridge);

export function loadShareList(mode: LoadMode = "kept", store: ShareList = shareList): Promise<void> {
  return store.load(mode);
}

export function useShareList(store: ShareList = shareList): ShareListState {
  return useSyncExternalStore(store.subscribe, store.snapshot);
}

import * as history from "./editHistory";
import { readShow } from "./readShow";
import { newShow, showForSaving, type ShowDocument } from "../showDocument";
import { plainShowServices, type ShowServices } from "../showServices";

// Keeps the active show's document: loads it when the show changes, holds its history and
// saves it 400 ms after the last change. Framework-free; useShowDocument wraps it for React.
//
// Beyond the plain timer: a pending save is sent at once before another show loads and when
// the page hides or hits an uncaught error, and a failed save is retried with a growing delay
// until it succeeds or a newer document replaces it.

export const SAVE_DELAY_MS = 400;
export const RETRY_FIRST_MS = 1000;
export const RETRY_MAX_MS = 30_000;

export interface ShowStoreApi {
  loadShow(id: string): Promise<unknown>;
  saveShow(id: string, show: ShowDocument): Promise<void>;
}

export interface Timers {
  setTimeout(fn: () => void, ms: number): unknown;
  clearTimeout(handle: unknown): void;
  now(): number;
}

const realTimers: Timers = {
  setTimeout: (fn, ms) => globalThis.setTimeout(fn, ms),
  clearTimeout: (h) => globalThis.clearTimeout(h as ReturnType<typeof setTimeout>),
  now: () => Date.now(),
};

export interface ShowPersistenceState {
  history: history.EditHistory;
  loaded: boolean;
  loadedFor: string | null;
  saveError: string | null;
}

const errorText = (e: unknown): string =>
  e instanceof Error ? e.message : typeof e === "string" ? e : JSON.stringify(e);

export class ShowPersistence {
  private current: ShowPersistenceState;
  private readonly listeners = new Set<() => void>();
  private activeId: string | null = null;
  private saveId: string | null = null;
  private readFailed = false;
  private lastSaved: ShowDocument | null = null;
  // Unsaved documents by show id (more than one only while an old show's save is retried).
  private readonly pending = new Map<string, ShowDocument>();
  private timer: unknown = null;
  private retryMs = RETRY_FIRST_MS;
  private chain: Promise<void> = Promise.resolve();

  constructor(
    private readonly api: ShowStoreApi,
    private readonly services: ShowServices = plainShowServices,
    private readonly timers: Timers = realTimers,
  ) {
    this.current = { history: history.load(newShow(timers.now())), loaded: false, loadedFor: null, saveError: null };
  }

  get state(): ShowPersistenceState {
    return this.current;
  }

  subscribe(listener: () => void): () => void {
    this.listeners.add(listener);
    return () => this.listeners.delete(listener);
  }

  // Loads the show with this id; a pending save of the previous show is sent first.
  async open(id: string | null): Promise<void> {
    if (id === this.activeId) return;
    void this.saveNow();
    this.activeId = id;
    if (id === null) return;
    this.readFailed = false;
    this.lastSaved = null;
    this.saveId = null;
    this.set({ history: history.load(newShow(this.timers.now())), loaded: false, loadedFor: null, saveError: null });
    let result: ReturnType<typeof readShow>;
    try {
      result = readShow(await this.api.loadShow(id), this.services, this.timers.now());
    } catch (e) {
      result = { ok: false, error: errorText(e) };
    }
    if (this.activeId !== id) return; // a load that is no longer wanted
    if (result.ok) {
      this.lastSaved = result.show;
      this.saveId = id;
      this.set({ history: history.load(result.show), loaded: true, loadedFor: id, saveError: null });
    } else {
      this.readFailed = true;
      this.set({
        ...this.current,
        loaded: true,
        saveError: `Couldn't read the saved stage, so changes won't be saved: ${result.error}`,
      });
    }
  }

  // Every history action goes through here.
  update(action: (h: history.EditHistory) => history.EditHistory): void {
    const next = action(this.current.history);
    if (next === this.current.history) return;
    const before = history.savedDocument(this.current.history);
    this.set({ ...this.current, history: next });
    if (history.savedDocument(next) !== before) this.schedule();
  }

  commit(change: history.ShowChange, key: string | null = null, gesture = false): void {
    this.update((h) => history.commit(h, change, key, gesture, this.timers.now(), this.services));
  }

  record(change: history.ShowChange): void {
    this.update((h) => history.record(h, change, this.timers.now()));
  }

  // Sends the pending save now; resolves when it (and any save before it) has finished.
  saveNow(): Promise<void> {
    this.clearTimer();
    const jobs = [...this.pending].map(([id, show]) => ({ id, show }));
    this.pending.clear();
    for (const job of jobs) this.chain = this.chain.then(() => this.send(job));
    return this.chain;
  }

  // Sends what is pending; the object keeps nothing to do afterwards.
  dispose(): Promise<void> {
    const done = this.saveNow();
    this.listeners.clear();
    return done;
  }

  private schedule(): void {
    const doc = history.savedDocument(this.current.history);
    if (!this.current.loaded || this.readFailed || this.saveId === null) return;
    this.clearTimer();
    if (doc === this.lastSaved) {
      this.pending.delete(this.saveId);
      return;
    }
    this.pending.set(this.saveId, doc);
    this.retryMs = RETRY_FIRST_MS;
    this.timer = this.timers.setTimeout(() => {
      this.timer = null;
      void this.saveNow();
    }, SAVE_DELAY_MS);
  }

  private async send(job: { id: string; show: ShowDocument }): Promise<void> {
    try {
      await this.api.saveShow(job.id, showForSaving(job.show));
      if (job.id === this.saveId) {
        this.lastSaved = job.show;
        if (this.current.saveError !== null) this.set({ ...this.current, saveError: null });
      }
    } catch (e) {
      this.set({ ...this.current, saveError: `Couldn't save the stage: ${errorText(e)}` });
      // Retry unless a newer document took its place meanwhile.
      if (!this.pending.has(job.id)) {
        this.pending.set(job.id, job.show);
        const delay = this.retryMs;
        this.retryMs = Math.min(RETRY_MAX_MS, this.retryMs * 2);
        this.clearTimer();
        this.timer = this.timers.setTimeout(() => {
          this.timer = null;
          void this.saveNow();
        }, delay);
      }
    }
  }

  private clearTimer(): void {
    if (this.timer !== null) this.timers.clearTimeout(this.timer);
    this.timer = null;
  }

  private set(state: ShowPersistenceState): void {
    this.current = state;
    for (const listener of this.listeners) listener();
  }
}

// What the players need of the page: the fixture library, the DMX store whose bytes they
// lay their values over, a clock and timers (injected in tests).
import type { DmxSource } from "./axes";
import type { FixtureSource } from "../project/fixtureSource";

export { resolveFixture, type FixtureSource, type StageFixture } from "../project/fixtureSource";

/** The light a frame asks about. */
export interface LightRef {
  id: string;
  universe: number;
  address: number;
}

export interface Timers {
  setTimeout(fn: () => void, ms: number): unknown;
  clearTimeout(handle: unknown): void;
}

export interface PlayerDeps {
  library: FixtureSource;
  store: DmxSource;
  /** Milliseconds of a monotonic clock; the page's by default. */
  clock?: () => number;
  timers?: Timers;
}

export const pageClock = (): number => (typeof performance !== "undefined" ? performance.now() : Date.now());

export const pageTimers: Timers = {
  setTimeout: (fn, ms) => globalThis.setTimeout(fn, ms),
  clearTimeout: (handle) => globalThis.clearTimeout(handle as ReturnType<typeof setTimeout>),
};

/**
 * A clock reading kept in a field. The players read every light every frame, and V8 boxes
 * (allocates) a fraction passed to or returned from a call it does not inline; a helper
 * that takes the reading as an object costs nothing.
 */
export class ClockReading {
  ms = 0;
}

/** The 18 Hz flash: dark in every odd half-period of 1000/36 ms. */
export const flashIsDark = (at: ClockReading): boolean => Math.floor(at.ms / (1000 / 36)) % 2 === 1;

export class Listeners {
  private readonly set = new Set<() => void>();
  subscribe(listener: () => void): () => void {
    this.set.add(listener);
    return () => this.set.delete(listener);
  }
  notify(): void {
    for (const listener of [...this.set]) listener();
  }
}

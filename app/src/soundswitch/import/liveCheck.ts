// Compares the addresses of the show and the import rows with the DMX SoundSwitch is sending:
// channels that carry values but belong to no fixture point at a patch that does not match.
import type { FixtureLibrary } from "../../library/library";
import { UNIVERSE_SIZE, type DmxStore } from "../../live/dmxStore";
import type { ShowDocument } from "../../show/showDocument";
import { footprintOf, rowState, type ImportRow } from "./importRows";

export const LIVE_CHECK_INTERVAL_MS = 250;

/** Per port address, which channels have carried a value other than 0 since it started. */
export class LiveChannelObserver {
  readonly marked = new Map<number, Uint8Array>();

  observe(store: DmxStore): void {
    for (const [port, universe] of store.universes) {
      let flags = this.marked.get(port);
      for (let n = 0; n < universe.length; n++) {
        if (universe.data[n] === 0) continue;
        if (!flags) this.marked.set(port, (flags = new Uint8Array(UNIVERSE_SIZE)));
        flags[n] = 1;
      }
    }
  }

  /** Observes now and every 250 ms until the returned stop is called. */
  watch(store: DmxStore): () => void {
    this.observe(store);
    const timer = setInterval(() => this.observe(store), LIVE_CHECK_INTERVAL_MS);
    return () => clearInterval(timer);
  }
}

export interface UncoveredSpan {
  universe: number;
  from: number;
  to: number;
}

export type LiveCheck = { kind: "silent" } | { kind: "matches" } | { kind: "uncovered"; spans: UncoveredSpan[] };

export function liveCheck(
  marked: ReadonlyMap<number, Uint8Array>,
  rows: readonly ImportRow[],
  library: FixtureLibrary,
  show: ShowDocument,
): LiveCheck {
  if (![...marked.values()].some((flags) => flags.some((f) => f !== 0))) return { kind: "silent" };
  const covered = new Map<number, Uint8Array>();
  const cover = (port: number, from: number, to: number) => {
    let flags = covered.get(port);
    if (!flags) covered.set(port, (flags = new Uint8Array(UNIVERSE_SIZE)));
    for (let ch = Math.max(1, from); ch <= Math.min(UNIVERSE_SIZE, to); ch++) flags[ch - 1] = 1;
  };
  for (const f of show.fixtures) {
    const footprint = library.mode(f.fixtureId, library.currentModeId(f.fixtureId, f.modeId))?.footprint ?? 1;
    cover(f.universe, f.address, f.address + footprint - 1);
  }
  const placed = rows.filter((r) => r.universe !== null && r.address !== null);
  for (const row of placed) {
    const footprint = footprintOf(library, row.fixtureId, row.modeId);
    if (footprint !== null && rowState(row, library, show) !== "past-the-end") {
      cover(row.universe! - 1, row.address!, row.address! + footprint - 1);
      continue;
    }
    // Without a mode, a row reaches up to the next row's address in its universe.
    const next = placed
      .filter((r) => r.universe === row.universe && r.address! > row.address!)
      .reduce((lowest, r) => Math.min(lowest, r.address!), UNIVERSE_SIZE + 1);
    cover(row.universe! - 1, row.address!, next - 1);
  }
  const spans: UncoveredSpan[] = [];
  for (const port of [...marked.keys()].sort((a, b) => a - b)) {
    const flags = marked.get(port)!;
    const cov = covered.get(port);
    for (let n = 0; n < UNIVERSE_SIZE; n++) {
      if (!flags[n] || cov?.[n]) continue;
      const last = spans[spans.length - 1];
      if (last && last.universe === port + 1 && last.to === n) last.to = n + 1;
      else spans.push({ universe: port + 1, from: n + 1, to: n + 1 });
    }
  }
  return spans.length === 0 ? { kind: "matches" } : { kind: "uncovered", spans };
}

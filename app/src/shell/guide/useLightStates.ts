// The light states of the show's fixtures, recomputed every second from the page's DMX
// store and the status.
import { useEffect, useRef, useState } from "react";
import { dmxStore as pageStore, type DmxStore } from "../../live/dmxStore";
import { nodeOf } from "../../base/bridge/nodeStatus";
import type { StatusSnapshot } from "../../base/bridge/types";
import { LIGHT_STATE_PERIOD_MS, UNIVERSE_ACTIVE_MS, UniverseHighWater, lightState, type FixturePatch, type LightState } from "./lightStates";

export interface PatchedFixture {
  id: string;
  universe: number;
  address: number;
  fixtureId: string;
  modeId: string;
}

/** The universes that count as sent now: everything the store holds during a replay, else the node's recent ones. */
export function activeUniverses(status: StatusSnapshot | null, store: Pick<DmxStore, "universes">): Set<number> {
  if (status?.source === "replay") return new Set(store.universes.keys());
  const node = status ? nodeOf(status) : null;
  return new Set((node?.universes ?? []).filter((u) => u.lastSeenMsAgo < UNIVERSE_ACTIVE_MS).map((u) => u.portAddress));
}

/** One light-state tick after another: resets the high-water marks when the source or the replayed recording changes. */
export class LightStateTracker {
  private readonly sampler = new UniverseHighWater();
  private source: string | undefined;

  tick(
    fixtures: readonly PatchedFixture[],
    status: StatusSnapshot | null,
    footprintOf: (fixture: PatchedFixture) => number,
    store: Pick<DmxStore, "universes">,
    now: number,
  ): Map<string, LightState> {
    const playing = (status?.playback as { file?: unknown } | null | undefined)?.file;
    const source = `${status?.source}|${typeof playing === "string" ? playing : ""}`;
    if (source !== this.source) {
      this.source = source;
      this.sampler.reset();
    }
    this.sampler.sample(store, now);
    const active = activeUniverses(status, store);
    const states = new Map<string, LightState>();
    for (const fixture of fixtures) {
      const patch: FixturePatch = { universe: fixture.universe, address: fixture.address, footprint: footprintOf(fixture) };
      states.set(fixture.id, lightState(patch, store, active, this.sampler, now));
    }
    return states;
  }
}

export function useLightStates(
  fixtures: readonly PatchedFixture[],
  status: StatusSnapshot | null,
  footprintOf: (fixture: PatchedFixture) => number,
  store: DmxStore = pageStore,
): ReadonlyMap<string, LightState> {
  const [states, setStates] = useState<ReadonlyMap<string, LightState>>(new Map());
  const latest = useRef({ fixtures, status, footprintOf });
  latest.current = { fixtures, status, footprintOf };
  useEffect(() => {
    const tracker = new LightStateTracker();
    let lastText = "";
    const tick = () => {
      const { fixtures, status, footprintOf } = latest.current;
      const next = tracker.tick(fixtures, status, footprintOf, store, performance.now());
      const text = JSON.stringify([...next]);
      if (text !== lastText) {
        lastText = text;
        setStates(next);
      }
    };
    tick();
    const timer = setInterval(tick, LIGHT_STATE_PERIOD_MS);
    return () => clearInterval(timer);
  }, [store]);
  return states;
}

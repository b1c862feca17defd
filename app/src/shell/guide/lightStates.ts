// Whether each fixture gets DMX: idle (nothing is sent at all), missing (its universe
// isn't sent), moving (a channel of it changed lately), beyond (the universe has run two
// minutes and never went as high as its address) or quiet.
import { translate } from "../../base/i18n";
import { UNIVERSE_SIZE, type DmxStore } from "../../live/dmxStore";
import type { LightState, LightProblem } from "../../slots/shellTypes";
export type { LightState, LightProblem };

export const LIGHT_STATE_PERIOD_MS = 1000;
export const UNIVERSE_ACTIVE_MS = 3000;
export const CHANNEL_ACTIVE_MS = 3000;
export const BEYOND_AFTER_MS = 120_000;

type Universes = Pick<DmxStore, "universes">;

/** Per universe: when the page first saw it and the highest channel (1-based) ever non-zero. */
export class UniverseHighWater {
  readonly seen = new Map<number, { since: number; highest: number }>();

  sample(store: Universes, now: number): void {
    for (const port of [...this.seen.keys()]) if (!store.universes.has(port)) this.seen.delete(port);
    for (const [port, universe] of store.universes) {
      let mark = this.seen.get(port);
      if (!mark) this.seen.set(port, (mark = { since: now, highest: 0 }));
      for (let n = universe.length - 1; n >= mark.highest; n--) {
        if (universe.data[n] > 0) {
          mark.highest = n + 1;
          break;
        }
      }
    }
  }

  reset(): void {
    this.seen.clear();
  }
}

export interface FixturePatch {
  universe: number;
  address: number;
  footprint: number;
}

export function lightState(fixture: FixturePatch, store: Universes, active: ReadonlySet<number>, sampler: UniverseHighWater, now: number): LightState {
  if (active.size === 0) return { kind: "idle" };
  const universe = store.universes.get(fixture.universe);
  if (!active.has(fixture.universe) || !universe) return { kind: "missing" };
  // Only channels 1 to 512 exist: an address outside them reads none.
  if (fixture.address >= 1 && fixture.address <= UNIVERSE_SIZE) {
    const first = fixture.address - 1;
    const last = Math.min(UNIVERSE_SIZE - 1, first + Math.max(1, fixture.footprint) - 1);
    for (let n = first; n <= last; n++) {
      const changed = universe.changedAt[n];
      if (changed > 0 && now - changed < CHANNEL_ACTIVE_MS) return { kind: "moving" };
    }
  }
  const mark = sampler.seen.get(fixture.universe);
  if (mark && mark.highest > 0 && now - mark.since >= BEYOND_AFTER_MS && fixture.address > mark.highest) {
    return { kind: "beyond", upTo: mark.highest };
  }
  return { kind: "quiet" };
}

export function lightProblems(
  fixtures: readonly { id: string; universe: number }[],
  states: ReadonlyMap<string, LightState>,
  say: typeof translate = translate,
): Map<string, LightProblem[]> {
  const problems = new Map<string, LightProblem[]>();
  for (const fixture of fixtures) {
    const state = states.get(fixture.id);
    if (state?.kind === "missing") {
      problems.set(fixture.id, [{ kind: "universe-missing", message: say("SoundSwitch isn't sending Universe {0}.", { 0: fixture.universe + 1 }) }]);
    } else if (state?.kind === "beyond") {
      problems.set(fixture.id, [
        {
          kind: "past-sent",
          message: say("Nothing has reached its channels yet: SoundSwitch has used up to channel {0}. If it should be on, check its address.", {
            0: state.upTo ?? 0,
          }),
        },
      ]);
    }
  }
  return problems;
}

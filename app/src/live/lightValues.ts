import { dmxStore, type DmxStore } from "./dmxStore";
import type { AttributeState, CompiledMode, FixtureModel } from "../library/fixtureModel";

// Chooses, per light and frame, which values the light is drawn from: a playing autoloop,
// then a playing scene, then the channel tester's held values, then live DMX.

export interface LightRef {
  id: string;
  universe: number;
  address: number;
}

// The players answer null when they hold nothing for the light.
export interface LightValuePlayer {
  read(fixture: LightRef, mode: CompiledMode, reuse?: AttributeState): AttributeState | null;
  // Whether the player shows anything now; a player without it counts as always showing.
  active?(): boolean;
}

const feeding = (player: LightValuePlayer | null): boolean => player !== null && (player.active ? player.active() : true);

export interface LightValueSources {
  autoloop: LightValuePlayer | null;
  scene: LightValuePlayer | null;
  // The channel tester's held values by light id, the light's first channel first.
  tester: ReadonlyMap<string, ArrayLike<number>> | null;
}

// Filled in by the players and the tester when they start; empty means live DMX only.
export const lightValueSources: LightValueSources = { autoloop: null, scene: null, tester: null };

export function readLightValues(
  model: FixtureModel,
  fixture: LightRef,
  mode: CompiledMode,
  reuse?: AttributeState,
  store: DmxStore = dmxStore,
  sources: LightValueSources = lightValueSources,
): AttributeState {
  const fromLoop = sources.autoloop?.read(fixture, mode, reuse);
  if (fromLoop) return fromLoop;
  const fromScene = sources.scene?.read(fixture, mode, reuse);
  if (fromScene) return fromScene;
  const held = sources.tester?.get(fixture.id);
  if (held) return model.mapSlots(mode, held, 1, reuse);
  const universe = store.universes.get(fixture.universe);
  return model.mapSlots(mode, universe ? universe.data : null, fixture.address, reuse);
}

// Changes whenever readLightValues could answer differently (a DMX value changed), so the stage
// can skip reading and drawing a quiet frame; null while a player or the tester feeds values,
// which change without a count.
export function lightValuesVersion(store: DmxStore = dmxStore, sources: LightValueSources = lightValueSources): number | null {
  return feeding(sources.autoloop) || feeding(sources.scene) || sources.tester ? null : store.changes;
}

// Whether readLightValues could answer differently than at page time `since`: a channel of the
// light changed at or after it, the store was cleared, or a player or the tester feeds values.
export function lightValuesChangedSince(
  fixture: LightRef,
  footprint: number,
  since: number,
  store: DmxStore = dmxStore,
  sources: LightValueSources = lightValueSources,
): boolean {
  if (feeding(sources.autoloop) || feeding(sources.scene) || sources.tester) return true;
  if (store.clearedAt >= since) return true;
  const universe = store.universes.get(fixture.universe);
  if (!universe) return true;
  const changedAt = universe.changedAt;
  const end = Math.min(changedAt.length, fixture.address - 1 + footprint);
  for (let n = Math.max(0, fixture.address - 1); n < end; n++) if (changedAt[n] >= since) return true;
  return false;
}

// What a stage is given to read its lights from: the page's sources and its DMX store.
export function pageLightReads(model: FixtureModel): {
  readValues: (fixture: LightRef, mode: CompiledMode, reuse?: AttributeState) => AttributeState;
  valuesVersion: () => number | null;
  valuesChangedSince: (fixture: LightRef, mode: CompiledMode, since: number) => boolean;
} {
  return {
    readValues: (fixture, mode, reuse) => readLightValues(model, fixture, mode, reuse),
    valuesVersion: () => lightValuesVersion(),
    valuesChangedSince: (fixture, mode, since) => lightValuesChangedSince(fixture, mode.footprint, since),
  };
}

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

// What a stage is given to read its lights from: the page's sources and its DMX store.
export function pageLightReads(model: FixtureModel): {
  readValues: (fixture: LightRef, mode: CompiledMode, reuse?: AttributeState) => AttributeState;
  valuesVersion: () => number | null;
} {
  return {
    readValues: (fixture, mode, reuse) => readLightValues(model, fixture, mode, reuse),
    valuesVersion: () => lightValuesVersion(),
  };
}

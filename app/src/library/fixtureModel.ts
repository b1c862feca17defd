import { compileMode, decodeFixture, mapSlots, type AttributeState, type CompiledMode, type DrawnState } from "./decode";
import type { FixtureProfile } from "./profile";

// What the stage needs of the fixture library and the decoder: which profile and compiled
// mode a show fixture uses, and the decoder's two steps. The stage draws drawn states only;
// it never interprets a light's DMX values itself.

export type { AttributeState, CompiledMode, DrawnState, FixtureProfile };
export type { Rgb } from "./colour";

export interface ResolvedFixture {
  profile: FixtureProfile;
  mode: CompiledMode;
  // Changes when the profile's definition changes; a new key rebuilds the light's visual.
  revisionKey: string;
}

export interface FixtureModel {
  resolve(fixtureId: string, modeId: string): ResolvedFixture | null;
  mapSlots(mode: CompiledMode, values: ArrayLike<number> | null, address: number, reuse?: AttributeState): AttributeState;
  decodeFixture(profile: FixtureProfile, mode: CompiledMode, state: AttributeState, nowMs: number, seed?: number, frameMs?: number): DrawnState;
}

// A profile's revision key: its source revision, else its user revision (0 when absent).
export function revisionKeyOf(profile: FixtureProfile): string {
  const source = profile.source?.revision;
  if (source !== undefined && source !== null) return String(source);
  return String(profile.user?.revision ?? 0);
}

// A model over a fixed set of profiles, each mode compiled once on first use.
export function modelFromProfiles(profiles: readonly FixtureProfile[]): FixtureModel {
  const byId = new Map(profiles.map((p) => [p.id, p]));
  const compiled = new Map<string, CompiledMode>();
  return {
    resolve(fixtureId, modeId) {
      const profile = byId.get(fixtureId);
      const mode = profile?.modes.find((m) => m.id === modeId);
      if (!profile || !mode) return null;
      const key = `${fixtureId}#${modeId}`;
      let c = compiled.get(key);
      if (!c) compiled.set(key, (c = compileMode(mode, profile)));
      return { profile, mode: c, revisionKey: revisionKeyOf(profile) };
    },
    mapSlots: (mode, values, address, reuse) => mapSlots(mode, values, address, reuse),
    decodeFixture,
  };
}

// What the page's fixture library needs to offer a model (FixtureLibrary does).
export interface ProfileSource {
  get(id: string): FixtureProfile | undefined;
  currentModeId(id: string, modeId: string): string;
  mode(id: string, modeId: string): CompiledMode | undefined;
  revisionKey(id: string): string;
}

// A model over the page's fixture library, whose layers compile every mode once.
export function modelFromLibrary(library: ProfileSource): FixtureModel {
  return {
    resolve(fixtureId, modeId) {
      const profile = library.get(fixtureId);
      const mode = profile ? library.mode(fixtureId, library.currentModeId(fixtureId, modeId)) : undefined;
      if (!profile || !mode) return null;
      return { profile, mode, revisionKey: library.revisionKey(fixtureId) };
    },
    mapSlots: (mode, values, address, reuse) => mapSlots(mode, values, address, reuse),
    decodeFixture,
  };
}

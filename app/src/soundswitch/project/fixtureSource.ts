// What the model needs of the page's fixture library, and a show fixture as the players
// and the effect engine read it.
import type { CompiledMode } from "../../library/compile";
import type { FixtureProfile } from "../../library/profile";
import type { PatchedFixture } from "../../show/linkedGroups";

export interface FixtureSource {
  get(id: string): FixtureProfile | undefined;
  mode(id: string, modeId: string): CompiledMode | undefined;
  currentModeId(id: string, modeId: string): string;
}

/** A show fixture as the players and the engine read it. */
export interface StageFixture extends PatchedFixture {
  position: readonly number[];
}

/** The fixture's profile and its current compiled mode, when the library has both. */
export function resolveFixture(library: FixtureSource, fixture: PatchedFixture): { profile: FixtureProfile; mode: CompiledMode } | null {
  const profile = library.get(fixture.fixtureId);
  const mode = profile ? library.mode(fixture.fixtureId, library.currentModeId(fixture.fixtureId, fixture.modeId)) : undefined;
  return profile && mode ? { profile, mode } : null;
}


import type { FixtureProfile } from "../library/profile";
import type { CustomFixture } from "./showDocument";

// What reading and deriving a show needs from the fixture library. `plainShowServices`
// stands in where no library is at hand: it keeps custom fixtures that have an id, keeps
// mode ids as they are and knows no categories (so no fixture reads as a moving head).
export interface ShowServices {
  // Problems the profile validator finds in a definition (none: valid).
  validateProfile(def: unknown): string[];
  // The library's show layer follows the document's custom fixtures.
  setShowLayer(defs: readonly CustomFixture[]): void;
  // The current id of a mode (a retired mode maps to its successor).
  currentModeId(fixtureId: string, modeId: string): string;
  // The library's category of a fixture profile, when it knows the profile.
  category(fixtureId: string): string | undefined;
  // The library's latest definition of a non-built-in profile (user layer, then open layer).
  latestDefinition(fixtureId: string): CustomFixture | undefined;
  // The library's profile of a fixture (its placements decide what hangs on trusses).
  profile(fixtureId: string): FixtureProfile | undefined;
}

export const plainShowServices: ShowServices = {
  validateProfile: (def) =>
    typeof def === "object" && def !== null && typeof (def as { id?: unknown }).id === "string"
      ? []
      : ["a fixture definition needs an id"],
  setShowLayer: () => {},
  currentModeId: (_fixtureId, modeId) => modeId,
  category: () => undefined,
  latestDefinition: () => undefined,
  profile: () => undefined,
};

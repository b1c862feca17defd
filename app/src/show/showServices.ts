import type { CustomFixture, SceneData } from "./showDocument";

// What reading and deriving a show needs from the fixture library and the scene editor.
// Both land on their own; until a page wires them in, `plainShowServices` stands in:
// it keeps custom fixtures that have an id, keeps mode ids as they are, and passes scene
// lists through with only non-objects dropped.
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
  normalizeScenes(value: unknown, fixtureIds: Set<string>, headIds: Set<string>): SceneData[];
  normalizeReadyMade(value: unknown, fixtureIds: Set<string>, headIds: Set<string>): SceneData[];
  normalizeAutoloops(value: unknown, fixtureIds: Set<string>, headIds: Set<string>): SceneData[];
  normalizeReadyMadeLoops(value: unknown, fixtureIds: Set<string>, headIds: Set<string>): SceneData[];
}

const objectsOnly = (value: unknown): SceneData[] =>
  Array.isArray(value)
    ? (value.filter((v) => typeof v === "object" && v !== null && !Array.isArray(v)) as SceneData[])
    : [];

export const plainShowServices: ShowServices = {
  validateProfile: (def) =>
    typeof def === "object" && def !== null && typeof (def as { id?: unknown }).id === "string"
      ? []
      : ["a fixture definition needs an id"],
  setShowLayer: () => {},
  currentModeId: (_fixtureId, modeId) => modeId,
  category: () => undefined,
  latestDefinition: () => undefined,
  normalizeScenes: objectsOnly,
  normalizeReadyMade: objectsOnly,
  normalizeAutoloops: objectsOnly,
  normalizeReadyMadeLoops: objectsOnly,
};

// The show operations the library dialog and the lights panel call: the next free address,
// the names of new lights, where added lights go and the patch problems, from the show model.
import type { FixtureLibrary } from "../../library/library";
import { freeAddress, newFixtureNames, patchProblems } from "../../show/layout/patchChecks";
import { addFixtures, placeFixtures, placeOptions } from "../../show/layout/placeFixtures";
import { newId, type ShowDocument, type ShowFixture } from "../../show/showDocument";
import type { LightProblem } from "../lights/LightsPanel";

export interface ShowPatchOps {
  /** The lowest start address from which `footprint` channels are free in the universe; null when none. */
  freeAddress(fixtures: readonly ShowFixture[], universe: number, footprint: number): number | null;
  /** `count` new names for lights of a fixture. */
  newFixtureNames(base: string, profileId: string, fixtures: readonly ShowFixture[], count: number): string[];
  /** The show with the new lights in it (the host then lets the user place them). */
  addFixtures(show: ShowDocument, lights: readonly ShowFixture[]): ShowDocument;
  /** Each light's patch problems. */
  patchProblems(fixtures: readonly ShowFixture[]): ReadonlyMap<string, readonly LightProblem[]>;
}

// Where added lights stand until the user moves them: in rows at the front of the stage,
// hung on a truss or stood on what their profile allows, as placing puts them.
const ADDED_AT: [number, number] = [0, 1];

export function showPatchOps(library: Pick<FixtureLibrary, "get" | "mode">): ShowPatchOps {
  return {
    freeAddress: (fixtures, universe, footprint) => freeAddress(library, fixtures, universe, footprint),
    newFixtureNames: (base, profileId, fixtures, count) => newFixtureNames(base, profileId, fixtures, count),
    addFixtures(show, lights) {
      if (lights.length === 0) return show;
      const added = addFixtures(show, lights);
      const options = placeOptions(library.get(lights[0].fixtureId), null, added.objects ?? []);
      return placeFixtures(added, lights.map((light) => light.id), ADDED_AT, options);
    },
    patchProblems(fixtures) {
      const problems = new Map<string, LightProblem[]>();
      for (const [id, list] of patchProblems(library, fixtures)) {
        // A shared address on purpose (a linked group) is a note, not a fault.
        problems.set(id, list.map((p) => (p.kind === "shared-address" ? { message: p.message, note: true } : { message: p.message })));
      }
      return problems;
    },
  };
}

/** A new light as the dialog makes it, before it is placed. */
export function newLight(fields: Pick<ShowFixture, "name" | "fixtureId" | "modeId" | "universe" | "address"> & { housing?: string }): ShowFixture {
  const light: ShowFixture = { id: newId(), ...fields, position: [0, 0, 0], rotation: [0, 0, 0] };
  if (fields.housing === undefined) delete light.housing;
  return light;
}

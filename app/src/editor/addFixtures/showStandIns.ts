// The show operations the library dialog and the lights panel call: the next free address,
// the names of new lights, where added lights go and the patch problems. The show model's own
// versions replace these stand-ins (`showPatchStandIn`) when they land; until then the free
// address is the editor actions' one, names count up per model and added lights stand in a
// grid at the front of the stage.
import { freeAddress as freeAddressIn } from "../../shell/actions/showOperations";
import { newId, type ShowDocument, type ShowFixture } from "../../show/showDocument";
import type { LightProblem } from "../lights/LightsPanel";

export interface FootprintSource {
  footprint(fixture: Pick<ShowFixture, "fixtureId" | "modeId">): number;
}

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

export function showPatchStandIn(library: FootprintSource): ShowPatchOps {
  return {
    freeAddress: (fixtures, universe, footprint) =>
      freeAddressIn(
        fixtures.filter((f) => f.universe === universe).map((f) => [f.address, Math.max(1, library.footprint(f))] as const),
        footprint,
      ),
    newFixtureNames(base, profileId, fixtures, count) {
      const taken = new Set(fixtures.map((f) => f.name));
      let n = fixtures.filter((f) => f.fixtureId === profileId).length;
      const names: string[] = [];
      while (names.length < count) {
        n += 1;
        const name = `${base} ${n}`;
        if (!taken.has(name)) {
          taken.add(name);
          names.push(name);
        }
      }
      return names;
    },
    addFixtures(show, lights) {
      const before = show.fixtures.length;
      const placed = lights.map((light, i) => {
        const index = before + i;
        const x = Math.round((-2 + (index % 8) * 0.6) * 100) / 100;
        const z = Math.round((1 + 0.6 * Math.floor(index / 8)) * 100) / 100;
        return { ...light, position: [x, 0, z] as ShowFixture["position"] };
      });
      return { ...show, fixtures: [...show.fixtures, ...placed] };
    },
    patchProblems: () => new Map(),
  };
}

/** A new light as the dialog makes it, before it is placed. */
export function newLight(fields: Pick<ShowFixture, "name" | "fixtureId" | "modeId" | "universe" | "address"> & { housing?: string }): ShowFixture {
  const light: ShowFixture = { id: newId(), ...fields, position: [0, 0, 0], rotation: [0, 0, 0] };
  if (fields.housing === undefined) delete light.housing;
  return light;
}

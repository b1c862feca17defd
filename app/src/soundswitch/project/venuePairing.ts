// Which SoundSwitch light of a venue each show fixture is. A light qualifies by its DMX
// address (SoundSwitch counts universes from 1, the show from 0) and by a model that agrees
// with the fixture's; the scene's lights then take the qualifying lights one by one.
import type { FixtureLibrary } from "../../library/library";
import { lightsPlayed } from "../../show/linkedGroups";
import { matchVenueLight, type LightMatch } from "../import/matchVenueLight";
import type { StageFixture } from "./fixtureSource";
import type { LightCategory } from "../../show/sceneRecords/lightCategories";
import { emptyLight, type SceneLight } from "../../show/sceneRecords/records";
import type { CellId, Venue, VenueFile, VenueLight, VenuePosition, VenueProfile } from "../venue/venueTypes";

export type Profiles = ReadonlyMap<string, VenueProfile>;
/** Show fixture id to the venue lights that can be it, in venue order. */
export type LightsCache = ReadonlyMap<string, readonly VenueLight[]>;

export interface PairedFixture {
  fixture: StageFixture;
  light: VenueLight;
  /** The light's cell that holds pan and tilt. */
  panTilt: CellId | null;
  /** The scene light this fixture plays. */
  plays: SceneLight;
}

export interface Pairing {
  paired: PairedFixture[];
  missing: StageFixture[];
}

const known = <T>(field: { ok: true; value: T } | { ok: false }): T | null => (field.ok ? field.value : null);

function modelAgrees(fixture: StageFixture, light: VenueLight, profiles: Profiles, library: FixtureLibrary, match: LightMatch): boolean {
  const modeId = library.currentModeId(fixture.fixtureId, fixture.modeId);
  if (match.fixture?.id === fixture.fixtureId) return match.modeId === null || match.modeId === modeId;
  const guid = known(light.guid);
  const mode = known(light.mode);
  const channels = guid !== null && mode !== null ? (profiles.get(guid)?.modes[mode] ?? null) : null;
  if (channels === null) return match.fixture === null;
  return channels === library.mode(fixture.fixtureId, modeId)?.footprint;
}

/** Matching a light against the library walks the whole library: each light is matched once per call. */
function matcher(profiles: Profiles, library: FixtureLibrary): (light: VenueLight) => LightMatch {
  const matches = new Map<VenueLight, LightMatch>();
  return (light) => {
    let match = matches.get(light);
    if (!match) matches.set(light, (match = matchVenueLight(light, profiles, library)));
    return match;
  };
}

function qualifyingLights(fixture: StageFixture, venue: Venue, profiles: Profiles, library: FixtureLibrary, match: (l: VenueLight) => LightMatch): VenueLight[] {
  return venue.lights.filter((light) => {
    const universe = known(light.universe);
    const address = known(light.address);
    if (universe === null || address === null || universe - 1 !== fixture.universe || address !== fixture.address) return false;
    if (light.cells < 1) return false;
    return modelAgrees(fixture, light, profiles, library, match(light));
  });
}

export function lightsFor(fixture: StageFixture, venue: Venue, profiles: Profiles, library: FixtureLibrary): VenueLight[] {
  return qualifyingLights(fixture, venue, profiles, library, matcher(profiles, library));
}

export function lightsForAll(fixtures: readonly StageFixture[], venue: Venue, profiles: Profiles, library: FixtureLibrary): Map<string, VenueLight[]> {
  const match = matcher(profiles, library);
  return new Map(fixtures.map((f) => [f.id, qualifyingLights(f, venue, profiles, library, match)]));
}

export function countPaired(fixtures: readonly StageFixture[], venue: Venue, profiles: Profiles, library: FixtureLibrary): number {
  const cache = lightsForAll(fixtures, venue, profiles, library);
  return fixtures.filter((f) => (cache.get(f.id)?.length ?? 0) > 0).length;
}

/** The cell of the light that holds pan and tilt; without one its head cannot be aimed. */
export function panTiltCell(light: VenueLight, profiles: Profiles): CellId | null {
  if (light.cells === 1 && light.cellIds.length === 1) return light.cellIds[0];
  const guid = known(light.guid);
  const mode = known(light.mode);
  if (guid === null || mode === null || light.cellIds.length !== light.cells) return null;
  const cells = profiles.get(guid)?.cells[mode];
  if (!cells || cells.panTilt === null || cells.count !== light.cells) return null;
  return light.cellIds[cells.panTilt] ?? null;
}

export function pairScene(
  scene: { lights: readonly SceneLight[] },
  fixtures: readonly StageFixture[],
  venue: Venue,
  profiles: Profiles,
  library: FixtureLibrary,
  cache?: LightsCache,
): Pairing {
  const played = lightsPlayed(scene.lights, fixtures, library);
  const byId = new Map(fixtures.map((f) => [f.id, f]));
  const used = new Set<VenueLight>();
  const match = cache ? null : matcher(profiles, library);
  const pairing: Pairing = { paired: [], missing: [] };
  for (const sceneLight of scene.lights) {
    const fixture = byId.get(sceneLight.fixtureId);
    if (!fixture) continue;
    const candidates = cache?.get(fixture.id) ?? (match ? qualifyingLights(fixture, venue, profiles, library, match) : []);
    const light = candidates.find((l) => !used.has(l)) ?? candidates[candidates.length - 1];
    if (!light) {
      pairing.missing.push(fixture);
      continue;
    }
    used.add(light);
    pairing.paired.push({ fixture, light, panTilt: panTiltCell(light, profiles), plays: played.get(fixture.id) ?? sceneLight });
  }
  return pairing;
}

/** Every show fixture paired, in show order, as a scene with an empty light for each would be. */
export function pairAll(fixtures: readonly StageFixture[], venue: Venue, profiles: Profiles, library: FixtureLibrary, cache?: LightsCache): Pairing {
  return pairScene({ lights: fixtures.map((f) => emptyLight(f.id)) }, fixtures, venue, profiles, library, cache);
}

export interface Remembered {
  project: string;
  venue: string;
}

/** The remembered venue of this project, else the venue that pairs the most fixtures (the first among equals). */
export function chooseVenue(file: VenueFile, fixtures: readonly StageFixture[], project: string, remembered: Remembered | null, library: FixtureLibrary): Venue | null {
  if (remembered && remembered.project === project) {
    const venue = file.venues.find((v) => v.id === remembered.venue);
    if (venue) return venue;
  }
  let best: Venue | null = null;
  let bestCount = -1;
  for (const venue of file.venues) {
    const count = countPaired(fixtures, venue, file.profiles, library);
    if (count > bestCount) [best, bestCount] = [venue, count];
  }
  return best;
}

export interface VenueSource {
  listProjects(): Promise<readonly string[]>;
  readVenueFile(project: string): Promise<VenueFile>;
}

export interface FoundVenue {
  project: string;
  file: VenueFile;
  venue: Venue;
}

/** The first project whose venue file reads, the remembered one first, with its chosen venue. */
export async function findVenue(source: VenueSource, fixtures: readonly StageFixture[], remembered: Remembered | null, library: FixtureLibrary): Promise<FoundVenue | null> {
  let listed: readonly string[] = [];
  try {
    listed = await source.listProjects();
  } catch {
    listed = [];
  }
  const order = remembered ? [remembered.project, ...listed.filter((p) => p !== remembered.project)] : [...listed];
  for (const project of order) {
    let file: VenueFile;
    try {
      file = await source.readVenueFile(project);
    } catch {
      continue;
    }
    const venue = chooseVenue(file, fixtures, project, remembered, library);
    return venue ? { project, file, venue } : null;
  }
  return null;
}

export function projectVenueLabel(found: { project: string; venue: { name: string } }): string {
  const parts = found.project.split(/[/\\]/).filter((p) => p !== "");
  const folder = (parts[parts.length - 1] ?? found.project).replace(/\.ssproj$/i, "");
  return `${folder} · ${found.venue.name}`;
}

/** Whether that Position has an entry for the venue that holds the node. */
export function holdsPosition(positions: readonly VenuePosition[] | null, venueId: string, positionId: string, node: number): boolean {
  return positions?.find((p) => p.id === positionId)?.venues.get(venueId)?.has(node) ?? false;
}

/** Per paired fixture, the Positions its head can take in the venue. */
export function positionHolds(
  fixtures: readonly StageFixture[],
  venue: Venue,
  profiles: Profiles,
  positions: readonly VenuePosition[] | null,
  library: FixtureLibrary,
  cache?: LightsCache,
): Map<string, Set<string>> {
  const holds = new Map<string, Set<string>>();
  for (const { fixture, panTilt } of pairAll(fixtures, venue, profiles, library, cache).paired) {
    const ids = panTilt ? (positions ?? []).filter((p) => p.venues.get(venue.id)?.has(panTilt.node)).map((p) => p.id) : [];
    holds.set(fixture.id, new Set(ids));
  }
  return holds;
}

/** Per paired fixture, the category of its light, when it has one other than `default`. */
export function lightCategories(
  fixtures: readonly StageFixture[],
  venue: Venue,
  profiles: Profiles,
  library: FixtureLibrary,
  cache?: LightsCache,
): Map<string, LightCategory> {
  const categories = new Map<string, LightCategory>();
  for (const { fixture, light } of pairAll(fixtures, venue, profiles, library, cache).paired) {
    if (light.category && light.category !== ("default" as string)) categories.set(fixture.id, light.category);
  }
  return categories;
}

// Fixtures patched to the same universe and address with the same profile and mode read
// the same channels, so they always show the same thing: a linked group, whose first
// member leads and whose others follow it.
import type { CompiledMode } from "../library/compile";
import type { FixtureProfile } from "../library/profile";

export interface PatchedFixture {
  id: string;
  fixtureId: string;
  modeId: string;
  universe: number;
  address: number;
}

export interface ModeSource {
  mode(fixtureId: string, modeId: string): CompiledMode | undefined;
}

/** The groups of two or more fixtures that the library knows and that share universe, address, profile and mode. */
export function linkedGroups<F extends PatchedFixture>(library: ModeSource, fixtures: readonly F[]): F[][] {
  const byKey = new Map<string, F[]>();
  for (const f of fixtures) {
    if (!library.mode(f.fixtureId, f.modeId)) continue;
    const key = `${f.universe}\u0000${f.address}\u0000${f.fixtureId}\u0000${f.modeId}`;
    const group = byKey.get(key);
    if (group) group.push(f);
    else byKey.set(key, [f]);
  }
  return [...byKey.values()].filter((g) => g.length > 1);
}

/** Each follower's id to its group leader's id. */
export function leadersOf(groups: readonly (readonly PatchedFixture[])[]): Map<string, string> {
  const leaders = new Map<string, string>();
  for (const group of groups) for (let i = 1; i < group.length; i++) leaders.set(group[i].id, group[0].id);
  return leaders;
}

/**
 * Show fixture id to the light it plays: its own, except that a linked group's members all
 * play the light of the first member (in show order) that has one.
 */
export function lightsPlayed<L extends { fixtureId: string }>(
  lights: readonly L[],
  fixtures: readonly PatchedFixture[],
  library: ModeSource,
): Map<string, L> {
  const own = new Map<string, L>();
  for (const light of lights) if (!own.has(light.fixtureId)) own.set(light.fixtureId, light);
  const played = new Map<string, L>();
  for (const f of fixtures) {
    const light = own.get(f.id);
    if (light) played.set(f.id, light);
  }
  for (const group of linkedGroups(library, fixtures)) {
    const first = group.map((f) => own.get(f.id)).find((l) => l !== undefined);
    for (const f of group) {
      if (first) played.set(f.id, first);
      else played.delete(f.id);
    }
  }
  return played;
}

export const isMovingHeadCategory = (category: string | undefined): boolean =>
  category === "moving-head-spot" || category === "moving-head-wash";

/** True when the fixture's library profile is a moving head. */
export function isMovingHead(library: { get(id: string): FixtureProfile | undefined }, fixture: { fixtureId: string }): boolean {
  return isMovingHeadCategory(library.get(fixture.fixtureId)?.category);
}

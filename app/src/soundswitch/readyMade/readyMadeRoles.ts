// The roles the ready-made catalogue lights: every fixture gets at most one from its
// kind, and within a role the fixtures are ranked from left to right.
import type { FixtureProfile } from "../../library/profile";
import { isMovingHeadCategory } from "../../show/linkedGroups";
import { byX } from "../../show/sceneLooks/colours";
import type { StageFixture } from "../project/fixtureSource";

export type Role = "uplights" | "tubes" | "washes" | "heads";
export const LIGHTING_ROLES: readonly Role[] = ["uplights", "tubes", "washes"];

export function roleOf(category: string | undefined): Role | null {
  if (isMovingHeadCategory(category)) return "heads";
  if (category === "uplight") return "uplights";
  if (category === "pixel-tube") return "tubes";
  if (category === "multi" || category === "derby") return "washes";
  return null;
}

export interface Ranked {
  role: Role;
  /** Place within the role, left to right. */
  rank: number;
  /** Fixtures in the role. */
  count: number;
}

export interface Roles {
  of: Map<string, Ranked>;
  /** Each role's fixture ids, left to right. */
  members: Record<Role, string[]>;
}

export function assignRoles(fixtures: readonly StageFixture[], library: { get(id: string): FixtureProfile | undefined }): Roles {
  const members: Record<Role, string[]> = { uplights: [], tubes: [], washes: [], heads: [] };
  const byRole: Record<Role, StageFixture[]> = { uplights: [], tubes: [], washes: [], heads: [] };
  for (const f of fixtures) {
    const role = roleOf(library.get(f.fixtureId)?.category);
    if (role) byRole[role].push(f);
  }
  const of = new Map<string, Ranked>();
  for (const role of Object.keys(byRole) as Role[]) {
    const ranked = byX(byRole[role]);
    members[role] = ranked.map((f) => f.id);
    ranked.forEach((f, rank) => of.set(f.id, { role, rank, count: ranked.length }));
  }
  return { of, members };
}

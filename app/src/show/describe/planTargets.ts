// What a step's target names in the show: fixtures by profile, category, name or selection;
// objects by kind, name or selection.
import type { FixtureProfile } from "../../library/profile";
import type { ShowDocument, ShowFixture, ShowObject } from "../showDocument";
import type { Target } from "./plan";

export const nameKey = (name: string): string => name.toLowerCase().replace(/\s+/g, " ").trim();

export interface Targeted {
  fixtures: ShowFixture[];
  objects: ShowObject[];
}

export function targeted(show: ShowDocument, target: Target, selected: ReadonlySet<string>, profileOf: (id: string) => FixtureProfile | undefined): Targeted {
  const names = new Set((target.names ?? []).map(nameKey));
  const fixtures = show.fixtures.filter(
    (f) =>
      (target.fixture !== undefined && f.fixtureId === target.fixture) ||
      (target.category !== undefined && profileOf(f.fixtureId)?.category === target.category) ||
      names.has(nameKey(f.name)) ||
      (target.selection === true && selected.has(f.id)),
  );
  const objects = (show.objects ?? []).filter(
    (o) =>
      (target.kind !== undefined && o.kind === target.kind) ||
      (o.name !== undefined && names.has(nameKey(o.name))) ||
      (target.selection === true && selected.has(o.id)),
  );
  return { fixtures, objects };
}

// Which show fixtures an effect acts on: the step's lights (moving heads only for kinds
// that make positions and movements), or its own fixture list, narrowed by the SoundSwitch
// light categories it names when the venue gives categories.
import { isHeadsOnlyKind } from "../../show/sceneRecords/effectCatalogue";
import type { LightCategories } from "../../show/sceneRecords/lightCategories";
import type { Effect } from "../../show/sceneRecords/records";

export interface TargetSets {
  ids: ReadonlySet<string>;
  heads: ReadonlySet<string>;
}

export function targetSets(fixtures: readonly { id: string }[], isHead: (fixtureId: string) => boolean): TargetSets {
  return { ids: new Set(fixtures.map((f) => f.id)), heads: new Set(fixtures.filter((f) => isHead(f.id)).map((f) => f.id)) };
}

export function effectTargets(
  effect: Pick<Effect, "kind" | "fixtureIds" | "categories">,
  stepLightIds: readonly string[],
  categories: LightCategories,
  sets: TargetSets,
): Set<string> {
  const candidates = isHeadsOnlyKind(effect.kind) ? sets.heads : sets.ids;
  const stepCandidates = stepLightIds.filter((id) => candidates.has(id));
  const chosen = effect.fixtureIds ? effect.fixtureIds.filter((id) => candidates.has(id)) : stepCandidates;
  const wanted = effect.categories;
  if (!wanted || wanted.length === 0 || categories.size === 0) return new Set(chosen);
  const inChosen = new Set(chosen);
  const taken = new Set<string>();
  for (const id of [...stepCandidates, ...chosen]) {
    const category = categories.get(id);
    const hasNone = category === undefined || category === "default";
    if (hasNone ? wanted.includes("default") && inChosen.has(id) : wanted.includes(category)) taken.add(id);
  }
  return taken.size > 0 ? taken : inChosen;
}

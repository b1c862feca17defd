// Which show fixtures an effect of a step acts on, counted for its texts.
import { isMovingHead } from "../../show/linkedGroups";
import { isHeadsOnlyKind, type EffectKind } from "../../show/sceneRecords/effectCatalogue";
import { effectTargets, targetSets, type TargetSets } from "../effects/effectTargets";
import type { FixtureSource, StageFixture } from "../project/fixtureSource";
import type { LightCategories, LightCategory } from "../../show/sceneRecords/lightCategories";
import type { Step } from "../../show/sceneRecords/records";
import type { EffectReach } from "./effectTexts";

export function showTargets(fixtures: readonly StageFixture[], library: FixtureSource): TargetSets {
  const heads = new Set(fixtures.filter((f) => isMovingHead(library, f)).map((f) => f.id));
  return targetSets(fixtures, (id) => heads.has(id));
}

/** The fixture list a new effect of the step gets: none (the whole step), or every show fixture when the step lights none of them. */
export function newEffectFixtures(step: Step, sets: TargetSets): string[] | null {
  return step.lights.some((l) => sets.ids.has(l.fixtureId)) ? null : [...sets.ids];
}

export interface ReachOf {
  kind: EffectKind;
  fixtureIds: string[] | null;
  categories?: LightCategory[];
}

/** How many fixtures the effect acts on, and whether that is its whole step. */
export function effectReach(effect: ReachOf, step: Step, categories: LightCategories, sets: TargetSets): EffectReach {
  const lightIds = step.lights.map((l) => l.fixtureId);
  const targets = effectTargets(effect, lightIds, categories, sets);
  const candidates = isHeadsOnlyKind(effect.kind) ? sets.heads : sets.ids;
  const stepCount = lightIds.filter((id) => candidates.has(id)).length;
  return { count: targets.size, wholeStep: effect.fixtureIds === null && targets.size === stepCount };
}

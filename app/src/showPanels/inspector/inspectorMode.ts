// Which of its four faces the inspector shows for a selection: the stage (nothing selected),
// one fixture, one object, or several items.
import { translate } from "../../base/i18n/translate";
import type { Selection } from "../../slots/editorSlots";
import type { ShowDocument, ShowFixture, ShowObject } from "../../show/showDocument";

export type InspectorMode =
  | { kind: "stage" }
  | { kind: "fixture"; fixture: ShowFixture }
  | { kind: "object"; object: ShowObject }
  | { kind: "several"; fixtures: ShowFixture[]; objects: ShowObject[] };

export function inspectorMode(show: ShowDocument, selection: Selection): InspectorMode {
  const fixtures = new Map(show.fixtures.map((f) => [f.id, f]));
  const objects = new Map((show.objects ?? []).map((o) => [o.id, o]));
  const ids = [selection.primary, ...selection.also].filter((id, i, all): id is string => id !== null && all.indexOf(id) === i);
  const chosenFixtures = ids.flatMap((id) => fixtures.get(id) ?? []);
  const chosenObjects = ids.flatMap((id) => objects.get(id) ?? []);
  const total = chosenFixtures.length + chosenObjects.length;
  if (total === 0) return { kind: "stage" };
  if (total > 1) return { kind: "several", fixtures: chosenFixtures, objects: chosenObjects };
  return chosenFixtures.length === 1 ? { kind: "fixture", fixture: chosenFixtures[0] } : { kind: "object", object: chosenObjects[0] };
}

/** The header of several items. */
export function severalHeader(fixtures: number, objects: number): string {
  if (objects === 0) return translate("{0} fixtures selected", { 0: fixtures });
  if (fixtures === 0) return translate("{0} objects selected", { 0: objects });
  return translate("{0} selected", { 0: fixtures + objects });
}

/** A flag shown checked when every item has it. */
export const allHave = (items: readonly { hidden?: unknown; locked?: unknown }[], flag: "hidden" | "locked"): boolean =>
  items.length > 0 && items.every((item) => item[flag] === true);

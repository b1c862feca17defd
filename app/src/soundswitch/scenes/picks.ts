// Which fixtures the light editor works on: the pick rule of a click on a group or a chip,
// the value the picked lights share, and the line that says what is being edited.
import { currentLanguage, translate } from "../../base/i18n";
import { emptyLight, type SceneLight } from "../../show/sceneRecords/records";

export interface PickClick {
  alt: boolean;
  shift: boolean;
  /** Command on a Mac, Control elsewhere (either counts). */
  command: boolean;
}

const sameSet = (a: readonly string[], b: readonly string[]): boolean => {
  const held = new Set(a);
  return held.size === new Set(b).size && b.every((id) => held.has(id));
};

/**
 * The pick after a click on these fixtures: Alt picks only them; so does a plain click while
 * everything (every show fixture, or exactly the lights' fixtures) is picked; otherwise all
 * of them picked are taken out, else the missing ones added.
 */
export function pickAfterClick(
  picked: readonly string[],
  targets: readonly string[],
  everything: { show: readonly string[]; lights: readonly string[] },
  click: PickClick,
): string[] {
  if (click.alt) return [...targets];
  const isEverything = picked.length > 0 && (sameSet(picked, everything.show) || sameSet(picked, everything.lights));
  if (isEverything && !click.shift && !click.command) return [...targets];
  const held = new Set(picked);
  if (targets.every((id) => held.has(id))) return picked.filter((id) => !targets.includes(id));
  return [...picked, ...targets.filter((id) => !held.has(id))];
}

export type Combined<T> = { mixed: true; value: null } | { mixed: false; value: T | null };

/** The value when every picked light agrees (a fixture without a light counts as all Thru), else mixed. */
export function combined<T>(
  lights: readonly SceneLight[],
  picked: readonly string[],
  read: (light: SceneLight) => T | null,
  same: (a: T, b: T) => boolean = (a, b) => a === b,
): Combined<T> {
  const byFixture = new Map(lights.map((l) => [l.fixtureId, l]));
  let first = true;
  let value: T | null = null;
  for (const id of picked) {
    const v = read(byFixture.get(id) ?? emptyLight(id));
    if (first) {
      value = v;
      first = false;
    } else if (value === null ? v !== null : v === null || !same(value, v)) return { mixed: true, value: null };
  }
  return { mixed: false, value };
}

export interface FixtureGroup<F> {
  /** The library model's id. */
  key: string;
  model: string;
  fixtures: F[];
}

/** The show's fixtures by library model, in order of first appearance. */
export function fixtureGroups<F extends { fixtureId: string }>(fixtures: readonly F[], modelName: (fixtureId: string) => string): FixtureGroup<F>[] {
  const groups = new Map<string, FixtureGroup<F>>();
  for (const f of fixtures) {
    let group = groups.get(f.fixtureId);
    if (!group) groups.set(f.fixtureId, (group = { key: f.fixtureId, model: modelName(f.fixtureId), fixtures: [] }));
    group.fixtures.push(f);
  }
  return [...groups.values()];
}

/** A chip's text: the name less the model's name and a blank when it starts with them. */
export function chipName(name: string, model: string): string {
  return model !== "" && name.startsWith(model + " ") && name.length > model.length + 1 ? name.slice(model.length + 1) : name;
}

/** What "Editing" is followed by (in bold), or null when nothing is picked. */
export function editingWhat<F extends { id: string; name: string; fixtureId: string }>(
  groups: readonly FixtureGroup<F>[],
  picked: readonly string[],
  lightIds: readonly string[],
  step: boolean,
): string | null {
  if (picked.length === 0) return null;
  const all = groups.flatMap((g) => g.fixtures.map((f) => f.id));
  if (picked.length > 1 && sameSet(picked, all)) return translate("all {0} fixtures", { 0: picked.length });
  if (picked.length > 1 && sameSet(picked, lightIds)) {
    return step ? translate("the step’s {0} fixtures", { 0: picked.length }) : translate("the scene’s {0} fixtures", { 0: picked.length });
  }
  const held = new Set(picked);
  const parts: string[] = [];
  for (const group of groups) {
    const mine = group.fixtures.filter((f) => held.has(f.id));
    if (mine.length === 0) continue;
    if (mine.length === group.fixtures.length && mine.length > 1) parts.push(`${group.model}\u00a0×\u00a0${mine.length}`);
    else parts.push(mine.map((f) => f.name).join(", "));
  }
  return parts.join(", ");
}

/** Names as a list in the user's language: "a, b and c" or "a, b or c". */
export function listText(names: readonly string[], type: "conjunction" | "disjunction"): string {
  try {
    return new Intl.ListFormat(currentLanguage(), { type }).format(names);
  } catch {
    return names.join(", ");
  }
}

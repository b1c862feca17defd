// The objects list's rows: the show's objects filtered by name, grouped by the catalogue's
// categories in its order (kinds it doesn't know last), each group in the show's order.
import { translatable, translate } from "../../base/i18n/translate";
import { OBJECT_CATEGORIES, objectKind, type ObjectCategory } from "../../show/objectKinds";
import type { ShowObject } from "../../show/showDocument";
import { objectDisplayName } from "../../show/editing/planItems";

export type ObjectGroupKey = ObjectCategory | "other";

export interface ObjectGroup {
  key: ObjectGroupKey;
  label: string;
  objects: ShowObject[];
}

const OTHER = translatable("Other");

/** The list's key of a group in the page's set of collapsed groups. */
export const objectsGroupKey = (key: ObjectGroupKey) => `objects:${key}`;

export const objectGroupOf = (object: Pick<ShowObject, "kind">): ObjectGroupKey => objectKind(object.kind)?.category ?? "other";

export function objectGroups(objects: readonly ShowObject[], filter: string): ObjectGroup[] {
  const needle = filter.trim().toLowerCase();
  const byGroup = new Map<ObjectGroupKey, ShowObject[]>();
  for (const object of objects) {
    if (needle !== "" && !objectDisplayName(object).toLowerCase().includes(needle)) continue;
    const key = objectGroupOf(object);
    const list = byGroup.get(key);
    if (list) list.push(object);
    else byGroup.set(key, [object]);
  }
  const order: readonly { id: ObjectGroupKey; label: string }[] = [...OBJECT_CATEGORIES, { id: "other", label: OTHER }];
  return order.filter((group) => byGroup.has(group.id)).map((group) => ({ key: group.id, label: translate(group.label), objects: byGroup.get(group.id)! }));
}

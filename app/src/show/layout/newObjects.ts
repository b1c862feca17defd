// New objects (named after their kind with the next free number, on a default grid or in
// rows about a point) and the plain list edits: add, update, remove.
import { translate } from "../../base/i18n/translate";
import { objectKind } from "../objectKinds";
import { normaliseParams } from "./objectParams";
import { rowLayout } from "./placeFixtures";
import { newId, type ShowDocument, type ShowObject, type Vec3 } from "../showDocument";

// The kind's label, a space and the smallest number no object has yet.
export function nextObjectName(label: string, names: ReadonlySet<string>): string {
  let n = 1;
  while (names.has(`${label} ${n}`)) n++;
  return `${label} ${n}`;
}

// Where the n-th object goes when no point is given: rows of five in front of the stage.
export function defaultObjectPosition(n: number): Vec3 {
  return [((n % 5) - 2) * 1.2 || 0, 0, 3 + Math.floor(n / 5) * 1.5];
}

export function newObject(kindId: string, existing: readonly ShowObject[], position?: Vec3, params?: Record<string, unknown>): ShowObject | null {
  const kind = objectKind(kindId);
  if (!kind) return null;
  const names = new Set(existing.map((o) => o.name).filter((n): n is string => n !== undefined));
  return {
    id: newId(),
    kind: kindId,
    ref: "generic",
    name: nextObjectName(translate(kind.label), names),
    position: position ? [...position] : defaultObjectPosition(existing.length),
    rotation: [0, 0, 0],
    params: normaliseParams(kindId, params),
  };
}

// `count` new objects of a kind, in rows about the origin or on the default grid after the
// existing objects, each named against the existing ones and those made before it.
export function newObjects(kindId: string, existing: readonly ShowObject[], count: number, params?: Record<string, unknown>, origin?: readonly [number, number]): ShowObject[] {
  const made: ShowObject[] = [];
  for (let k = 0; k < count; k++) {
    const all = [...existing, ...made];
    let position = defaultObjectPosition(existing.length + k);
    if (origin) {
      const [x, z] = rowLayout(k, count, origin);
      position = [x, 0, z];
    }
    const object = newObject(kindId, all, position, params);
    if (!object) break;
    made.push(object);
  }
  return made;
}

export function addObjects(show: ShowDocument, objects: readonly ShowObject[]): ShowDocument {
  return objects.length === 0 ? show : { ...show, objects: [...(show.objects ?? []), ...objects] };
}

// Merges fields into one object; the same document when it serialises exactly as before.
export function updateObject(show: ShowDocument, objectId: string, fields: Partial<ShowObject>): ShowDocument {
  const objects = show.objects ?? [];
  const i = objects.findIndex((o) => o.id === objectId);
  if (i < 0) return show;
  const merged: Record<string, unknown> = { ...objects[i], ...fields, id: objects[i].id };
  for (const key of Object.keys(merged)) if (merged[key] === undefined) delete merged[key];
  if (JSON.stringify(merged) === JSON.stringify(objects[i])) return show;
  const list = objects.slice();
  list[i] = merged as unknown as ShowObject;
  return { ...show, objects: list };
}

// Removes objects; what stood on them drops to the floor when the document is derived.
export function removeObjects(show: ShowDocument, ids: Iterable<string>): ShowDocument {
  const gone = new Set(ids);
  const objects = (show.objects ?? []).filter((o) => !gone.has(o.id));
  if (objects.length === (show.objects ?? []).length) return show;
  const out: ShowDocument = { ...show, objects };
  if (objects.length === 0) delete out.objects;
  return out;
}

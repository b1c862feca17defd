// Reading one stored effect: its kind, its fixtures and categories, and exactly the
// parameters of its kind, each falling back to the kind's default when not allowed.
import { cutText } from "./cutText";
import { EFFECT_KINDS, allowedValues, defaultsOf, effectRecord, isEffectKind, type EffectParams, type ParamName } from "./effectCatalogue";
import { categoriesInOrder } from "./lightCategories";
import type { Effect, PositionRef } from "./records";
import { isPlain, isShape, isText, readColor, readPositionRef, within, type Plain } from "./readValues";

/**
 * The effect, or null when it is invalid. With the show's fixture ids, its fixture list
 * is cut to them, and an effect whose listed fixtures all left the show is invalid.
 */
export function readEffect(value: unknown, fixtureIds?: ReadonlySet<string>): Effect | null {
  if (!isPlain(value) || !isText(value.id) || !isEffectKind(value.kind)) return null;
  const kind = value.kind;
  let fixtures: string[] | null = null;
  if (Array.isArray(value.fixtureIds)) {
    const unique = new Set<string>();
    for (const id of value.fixtureIds) if (isText(id) && (!fixtureIds || fixtureIds.has(id))) unique.add(id);
    fixtures = [...unique];
    if (fixtureIds && fixtures.length === 0) return null;
  }
  const categories = Array.isArray(value.categories) ? categoriesInOrder(value.categories) : [];
  const defaults = defaultsOf(kind);
  const params: EffectParams = {};
  for (const name of Object.keys(EFFECT_KINDS[kind].defaults) as ParamName[]) {
    const read = readParam(kind, name, value);
    (params as Record<string, unknown>)[name] = read === undefined ? defaults[name] : read;
  }
  return effectRecord(value.id, kind, fixtures, categories, params);
}

function readParam(kind: Effect["kind"], name: ParamName, stored: Plain): unknown {
  const v = stored[name];
  const allowed = allowedValues(kind, name);
  if (allowed) return allowed.includes(v) ? v : undefined;
  switch (name) {
    case "pulse":
      return within(v, 0.1, 1) ? v : undefined;
    case "color":
    case "background":
      return readColor(v) ?? undefined;
    case "wrap":
    case "pulsing":
      return typeof v === "boolean" ? v : undefined;
    case "palette":
      return isText(v) && v !== "" ? cutText(v) : undefined;
    case "positions":
      return Array.isArray(v) ? readPositionList(v) : undefined;
    case "shape":
      return isShape(v) ? v : undefined;
    case "size":
    case "speed":
      return within(v, 0, 1) ? v : undefined;
    default:
      return undefined;
  }
}

function readPositionList(list: unknown[]): PositionRef[] {
  const seen = new Set<string>();
  const out: PositionRef[] = [];
  for (const entry of list) {
    const ref = readPositionRef(entry);
    if (!ref || seen.has(ref.id)) continue;
    seen.add(ref.id);
    out.push(ref);
  }
  return out;
}

// The Add Objects dialog's catalogue: entries by category with their counts, the search over
// labels, makers and descriptions, entries grouped by maker ("Generic" first), and the
// objects an entry makes when it is placed.
import { translate } from "../../base/i18n/translate";
import { resolveAttachments } from "../../show/layout/attachments";
import type { CatalogueEntry } from "../../show/layout/catalogueEntries";
import { addObjects, newObjects } from "../../show/layout/newObjects";
import { OBJECT_CATEGORIES, objectKind, type ObjectCategory } from "../../show/objectKinds";
import { boothModel, modelDisplayName, speakerModel, standModel } from "../../show/objectModels";
import type { Params } from "../../show/layout/objectParams";
import { presetById, presetObjects } from "../../show/layout/presets";
import type { ShowDocument, ShowObject } from "../../show/showDocument";
import { settleNewObjects } from "../../show/layout/surfaces";

export const GENERIC_MAKER = "Generic";
export const QUANTITY_LIMITS = { min: 1, max: 64 } as const;

function entryModel(entry: CatalogueEntry): { manufacturer: string; model: string } | null {
  const id = entry.params.model;
  if (entry.preset || typeof id !== "string") return null;
  if (entry.kind === "booth") return boothModel(id);
  if (entry.kind === "speaker") return speakerModel(id);
  if (entry.kind === "stand") return standModel(id);
  return null;
}

export const entryMaker = (entry: CatalogueEntry): string => entryModel(entry)?.manufacturer ?? GENERIC_MAKER;

// The entry's label as written, before translation.
function sourceLabel(entry: CatalogueEntry): string {
  if (entry.preset) return presetById(entry.preset)?.label ?? entry.label;
  const model = entryModel(entry);
  if (model) return modelDisplayName(model);
  return objectKind(entry.kind)?.label ?? entry.label;
}

/** Lower case, white space runs made single, trimmed. */
export const searchText = (text: string): string => text.toLowerCase().replace(/\s+/g, " ").trim();

/** Every entry whose label (translated or not), maker or description holds the text. */
export function searchEntries(entries: readonly CatalogueEntry[], text: string): CatalogueEntry[] {
  const wanted = searchText(text);
  if (wanted === "") return [...entries];
  return entries.filter((e) => [e.label, sourceLabel(e), entryMaker(e), e.description].some((field) => searchText(field).includes(wanted)));
}

export interface CategoryCount {
  id: ObjectCategory;
  label: string;
  count: number;
}

/** The categories with entries, in catalogue order; the presets come apart, as the sets. */
export function categoryCounts(entries: readonly CatalogueEntry[]): { categories: CategoryCount[]; sets: CategoryCount | null } {
  const counts = OBJECT_CATEGORIES.map((c) => ({ id: c.id, label: translate(c.label), count: entries.filter((e) => e.category === c.id).length })).filter((c) => c.count > 0);
  return { categories: counts.filter((c) => c.id !== "presets"), sets: counts.find((c) => c.id === "presets") ?? null };
}

/** Entries grouped by maker: "Generic" first, the rest by name; entries keep their order. */
export function groupByMaker(entries: readonly CatalogueEntry[]): { maker: string; entries: CatalogueEntry[] }[] {
  const groups = new Map<string, CatalogueEntry[]>();
  for (const e of entries) {
    const maker = entryMaker(e);
    const list = groups.get(maker);
    if (list) list.push(e);
    else groups.set(maker, [e]);
  }
  return [...groups]
    .sort(([a], [b]) => (a === GENERIC_MAKER ? -1 : b === GENERIC_MAKER ? 1 : a.localeCompare(b)))
    .map(([maker, list]) => ({ maker, entries: list }));
}

/** What the dialog hands on to be placed: objects of one kind, or a preset. */
export type ObjectsToPlace = { kind: string; params: Params; quantity: number } | { preset: string; count: number };

/** The objects a request makes, in rows about the point (else the default grid or the preset's home). */
export function objectsToPlace(request: ObjectsToPlace, existing: readonly ShowObject[], origin?: readonly [number, number]): ShowObject[] {
  if ("preset" in request) return presetObjects(request.preset, request.count, existing, origin);
  return newObjects(request.kind, existing, request.quantity, request.params, origin);
}

/** The show with the request's objects added and settled onto what is under them; the new ids, first first. */
export function placeObjects(show: ShowDocument, request: ObjectsToPlace, origin?: readonly [number, number]): { show: ShowDocument; ids: string[] } {
  const objects = objectsToPlace(request, show.objects ?? [], origin);
  const added = addObjects(show, objects);
  const placed = "preset" in request ? resolveAttachments(added) : settleNewObjects(show, added);
  return { show: placed, ids: objects.map((o) => o.id) };
}

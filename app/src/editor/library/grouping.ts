// Grouping a list of library entries: by kind, verified ones first, or by maker.
import { translate } from "../../base/i18n";
import type { LibraryEntry } from "../../library/library";
import { fixtureSource } from "./fixtureSource";
import { groupLabel } from "./groupLabels";

/** The library's order of kinds. */
export const LIBRARY_CATEGORY_ORDER: readonly string[] = [
  "uplight",
  "pixel-tube",
  "moving-head-wash",
  "moving-head-spot",
  "multi",
  "derby",
  "flash",
  "laser",
];

export type IsVerifiedEntry = (entry: LibraryEntry) => boolean;
const verifiedByLibrary: IsVerifiedEntry = (entry) => fixtureSource(entry.id) === "verified";

export function verifiedFirst<E extends LibraryEntry>(entries: readonly E[], verified: IsVerifiedEntry = verifiedByLibrary): E[] {
  return [...entries.filter((e) => verified(e)), ...entries.filter((e) => !verified(e))];
}

export interface CategoryGroup<E = LibraryEntry> {
  category: string;
  label: string;
  defs: E[];
}

const placeOf = (category: string) => {
  const at = LIBRARY_CATEGORY_ORDER.indexOf(category);
  return at < 0 ? LIBRARY_CATEGORY_ORDER.length : at;
};

export function groupByCategory<E extends LibraryEntry>(entries: readonly E[]): CategoryGroup<E>[] {
  const sorted = [...entries].sort((a, b) => placeOf(a.category) - placeOf(b.category));
  const groups: CategoryGroup<E>[] = [];
  for (const entry of sorted) {
    const last = groups[groups.length - 1];
    if (last && last.category === entry.category) last.defs.push(entry);
    else groups.push({ category: entry.category, label: groupLabel(entry.category), defs: [entry] });
  }
  return groups;
}

export interface KeyedGroup<E = LibraryEntry> {
  key: string;
  label: string;
  defs: E[];
}

export function groupsWithVerified<E extends LibraryEntry>(entries: readonly E[], verified: IsVerifiedEntry = verifiedByLibrary): KeyedGroup<E>[] {
  const checked = entries.filter((e) => verified(e));
  const rest = groupByCategory(entries.filter((e) => !verified(e))).map((g) => ({ key: g.category, label: g.label, defs: g.defs }));
  return checked.length > 0 ? [{ key: "verified", label: translate("group\u0004Verified"), defs: checked }, ...rest] : rest;
}

export interface MakerGroup<E = LibraryEntry> {
  maker: string;
  defs: E[];
}

export function groupByMaker<E extends LibraryEntry>(entries: readonly E[], verified: IsVerifiedEntry = verifiedByLibrary): MakerGroup<E>[] {
  const byMaker = new Map<string, E[]>();
  for (const entry of entries) {
    const list = byMaker.get(entry.manufacturer);
    if (list) list.push(entry);
    else byMaker.set(entry.manufacturer, [entry]);
  }
  return [...byMaker].map(([maker, defs]) => ({ maker, defs: verifiedFirst(defs, verified) }));
}

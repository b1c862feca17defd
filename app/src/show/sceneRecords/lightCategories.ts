// SoundSwitch's light categories, in SoundSwitch's order. A light of a venue carries one
// of the twelve after `default`; `default` stands for a light without a category.
import { translatable } from "../../base/i18n/translate";

export const LIGHT_CATEGORIES = [
  "default",
  "wash-primary",
  "wash-secondary",
  "wash-tertiary",
  "spot-primary",
  "spot-secondary",
  "spot-tertiary",
  "strobe",
  "multi-cell-primary",
  "multi-cell-secondary",
  "mover-primary",
  "mover-secondary",
  "mover-tertiary",
] as const;
export type LightCategory = (typeof LIGHT_CATEGORIES)[number];

/** Display names, shown through `translate`. */
export const LIGHT_CATEGORY_NAMES: Readonly<Record<LightCategory, string>> = {
  default: translatable("Default"),
  "wash-primary": translatable("Wash (Primary)"),
  "wash-secondary": translatable("Wash (Secondary)"),
  "wash-tertiary": translatable("Wash (Tertiary)"),
  "spot-primary": translatable("Spot (Primary)"),
  "spot-secondary": translatable("Spot (Secondary)"),
  "spot-tertiary": translatable("Spot (Tertiary)"),
  strobe: translatable("Strobe/Blinder"),
  "multi-cell-primary": translatable("Multi Cell (Primary)"),
  "multi-cell-secondary": translatable("Multi Cell (Secondary)"),
  "mover-primary": translatable("Mover (Primary)"),
  "mover-secondary": translatable("Mover (Secondary)"),
  "mover-tertiary": translatable("Mover (Tertiary)"),
};

const CATEGORY_RANK = new Map<string, number>(LIGHT_CATEGORIES.map((c, i) => [c, i]));

export const isLightCategory = (value: unknown): value is LightCategory =>
  typeof value === "string" && CATEGORY_RANK.has(value);

/** The categories a list names, each once, in SoundSwitch's order. */
export function categoriesInOrder(values: Iterable<unknown>): LightCategory[] {
  const found = new Set<LightCategory>();
  for (const v of values) if (isLightCategory(v)) found.add(v);
  return LIGHT_CATEGORIES.filter((c) => found.has(c));
}

/** A fixture's SoundSwitch category by show fixture id (absent: no category). */
export type LightCategories = ReadonlyMap<string, LightCategory>;

/** The categories other than `default` that occur, in category order. */
export function categoriesPresent(categories: LightCategories): LightCategory[] {
  return categoriesInOrder([...categories.values()].filter((c) => c !== "default"));
}

/** None when no category occurs; else those present, then `default` when some fixture has none. */
export function categoryChoices(categories: LightCategories, fixtures: readonly { id: string }[]): LightCategory[] | null {
  const present = categoriesPresent(categories);
  if (present.length === 0) return null;
  const someWithout = fixtures.some((f) => {
    const c = categories.get(f.id);
    return c === undefined || c === "default";
  });
  return someWithout ? [...present, "default"] : present;
}

/** The list with the category added or removed, in category order. */
export function toggleCategory(list: readonly LightCategory[], category: LightCategory): LightCategory[] {
  return list.includes(category)
    ? categoriesInOrder(list.filter((c) => c !== category))
    : categoriesInOrder([...list, category]);
}

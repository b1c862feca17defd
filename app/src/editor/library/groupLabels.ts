// The kinds of light as the page's lists group them: the lights panel's groups in their order
// (with "Not in the library" last) and the plural labels the library lists reuse.
import { translate, translatable } from "../../base/i18n";
import { CATEGORY_LABELS } from "../../library/ids";
import { CATEGORIES, type Category } from "../../library/profile";

export type LightGroupKey = Category | "unknown";

// The library's own category order, then lights it doesn't know.
export const LIGHT_GROUP_ORDER: readonly LightGroupKey[] = [...CATEGORIES, "unknown"];

const GROUP_LABELS: Readonly<Record<LightGroupKey, string>> = {
  uplight: translatable("Uplights"),
  "pixel-tube": translatable("Pixel tubes"),
  "moving-head-wash": translatable("Moving heads · wash"),
  "moving-head-spot": translatable("Moving heads · spot"),
  derby: translatable("Derbys"),
  flash: translatable("Strobes"),
  laser: translatable("Lasers"),
  multi: translatable("Multi"),
  unknown: translatable("Not in the library"),
};

/** The plural group label of a category, else its category label, else the category itself. */
export function groupLabel(category: string): string {
  if (Object.prototype.hasOwnProperty.call(GROUP_LABELS, category)) return translate(GROUP_LABELS[category as LightGroupKey]);
  const single = CATEGORY_LABELS[category as Category];
  return single ? translate(single) : category;
}

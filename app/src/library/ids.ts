// Fixture ids by origin, the category labels, body colours and the grid helpers
// that stage planning uses.
import { DEFAULT_HOUSING, type Category, type FixtureProfile, type Housing } from "./profile";

const USER_SLUG_MAX = 80;

/** "<manufacturer> <model>" as the slug of a user id: ASCII, lower case, "-" between words. */
export function userSlug(manufacturer: string, model: string): string {
  const plain = `${manufacturer} ${model}`
    .normalize("NFKD")
    .replace(/[\u0300-\u036f]/g, "")
    .toLowerCase()
    .replace(/[^a-z0-9]+/g, "-")
    .replace(/^-+|-+$/g, "");
  return plain.slice(0, USER_SLUG_MAX).replace(/-+$/, "");
}

function randomSuffix(): string {
  return Math.floor(Math.random() * 36 ** 4)
    .toString(36)
    .padStart(4, "0");
}

/** A user fixture id: `user/`, the slug, "-" and a suffix (4 random base-36 characters by default). */
export function makeUserId(manufacturer: string, model: string, suffix: string = randomSuffix()): string {
  const slug = userSlug(manufacturer, model);
  return slug === "" ? `user/${suffix}` : `user/${slug}-${suffix}`;
}

const plainSlug = (text: string): string => text.toLowerCase().replace(/[^a-z0-9]+/g, "-").replace(/^-+|-+$/g, "");

/** The open-library id of a definition key "<maker>/<rest>" of library `ofl` or `qlcplus`. */
export function openLibraryId(library: string, key: string): string {
  const slash = key.indexOf("/");
  const maker = plainSlug(slash < 0 ? key : key.slice(0, slash));
  let model = plainSlug(slash < 0 ? "" : key.slice(slash + 1).split("/").join("-"));
  if (model.startsWith(`${maker}-`) && model.length > maker.length + 1) model = model.slice(maker.length + 1);
  return `${library}/${maker}/${model}`;
}

export const isOpenLibraryId = (id: string): boolean => id.startsWith("ofl/") || id.startsWith("qlcplus/");

export const CATEGORY_LABELS: Readonly<Record<Category, string>> = {
  uplight: "Uplight",
  "pixel-tube": "Pixel tube",
  "moving-head-wash": "Moving head (wash)",
  "moving-head-spot": "Moving head (spot)",
  multi: "Multi",
  derby: "Derby",
  flash: "Strobe",
  laser: "Laser",
};

/** Derby, flash and laser are the effect kinds. */
export const isEffectKind = (category: string): boolean => category === "derby" || category === "flash" || category === "laser";

export function housingOf(profile: FixtureProfile | undefined, housingId?: string): Housing {
  const list = Array.isArray(profile?.housings) ? profile.housings : [];
  return list.find((h) => h.id === housingId) ?? list[0] ?? { ...DEFAULT_HOUSING };
}

/** Columns and rows of a grid of `count` items. */
export function gridShape(count: number, maxColumns = 6): [number, number] {
  const columns = Math.max(1, Math.min(maxColumns, Math.ceil(Math.sqrt(count))));
  return [columns, Math.ceil(count / columns)];
}

const round2 = (x: number): number => Math.round(x * 100) / 100 + 0;

/** Positions row by row, each row centred on its own items, rows centred, odd rows moved by `shift`. */
export function gridPositions(count: number, columns: number, dx: number, dy: number, shift = 0): [number, number][] {
  const perRow = Math.max(1, columns);
  const rows = Math.ceil(count / perRow);
  const out: [number, number][] = [];
  for (let r = 0; r < rows; r++) {
    const n = Math.min(perRow, count - r * perRow);
    for (let i = 0; i < n; i++)
      out.push([round2((i - (n - 1) / 2) * dx + (r % 2 === 1 ? shift : 0)), round2((r - (rows - 1) / 2) * dy)]);
  }
  return out;
}

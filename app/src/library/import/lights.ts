// Steps five and six: which pixel each channel belongs to, the units of a
// fixture that holds several lights, and the fixture's category.

import type { ChannelTable } from "./channelTable";
import { isColorChannel } from "./channelNaming";
import type { Hint } from "./channelNaming";
import type { OflDefinition } from "./oflSchema";
import { channelName, hasWord } from "./text";

export interface ModeChannel {
  key: string | null;
  name: string;
  pixel?: string;
  units: string[]; // unit ids this channel drives (units fixtures only)
}

export interface UnitDraft {
  id: string;
  name: string;
  kind?: string;
  positionMm: [number, number, number];
}

export type Category =
  | "uplight"
  | "pixel-tube"
  | "moving-head-wash"
  | "moving-head-spot"
  | "derby"
  | "flash"
  | "laser"
  | "multi";

// The pixel or group named earliest in the key as a whole word (the longest on a tie).
export function pixelNamedIn(key: string, names: string[]): string | undefined {
  let best: { name: string; at: number } | undefined;
  for (const name of names) {
    if (!name) continue;
    const escaped = name.replace(/[.*+?^${}()|[\]\\]/g, "\\$&");
    const match = new RegExp(`(^|[^A-Za-z0-9])${escaped}(?![A-Za-z0-9])`, "i").exec(key);
    if (!match) continue;
    const at = match.index + match[1].length;
    if (!best || at < best.at || (at === best.at && name.length > best.name.length)) best = { name, at };
  }
  return best?.name;
}

export function channelPixel(
  key: string | null,
  index: number,
  channelPixels: (string | null)[] | undefined,
  table: ChannelTable,
  units: boolean,
): string | undefined {
  const given = channelPixels?.[index];
  if (typeof given === "string") return given;
  if (key === null) return undefined;
  const entry = table.entries.get(key);
  if (entry?.pixel) return entry.pixel;
  if (units) return pixelNamedIn(key, [...table.pixelKeys, ...table.groupNames]);
  return undefined;
}

export function unitIdOf(pixelKey: string): string {
  return channelName(pixelKey) || "unit";
}

function kindOf(pixelKey: string, names: Set<string>): string | undefined {
  if (names.has("pan") && names.has("tilt")) {
    return names.has("gobo") || names.has("colorWheel") ? "moving-head-spot" : "moving-head-wash";
  }
  if (/derby|moonflower|flower/i.test(pixelKey)) return "derby";
  if (/laser/i.test(pixelKey)) return "laser";
  if (/strobe|flash/i.test(pixelKey)) return "flash";
  if (/par|wash|spot/i.test(pixelKey)) return "uplight";
  return undefined;
}

// The units of a fixture made of several lights, and a map from pixel or group to unit ids.
export function planUnits(
  table: ChannelTable,
  modes: ModeChannel[][],
  dimensions: number[] | undefined,
): { units: UnitDraft[]; unitsOf: (pixel: string | undefined) => string[] } {
  const namesByPixel = new Map<string, Set<string>>();
  const membersOf = (pixel: string): string[] => table.groups.get(pixel) ?? [pixel];
  for (const mode of modes) {
    for (const channel of mode) {
      if (!channel.pixel) continue;
      for (const member of membersOf(channel.pixel)) {
        const set = namesByPixel.get(member) ?? new Set<string>();
        set.add(channel.name);
        namesByPixel.set(member, set);
      }
    }
  }
  const firstLayer = table.layers[0] ?? [];
  const columns = Math.max(0, ...firstLayer.map((row) => row.length));
  const rows = firstLayer.length;
  const width = Number(dimensions?.[0]);
  const height = Number(dimensions?.[1]);
  const where = new Map<string, [number, number]>();
  firstLayer.forEach((row, r) => row.forEach((k, c) => k !== null && !where.has(k) && where.set(k, [r, c])));

  const unitOfPixel = new Map<string, string>();
  const units: UnitDraft[] = [];
  let flash = false;
  for (const pixel of table.pixelKeys) {
    const kind = kindOf(pixel, namesByPixel.get(pixel) ?? new Set());
    if (kind === "flash") {
      unitOfPixel.set(pixel, "flash");
      flash = true;
      continue;
    }
    const id = unitIdOf(pixel);
    unitOfPixel.set(pixel, id);
    const [row, column] = where.get(pixel) ?? [0, 0];
    const x = Number.isFinite(width) && columns > 0 ? Math.round((column - (columns - 1) / 2) * (width / columns)) : 0;
    const y = Number.isFinite(height) && rows > 1 ? Math.round(((rows - 1) / 2 - row) * (height / rows)) : 0;
    units.push({ id, name: pixel, kind, positionMm: [x + 0, y + 0, 0] });
  }
  if (flash) units.push({ id: "flash", name: "Flash", kind: "flash", positionMm: [0, 0, 0] });
  const unitsOf = (pixel: string | undefined): string[] => {
    if (!pixel) return [];
    const ids = membersOf(pixel).map((m) => unitOfPixel.get(m)).filter((id): id is string => id !== undefined);
    return [...new Set(ids)];
  };
  return { units, unitsOf };
}

export function hintOf(definition: OflDefinition, pixelCount: number, several: boolean): Hint {
  if (several) return undefined;
  const categories = Array.isArray(definition.categories) ? definition.categories : [];
  if (categories.includes("Laser")) return "laser";
  if (categories.includes("Flower")) return "derby";
  if (pixelCount <= 1) {
    const name = String(definition.name ?? "");
    if (hasWord(name, "laser")) return "laser";
    if (hasWord(name, "derby") || hasWord(name, "moonflower")) return "derby";
  }
  return undefined;
}

export function pickCategory(
  definition: OflDefinition,
  names: Set<string>,
  pixelCount: number,
  several: boolean,
  hint: Hint,
): Category | undefined {
  if (several) return "multi";
  if (hint === "laser") return "laser";
  if (names.has("pan") && names.has("tilt")) {
    return names.has("gobo") || names.has("rotatingGobo") || names.has("colorWheel") ? "moving-head-spot" : "moving-head-wash";
  }
  if (hint === "derby" && pixelCount <= 1) return "derby";
  const categories = Array.isArray(definition.categories) ? definition.categories : [];
  const colors = [...names].filter(isColorChannel);
  if (categories[0] === "Strobe" || (categories.includes("Strobe") && colors.every((c) => c === "white"))) return "flash";
  if (pixelCount > 1) return "pixel-tube";
  if (colors.length > 0) return "uplight";
  return undefined;
}

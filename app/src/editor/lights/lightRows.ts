// The lights panel's rows: the show's lights filtered by name, grouped by kind in the panel's
// order and sorted by patch, with each light's patch as the panel writes it.
import type { ShowFixture } from "../../show/showDocument";
import { LIGHT_GROUP_ORDER, groupLabel, type LightGroupKey } from "../library/groupLabels";

export interface LightGroup {
  key: LightGroupKey;
  label: string;
  lights: ShowFixture[];
}

/** The lights panel's key of a group in the page's set of collapsed groups. */
export const lightsGroupKey = (key: LightGroupKey) => `lights:${key}`;

/** The group of a light: its fixture's kind, or "unknown" when the library lacks the fixture. */
export function groupOf(category: string | undefined): LightGroupKey {
  return category !== undefined && (LIGHT_GROUP_ORDER as readonly string[]).includes(category) && category !== "unknown"
    ? (category as LightGroupKey)
    : "unknown";
}

export function lightGroups(lights: readonly ShowFixture[], filter: string, categoryOf: (fixtureId: string) => string | undefined): LightGroup[] {
  const needle = filter.trim().toLowerCase();
  const shown = needle === "" ? lights : lights.filter((light) => light.name.toLowerCase().includes(needle));
  const byGroup = new Map<LightGroupKey, ShowFixture[]>();
  for (const light of shown) {
    const key = groupOf(categoryOf(light.fixtureId));
    const list = byGroup.get(key);
    if (list) list.push(light);
    else byGroup.set(key, [light]);
  }
  return LIGHT_GROUP_ORDER.filter((key) => byGroup.has(key)).map((key) => ({
    key,
    label: groupLabel(key),
    lights: [...byGroup.get(key)!].sort((a, b) => a.universe - b.universe || a.address - b.address),
  }));
}

/** "U1 · 1–6": the 1-based universe (left out when every light shares one), then the channels. */
export function patchText(light: Pick<ShowFixture, "universe" | "address">, footprint: number, showUniverse: boolean): string {
  const channels = footprint > 1 ? `${light.address}–${light.address + footprint - 1}` : String(light.address);
  return showUniverse ? `U${light.universe + 1} · ${channels}` : channels;
}

export const sharesOneUniverse = (lights: readonly Pick<ShowFixture, "universe">[]) => lights.every((light) => light.universe === lights[0]?.universe);

// The library dialog's starting choices and what its middle column lists, as plain functions.
import { translate } from "../../base/i18n";
import type { LibraryEntry } from "../../library/library";
import { CATEGORIES, type FixtureProfile } from "../../library/profile";
import type { ShowFixture } from "../../show/showDocument";
import { groupByCategory, groupByMaker, groupsWithVerified, verifiedFirst, type IsVerifiedEntry } from "../library/grouping";

/** "all", "user", "share" or "maker:<manufacturer>". */
export type SourceId = string;
export const kMaxListed = 300;

export const makerSource = (maker: string): SourceId => `maker:${maker}`;
export const makerOf = (source: SourceId): string | null => (source.startsWith("maker:") ? source.slice(6) : null);
export const isUserFixtureId = (id: string) => id.startsWith("user/");
export const isKnownCategory = (category: string) => (CATEGORIES as readonly string[]).includes(category);

/** The first mode: the initial one, else the show's lights' mode, else the first SoundSwitch mode, else the first. */
export function defaultModeId(def: FixtureProfile, lights: readonly ShowFixture[], initialMode?: string): string | undefined {
  const has = (id: unknown): id is string => typeof id === "string" && def.modes.some((m) => m.id === id);
  if (has(initialMode)) return initialMode;
  const used = lights.find((light) => light.fixtureId === def.id && has(light.modeId));
  if (used) return used.modeId;
  for (const link of def.soundswitch ?? []) {
    const indices = Object.keys(link.modes ?? {}).sort((a, b) => Number(a) - Number(b));
    const first = indices.map((i) => link.modes[i]).find(has);
    if (first) return first;
  }
  return def.modes[0]?.id;
}

/** The housing of the show's last light of this fixture, else the fixture's default. */
export function defaultHousingId(def: FixtureProfile, lights: readonly ShowFixture[]): string | undefined {
  const housings = def.housings ?? [];
  const last = [...lights].reverse().find((light) => light.fixtureId === def.id && housings.some((h) => h.id === light.housing));
  return last?.housing ?? housings[0]?.id;
}

export interface ListedGroup {
  key: string;
  label: string;
  entries: LibraryEntry[];
}

export interface Listing {
  groups: ListedGroup[];
  /** How many entries the 300 shown leave out. */
  more: number;
  /** "All Fixtures" without a search: every entry, rendered a chunk at a time. */
  growing: boolean;
}

export function listing(entries: readonly LibraryEntry[], source: SourceId, searching: boolean, verified?: IsVerifiedEntry): Listing {
  if (source === "all" && !searching) {
    const groups = groupByMaker(entries, verified).map((g) => ({ key: `maker:${g.maker}`, label: g.maker, entries: g.defs }));
    return { groups, more: 0, growing: true };
  }
  const shown = searching ? verifiedFirst(entries, verified).slice(0, kMaxListed) : entries.slice(0, kMaxListed);
  const groups = searching
    ? groupsWithVerified(shown, verified).map((g) => ({ key: g.key, label: g.label, entries: g.defs }))
    : groupByCategory(shown).map((g) => ({ key: g.category, label: g.label, entries: g.defs }));
  return { groups, more: Math.max(0, entries.length - kMaxListed), growing: false };
}

/** The first `count` rows of the groups, filled in order. */
export function firstRows(groups: readonly ListedGroup[], count: number): ListedGroup[] {
  const out: ListedGroup[] = [];
  let left = count;
  for (const group of groups) {
    if (left <= 0) break;
    out.push(group.entries.length <= left ? group : { ...group, entries: group.entries.slice(0, left) });
    left -= group.entries.length;
  }
  return out;
}

export const moreText = (more: number) => translate("{0} more. Add a word to narrow the search.", { 0: more });

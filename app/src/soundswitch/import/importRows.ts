// Import rows: one per light of the venue being imported, with the fixture and mode chosen
// for it and whether it can be added as it is.
import type { FixtureLibrary } from "../../library/library";
import { translatable } from "../../base/i18n/translate";
import type { ShowDocument } from "../../show/showDocument";
import type { Venue, VenueLight, VenueProfile } from "../venue/venueTypes";
import { matchVenueLight } from "./matchVenueLight";

export type FoundBy = "chosen" | "link" | "name";

export interface ImportRow {
  light: VenueLight;
  profile: string | null;
  fixtureId: string | null;
  modeId: string | null;
  found: FoundBy | null;
  channels: number | null;
  universe: number | null;
  address: number | null;
  include: boolean;
  asks: { mode: boolean; address: boolean };
}

export type RowState = "to-choose" | "address-not-read" | "past-the-end" | "already-here" | "suggested" | "ready";

export const ROW_STATE_LABELS: Readonly<Record<RowState, string>> = {
  "to-choose": translatable("To choose"),
  "address-not-read": translatable("Address not read"),
  "past-the-end": translatable("Past channel 512"),
  "already-here": translatable("Already here"),
  suggested: translatable("Suggested"),
  ready: translatable("Ready"),
};
export const SUGGESTED_TIP = translatable("Found by its name in SoundSwitch. Check it's the same fixture.");

/** A choice the user made for a light, kept while the import dialog is open; the latest wins. */
export interface RememberedChoice {
  guid: string;
  mode: number | null;
  fixtureId: string;
  modeId: string;
}

export const lightGuid = (light: VenueLight): string | null => (light.guid.ok ? light.guid.value : null);
export const lightMode = (light: VenueLight): number | null => (light.mode.ok ? light.mode.value : null);

/** The channel count of a fixture's mode, or null when the library lacks either. */
export const footprintOf = (library: FixtureLibrary, fixtureId: string | null, modeId: string | null): number | null =>
  fixtureId && modeId ? (library.mode(fixtureId, modeId)?.footprint ?? null) : null;

/** The fixture's only mode with `channels` channels, or null. */
export function singleModeWith(library: FixtureLibrary, fixtureId: string, channels: number | null): string | null {
  if (channels === null) return null;
  const modes = library.get(fixtureId)?.modes ?? [];
  const fitting = modes.filter((m) => footprintOf(library, fixtureId, m.id) === channels);
  return fitting.length === 1 ? fitting[0]!.id : null;
}

export function rowState(row: ImportRow, library: FixtureLibrary, show: ShowDocument): RowState {
  const footprint = footprintOf(library, row.fixtureId, row.modeId);
  if (!row.fixtureId || !library.get(row.fixtureId) || footprint === null) return "to-choose";
  if (row.universe === null || row.address === null || !Number.isInteger(row.address)) return "address-not-read";
  if (row.address < 1 || row.address + footprint - 1 > 512) return "past-the-end";
  const here = show.fixtures.some(
    (f) =>
      f.fixtureId === row.fixtureId &&
      library.currentModeId(f.fixtureId, f.modeId) === row.modeId &&
      f.universe === row.universe! - 1 &&
      f.address === row.address,
  );
  if (here) return "already-here";
  return row.found === "name" ? "suggested" : "ready";
}

// What a row asks the user for; once asked, always asked.
function withAsks(row: ImportRow, library: FixtureLibrary, show: ShowDocument): ImportRow {
  const state = rowState(row, library, show);
  return {
    ...row,
    asks: {
      mode: row.asks.mode || row.found === "name" || state === "to-choose",
      address: row.asks.address || state === "address-not-read" || state === "past-the-end",
    },
  };
}

function rememberedFor(light: VenueLight, remembered: readonly RememberedChoice[], library: FixtureLibrary): RememberedChoice | null {
  const guid = lightGuid(light);
  if (guid === null) return null;
  const mode = lightMode(light);
  for (let i = remembered.length - 1; i >= 0; i--) {
    const choice = remembered[i]!;
    if (choice.guid !== guid || choice.mode !== mode) continue;
    return library.mode(choice.fixtureId, choice.modeId) ? choice : null;
  }
  return null;
}

function channelsOf(light: VenueLight, profiles: ReadonlyMap<string, VenueProfile>): number | null {
  const guid = lightGuid(light);
  const mode = lightMode(light);
  const profile = guid ? profiles.get(guid) : undefined;
  return profile && mode !== null ? (profile.modes[mode] ?? null) : null;
}

export function importRows(
  venue: Venue,
  profiles: ReadonlyMap<string, VenueProfile>,
  library: FixtureLibrary,
  show: ShowDocument,
  remembered: readonly RememberedChoice[] = [],
): ImportRow[] {
  return venue.lights.map((light) => {
    const guid = lightGuid(light);
    const channels = channelsOf(light, profiles);
    const base: ImportRow = {
      light,
      profile: (guid ? profiles.get(guid)?.name : undefined) ?? null,
      fixtureId: null,
      modeId: null,
      found: null,
      channels,
      universe: light.universe.ok ? light.universe.value : null,
      address: light.address.ok ? light.address.value : null,
      include: true,
      asks: { mode: false, address: false },
    };
    const choice = rememberedFor(light, remembered, library);
    let row: ImportRow;
    if (choice) {
      row = { ...base, fixtureId: choice.fixtureId, modeId: choice.modeId, found: "chosen" };
    } else {
      const match = matchVenueLight(light, profiles, library);
      if (match.fixture) {
        row = { ...base, fixtureId: match.fixture.id, modeId: match.modeId, found: "link" };
      } else {
        const loaded = match.candidates.filter((id) => library.get(id));
        const pick = loaded.find((id) => singleModeWith(library, id, channels) !== null) ?? loaded[0];
        row = pick ? { ...base, fixtureId: pick, modeId: singleModeWith(library, pick, channels), found: "name" } : base;
      }
    }
    row = withAsks(row, library, show);
    return { ...row, include: rowState(row, library, show) !== "already-here" };
  });
}

/** The open-library fixtures the rows may need, loaded before they are built. */
export function venueOpenFixtures(
  venue: Venue,
  profiles: ReadonlyMap<string, VenueProfile>,
  library: FixtureLibrary,
  remembered: readonly RememberedChoice[] = [],
): string[] {
  const ids = new Set<string>(remembered.map((c) => c.fixtureId));
  for (const light of venue.lights) for (const id of matchVenueLight(light, profiles, library).candidates) ids.add(id);
  return [...ids].filter((id) => library.openRow(id) !== undefined && !library.get(id));
}

export type RowChange = Partial<Pick<ImportRow, "include" | "modeId" | "universe" | "address">>;

/** Merges a change into one row; a mode chosen on a row found by choice is remembered. */
export function changeRow(
  rows: readonly ImportRow[],
  index: number,
  change: RowChange,
  library: FixtureLibrary,
  show: ShowDocument,
  remembered: readonly RememberedChoice[] = [],
): { rows: ImportRow[]; remembered: RememberedChoice[] } {
  const row = withAsks({ ...rows[index]!, ...change }, library, show);
  const next = rows.map((r, i) => (i === index ? row : r));
  const guid = lightGuid(row.light);
  const remember = change.modeId !== undefined && row.found === "chosen" && guid !== null && row.fixtureId && row.modeId;
  return {
    rows: next,
    remembered: remember ? [...remembered, { guid, mode: lightMode(row.light), fixtureId: row.fixtureId!, modeId: row.modeId! }] : [...remembered],
  };
}

/** The rows a profile chosen for one row applies to: the lights sharing its GUID, else its profile name, else itself. */
export function rowGroup(rows: readonly ImportRow[], index: number): number[] {
  const chosen = rows[index]!;
  const guid = lightGuid(chosen.light);
  const inGroup = (r: ImportRow, i: number): boolean =>
    i === index || (guid !== null ? lightGuid(r.light) === guid : chosen.profile !== null && r.profile === chosen.profile);
  return rows.flatMap((r, i) => (inGroup(r, i) ? [i] : []));
}

/** A profile chosen for one row applies to its group: the lights sharing its GUID, else its profile name. */
export function applyProfileChoice(
  rows: readonly ImportRow[],
  index: number,
  choice: { fixtureId: string; modeId: string },
  library: FixtureLibrary,
  show: ShowDocument,
  remembered: readonly RememberedChoice[] = [],
): { rows: ImportRow[]; remembered: RememberedChoice[] } {
  const chosen = rows[index]!;
  const group = new Set(rowGroup(rows, index));
  const made: RememberedChoice[] = [];
  const next = rows.map((r, i) => {
    if (!group.has(i)) return r;
    const sameMode = i === index || lightMode(r.light) === lightMode(chosen.light);
    const modeId = sameMode ? choice.modeId : singleModeWith(library, choice.fixtureId, r.channels);
    const rowGuid = lightGuid(r.light);
    if (rowGuid !== null && modeId !== null) made.push({ guid: rowGuid, mode: lightMode(r.light), fixtureId: choice.fixtureId, modeId });
    return withAsks({ ...r, fixtureId: choice.fixtureId, modeId, found: "chosen" }, library, show);
  });
  return { rows: next, remembered: [...remembered, ...made] };
}

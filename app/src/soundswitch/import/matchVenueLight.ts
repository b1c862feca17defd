// Which library fixture and mode a SoundSwitch light stands for: by a profile's SoundSwitch
// link first, else by maker and model name.
import type { FixtureLibrary, LayerName } from "../../library/library";
import { isOpenLibraryId } from "../../library/ids";
import type { FixtureProfile } from "../../library/profile";
import type { VenueLight, VenueProfile } from "../venue/venueTypes";

// Normalised maker key → the key it matches as, and the maker text used in searches.
export const MAKER_ALIASES: Readonly<Record<string, { matchesAs: string; search: string | null }>> = {
  chauvetdj: { matchesAs: "chauvet", search: "Chauvet" },
  americandj: { matchesAs: "adj", search: null },
  adj: { matchesAs: "adj", search: null },
};

const LINK_ORDER: readonly LayerName[] = ["built-in", "show", "user", "open"];

const plainKey = (text: string): string => text.toLowerCase().replace(/[^\p{L}\p{N}]+/gu, "");

/** A model without one trailing group in round or square brackets. */
export const modelWithoutSuffix = (model: string): string => model.replace(/\s*(\([^()]*\)|\[[^[\]]*\])\s*$/, "");

export function makerKey(maker: string): string {
  const key = plainKey(maker);
  return Object.prototype.hasOwnProperty.call(MAKER_ALIASES, key) ? MAKER_ALIASES[key]!.matchesAs : key;
}

export const modelKey = (model: string): string => plainKey(modelWithoutSuffix(model));

/** What the library search is given for a SoundSwitch maker and model. */
export function venueSearchText(maker: string, model: string): string {
  const key = plainKey(maker);
  const alias = Object.prototype.hasOwnProperty.call(MAKER_ALIASES, key) ? MAKER_ALIASES[key]! : undefined;
  const makerText = alias ? alias.search : maker.trim();
  return [makerText, modelWithoutSuffix(model)].filter((t) => t !== null && t !== "").join(" ");
}

export interface LightMatch {
  fixture: FixtureProfile | null;
  modeId: string | null;
  candidates: string[];
}

const lightGuid = (light: VenueLight): string | null => (light.guid.ok ? light.guid.value : null);
const plainGuid = (guid: string): string => guid.toLowerCase().replace(/^\{(.*)\}$/, "$1");

type Link = { fixture: FixtureProfile; profile: string; guid: string; modes: Record<string, string> };

function libraryLinks(library: FixtureLibrary): Link[] {
  const links: Link[] = [];
  const seen = new Set<string>();
  for (const layer of LINK_ORDER) {
    for (const fixture of library.layers[layer].byId.values()) {
      if (seen.has(fixture.id)) continue;
      seen.add(fixture.id);
      for (const link of Array.isArray(fixture.soundswitch) ? fixture.soundswitch : []) {
        if (!link || typeof link.profile !== "string") continue;
        links.push({ fixture, profile: link.profile, guid: typeof link.guid === "string" ? link.guid : "", modes: link.modes ?? {} });
      }
    }
  }
  return links;
}

export function matchVenueLight(light: VenueLight, profiles: ReadonlyMap<string, VenueProfile>, library: FixtureLibrary): LightMatch {
  const guid = lightGuid(light);
  const profile = guid ? profiles.get(guid) : undefined;
  const name = profile?.name ?? null;
  const links = libraryLinks(library);
  const guidMatches = (l: Link) => guid !== null && l.guid !== "" && plainGuid(l.guid) === guid;
  const link =
    links.find((l) => guidMatches(l) && l.profile === name) ??
    links.find(guidMatches) ??
    links.find((l) => l.guid === "" && name !== null && l.profile === name);
  if (link) {
    const stored = light.mode.ok ? link.modes[String(light.mode.value)] : undefined;
    const modeId = typeof stored === "string" ? library.currentModeId(link.fixture.id, stored) : null;
    return { fixture: link.fixture, modeId: modeId && library.mode(link.fixture.id, modeId) ? modeId : null, candidates: [] };
  }
  if (!profile || profile.name === "" || profile.manufacturer === "") return { fixture: null, modeId: null, candidates: [] };
  const maker = makerKey(profile.manufacturer);
  const model = modelKey(profile.name);
  const same = library.entries().filter((e) => makerKey(e.manufacturer) === maker && modelKey(e.model) === model);
  const user = same.filter((e) => e.id.startsWith("user/"));
  const open = same.filter((e) => isOpenLibraryId(e.id));
  const builtIn = same.filter((e) => !e.id.startsWith("user/") && !isOpenLibraryId(e.id));
  return { fixture: null, modeId: null, candidates: [...builtIn, ...user, ...open].map((e) => e.id) };
}

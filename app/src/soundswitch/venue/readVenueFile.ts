// The tolerant venue-file reader: looks for recognisable patterns anywhere in the bytes and
// never fails; anything unexpected gives the empty result.
import { VenueBytes } from "./venueBytes";
import { readVenues } from "./venueLights";
import { readPositions } from "./venuePositions";
import { readProfiles } from "./venueProfiles";
import { scanTexts } from "./venueTexts";
import { emptyVenueFile, type VenueFile } from "./venueTypes";

export interface VenueReadTimes {
  textsMs: number;
  structureMs: number;
  positionsMs: number;
}

export function readVenueFile(bytes: Uint8Array, times?: VenueReadTimes): VenueFile {
  try {
    const now = () => (typeof performance !== "undefined" ? performance.now() : Date.now());
    const view = new VenueBytes(bytes);
    const t = now();
    const texts = scanTexts(view);
    const afterTexts = now();
    const profiles = readProfiles(view, texts);
    const venues = readVenues(view, texts, profiles);
    const afterStructure = now();
    const positions = readPositions(view);
    if (times) {
      times.textsMs = afterTexts - t;
      times.structureMs = afterStructure - afterTexts;
      times.positionsMs = now() - afterStructure;
    }
    return { venues, profiles, positions };
  } catch {
    return emptyVenueFile();
  }
}

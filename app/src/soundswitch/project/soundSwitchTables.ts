// The channel table of each show fixture, read from the profile of the venue light it pairs
// with: what the players may set so that a preview shows only what SoundSwitch will play.
import type { FixtureLibrary } from "../../library/library";
import { channelTable, type ChannelTable } from "../../show/sceneLooks/channelTable";
import type { StageFixture } from "./fixtureSource";
import { lightsFor, type FoundVenue, type Profiles } from "./venuePairing";
import type { Venue } from "../venue/venueTypes";

export function soundSwitchChannels(fixture: StageFixture, venue: Venue, profiles: Profiles, library: FixtureLibrary): ChannelTable | null {
  const [light] = lightsFor(fixture, venue, profiles, library);
  if (!light) return null;
  const attributes = light.guid.ok && light.mode.ok ? profiles.get(light.guid.value)?.attributes[light.mode.value] : null;
  const invert = light.invert.ok ? { ...light.invert.value } : null;
  return attributes ? channelTable(attributes.list, attributes.complete, invert) : channelTable([], false, invert);
}

/** Fixture id to channel table; empty without a venue. */
export function soundSwitchTables(found: FoundVenue | null, fixtures: readonly StageFixture[], library: FixtureLibrary): Map<string, ChannelTable> {
  const tables = new Map<string, ChannelTable>();
  if (!found) return tables;
  for (const fixture of fixtures) {
    const table = soundSwitchChannels(fixture, found.venue, found.file.profiles, library);
    if (table) tables.set(fixture.id, table);
  }
  return tables;
}

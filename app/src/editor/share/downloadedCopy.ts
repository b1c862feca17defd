// Which of the user's fixtures came from GDTF Share for a fixture type: the library's user
// layer first, then the other fixtures it lists.
import { fixtureLibrary } from "../../library/shared";
import type { FixtureLibrary } from "../../library/library";
import type { FixtureProfile } from "../../library/profile";

// Fixture type ids are UUIDs: the importer keeps them in lower case, GDTF Share's list may not.
const typeId = (text: string) => text.replace(/[{}]/g, "").toLowerCase();

function fromShare(profile: FixtureProfile, uuid: string): boolean {
  const source = profile.source as { library?: unknown; key?: unknown } | undefined;
  return (
    profile.id.startsWith("user/") && source?.library === "gdtf" && typeof source.key === "string" && typeId(source.key) === typeId(uuid)
  );
}

export function downloadedCopy(uuid: string, library: FixtureLibrary = fixtureLibrary): FixtureProfile | undefined {
  for (const profile of library.layers.user.byId.values()) if (fromShare(profile, uuid)) return profile;
  return library.fixtures.find((profile) => fromShare(profile, uuid));
}

/** The version its source records (the GDTF Share `rid` it was downloaded from), as text. */
export function sourceVersion(profile: FixtureProfile | undefined): string | undefined {
  const version = (profile?.source as { version?: unknown } | undefined)?.version;
  return typeof version === "string" ? version : undefined;
}

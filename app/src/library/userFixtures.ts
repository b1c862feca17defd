// Puts the user fixture store's fixtures into the library's user layer. The page
// start-up passes the bridge's `listUserFixtures`; a failed command rejects here
// and the page logs it. Broken files are the store's to report, not the library's.
import type { FixtureLibrary, Rejected } from "./library";

export interface UserFixtureListing {
  fixtures: unknown[];
}

export async function loadUserFixtures(
  list: () => Promise<UserFixtureListing>,
  library: FixtureLibrary,
): Promise<Rejected[]> {
  const listing = await list();
  return library.setUser(Array.isArray(listing?.fixtures) ? listing.fixtures : []);
}

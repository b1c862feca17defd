// Start-up step of the editor and mini pages: the user's own fixtures go into the page's
// fixture library before the root mounts. A failed listing rejects (the page logs it and
// goes on); fixtures the library refuses stay listed in its rejected user layer.
import { bridge, type Bridge } from "../base/bridge/bridge";
import { fixtureLibrary } from "../library/shared";
import type { FixtureLibrary, Rejected } from "../library/library";
import { loadUserFixtures } from "../library/userFixtures";

export function readUserFixtures(
  source: Pick<Bridge, "listUserFixtures"> = bridge,
  library: FixtureLibrary = fixtureLibrary,
): Promise<Rejected[]> {
  return loadUserFixtures(() => source.listUserFixtures(), library);
}

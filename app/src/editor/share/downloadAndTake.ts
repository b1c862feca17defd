// The pickers' download of a GDTF Share match (the new-fixture dialog and the SoundSwitch
// import's profile picker): download, import, keep as a user fixture unless the user
// already has that one, then hand its id to the picker.
import { translate } from "../../base/i18n";
import { bridge, type Bridge } from "../../base/bridge/bridge";
import { errorText } from "../../base/errorText";
import { fixtureLibrary } from "../../library/shared";
import type { FixtureLibrary } from "../../library/library";
import { loadUserFixtures } from "../../library/userFixtures";
import { validateProfile } from "../../library/validate";
import { downloadShareFixture } from "./downloadShare";
import { shareErrorText } from "./shareText";
import type { ShareFixture } from "./shareTypes";

export interface TakeHost {
  /** The rid being fetched, or null when idle. */
  setFetching(rid: number | null): void;
  /** The host's error line; null clears it. */
  setError(text: string | null): void;
  /** The fixture to use, by id. */
  take(id: string): void;
}

type TakeBridge = Pick<Bridge, "gdtfShareDownload" | "saveUserFixture" | "listUserFixtures">;

export async function downloadAndTake(
  row: ShareFixture,
  host: TakeHost,
  source: TakeBridge = bridge,
  library: FixtureLibrary = fixtureLibrary,
): Promise<void> {
  host.setFetching(row.rid);
  host.setError(null);
  try {
    let imported;
    try {
      imported = await downloadShareFixture(row, source);
    } catch (error) {
      host.setError(shareErrorText(error));
      return;
    }
    if ("error" in imported) {
      host.setError(imported.error);
      return;
    }
    const def = imported.def;
    if (!library.inLayer("user", def.id)) {
      const problems = validateProfile(def);
      if (problems.length > 0) {
        host.setError(translate("Couldn't import it: {0}.", { 0: problems.join("; ") }));
        return;
      }
      try {
        await source.saveUserFixture(def as never);
        await loadUserFixtures(() => source.listUserFixtures(), library);
      } catch (error) {
        host.setError(translate("Couldn't import it: {0}", { 0: errorText(error) }));
        return;
      }
    }
    host.take(def.id);
  } finally {
    host.setFetching(null);
  }
}

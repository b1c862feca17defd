// What the library dialog works on: the page's library, the user's fixtures through the
// bridge, fixture files through the native dialogs, and the show's patch operations.
import type { FixtureLibrary } from "../../library/library";
import type { FixtureFileIo } from "../../library/import/fixtureFileDialogs";
import type { FixtureProfile } from "../../library/profile";
import { fixtureLibrary } from "../../library/shared";
import { loadUserFixtures } from "../../library/userFixtures";
import { bridge as pageBridge, type Bridge } from "../../shell/bridge";
import { fixtureFileIo } from "../../shell/dialogs";
import type { ShowFixture } from "../../show/showDocument";
import type { UserFixtureStore } from "./importIntoLibrary";
import { showPatchOps, type ShowPatchOps } from "./showPatch";

export interface UserFixtures extends UserFixtureStore {
  remove(id: string): Promise<void>;
}

/**
 * Where the fixture editor starts: editing a user fixture, a copy of another, a draft read
 * from a manual, or a new one (with what is known of it, as the SoundSwitch import gives it).
 */
export type EditorStart =
  | { kind: "edit"; def: FixtureProfile }
  | { kind: "copy"; from: FixtureProfile }
  | { kind: "read"; def: FixtureProfile; checks: readonly { mode: number; channel: number; why: string }[] }
  | { kind: "new"; seed?: { manufacturer?: string; model?: string; channels?: number; search?: string } };

export interface AddFixturesServices {
  library: FixtureLibrary;
  io: FixtureFileIo;
  userFixtures: UserFixtures;
  patch: ShowPatchOps;
}

type UserFixtureBridge = Pick<Bridge, "saveUserFixture" | "deleteUserFixture" | "listUserFixtures">;

export function bridgeUserFixtures(bridge: UserFixtureBridge, library: FixtureLibrary): UserFixtures {
  const reload = () => loadUserFixtures(() => bridge.listUserFixtures(), library);
  return {
    userCopy: (id) => library.inLayer("user", id),
    async save(def) {
      await bridge.saveUserFixture(def as never);
      await reload();
    },
    async remove(id) {
      await bridge.deleteUserFixture(id);
      await reload();
    },
  };
}

export function pageServices(bridge: Bridge = pageBridge, library: FixtureLibrary = fixtureLibrary): AddFixturesServices {
  return {
    library,
    io: fixtureFileIo(bridge),
    userFixtures: bridgeUserFixtures(bridge, library),
    patch: showPatchOps(library),
  };
}

// What the library dialog works on: the page's library, the user's fixtures through the
// bridge, fixture files through the native dialogs, and the show's patch operations.
import type { FixtureLibrary } from "../../library/library";
import type { FixtureFileIo } from "../../library/import/fixtureFiles/fixtureFileDialogs";
import { fixtureLibrary } from "../../library/shared";
import { loadUserFixtures } from "../../library/userFixtures";
import { bridge as pageBridge, type Bridge } from "../../base/bridge/bridge";
import { fixtureFileIo } from "../../base/bridge/dialogs";
import type { ShowFixture } from "../../show/showDocument";
import { showPatchOps, type ShowPatchOps } from "./showPatch";
import type { EditorStart } from "../../slots/editorSlots";
import type { UserFixtures } from "../../library/import/fixtureFiles/importIntoLibrary";
export type { UserFixtures };
export type { EditorStart };

type UserFixtureBridge = Pick<Bridge, "saveUserFixture" | "deleteUserFixture" | "listUserFixtures">;

export interface AddFixturesServices {
  library: FixtureLibrary;
  io: FixtureFileIo;
  userFixtures: UserFixtures;
  patch: ShowPatchOps;
}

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

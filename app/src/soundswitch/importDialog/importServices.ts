// What the SoundSwitch import dialog takes from the rest of the page: the project list and
// reader of the native side, the folder chooser, the venue-file reader's worker, the fixture
// library and the live DMX it compares the addresses with.
import type { FixtureLibrary } from "../../library/library";
import { fixtureLibrary } from "../../library/shared";
import { dmxStore, type DmxStore } from "../../live/dmxStore";
import { bridge } from "../../base/bridge/bridge";
import { dialogs } from "../../base/bridge/dialogs";
import type { SoundSwitchProject, SoundSwitchProjectRef } from "../../base/bridge/types";
import { VenueFileReader } from "../venue/venueReaderClient";
import type { VenueFile } from "../venue/venueTypes";

export interface ImportServices {
  projects(): Promise<SoundSwitchProjectRef[]>;
  readProject(path: string): Promise<SoundSwitchProject>;
  /** The system folder chooser; null when the user cancelled. */
  chooseFolder(title: string): Promise<string | null>;
  /** The venue file's Base64 text read off the page's thread. */
  readVenues(base64: string): Promise<VenueFile>;
  library: FixtureLibrary;
  dmx: DmxStore;
}

let reader: VenueFileReader | null = null;

export function pageImportServices(): ImportServices {
  return {
    projects: () => bridge.soundSwitchProjects(),
    readProject: (path) => bridge.readSoundSwitchProject(path),
    chooseFolder: (title) => dialogs.chooseFolder(title),
    readVenues: async (base64) => (await (reader ??= new VenueFileReader()).read(base64)).file,
    library: fixtureLibrary,
    dmx: dmxStore,
  };
}

// What the send dialog and its hooks take from the rest of the page: the native SoundSwitch
// commands, the venue-file reader's worker, the fixture library and the stage's aiming.
import type { FixtureLibrary } from "../../library/library";
import { fixtureLibrary } from "../../library/shared";
import { bridge } from "../../base/bridge/bridge";
import type { SoundSwitchProjectRef, SoundSwitchRunning } from "../../base/bridge/types";
import { aimRegistry, type AimRegistry } from "../../show/sceneLooks/aimRegistry";
import { VenueFileReader } from "../venue/venueReaderClient";
import type { VenueFile } from "../venue/venueTypes";

type Answer = Record<string, unknown>;

export interface SendBridge {
  soundSwitchProjects(): Promise<readonly SoundSwitchProjectRef[]>;
  readSoundSwitchProject(path: string): Promise<{ venues: string; venuesSavedMs: number }>;
  soundSwitchRunning(): Promise<SoundSwitchRunning>;
  soundSwitchLookSlots(path: string, venue: string): Promise<Answer[]>;
  sendLooksToSoundSwitch(path: string, looks: Answer[]): Promise<Answer[]>;
  soundSwitchAutoloopSlots(path: string): Promise<Answer[]>;
  sendAutoloopsToSoundSwitch(path: string, autoloops: Answer[]): Promise<Answer[]>;
  undoSoundSwitchSend(path: string, atMs: number, force: boolean): Promise<Answer>;
  soundSwitchSends(path: string): Promise<Answer[]>;
}

export interface SendServices {
  bridge: SendBridge;
  /** The venue file from its Base64 text; never rejects (an unreadable file has no venues). */
  readVenues(base64: string): Promise<VenueFile>;
  library: FixtureLibrary;
  aims: AimRegistry;
}

let reader: VenueFileReader | null = null;
let services: SendServices | null = null;

export function pageSendServices(): SendServices {
  return (services ??= {
    bridge: bridge as SendBridge,
    readVenues: async (base64) => (await (reader ??= new VenueFileReader()).read(base64)).file,
    library: fixtureLibrary,
    aims: aimRegistry,
  });
}

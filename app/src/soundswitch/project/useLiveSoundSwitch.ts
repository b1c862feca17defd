// The editors' live SoundSwitch read as a hook: the page's bridge, venue-file worker, timers
// and window focus wired to the read that follows the open item.
import { useEffect, useState, useSyncExternalStore } from "react";
import { fixtureLibrary } from "../../library/shared";
import { useLibraryVersion } from "../../library/useLibraryVersion";
import { bridge } from "../../base/bridge/bridge";
import type { StageFixture } from "./fixtureSource";
import { LiveSoundSwitchRead, type LiveSoundSwitch, type LiveSoundSwitchDeps } from "./liveSoundSwitch";
import type { Remembered } from "./venuePairing";
import { VenueFileReader } from "../venue/venueReaderClient";

let venueReader: VenueFileReader | null = null;

const pageDeps = (): LiveSoundSwitchDeps => ({
  bridge,
  readVenues: async (base64) => (await (venueReader ??= new VenueFileReader()).read(base64)).file,
  library: fixtureLibrary,
  setInterval: (fn, ms) => globalThis.setInterval(fn, ms),
  clearInterval: (handle) => globalThis.clearInterval(handle as ReturnType<typeof setInterval>),
  onFocus: (listener) => {
    if (typeof window === "undefined") return () => {};
    window.addEventListener("focus", listener);
    return () => window.removeEventListener("focus", listener);
  },
});

/**
 * The SoundSwitch project and venue the open scene or autoloop would be sent to, with what the
 * editors and the stage take from it; empty while `active` is false.
 */
export function useLiveSoundSwitch(
  active: boolean,
  fixtures: readonly StageFixture[],
  remembered: Partial<Remembered> | null | undefined,
): LiveSoundSwitch {
  const [live] = useState(() => new LiveSoundSwitchRead(pageDeps()));
  const libraryVersion = useLibraryVersion();
  const project = remembered?.project;
  const venue = remembered?.venue;
  useEffect(() => {
    live.update({ active, fixtures, remembered: { project, venue } });
  }, [live, active, fixtures, project, venue, libraryVersion]);
  useEffect(() => () => live.stop(), [live]);
  return useSyncExternalStore(live.subscribe, live.current);
}

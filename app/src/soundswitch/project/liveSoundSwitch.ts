// The SoundSwitch project and venue an open scene or autoloop would be sent to, kept live:
// found among SoundSwitch's projects (the remembered one first), read, and read again when
// SoundSwitch saves the venue file. Nothing here is shown to the user when it fails.
import type { FixtureLibrary } from "../../library/library";
import type { SoundSwitchProject, SoundSwitchProjectRef } from "../../base/bridge/types";
import type { ChannelTable } from "../../show/sceneLooks/channelTable";
import type { StageFixture } from "./fixtureSource";
import type { LightCategory } from "../../show/sceneRecords/lightCategories";
import { soundSwitchTables } from "./soundSwitchTables";
import { findVenue, lightCategories, lightsForAll, positionHolds, type FoundVenue, type Remembered } from "./venuePairing";
import type { VenueFile } from "../venue/venueTypes";

/** How often the venue file's save time is asked for while a project is found. */
export const SAVE_POLL_MS = 2000;

/** What the live read needs of the bridge. */
export interface LiveSoundSwitchBridge {
  soundSwitchProjects(): Promise<readonly SoundSwitchProjectRef[]>;
  readSoundSwitchProject(path: string): Promise<Pick<SoundSwitchProject, "venues" | "venuesSavedMs">>;
  soundSwitchVenuesSaved(path: string): Promise<number>;
}

export interface LiveSoundSwitchDeps {
  bridge: LiveSoundSwitchBridge;
  /** The venue file from its Base64 text; never rejects (an unreadable file has no venues). */
  readVenues(base64: string): Promise<VenueFile>;
  library: FixtureLibrary;
  setInterval(fn: () => void, ms: number): unknown;
  clearInterval(handle: unknown): void;
  /** Calls the listener whenever the window gains focus; gives the way to stop. */
  onFocus(listener: () => void): () => void;
}

export interface LiveRead extends FoundVenue {
  venuesSavedMs: number;
}

export interface LiveInputs {
  active: boolean;
  fixtures: readonly StageFixture[];
  /** The open item's remembered send: tried first, and its venue chosen in its project. */
  remembered: Partial<Remembered> | null;
}

export interface LiveSoundSwitch {
  channels: ReadonlyMap<string, ChannelTable>;
  categories: ReadonlyMap<string, LightCategory>;
  positions: ReadonlyMap<string, ReadonlySet<string>> | null;
  read: LiveRead | null;
  reading: boolean;
}

/** What the editors and the stage take from a read (nothing without one). */
export function liveResult(read: LiveRead | null, fixtures: readonly StageFixture[], library: FixtureLibrary, reading: boolean): LiveSoundSwitch {
  if (!read) return { channels: new Map(), categories: new Map(), positions: null, read: null, reading };
  const { venue, file } = read;
  const cache = lightsForAll(fixtures, venue, file.profiles, library);
  return {
    channels: soundSwitchTables(read, fixtures, library),
    categories: lightCategories(fixtures, venue, file.profiles, library, cache),
    positions: positionHolds(fixtures, venue, file.profiles, file.positions, library, cache),
    read,
    reading,
  };
}

const rememberedOf = (r: Partial<Remembered> | null): Remembered | null =>
  r?.project && r.venue ? { project: r.project, venue: r.venue } : null;

/** The inputs a search depends on: each fixture's patch, and the remembered project and venue. */
function searchKey(fixtures: readonly StageFixture[], remembered: Remembered | null): string {
  const patch = fixtures.map((f) => [f.id, f.fixtureId, f.modeId, f.universe, f.address]);
  return JSON.stringify([patch, remembered?.project ?? null, remembered?.venue ?? null]);
}

const INACTIVE: LiveInputs = { active: false, fixtures: [], remembered: null };

export class LiveSoundSwitchRead {
  private inputs: LiveInputs = INACTIVE;
  private key: string | null = null;
  private read: LiveRead | null = null;
  private lastFound: { key: string; read: LiveRead } | null = null;
  private reading = false;
  private searching = false;
  private asking = false;
  /** Raised by every search and by going inactive: an answer to an older one is dropped. */
  private generation = 0;
  private timer: unknown = null;
  private stopFocus: (() => void) | null = null;
  private snapshot: LiveSoundSwitch | null = null;
  private readonly listeners = new Set<() => void>();

  constructor(private readonly deps: LiveSoundSwitchDeps) {}

  /** Takes the hook's inputs; searches again when the fixtures' patch or the remembered record changed. */
  update(inputs: LiveInputs): void {
    if (!inputs.active) {
      this.stop();
      return;
    }
    const wasActive = this.inputs.active;
    this.inputs = inputs;
    this.snapshot = null;
    const key = searchKey(inputs.fixtures, rememberedOf(inputs.remembered));
    if (!wasActive) {
      this.reading = true;
      this.stopFocus = this.deps.onFocus(() => void this.askSaved());
    }
    if (key !== this.key) {
      this.key = key;
      void this.search();
    }
    this.notify();
  }

  /** The result; the same object until something it shows changes. */
  current = (): LiveSoundSwitch => {
    this.snapshot ??= liveResult(this.read, this.inputs.fixtures, this.deps.library, this.reading);
    return this.snapshot;
  };

  subscribe = (listener: () => void): (() => void) => {
    this.listeners.add(listener);
    return () => this.listeners.delete(listener);
  };

  /** Going inactive: polling stops, answers still on their way are dropped, the read is let go. */
  stop(): void {
    const wasActive = this.inputs.active;
    this.generation++;
    this.stopPolling();
    this.stopFocus?.();
    this.stopFocus = null;
    this.inputs = INACTIVE;
    this.key = null;
    this.read = null;
    this.lastFound = null;
    this.reading = this.searching = this.asking = false;
    this.snapshot = null;
    if (wasActive) this.notify();
  }

  private async search(): Promise<void> {
    const generation = ++this.generation;
    const key = this.key!;
    const { fixtures, remembered } = this.inputs;
    this.searching = true;
    const saved = new Map<string, number>();
    const { bridge, readVenues, library } = this.deps;
    const source = {
      listProjects: async () => (await bridge.soundSwitchProjects()).filter((p) => p.exists).map((p) => p.path),
      readVenueFile: async (project: string) => {
        const answer = await bridge.readSoundSwitchProject(project);
        saved.set(project, answer.venuesSavedMs);
        return readVenues(answer.venues);
      },
    };
    const found = await findVenue(source, fixtures, rememberedOf(remembered), library);
    if (generation !== this.generation) return;
    if (found) {
      this.read = { ...found, venuesSavedMs: saved.get(found.project)! };
      this.lastFound = { key, read: this.read };
    } else {
      // A search that finds nothing keeps the earlier read only for the inputs that found it.
      this.read = this.lastFound?.key === key ? this.lastFound.read : null;
    }
    this.searching = false;
    this.reading = false;
    this.snapshot = null;
    if (this.read) this.startPolling();
    else this.stopPolling();
    this.notify();
  }

  private startPolling(): void {
    if (this.timer === null) this.timer = this.deps.setInterval(() => void this.askSaved(), SAVE_POLL_MS);
  }

  private stopPolling(): void {
    if (this.timer !== null) this.deps.clearInterval(this.timer);
    this.timer = null;
  }

  /** Asks when the found project's venue file was saved; a new time starts a new search. */
  private async askSaved(): Promise<void> {
    const read = this.read;
    if (!read || this.searching || this.asking) return;
    const generation = this.generation;
    this.asking = true;
    let savedMs: number;
    try {
      savedMs = await this.deps.bridge.soundSwitchVenuesSaved(read.project);
    } catch {
      return;
    } finally {
      this.asking = false;
    }
    if (generation !== this.generation || savedMs === read.venuesSavedMs) return;
    void this.search();
  }

  private notify(): void {
    for (const listener of [...this.listeners]) listener();
  }
}

// Shapes of the native side's answers that the pages read. Nested records that belong to
// other parts of the program are kept open (their owners narrow them).

export type JsonValue = null | boolean | number | string | JsonValue[] | { [key: string]: JsonValue };

export interface ShowInfo {
  id: string;
  name: string;
}

/** The one picture of the native side; a page swaps it in whole (ignoring a lower `showsRev`).
 *  Keys that may be absent may also come as null. */
export interface StatusSnapshot {
  node?: ({ drops: Record<"shortHeader" | "wrongId" | "unknownOpcode" | "lengthOutOfRange" | "lengthPastDatagram" | "tooManyUniverses", number> } & Record<string, unknown>) | null;
  nodeError?: { code: string; message: string } | null;
  config: Record<string, unknown>;
  platform: string;
  source: "live" | "replay";
  recording?: Record<string, unknown> | null;
  playback?: Record<string, unknown> | null;
  recordingsDir: string;
  shows: ShowInfo[];
  activeShow: string;
  showsRev: number;
  appVersion: string;
  analyticsConsent?: boolean | null;
  crashReportsConsent?: boolean | null;
  reportsEnabled: boolean;
  pendingCrash: boolean;
  keepInMenuBar: boolean;
  seenLive: boolean;
  guide?: Record<string, unknown> | null;
  miniPinned: boolean;
  musicSupported: boolean;
  recordMusic: boolean;
  musicOffsetMs: number;
}

/** `get_appearance` and `lumvik://appearance`. */
export interface Appearance {
  reduceTransparency: boolean;
  macos: number | null;
}

export interface MenuState {
  labels: Record<string, string>;
  enabled: Record<string, boolean>;
}

export interface Usage {
  screenWidth: number;
  screenHeight: number;
  language: string;
  lights: number;
  customLights: number;
  movingHeads: boolean;
  fixtureProfiles: string[];
  gpu: string;
}

export type UsageEvent =
  | { event: "fixture_added"; quantity: number }
  | { event: "renderer_start_failed" }
  | { event: "describe_plan"; outcome: string; steps: number }
  | { event: "render_performance"; frames: number; frameMsP50: number; frameMsP95: number };

export type RecordingSummary = Record<string, unknown> & { file: string };

export type PlaybackAction = "play" | "pause" | "seek" | "loop" | "speed";

export interface UserFixtureList {
  fixtures: Array<Record<string, unknown>>;
  broken: Array<{ file: string; reason: string }>;
}

export interface UpdateProgress {
  downloaded: number;
  total: number | null;
}

export interface SoundSwitchProjectRef {
  path: string;
  source: string;
  exists: boolean;
}

export interface SoundSwitchVersion {
  major: number;
  minor: number;
  hotfix: number;
  build: number;
}

export interface SoundSwitchProject {
  path: string;
  id: string;
  version: SoundSwitchVersion | null;
  venues: string;
  venuesSize: number;
  venuesSavedMs: number;
}

export type SoundSwitchRunning = "yes" | "no" | "unknown";

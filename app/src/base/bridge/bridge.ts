// The bridge: the one object through which the pages invoke native commands and listen to
// native events. No other module names a command or an event, so this is the whole surface.
import { pageShellPort, type ShellPort } from "./shellPort";
import type {
  Appearance,
  JsonValue,
  MenuState,
  PlaybackAction,
  RecordingSummary,

  SoundSwitchProject,
  SoundSwitchProjectRef,
  SoundSwitchRunning,
  StatusSnapshot,
  UpdateProgress,
  Usage,
  UsageEvent,
  UserFixtureList,
} from "./types";

export type Unlisten = () => void;
type Listener<T> = (callback: (payload: T) => void) => Promise<Unlisten>;
type Json = JsonValue | Record<string, unknown> | unknown[];

export function makeBridge(port: ShellPort) {
  const call = <T>(cmd: string, args: Record<string, unknown> = {}): Promise<T> =>
    port.invoke(cmd, args) as Promise<T>;
  const on =
    <T>(event: string): Listener<T> =>
    (callback) =>
      port.listen(event, (payload) => callback(payload as T));
  const now = () => new Date().toISOString();

  return {
    getStatus: () => call<StatusSnapshot>("get_status"),
    subscribeDmx: (onFrames: (message: Uint8Array) => void) =>
      call<void>("subscribe_dmx", { onFrames: port.openChannel(onFrames) }),
    onStatus: on<StatusSnapshot>("lumvik://status"),
    onShowSaved: on<string>("lumvik://show-saved"),
    setMenuState: (state: MenuState) => call<void>("set_menu_state", { state }),
    getAppearance: () => call<Appearance>("get_appearance"),
    onAppearance: on<Appearance>("lumvik://appearance"),
    onMenu: on<string>("lumvik://menu"),
    openSettings: () => call<void>("open_settings"),
    editorCommand: (command: string) => call<void>("editor_command", { command }),
    onEditorCommand: on<string>("lumvik://editor-command"),
    getStageVisible: () => call<boolean>("get_stage_visible"),
    onStageVisible: on<boolean>("lumvik://stage-visible"),
    setKeepInMenuBar: (keep: boolean) => call<StatusSnapshot>("set_keep_in_menu_bar", { keep }),
    setRecordMusic: (on: boolean) => call<StatusSnapshot>("set_record_music", { on }),
    setMusicOffset: (ms: number) => call<StatusSnapshot>("set_music_offset", { ms }),
    setGuide: (action: string, item?: string | null) => call<StatusSnapshot>("set_guide", { action, item: item ?? null }),
    setMiniPinned: (pinned: boolean) => call<StatusSnapshot>("set_mini_pinned", { pinned }),
    openMainWindow: () => call<void>("open_main_window"),
    /** The editor's stage has its programs; true when the mini window's page will warm the next ones. */
    warmStageAhead: (automated: boolean) => call<boolean>("warm_stage_ahead", { automated }),
    onStageWarmAhead: on<boolean>("lumvik://stage-warm-ahead"),
    /** The mini window's page takes the editor's request to warm, once (it may have loaded after it). */
    takeStageWarmRequest: () => call<boolean>("take_stage_warm_request"),
    /** The mini window's page has warmed a part: "first" (the active show's stage) or "all". */
    stageWarmed: (part: "first" | "all") => call<void>("stage_warmed", { part }),
    onStageWarmed: on<string>("lumvik://stage-warmed"),
    setAnalyticsConsent: (consent: boolean) => call<StatusSnapshot>("set_analytics_consent", { consent }),
    setCrashReportsConsent: (consent: boolean) => call<StatusSnapshot>("set_crash_reports_consent", { consent }),
    sendProblemReport: (description: string, email?: string | null) =>
      call<void>("send_problem_report", { description, email: email ?? null }),
    reportUiError: (message: string, stack: string, componentStack?: string) =>
      call<boolean>(
        "report_ui_error",
        componentStack === undefined ? { message, stack } : { message, stack, componentStack },
      ),
    sendUiCrash: (message: string, stack: string, componentStack: string) =>
      call<void>("send_ui_crash", { message, stack, componentStack }),
    sendPendingCrash: () => call<StatusSnapshot>("send_pending_crash"),
    discardPendingCrash: () => call<StatusSnapshot>("discard_pending_crash"),
    testPanic: () => call<void>("test_panic"),
    reportUsage: (usage: Usage) => call<void>("report_usage", { usage }),
    trackUsage: (event: UsageEvent) => call<void>("track_usage", { event }),
    restartNode: () => call<StatusSnapshot>("restart_node"),
    startRecording: (name: string) => call<StatusSnapshot>("start_recording", { name, created: now() }),
    stopRecording: () => call<RecordingSummary>("stop_recording"),
    listRecordings: () => call<RecordingSummary[]>("list_recordings"),
    deleteRecording: (file: string) => call<void>("delete_recording", { file }),
    importCapture: (path: string) => call<RecordingSummary>("import_capture", { path, created: now() }),
    playRecording: (file: string) => call<StatusSnapshot>("play_recording", { file }),
    playback: (action: PlaybackAction, value?: number) =>
      call<StatusSnapshot>("playback", value === undefined ? { action } : { action, value }),
    stopPlayback: () => call<StatusSnapshot>("stop_playback"),
    loadShow: (id: string) => call<Json | null>("load_show", { id }),
    saveShow: (id: string, show: Json) => call<void>("save_show", { id, show }),
    switchShow: (id: string) => call<StatusSnapshot>("switch_show", { id }),
    createShow: (name: string, stage?: Json | null) => call<StatusSnapshot>("create_show", { name, stage: stage ?? null }),
    duplicateShow: (id: string, name: string) => call<StatusSnapshot>("duplicate_show", { id, name }),
    renameShow: (id: string, name: string) => call<StatusSnapshot>("rename_show", { id, name }),
    deleteShow: (id: string, deleteRecordings: boolean) =>
      call<StatusSnapshot>("delete_show", { id, deleteRecordings }),
    updatesEnabled: () => call<boolean>("updates_enabled"),
    checkForUpdate: (manual: boolean) => call<Record<string, unknown> | null>("check_for_update", { manual }),
    skipUpdateVersion: (version: string) => call<void>("skip_update_version", { version }),
    openWhatsNewPage: (language: string) => call<void>("open_whats_new_page", { language }),
    downloadUpdate: () => call<string>("download_update"),
    restartToUpdate: () => call<void>("restart_to_update"),
    onUpdateProgress: on<UpdateProgress>("lumvik://update-progress"),
    countShowRecordings: (id: string) => call<number>("count_show_recordings", { id }),
    listUserFixtures: () => call<UserFixtureList>("list_user_fixtures"),
    saveUserFixture: (fixture: Json) => call<void>("save_user_fixture", { fixture }),
    deleteUserFixture: (id: string) => call<void>("delete_user_fixture", { id }),
    exportFixtureFile: (path: string, file: Json) => call<void>("export_fixture_file", { path, file }),
    exportPlanPdf: (path: string, pdf: string) => call<void>("export_plan_pdf", { path, pdf }),
    readFixtureFile: (path: string) => call<Json>("read_fixture_file", { path }),
    gdtfShareStatus: () => call<{ listFetchedAt: number | null }>("gdtf_share_status"),
    gdtfShareList: (refresh: boolean) => call<Record<string, unknown>>("gdtf_share_list", { refresh }),
    gdtfShareDownload: (rid: number | string) => call<string>("gdtf_share_download", { rid }),
    openGdtfShareSite: () => call<void>("gdtf_share_open_site"),
    describePlan: (request: Json) => call<Record<string, unknown>>("describe_plan", { request }),
    readManual: (request: Json) => call<Record<string, unknown>>("read_manual", { request }),
    soundSwitchProjects: () => call<SoundSwitchProjectRef[]>("soundswitch_projects"),
    readSoundSwitchProject: (path: string) => call<SoundSwitchProject>("soundswitch_read", { path }),
    soundSwitchVenuesSaved: (path: string) => call<number>("soundswitch_venues_saved", { path }),
    soundSwitchRunning: () => call<SoundSwitchRunning>("soundswitch_running"),
    soundSwitchLookSlots: (path: string, venue: string) =>
      call<Array<Record<string, unknown>>>("soundswitch_look_slots", { path, venue }),
    sendLooksToSoundSwitch: (path: string, looks: Json[]) =>
      call<Array<Record<string, unknown>>>("soundswitch_send_looks", { path, looks }),
    soundSwitchAutoloopSlots: (path: string) => call<Array<Record<string, unknown>>>("soundswitch_autoloop_slots", { path }),
    sendAutoloopsToSoundSwitch: (path: string, autoloops: Json[]) =>
      call<Array<Record<string, unknown>>>("soundswitch_send_autoloops", { path, autoloops }),
    undoSoundSwitchSend: (path: string, atMs: number, force: boolean) =>
      call<Record<string, unknown>>("soundswitch_undo_send", { path, atMs, force }),
    soundSwitchSends: async (path: string) =>
      (await call<{ sends: Array<Record<string, unknown>> }>("soundswitch_sends", { path })).sends,
  };
}

export type Bridge = ReturnType<typeof makeBridge>;

/** The page's bridge to its own window of the shell. */
export const bridge: Bridge = makeBridge(pageShellPort);

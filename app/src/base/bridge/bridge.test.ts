import { describe, expect, it } from "vitest";
import { readFileSync } from "node:fs";
import { fileURLToPath } from "node:url";
import { makeBridge, type Bridge } from "./bridge";
import type { ShellPort } from "./shellPort";
import { errorText } from "../errorText";

interface Sent {
  cmd: string;
  args: Record<string, unknown>;
}

function fakePort(reply: (cmd: string) => unknown = (cmd) => (cmd === "soundswitch_sends" ? { sends: [] } : null)) {
  const sent: Sent[] = [];
  const listened: string[] = [];
  const port: ShellPort = {
    invoke: async (cmd, args) => {
      sent.push({ cmd, args });
      return reply(cmd);
    },
    listen: async (event) => {
      listened.push(event);
      return () => {};
    },
    openChannel: () => "channel-7",
  };
  return { port, sent, listened };
}

const iso = expect.stringMatching(/^\d{4}-\d\d-\d\dT\d\d:\d\d:\d\d\.\d{3}Z$/);
const show = { fixtures: [] };

// Every command method: its parameters, the command it sends and exactly the arguments it sends.
const commandCases: Array<[keyof Bridge, unknown[], string, Record<string, unknown>]> = [
  ["getStatus", [], "get_status", {}],
  ["subscribeDmx", [() => {}], "subscribe_dmx", { onFrames: "channel-7" }],
  ["setMenuState", [{ labels: { "app:undo": "Undo" }, enabled: {} }], "set_menu_state", { state: { labels: { "app:undo": "Undo" }, enabled: {} } }],
  ["getAppearance", [], "get_appearance", {}],
  ["openSettings", [], "open_settings", {}],
  ["editorCommand", ["app:undo"], "editor_command", { command: "app:undo" }],
  ["getStageVisible", [], "get_stage_visible", {}],
  ["setKeepInMenuBar", [false], "set_keep_in_menu_bar", { keep: false }],
  ["setRecordMusic", [true], "set_record_music", { on: true }],
  ["setMusicOffset", [-120], "set_music_offset", { ms: -120 }],
  ["setGuide", ["done", "patch"], "set_guide", { action: "done", item: "patch" }],
  ["setGuide", ["reset"], "set_guide", { action: "reset", item: null }],
  ["setMiniPinned", [true], "set_mini_pinned", { pinned: true }],
  ["openMainWindow", [], "open_main_window", {}],
  ["warmStageAhead", [false], "warm_stage_ahead", { automated: false }],
  ["takeStageWarmRequest", [], "take_stage_warm_request", {}],
  ["stageWarmed", ["first"], "stage_warmed", { part: "first" }],
  ["setAnalyticsConsent", [true], "set_analytics_consent", { consent: true }],
  ["setCrashReportsConsent", [false], "set_crash_reports_consent", { consent: false }],
  ["sendProblemReport", ["It froze", "a@b.c"], "send_problem_report", { description: "It froze", email: "a@b.c" }],
  ["sendProblemReport", ["It froze"], "send_problem_report", { description: "It froze", email: null }],
  ["reportUiError", ["boom", "at x"], "report_ui_error", { message: "boom", stack: "at x" }],
  ["reportUiError", ["boom", "at x", "in App"], "report_ui_error", { message: "boom", stack: "at x", componentStack: "in App" }],
  ["sendUiCrash", ["boom", "", "in App"], "send_ui_crash", { message: "boom", stack: "", componentStack: "in App" }],
  ["sendPendingCrash", [], "send_pending_crash", {}],
  ["discardPendingCrash", [], "discard_pending_crash", {}],
  ["testPanic", [], "test_panic", {}],
  ["reportUsage", [{ screenWidth: 1 }], "report_usage", { usage: { screenWidth: 1 } }],
  ["trackUsage", [{ event: "fixture_added", quantity: 2 }], "track_usage", { event: { event: "fixture_added", quantity: 2 } }],
  ["restartNode", [], "restart_node", {}],
  ["startRecording", ["Friday"], "start_recording", { name: "Friday", created: iso }],
  ["stopRecording", [], "stop_recording", {}],
  ["listRecordings", [], "list_recordings", {}],
  ["deleteRecording", ["a.lumvikrec"], "delete_recording", { file: "a.lumvikrec" }],
  ["importCapture", ["/tmp/c.txt"], "import_capture", { path: "/tmp/c.txt", created: iso }],
  ["playRecording", ["a.lumvikrec"], "play_recording", { file: "a.lumvikrec" }],
  ["playback", ["play"], "playback", { action: "play" }],
  ["playback", ["seek", 1500], "playback", { action: "seek", value: 1500 }],
  ["playback", ["loop", 0], "playback", { action: "loop", value: 0 }],
  ["stopPlayback", [], "stop_playback", {}],
  ["loadShow", ["s1"], "load_show", { id: "s1" }],
  ["saveShow", ["s1", show], "save_show", { id: "s1", show }],
  ["switchShow", ["s2"], "switch_show", { id: "s2" }],
  ["createShow", ["Club"], "create_show", { name: "Club", stage: null }],
  ["createShow", ["Club", show], "create_show", { name: "Club", stage: show }],
  ["duplicateShow", ["s1", "Copy"], "duplicate_show", { id: "s1", name: "Copy" }],
  ["renameShow", ["s1", "New"], "rename_show", { id: "s1", name: "New" }],
  ["deleteShow", ["s1", true], "delete_show", { id: "s1", deleteRecordings: true }],
  ["updatesEnabled", [], "updates_enabled", {}],
  ["checkForUpdate", [true], "check_for_update", { manual: true }],
  ["skipUpdateVersion", ["0.36.0"], "skip_update_version", { version: "0.36.0" }],
  ["openWhatsNewPage", ["pt-BR"], "open_whats_new_page", { language: "pt-BR" }],
  ["downloadUpdate", [], "download_update", {}],
  ["restartToUpdate", [], "restart_to_update", {}],
  ["countShowRecordings", ["s1"], "count_show_recordings", { id: "s1" }],
  ["listUserFixtures", [], "list_user_fixtures", {}],
  ["saveUserFixture", [{ id: "user/a" }], "save_user_fixture", { fixture: { id: "user/a" } }],
  ["deleteUserFixture", ["user/a"], "delete_user_fixture", { id: "user/a" }],
  ["exportFixtureFile", ["/tmp/a.json", { a: 1 }], "export_fixture_file", { path: "/tmp/a.json", file: { a: 1 } }],
  ["exportPlanPdf", ["/tmp/p.pdf", "%PDF-1.7"], "export_plan_pdf", { path: "/tmp/p.pdf", pdf: "%PDF-1.7" }],
  ["readFixtureFile", ["/tmp/a.gdtf"], "read_fixture_file", { path: "/tmp/a.gdtf" }],
  ["gdtfShareStatus", [], "gdtf_share_status", {}],
  ["gdtfShareList", [false], "gdtf_share_list", { refresh: false }],
  ["gdtfShareDownload", [42], "gdtf_share_download", { rid: 42 }],
  ["openGdtfShareSite", [], "gdtf_share_open_site", {}],
  ["describePlan", [{ sentence: "a club" }], "describe_plan", { request: { sentence: "a club" } }],
  ["readManual", [{ text: "x" }], "read_manual", { request: { text: "x" } }],
  ["soundSwitchProjects", [], "soundswitch_projects", {}],
  ["readSoundSwitchProject", ["/p"], "soundswitch_read", { path: "/p" }],
  ["soundSwitchVenuesSaved", ["/p"], "soundswitch_venues_saved", { path: "/p" }],
  ["soundSwitchRunning", [], "soundswitch_running", {}],
  ["soundSwitchLookSlots", ["/p", "Club"], "soundswitch_look_slots", { path: "/p", venue: "Club" }],
  ["sendLooksToSoundSwitch", ["/p", [{ name: "Red" }]], "soundswitch_send_looks", { path: "/p", looks: [{ name: "Red" }] }],
  ["soundSwitchAutoloopSlots", ["/p"], "soundswitch_autoloop_slots", { path: "/p" }],
  ["sendAutoloopsToSoundSwitch", ["/p", []], "soundswitch_send_autoloops", { path: "/p", autoloops: [] }],
  ["undoSoundSwitchSend", ["/p", 1700000000000, false], "soundswitch_undo_send", { path: "/p", atMs: 1700000000000, force: false }],
  ["soundSwitchSends", ["/p"], "soundswitch_sends", { path: "/p" }],
];

const eventCases: Array<[keyof Bridge, string]> = [
  ["onStatus", "lumvik://status"],
  ["onShowSaved", "lumvik://show-saved"],
  ["onAppearance", "lumvik://appearance"],
  ["onMenu", "lumvik://menu"],
  ["onEditorCommand", "lumvik://editor-command"],
  ["onStageVisible", "lumvik://stage-visible"],
  ["onStageWarmAhead", "lumvik://stage-warm-ahead"],
  ["onStageWarmed", "lumvik://stage-warmed"],
  ["onUpdateProgress", "lumvik://update-progress"],
];

type AnyMethod = (...args: unknown[]) => Promise<unknown>;

describe("bridge", () => {
  it("covers all 80 methods: 71 commands and 9 events", () => {
    const { port } = fakePort();
    const methods = Object.keys(makeBridge(port));
    const covered = new Set([...commandCases.map(([m]) => m), ...eventCases.map(([m]) => m)]);
    expect(methods).toHaveLength(80);
    expect(new Set(commandCases.map(([, , cmd]) => cmd)).size).toBe(71);
    expect(methods.filter((m) => !covered.has(m as keyof Bridge))).toEqual([]);
  });

  it.each(commandCases)("%s sends exactly its argument keys", async (method, args, cmd, expected) => {
    const { port, sent } = fakePort();
    await (makeBridge(port)[method] as AnyMethod)(...args);
    expect(sent).toEqual([{ cmd, args: expected }]);
    expect(Object.keys(sent[0].args).sort()).toEqual(Object.keys(expected).sort());
  });

  it("listens to each event by its name and hands the payload on", async () => {
    for (const [method, event] of eventCases) {
      const payloads: unknown[] = [];
      let deliver: (payload: unknown) => void = () => {};
      const port: ShellPort = {
        ...fakePort().port,
        listen: async (name, fn) => {
          expect(name).toBe(event);
          deliver = fn;
          return () => {};
        },
      };
      const stop = await (makeBridge(port)[method] as AnyMethod)((p: unknown) => payloads.push(p));
      deliver({ n: 1 });
      expect(payloads).toEqual([{ n: 1 }]);
      expect(typeof stop).toBe("function");
    }
  });

  it("resolves soundSwitchSends with the list itself and passes rejections on unchanged", async () => {
    const sends = [{ atMs: 1, looks: [] }];
    const { port } = fakePort((cmd) => (cmd === "soundswitch_sends" ? { sends } : null));
    expect(await makeBridge(port).soundSwitchSends("/p")).toEqual(sends);

    const refusal = { kind: "soundswitch-running", message: "Quit SoundSwitch first." };
    const failing: ShellPort = { ...port, invoke: () => Promise.reject(refusal) };
    await expect(makeBridge(failing).soundSwitchLookSlots("/p", "v")).rejects.toBe(refusal);
  });
});

describe("errorText", () => {
  it.each<[string, unknown, string]>([
    ["a plain text", "There is no show “x”.", "There is no show “x”."],
    ["an Error", new Error("disk full"), "disk full"],
    ["a SoundSwitch refusal", { kind: "io", message: "can't read the venue file" }, "can't read the venue file"],
    ["a relay error", { code: "quota", message: "Try again tomorrow.", resets: "2026-12-14" }, "Try again tomorrow."],
    ["an object with only a numeric code", { code: 7 }, '{"code":7}'],
    ["a message that is not text", { message: 5 }, '{"message":5}'],
    ["null", null, "null"],
    ["a number", 42, "42"],
    ["undefined", undefined, "undefined"],
  ])("%s", (_, error, text) => {
    expect(errorText(error)).toBe(text);
  });
});

describe("the bridge against the command list", () => {
  interface ListedArg {
    key: string;
    optional?: boolean;
  }
  const listed = JSON.parse(
    readFileSync(fileURLToPath(new URL("../../../../tools/commands/commands.json", import.meta.url)), "utf8"),
  ) as {
    commands: Array<{ name: string; bridge: string; args: ListedArg[] }>;
    events: Array<{ name: string; bridge: string }>;
  };

  it("names the same commands with the same methods, and the same events", () => {
    const sent = [...new Map(commandCases.map(([method, , cmd]) => [cmd, method])).entries()].sort();
    expect(sent).toEqual(listed.commands.map((c) => [c.name, c.bridge]).sort());
    expect([...eventCases].map(([method, event]) => [event, method]).sort()).toEqual(
      listed.events.map((e) => [e.name, e.bridge]).sort(),
    );
  });

  it.each(commandCases)("%s sends the listed keys of %s", async (method, args, cmd) => {
    const entry = listed.commands.find((c) => c.name === cmd);
    expect(entry, cmd).toBeDefined();
    const { port, sent } = fakePort();
    await (makeBridge(port)[method] as AnyMethod)(...args);
    const keys = Object.keys(sent[0].args);
    const required = entry!.args.filter((a) => !a.optional).map((a) => a.key);
    const allowed = entry!.args.map((a) => a.key);
    expect(keys.filter((key) => !allowed.includes(key))).toEqual([]);
    expect(required.filter((key) => !keys.includes(key))).toEqual([]);
  });

  it("sends every listed key in some call", () => {
    const usedKeys = new Map<string, Set<string>>();
    for (const [, , cmd, expected] of commandCases) {
      const set = usedKeys.get(cmd) ?? new Set<string>();
      for (const key of Object.keys(expected)) set.add(key);
      usedKeys.set(cmd, set);
    }
    for (const entry of listed.commands) {
      expect([...(usedKeys.get(entry.name) ?? [])].sort(), entry.name).toEqual(entry.args.map((a) => a.key).sort());
    }
  });
});

import { beforeAll, describe, expect, it } from "vitest";

import {
  countProgramProcesses,
  invoke,
  launchAgain,
  recordEvents,
  recordedEvents,
  useProgram,
} from "./support";

describe("the program's shell", () => {
  // The page has run its scripts under the security policy: React mounted the root.
  const program = useProgram();

  beforeAll(async () => {
    await program.session.waitFor(`return document.getElementById("root")?.childElementCount > 0;`);
  });

  it("serves its own page, with the shell interface of the main window", async () => {
    expect(await program.session.currentUrl()).toBe("lumvik://app/index.html");
    const shell = await program.session.execute<{ window: string; platform: string }>(
      `return { window: window.__lumvik.window, platform: window.__lumvik.platform };`,
    );
    expect(shell).toEqual({ window: "main", platform: "linux" });
  });

  it("answers a command with its JSON value and refuses an unknown one", async () => {
    expect(await invoke(program.session, "get_stage_visible")).toEqual({ ok: true });
    expect(await invoke(program.session, "get_appearance")).toEqual({ ok: { reduceTransparency: false, macos: null } });
    expect(await invoke(program.session, "get_Status")).toEqual({ err: "Command get_Status not found" });
  });

  it("refuses ill-typed arguments before the command runs and changes nothing", async () => {
    const before = (await invoke(program.session, "get_status")).ok as Record<string, unknown>;
    expect(before).toEqual(expect.objectContaining({ keepInMenuBar: true }));
    const refused = await invoke(program.session, "set_keep_in_menu_bar", { keep: "no" });
    expect(refused.err).toMatch(/^invalid args `keep` for command `set_keep_in_menu_bar`: /);
    expect((await invoke(program.session, "get_status")).ok).toEqual(expect.objectContaining({ keepInMenuBar: true }));
  });

  it("refuses a shell operation the window is not granted", async () => {
    expect(await invoke(program.session, "plugin:window|set_size", { width: 10, height: 10 })).toEqual({
      err: "Command plugin:window|set_size not allowed by ACL",
    });
  });

  it("delivers native events to the page", async () => {
    await recordEvents(program.session, "lumvik://stage-visible");
    expect(await invoke(program.session, "open_main_window")).toEqual({ ok: null });
    const events = await program.session.waitFor<unknown[]>(
      `const list = (window.__e2eEvents || {})["lumvik://stage-visible"] || []; return list.length > 0 && list;`,
    );
    expect(events).toContain(true);
  });

  it("stays a single instance: a second launch ends and brings the main window forward", async () => {
    await recordEvents(program.session, "lumvik://stage-visible");
    expect(countProgramProcesses()).toBe(1);
    expect(await launchAgain()).toBe(0);
    await program.session.waitFor(
      `return ((window.__e2eEvents || {})["lumvik://stage-visible"] || []).includes(true);`,
    );
    expect(countProgramProcesses()).toBe(1);
    expect(await recordedEvents(program.session, "lumvik://stage-visible")).toContain(true);
  });
});

import { spawn } from "node:child_process";
import { chmodSync, existsSync, readFileSync, writeFileSync } from "node:fs";
import { join } from "node:path";

import { afterAll, beforeAll, describe, expect, it } from "vitest";

import {
  channelMessages,
  chooseMenuItem,
  countProgramProcesses,
  invoke,
  isolateHome,
  miniWindow,
  openRecordingChannel,
  programPath,
  recordEvents,
  recordedEvents,
  sendArtDmx,
  startTrayWatcher,
  trayIconFile,
  trayMenu,
  useProgram,
  waitForProgramExit,
  type TrayWatcher,
} from "./support";

// Closing the main window with and without a tray, and the tray item's menu, in the real
// program. The menu bar is driven over the session bus, the tray through a stand-in host.

const sleep = (ms: number) => new Promise((done) => setTimeout(done, ms));

describe("without a tray", () => {
  it("quits with 0 when the main window is closed", async () => {
    await waitForProgramExit(30_000);
    const home = isolateHome();
    try {
      const child = spawn(programPath(), [], { stdio: "ignore" });
      const exited = new Promise<number | null>((resolve) => child.once("exit", (code) => resolve(code)));
      // The program owns its name on the bus before its main window is made: the close is
      // chosen again each second until one reaches the window (a hidden window would stay).
      let code: number | null | "still running" = "still running";
      for (const deadline = Date.now() + 30_000; code === "still running" && Date.now() < deadline; ) {
        try {
          chooseMenuItem("sys:close-window");
        } catch {
          // not on the bus yet
        }
        code = await Promise.race([exited, sleep(1_000).then(() => "still running" as const)]);
      }
      if (code === "still running") child.kill("SIGKILL");
      expect(code).toBe(0);
    } finally {
      await home.remove();
    }
  });
});

describe("with a tray", () => {
  let watcher: TrayWatcher | undefined;
  let statusFile = "";
  beforeAll(async () => {
    await waitForProgramExit(30_000);
    watcher = await startTrayWatcher();
  });
  // The program runs through a wrapper that keeps its exit status.
  const program = useProgram(undefined, {
    binary: (home) => {
      statusFile = join(home, "exit-status");
      const wrapper = join(home, "lumvik-wrapper.sh");
      writeFileSync(wrapper, `#!/bin/sh\n"${programPath()}" "$@"\necho $? > "${statusFile}"\n`);
      chmodSync(wrapper, 0o755);
      return wrapper;
    },
  });
  afterAll(() => watcher?.stop());

  it("keeps running hidden on close, shows the mini stage and the main window, and quits with 0", async () => {
    const { session } = program;
    await session.waitFor(`return !!window.__lumvik;`, 30_000);
    const item = await watcher!.item();
    const menu = trayMenu(item);
    expect(Object.keys(menu.labels())).toEqual(["Open lumvik", "Show Mini Stage", "Quit lumvik"]);
    // Its icon is the program's own drawing, the one the install puts into the icon theme.
    expect(readFileSync(trayIconFile(item), "utf8")).toBe(readFileSync(new URL("../../../packaging/app.lumvik.svg", import.meta.url), "utf8"));

    const editor = await session.windowHandle();
    const mini = await miniWindow(session, editor);
    await session.switchToWindow(mini);
    await recordEvents(session, "lumvik://stage-visible");
    const channel = await openRecordingChannel(session);
    expect(await invoke(session, "subscribe_dmx", { onFrames: channel })).toEqual({ ok: null });
    await session.switchToWindow(editor);
    await recordEvents(session, "lumvik://stage-visible");

    // Closing hides the main window; the program goes on receiving Art-Net.
    chooseMenuItem("sys:close-window");
    await session.waitFor(`return document.visibilityState === "hidden";`);
    expect(countProgramProcesses()).toBe(1);
    await session.switchToWindow(mini);
    const sender = setInterval(() => sendArtDmx(0, [200, 100, 50]), 50);
    try {
      await session.waitFor(`return (window.__e2eChannels?.default ?? []).length > 0;`, 10_000);
    } finally {
      clearInterval(sender);
    }
    expect((await channelMessages(session)).length).toBeGreaterThan(0);

    menu.click("Show Mini Stage");
    await session.waitFor(`return (window.__e2eEvents["lumvik://stage-visible"] || []).includes(true);`);
    await session.switchToWindow(editor);

    menu.click("Open lumvik");
    await session.waitFor(`return document.visibilityState === "visible";`);
    expect(await recordedEvents(session, "lumvik://stage-visible")).toContain(true);

    menu.click("Quit lumvik");
    expect(await waitForProgramExit(15_000)).toBe(true);
    for (const deadline = Date.now() + 5_000; !existsSync(statusFile) && Date.now() < deadline; ) await sleep(100);
    expect(readFileSync(statusFile, "utf8").trim()).toBe("0");
  });
});

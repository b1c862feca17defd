import { mkdirSync, writeFileSync } from "node:fs";
import { join } from "node:path";
import { fileURLToPath } from "node:url";

import { afterAll, beforeAll, describe, expect, it } from "vitest";

import { chooseMenuItem, invoke, miniWindow, sendArtDmx, startTrayWatcher, trayMenu, useProgram, waitForProgramExit, type TrayWatcher } from "./support";

// The mini stage in the real program: opened from the tray, it draws the active show live and
// draws it again when the editor saves it.

const resultsDir = fileURLToPath(new URL("../../test-results", import.meta.url));

const show = (fixtures: number) => ({
  version: 15,
  haze: 1,
  updatedAt: "2026-01-01T00:00:00.000Z",
  roomLight: 0.2,
  fixtures: Array.from({ length: fixtures }, (_, i) => ({
    id: `par-${i}`,
    name: `Par ${i + 1}`,
    fixtureId: "generic/par-rgb",
    modeId: "3ch",
    universe: 0,
    address: 1 + 3 * i,
    position: [-1.5 + 1.5 * i, 0, -1.5],
    rotation: [0, 0, 0],
  })),
});

describe("the mini stage", () => {
  let watcher: TrayWatcher | undefined;
  beforeAll(async () => {
    await waitForProgramExit(30_000);
    watcher = await startTrayWatcher();
  });
  const program = useProgram();
  afterAll(() => watcher?.stop());

  it("draws the active show live and follows the editor's saves", async () => {
    const { session } = program;
    await session.waitFor(`return !!window.__lumvik;`, 30_000);
    const editor = await session.windowHandle();
    const active = ((await invoke(session, "get_status", {})).ok as { activeShow: string }).activeShow;
    expect(await invoke(session, "save_show", { id: active, show: show(2) })).toEqual({ ok: null });

    const mini = await miniWindow(session, editor);
    // The mini stage hides whenever the main window shows: close that first (the tray keeps
    // the program running).
    chooseMenuItem("sys:close-window");
    await session.waitFor(`return document.visibilityState === "hidden";`);
    await session.switchToWindow(mini);
    const menu = trayMenu(await watcher!.item());
    const until = Date.now() + 20_000;
    do {
      menu.click("Show Mini Stage");
      await new Promise((done) => setTimeout(done, 1000));
    } while ((await invoke(session, "get_stage_visible", {})).ok !== true && Date.now() < until);
    await session.waitFor(`const m = document.querySelector(".mini-stage"); return m && m.dataset.fixtures === "2" && !!m.querySelector("canvas");`, 30_000);
    expect(await session.execute(`return [...document.querySelectorAll(".mini-controls button")].map((b) => b.textContent);`)).toEqual([
      "Front", "Wide", "Top", "Side", "Keep on screen", "Open lumvik",
    ]);

    const sender = setInterval(() => sendArtDmx(0, [255, 0, 0, 0, 0, 255]), 100);
    try {
      await new Promise((done) => setTimeout(done, 2500));
      mkdirSync(resultsDir, { recursive: true });
      writeFileSync(join(resultsDir, "e2e-mini-stage.png"), await session.screenshot());
    } finally {
      clearInterval(sender);
    }

    // A save of the show (as the editor makes) reaches the mini stage.
    expect(await invoke(session, "save_show", { id: active, show: show(3) })).toEqual({ ok: null });
    await session.waitFor(`return document.querySelector(".mini-stage")?.dataset.fixtures === "3";`, 15_000);
  });
});

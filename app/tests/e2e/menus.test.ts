import { spawn, type ChildProcess } from "node:child_process";
import { existsSync, readFileSync } from "node:fs";
import { join } from "node:path";

import { afterAll, describe, expect, it } from "vitest";

import { chooseMenuItem, invoke, menuAction, menuActionsEnabled, menuLabels, sendArtDmx, useProgram } from "./support";

// The menu bar, the guide, the replay controls and show mode as a new user meets them in
// the real program; the menu is chosen through what GtkApplication exports on the bus.

const EDITOR_COMMANDS = [
  "app:settings",
  "app:add-lights",
  "app:export-plan-pdf",
  "app:view-front",
  "app:view-plan",
  "app:toggle-sidebar",
  "app:toggle-inspector",
  "app:zoom-in",
  "app:show-recordings",
  "app:show-dmx",
  "app:get-started",
];
const sleep = (ms: number) => new Promise((done) => setTimeout(done, ms));
const button = (text: string) => `//button[normalize-space(.)='${text}']`;

describe("the menu bar and the editor in the real program", () => {
  const program = useProgram();
  let sender: NodeJS.Timeout | null = null;
  let windowManager: ChildProcess | null = null;
  afterAll(() => {
    if (sender) clearInterval(sender);
    windowManager?.kill();
  });
  const text = (selector: string) =>
    program.session.execute<string | null>(`return document.querySelector(arguments[0])?.textContent ?? null;`, selector);
  // A key synthesised while the page is deep in a software-drawn frame has been seen not
  // to arrive at all; the log says whether it did, and one more press tells that from a
  // dialog that ignores Escape.
  const pressEscapeUntilClosed = async (selector: string) => {
    await program.session.execute(`window.__keysSeen = []; window.addEventListener("keydown", (e) => window.__keysSeen.push(e.key + " in " + document.activeElement?.tagName + "." + document.activeElement?.className), { capture: true });`);
    for (let attempt = 1; ; attempt += 1) {
      await program.session.press("\uE00C");
      const closed = await program.session.waitFor(`return !document.querySelector(arguments[0]);`, 5_000, selector).catch(() => false);
      if (closed) return;
      const seen = await program.session.execute<string[]>(`return window.__keysSeen;`);
      console.log(`Escape press ${attempt} left ${selector} open; keys the page saw: ${JSON.stringify(seen)}`);
      expect(seen.filter((key) => key.startsWith("Escape")).length, "the page saw Escape and still kept the dialog").toBeLessThan(attempt);
      if (attempt === 2) throw new Error(`${selector} stayed open after two Escape presses`);
    }
  };
  const status = async () => (await invoke(program.session, "get_status")).ok as Record<string, any>;

  it("greets the first start with the guide at the venue", async () => {
    await program.session.waitFor(`return !!document.querySelector(".guide-card .guide-stepper .step-current");`, 30_000);
    expect(await text(".guide-stepper .step-current")).toBe("1Venue");
  });

  it("hides the sidebar from the View menu and names the item after what it does next", async () => {
    await program.session.waitFor(`return !!document.querySelector(".workspace > .sidebar");`, 30_000);
    expect(menuLabels()[menuAction("app:toggle-sidebar")]).toBe("Hide Sidebar");
    chooseMenuItem("app:toggle-sidebar");
    await program.session.waitFor(`return !document.querySelector(".workspace > .sidebar");`);
    await expect.poll(() => menuLabels()[menuAction("app:toggle-sidebar")], { timeout: 5_000 }).toBe("Show Sidebar");
    chooseMenuItem("app:toggle-sidebar");
    await program.session.waitFor(`return !!document.querySelector(".workspace > .sidebar");`);
  });

  it("disables every editor command while the settings are open", async () => {
    expect(EDITOR_COMMANDS.every((id) => menuActionsEnabled()[menuAction(id)])).toBe(true);
    chooseMenuItem("app:settings");
    await program.session.waitFor(`return !!document.querySelector(".settings-dialog");`);
    await expect
      .poll(() => EDITOR_COMMANDS.filter((id) => menuActionsEnabled()[menuAction(id)]), { timeout: 5_000 })
      .toEqual([]);
    // The system's own items stay.
    expect(menuActionsEnabled()[menuAction("sys:quit")]).toBe(true);
    await pressEscapeUntilClosed(".settings-dialog");
    await expect.poll(() => EDITOR_COMMANDS.every((id) => menuActionsEnabled()[menuAction(id)]), { timeout: 5_000 }).toBe(true);
  });

  it("marks the connect step done once ArtDmx arrives", async () => {
    sender = setInterval(() => sendArtDmx(0, [255, 128, 0]), 50);
    const preferences = join(program.home, "data", "app.lumvik", "preferences.json");
    const done = () => (existsSync(preferences) ? (JSON.parse(readFileSync(preferences, "utf8")).guide?.done ?? []) : []);
    await expect.poll(done, { timeout: 15_000, interval: 200 }).toContain("connect");
  });

  it("plays a recording from the dock, seeks, loops and goes back to live", async () => {
    const { session } = program;
    await session.click(".record-button");
    await session.type(".record-form input", "Menu set");
    await session.click(button("Start Recording"));
    await session.waitFor(`return !!document.querySelector(".record-button.recording");`);
    await sleep(2500);
    await session.click(".record-button");
    await session.click(button("Stop"));
    await session.waitFor(`return !document.querySelector(".record-button.recording");`);
    if (sender) clearInterval(sender);
    sender = null;

    // The menu's commands were off while the record popover was open. The page turns them on
    // again after the stop, and the recording may already show as stopped before that reaches
    // the menu. GTK drops a disabled action without a word.
    await expect.poll(() => menuActionsEnabled()[menuAction("app:show-recordings")], { timeout: 15_000 }).toBe(true);
    chooseMenuItem("app:show-recordings");
    // The list is read again once the recording is saved: on a loaded machine that has taken
    // over ten seconds of the page's software-drawn frames.
    const row = `//table[contains(@class,'recordings')]//tr[.//td[contains(normalize-space(.),'Menu set')]]`;
    const listed = await session.waitFor(`return !!document.evaluate(arguments[0], document, null, 9, null).singleNodeValue;`, 30_000, row).catch(() => false);
    if (!listed) console.log(`not listed after 30 s; recordings: ${JSON.stringify(await invoke(session, "list_recordings"))}`);
    await session.click(`${row}${button("Play")}`);
    // The capsule reads "Playback"; its full name is the recording's.
    await program.session.waitFor(`return document.querySelector(".conn-capsule")?.getAttribute("aria-label") === "Replay · Menu set";`, 15_000);

    await session.click(".transport button.round");
    await session.waitFor(`return !!document.querySelector(".transport button.round[title='Play']");`);
    await session.execute(
      `const input = document.querySelector('.transport input[type="range"]');
       Object.getOwnPropertyDescriptor(HTMLInputElement.prototype, "value").set.call(input, "1000");
       input.dispatchEvent(new Event("input", { bubbles: true }));
       input.dispatchEvent(new PointerEvent("pointerup", { bubbles: true }));`,
    );
    await expect.poll(async () => (await status()).playback?.positionMs, { timeout: 5_000 }).toBeGreaterThanOrEqual(990);
    expect((await status()).playback.positionMs).toBeLessThan(1100);

    await session.click(".transport label.loop input");
    await expect.poll(async () => (await status()).playback?.looping, { timeout: 5_000 }).toBe(true);

    await session.click(`//div[contains(@class,'transport')]${button("Back to Live")}`);
    await expect.poll(async () => (await status()).source, { timeout: 5_000 }).toBe("live");
    await session.waitFor(`return !/^Replay/.test(document.querySelector(".conn-capsule")?.getAttribute("aria-label") ?? "Replay");`);
  });

  it("takes the main window to full screen with S and back with Escape", async () => {
    const { session } = program;
    // Full screen is the window manager's to grant.
    windowManager = spawn("openbox", ["--sm-disable"], { stdio: "ignore" });
    await sleep(1000);
    const fullscreen = async () => (await invoke(session, "plugin:window|is_fullscreen")).ok;
    expect(await fullscreen()).toBe(false);
    await session.execute(`document.activeElement?.blur?.();`);
    await session.press("s");
    await expect.poll(fullscreen, { timeout: 5_000 }).toBe(true);
    await session.press("\uE00C");
    await expect.poll(fullscreen, { timeout: 5_000 }).toBe(false);
  });
});

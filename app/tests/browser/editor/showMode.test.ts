import { describe, expect, it } from "vitest";
import type { Page } from "playwright-core";
import { installShellDouble, type ShellDouble } from "../support";
import { testPagesDir, useChromium } from "../support/useChromium";

// Show mode against a fake window: the shell double answers the window's full-screen
// operations. Its input listeners end it and keep the rest of the gesture from the page.
const chromium = useChromium(testPagesDir);

async function open(fullscreen: boolean): Promise<{ page: Page; double: ShellDouble }> {
  const page = await chromium.browser.newPage({ viewport: { width: 800, height: 600 } });
  await page.clock.install({ time: new Date("2026-03-05T20:00:00") });
  await page.clock.pauseAt(new Date("2026-03-05T20:01:00"));
  const double = await installShellDouble(page, {
    replies: {
      get_appearance: { value: { reduceTransparency: false, macos: null } },
      "plugin:window|is_fullscreen": { value: fullscreen },
      "plugin:window|set_fullscreen": { value: null },
    },
  });
  await page.goto(`${chromium.server.url}tests/browser/pages/showMode.html`);
  await page.waitForFunction(() => typeof window.__showMode === "function");
  return { page, double };
}

const state = (page: Page) => page.evaluate(() => ({ on: document.querySelector("main")!.textContent, mark: document.documentElement.dataset.showMode ?? null }));
const reached = (page: Page) => page.evaluate(() => window.__reached!.splice(0));
const fullscreenCalls = async (double: ShellDouble) => (await double.callsOf("plugin:window|set_fullscreen")).map((args) => args.fullscreen);

describe("show mode", () => {
  it("leaves a full screen the user made before it as it was", async () => {
    const { page, double } = await open(true);
    await page.evaluate(() => window.__showMode!(true));
    await expect.poll(() => state(page)).toEqual({ on: "on", mark: "true" });
    await page.evaluate(() => window.__showMode!(false));
    await expect.poll(() => state(page)).toEqual({ on: "off", mark: null });
    await page.waitForTimeout(100);
    expect(await fullscreenCalls(double)).toEqual([]);
    await page.close();
  });

  it("goes full screen, ends on Escape, and swallows that key's repeats until it is released", async () => {
    const { page, double } = await open(false);
    await page.evaluate(() => window.__showMode!(true));
    await expect.poll(() => fullscreenCalls(double)).toEqual([true]);

    await page.keyboard.press("Shift");
    expect(await state(page)).toEqual({ on: "on", mark: "true" });
    expect(await reached(page)).toEqual(["keydown Shift"]);

    await page.keyboard.down("Escape");
    await page.keyboard.down("Escape");
    await page.keyboard.down("Escape");
    await expect.poll(() => state(page)).toEqual({ on: "off", mark: null });
    await expect.poll(() => fullscreenCalls(double)).toEqual([true, false]);
    expect(await reached(page)).toEqual([]);
    await page.keyboard.up("Escape");
    await page.keyboard.press("Escape");
    expect(await reached(page)).toEqual(["keydown Escape"]);
    await page.close();
  });

  it("ends on a wheel turn and swallows wheel turns until 180 ms pass without one", async () => {
    const { page } = await open(false);
    await page.evaluate(() => window.__showMode!(true));
    await page.mouse.move(400, 300);
    await page.mouse.wheel(0, 40);
    await expect.poll(() => state(page)).toEqual({ on: "off", mark: null });
    for (let i = 0; i < 4; i++) {
      await page.clock.runFor(170);
      await page.mouse.wheel(0, 40);
    }
    expect(await reached(page)).toEqual([]);
    await page.clock.runFor(200);
    await page.mouse.wheel(0, 40);
    await expect.poll(() => reached(page)).toEqual(["wheel"]);
    await page.close();
  });

  it("ends when the window leaves full screen after reaching it", async () => {
    const { page, double } = await open(false);
    await page.evaluate(() => window.__showMode!(true));
    await expect.poll(() => fullscreenCalls(double)).toEqual([true]);
    // The window gets there a moment later, as GTK's does.
    await double.setReply("plugin:window|is_fullscreen", { value: true });
    await page.evaluate(() => window.dispatchEvent(new Event("resize")));
    await page.waitForTimeout(100);
    expect(await state(page)).toEqual({ on: "on", mark: "true" });
    await double.setReply("plugin:window|is_fullscreen", { value: false });
    await page.evaluate(() => window.dispatchEvent(new Event("resize")));
    await expect.poll(() => state(page)).toEqual({ on: "off", mark: null });
    expect(await fullscreenCalls(double)).toEqual([true]);
    await page.close();
  });
});

import { describe, expect, it } from "vitest";
import type { Page } from "playwright-core";
import { installShellDouble, type ShellDouble } from "../support";
import { testPagesDir, useChromium } from "../support/useChromium";
import { editorStatus } from "./openEditor";

// The editor's actions in Chromium with the shell double, on a test page whose sidebar
// lists the show's items: removing, nudging and duplicating through the keys, the
// pop-up menus, and the application menu's flags while a dialog is open.
const chromium = useChromium(testPagesDir);

const fixture = (id: string, address: number, locked = false) => ({
  id,
  name: id.toUpperCase(),
  fixtureId: "generic/par",
  modeId: "3ch",
  universe: 0,
  address,
  position: [Number(address) / 10, 0, 0],
  rotation: [0, 0, 0],
  ...(locked ? { locked: true } : {}),
});
const show = {
  version: 15,
  fixtures: [fixture("a", 1), fixture("b", 4, true), fixture("c", 7)],
  haze: 0.35,
  updatedAt: "2026-01-01T00:00:00.000Z",
  objects: [{ id: "truss", kind: "truss", ref: "generic", name: "Truss", position: [0, 0, -1], rotation: [0, 0, 0] }],
};

async function open(options: { storage?: Record<string, string> } = {}): Promise<{ page: Page; double: ShellDouble }> {
  const page = await chromium.browser.newPage({ viewport: { width: 1440, height: 860 } });
  if (options.storage) {
    await page.addInitScript((items) => {
      for (const [key, value] of Object.entries(items)) localStorage.setItem(key, value);
    }, options.storage);
  }
  const double = await installShellDouble(page, {
    replies: {
      get_appearance: { value: { reduceTransparency: false, macos: null } },
      report_ui_error: { value: true },
      subscribe_dmx: { value: null },
      get_stage_visible: { value: false },
      get_status: { value: editorStatus() },
      list_recordings: { value: [] },
      load_show: { value: show },
      save_show: { value: null },
      set_menu_state: { value: null },
      updates_enabled: { value: false },
      "plugin:menu|popup": { value: null },
    },
  });
  await page.goto(`${chromium.server.url}tests/browser/pages/actions.html`);
  await page.waitForSelector('.test-items li[data-id="c"]');
  return { page, double };
}

const item = (page: Page, id: string) => page.locator(`.test-items li[data-id="${id}"]`);
const toast = (page: Page) => page.evaluate(() => document.querySelector(".toast")?.textContent ?? null);
const x = async (page: Page, id: string) => Number(await item(page, id).getAttribute("data-x"));
const ids = (page: Page) => page.$$eval(".test-items li", (rows) => rows.map((row) => (row as HTMLElement).dataset.id));
const key = (page: Page, key: string, init: Record<string, unknown> = {}) =>
  page.evaluate(([k, more]) => window.dispatchEvent(new KeyboardEvent("keydown", { key: k, bubbles: true, cancelable: true, ...more })), [key, init] as const);

describe("editor actions", () => {
  it("removes a selection but its locked fixture, and says so", async () => {
    const { page } = await open();
    await item(page, "a").click();
    await item(page, "b").click({ modifiers: ["Shift"] });
    await item(page, "c").click({ modifiers: ["Shift"] });
    await page.keyboard.press("Delete");
    await expect.poll(() => toast(page)).toBe("Removed 2 fixtures (1 locked stayed). Undo with Ctrl+Z.");
    expect(await ids(page)).toEqual(["b", "truss"]);
    await page.keyboard.press("Control+z");
    await expect.poll(() => ids(page)).toEqual(["a", "b", "c", "truss"]);
    await page.close();
  });

  it("nudges an object by the unit's steps, not a lone fixture; a held arrow is one undo step", async () => {
    for (const [units, small, large] of [
      ["metric", 0.05, 0.5],
      ["imperial", 0.0254, 0.3048],
    ] as const) {
      const { page } = await open({ storage: { "lumvik-units": units } });
      await item(page, "a").click();
      await page.keyboard.press("ArrowRight");
      expect(await x(page, "a")).toBe(0.1);
      await item(page, "truss").click();
      await page.keyboard.press("ArrowRight");
      await expect.poll(() => x(page, "truss")).toBeCloseTo(small, 4);
      await page.keyboard.press("Shift+ArrowRight");
      await expect.poll(() => x(page, "truss")).toBeCloseTo(small + large, 4);
      await page.close();
    }
    const { page } = await open({ storage: { "lumvik-units": "metric" } });
    await item(page, "truss").click();
    for (let n = 0; n < 6; n++) await key(page, "ArrowLeft", { repeat: n > 0 });
    await expect.poll(() => x(page, "truss")).toBeCloseTo(-0.3, 4);
    await page.keyboard.press("Control+z");
    await expect.poll(() => x(page, "truss")).toBe(0);
    await page.close();
  });

  it("makes one copy for a held Ctrl+D", async () => {
    const { page } = await open();
    await item(page, "truss").click();
    for (let n = 0; n < 5; n++) await key(page, "d", { ctrlKey: true, repeat: n > 0 });
    await expect.poll(async () => (await ids(page)).length).toBe(5);
    await page.waitForTimeout(200);
    expect((await ids(page)).length).toBe(5);
    await page.close();
  });

  it("types a 2 into the filter without moving the camera", async () => {
    const { page } = await open();
    await page.fill(".sidebar input[placeholder='Filter']", "");
    await page.focus(".sidebar input[placeholder='Filter']");
    await page.keyboard.press("2");
    await expect.poll(() => page.inputValue(".sidebar input[placeholder='Filter']")).toBe("2");
    expect(await page.getAttribute(".test-items", "data-filter")).toBe("2");
    await page.close();
  });

  it("opens numbered pop-up menus and disables every app: item while a dialog is open", async () => {
    const { page, double } = await open();
    await item(page, "a").click({ button: "right" });
    await item(page, "truss").click({ button: "right" });
    const popups = await double.waitForCall("plugin:menu|popup", 2);
    const second = (popups[1].items as Array<{ id?: string } | string>).filter((entry) => typeof entry !== "string");
    expect(second.every((entry) => (entry as { id: string }).id.endsWith("#2"))).toBe(true);

    await double.setReply("plugin:menu|popup", { value: "ctx:delete#3" });
    await item(page, "c").click({ button: "right" });
    await expect.poll(() => toast(page)).toBe("Removed C. Undo with Ctrl+Z.");

    await double.emit("lumvik://menu", "app:report");
    await page.waitForSelector(".report-dialog");
    await expect
      .poll(async () => {
        const states = await double.callsOf("set_menu_state");
        const enabled = (states.at(-1)?.state as { enabled: Record<string, boolean> }).enabled;
        return Object.keys(enabled).length > 0 && Object.values(enabled).every((on) => !on);
      })
      .toBe(true);
    await double.emit("lumvik://menu", "app:toggle-sidebar");
    await page.waitForTimeout(100);
    expect(await page.locator(".sidebar").count()).toBe(1);
    await page.close();
  });
});

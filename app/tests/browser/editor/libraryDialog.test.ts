import { describe, expect, it } from "vitest";
import type { Page } from "playwright-core";
import { installShellDouble, screenshot, type DoubleReply } from "../support";
import { testPagesDir, useChromium } from "../support/useChromium";

// The library dialog in Chromium over the shell double: a long list rendered a chunk at a
// time, the sources switched off by a search, the focus kept inside, and picked files that
// are no fixture.
const chromium = useChromium(testPagesDir);

async function openDialog(options: { rows?: number; replies?: Record<string, DoubleReply> } = {}) {
  const page = await chromium.browser.newPage({ viewport: { width: 1200, height: 800 } });
  const double = await installShellDouble(page, {
    unscripted: "null",
    replies: { list_user_fixtures: { value: { fixtures: [] } }, ...options.replies },
  });
  if (options.rows) await page.addInitScript((rows) => (window.__openRows = rows), options.rows);
  await page.goto(`${chromium.server.url}tests/browser/pages/library.html`);
  await page.getByRole("dialog", { name: "Add Fixtures" }).waitFor();
  return { page, double };
}

const pressedSources = (page: Page) => page.locator(".library-source[aria-pressed=true]").allTextContents();

describe("Add Fixtures", () => {
  it("renders a long list a chunk at a time, and a search switches the sources off", async () => {
    const { page } = await openDialog({ rows: 2000 });
    const rows = page.locator(".library-list .model-row");
    await expect.poll(() => rows.count(), { timeout: 15_000 }).toBe(150);
    expect(await pressedSources(page)).toEqual(["All Fixtures"]);
    await page.locator(".library-list").evaluate((list) => list.scrollTo({ top: list.scrollHeight }));
    await expect.poll(() => rows.count(), { timeout: 15_000 }).toBe(300);

    await page.getByRole("searchbox", { name: "Search fixtures" }).fill("par 0042");
    await expect.poll(() => rows.allTextContents(), { timeout: 15_000 }).toEqual([expect.stringContaining("Par 0042")]);
    expect(await pressedSources(page)).toEqual([]);
    expect(await page.locator(".library-list mark").allTextContents()).toEqual(["Par", "0042"]);
    await page.getByRole("searchbox", { name: "Search fixtures" }).fill("");
    await expect.poll(() => pressedSources(page), { timeout: 15_000 }).toEqual(["All Fixtures"]);
    await screenshot(page, "add-fixtures");
    await page.close();
  });

  it("opens on the search, keeps Tab inside the dialog and closes on Escape", async () => {
    const { page } = await openDialog();
    const inDialog = () => page.evaluate(() => !!document.activeElement?.closest("[role=dialog]"));
    // Opened, the search takes the first key typed.
    expect(await page.evaluate(() => document.activeElement?.getAttribute("type"))).toBe("search");
    await page.keyboard.press("Shift+Tab");
    expect(await page.evaluate(() => document.activeElement?.textContent)).toBe("Cancel"); // Add is disabled
    await page.keyboard.press("Tab");
    expect(await page.evaluate(() => document.activeElement?.getAttribute("type"))).toBe("search");
    for (let i = 0; i < 40; i++) await page.keyboard.press("Tab");
    expect(await inDialog()).toBe(true);
    await page.keyboard.press("Escape");
    await page.getByRole("dialog").waitFor({ state: "detached" });
    expect(await page.evaluate(() => window.__closed)).toBe(1);
    await page.close();
  });

  it.each<[string, DoubleReply, string]>([
    ["a JSON file that is no fixture", { value: ["my", "playlist"] }, "This isn't a fixture file."],
    ["an archive the native reader refuses", { error: "/home/dj/broken.gdtf: no description.xml in the archive" }, "Couldn't import it: /home/dj/broken.gdtf: no description.xml in the archive"],
  ])("says so when the picked file is %s, and saves nothing", async (_, reply, text) => {
    const { page, double } = await openDialog({
      replies: { "plugin:dialog|open": { value: "/home/dj/broken.gdtf" }, read_fixture_file: reply },
    });
    await page.getByRole("button", { name: "Import a Fixture…" }).click();
    await page.getByText(text, { exact: true }).waitFor();
    expect(await double.callsOf("save_user_fixture")).toEqual([]);
    await page.close();
  });

  it("says when four lights find no room, refuses a start past 512 and adds them on one address", async () => {
    // One-channel lights (their mode is unknown) every 12 channels up to 505: no 12 free in a row.
    const lights = Array.from({ length: 43 }, (_, i) => ({
      id: `l${i}`, name: `L${i}`, fixtureId: "generic/par-rgb", modeId: "gone", universe: 0, address: 1 + i * 12, position: [0, 0, 0], rotation: [0, 0, 0],
    }));
    const page = await chromium.browser.newPage({ viewport: { width: 1200, height: 800 } });
    await installShellDouble(page, { unscripted: "null", replies: { list_user_fixtures: { value: { fixtures: [] } } } });
    await page.addInitScript((held) => (window.__showLights = held as never), lights);
    await page.goto(`${chromium.server.url}tests/browser/pages/library.html`);
    await page.getByRole("searchbox", { name: "Search fixtures" }).fill("rgb par");
    await page.locator(".model-row", { hasText: "RGB par" }).first().click();
    await page.getByRole("spinbutton", { name: "Quantity" }).fill("4");
    await page.getByText("No room for 12 channels in this universe.").waitFor();
    const add = page.getByRole("button", { name: "Add 4 fixtures" });
    expect(await add.isDisabled()).toBe(true);

    await page.getByRole("spinbutton", { name: "Start address" }).fill("505");
    await page.getByText("Needs channels 505–516, past 512.").waitFor();
    expect(await add.isDisabled()).toBe(true);

    await page.getByRole("checkbox", { name: "Same address for all (they do the same thing)" }).check();
    await page.getByText("3 ch · all 4 at 505–507").waitFor();
    await page.getByRole("button", { name: "Use next free (2)" }).waitFor();
    await add.click();
    expect(await page.evaluate(() => window.__added)).toEqual([
      { id: "generic/par-rgb", modeId: "3ch", quantity: 4, universe: 0, address: 505, sameAddress: true },
    ]);
    await page.close();
  });
});

import { describe, expect, it } from "vitest";
import type { Page } from "playwright-core";
import { testPagesDir, useChromium } from "./support/useChromium";

// The channel tester's panel in Chromium: the aiming pad's steps and "Home", the colour
// wheel's picker, and going back to live.
const chromium = useChromium(testPagesDir);

async function testing(fixtureId: string, modeId: string): Promise<Page> {
  const page = await chromium.browser.newPage({ viewport: { width: 480, height: 900 } });
  await page.goto(chromium.server.url + "tests/browser/pages/tester.html");
  await page.waitForSelector(".tester-test-page", { state: "attached" });
  await page.evaluate(([f, m]) => window.__startTest?.(f, m), [fixtureId, modeId] as const);
  await page.waitForSelector(".tester-panel");
  return page;
}
const values = (page: Page) => page.evaluate(() => window.__testerValues?.() ?? null);
const section = (page: Page, name: string) => page.locator(".tester-section-toggle", { hasText: name }).click();

describe("the channel tester", () => {
  it("steps pan by one coarse value without a fine channel, and sends pan and tilt home with fine channels", async () => {
    const page = await testing("generic/spot", "11ch");
    await section(page, "General");
    const pad = page.getByRole("slider", { name: "Pan and tilt" });
    expect((await values(page))?.slice(0, 2)).toEqual([128, 128]);
    await pad.focus();
    await page.keyboard.press("ArrowRight");
    // 128 × 257 + 257 = 129 × 257: one coarse step, not 121 (1° of 540°).
    expect((await values(page))?.slice(0, 2)).toEqual([129, 128]);
    await page.close();

    const fine = await testing("generic/spot", "14ch");
    await section(fine, "General");
    await fine.getByRole("slider", { name: "Pan and tilt" }).focus();
    await fine.keyboard.press("ArrowRight");
    await fine.getByRole("button", { name: "Home" }).click();
    expect((await values(fine))?.slice(0, 4)).toEqual([128, 0, 128, 0]);
    await fine.close();
  });

  it("offers Color and Rainbow for a colour wheel with slots and a spin, and goes back to live", async () => {
    const page = await testing("generic/spot", "11ch");
    await section(page, "Color");
    const picker = page.locator(".wheel-picker-modes").first();
    expect(await picker.locator("button").allTextContents()).toEqual(expect.arrayContaining(["Color", "Rainbow"]));
    await picker.getByRole("button", { name: "Rainbow" }).click();
    expect((await values(page))?.[5]).toBeGreaterThanOrEqual(128);
    await page.getByRole("button", { name: "Back to Live" }).click();
    expect(await values(page)).toEqual([]);
    await expect.poll(() => page.getByRole("button", { name: "Test Channels" }).count()).toBe(1);
    await page.close();
  });
});

import { describe, expect, it } from "vitest";
import type { Page } from "playwright-core";
import { screenshot } from "./support";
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
const setValue = (page: Page, offset: number, value: number) => page.evaluate(([o, v]) => window.__setTesterValue?.(o, v), [offset, value] as const);

/** The projection canvas's lit pixels, as a string of 0 and 1 on a 15 × 15 grid, and how many there are. */
const projected = (page: Page) =>
  page.evaluate(() => {
    const canvas = (window as unknown as { __projection?: HTMLCanvasElement }).__projection ?? document.querySelector<HTMLCanvasElement>(".projection-preview")!;
    const { width, height } = canvas;
    const data = canvas.getContext("2d")!.getImageData(0, 0, width, height).data;
    let grid = "";
    let lit = 0;
    for (let y = 0; y < 15; y++)
      for (let x = 0; x < 15; x++) {
        const i = (Math.floor(((y + 0.5) * height) / 15) * width + Math.floor(((x + 0.5) * width) / 15)) * 4;
        const on = data[i] + data[i + 1] + data[i + 2] > 60;
        grid += on ? "1" : "0";
        if (on) lit++;
      }
    return { grid, lit };
  });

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

  it("projects the gobo the wheel holds, follows a change of slot, and stops drawing once gone", async () => {
    const page = await testing("generic/spot", "11ch");
    // Dimmer full, shutter open, the first gobo (a cloud of dots) in the beam.
    await setValue(page, 3, 255);
    await setValue(page, 4, 8);
    await setValue(page, 6, 8);
    await section(page, "Gobo");
    const canvas = page.locator(".projection-preview");
    expect(await canvas.getAttribute("title")).toBe("What the light projects: both gobo wheels, gobo rotation, prism, color and focus");
    await expect.poll(async () => (await projected(page)).lit).toBeGreaterThan(5);
    const dots = await projected(page);
    // A gobo, not the open disc: light and dark places inside the circle.
    expect(dots.lit).toBeLessThan(150);

    await setValue(page, 6, 24);
    await expect.poll(async () => (await projected(page)).grid).not.toBe(dots.grid);
    await setValue(page, 6, 0);
    await expect.poll(async () => (await projected(page)).lit).toBeGreaterThan(dots.lit);

    // Once the panel goes, its canvas is never drawn on again.
    await page.evaluate(() => {
      const canvas = document.querySelector<HTMLCanvasElement>(".projection-preview")!;
      (window as unknown as { __projection?: HTMLCanvasElement }).__projection = canvas;
    });
    await page.getByRole("button", { name: "Back to Live" }).click();
    await page.evaluate(() => {
      const canvas = (window as unknown as { __projection: HTMLCanvasElement }).__projection;
      canvas.getContext("2d")!.clearRect(0, 0, canvas.width, canvas.height);
    });
    await page.evaluate(() => new Promise((done) => setTimeout(done, 300)));
    expect((await projected(page)).lit).toBe(0);
    await page.close();
  });

  it("moves a gobo wheel to shake and scroll with their speeds, and a prism by its picture tiles", async () => {
    const page = await testing("generic/spot", "11ch");
    await section(page, "Gobo");
    const wheel = page.locator(".tester-row", { hasText: "DMX 7" }).locator(".wheel-picker");
    // The open slot doesn't shake: the first slot that does.
    await wheel.getByRole("button", { name: "Shake" }).click();
    expect((await values(page))?.[6]).toBe(68);
    expect(await wheel.getByRole("button", { name: "Open" }).getAttribute("title")).toBe("Open doesn’t shake");
    await wheel.getByRole("slider").fill("100");
    expect((await values(page))?.[6]).toBe(72);

    await wheel.getByRole("button", { name: "Scroll" }).click();
    expect((await values(page))?.[6]).toBe(225);
    expect(await wheel.locator(".spin-speed-scale span").allTextContents()).toEqual(["↺", "Stop", "↻"]);
    await wheel.getByRole("slider").fill("0");
    expect((await values(page))?.[6]).toBe(192);

    const prism = page.locator(".prism-tiles");
    expect(await prism.locator("img").count()).toBe(3);
    await prism.getByRole("button", { name: "Spin" }).click();
    expect((await values(page))?.[7]).toBe(159);
    await expect.poll(() => page.locator(".tester-row", { hasText: "DMX 8" }).locator(".spin-speed").count()).toBe(1);
    await setValue(page, 3, 255);
    await setValue(page, 4, 8);
    await setValue(page, 6, 8);
    await screenshot(page, "tester-gobo-section");
    // The shutter's strobe shows its rate beside the slider.
    await section(page, "General");
    await setValue(page, 4, 128);
    expect(await page.locator(".tester-row", { hasText: "DMX 5" }).locator(".table-picker-reading").innerText()).toMatch(/^\d+(\.\d)? Hz$/);
    await screenshot(page, "tester-general-section");
    await page.close();
  });
});

import { describe, expect, it } from "vitest";
import type { Page } from "playwright-core";
import { installShellDouble, screenshot } from "../support";
import { testPagesDir, useChromium } from "../support/useChromium";

// The lights panel in Chromium on the page's library and DMX store: its groups and patch
// texts, live swatches that paint without re-rendering the list, collapsed groups kept over
// a reload, and the keys of its rows.
const chromium = useChromium(testPagesDir);

async function openPanel(): Promise<Page> {
  const page = await chromium.browser.newPage({ viewport: { width: 500, height: 700 } });
  await installShellDouble(page, { unscripted: "null" });
  await page.goto(`${chromium.server.url}tests/browser/pages/lights.html`);
  await page.waitForFunction(() => window.__lights !== undefined);
  return page;
}

const rowOf = (page: Page, id: string) => page.locator(`.light-row[data-id="${id}"]`);
const swatchOf = (page: Page, id: string) => rowOf(page, id).locator(".light-swatch").evaluate((el) => getComputedStyle(el).backgroundColor);
const groupLabels = (page: Page) => page.locator(".lights-group-label").allTextContents();

describe("LightsPanel", () => {
  it("groups the lights by kind with their patch, and paints black lights dark", async () => {
    const page = await openPanel();
    expect(await groupLabels(page)).toEqual(["Uplights", "Moving heads · spot", "Not in the library"]);
    expect(await page.locator(".light-name").allTextContents()).toEqual(["Uplight 1", "Uplight 2", "Spot 1", "Lost 1"]);
    // One universe: no universe in the patch; a light without a library fixture keeps its address.
    expect(await rowOf(page, "u1").locator(".light-patch").textContent()).toBe("1–3");
    expect(await rowOf(page, "x1").locator(".light-patch").textContent()).toBe("40");
    // Painted by the swatch loop (not the style sheet): black reads as the dark swatch.
    await page.waitForFunction(() => (document.querySelector(".light-swatch") as HTMLElement).style.backgroundColor === "rgb(26, 27, 34)");

    await page.evaluate(() => {
      window.__lights!.set([
        { id: "u1", name: "Uplight 1", fixtureId: "generic/par-rgb", modeId: "3ch", universe: 0, address: 1, position: [0, 0, 0], rotation: [0, 0, 0] },
        { id: "u9", name: "Uplight 9", fixtureId: "generic/par-rgb", modeId: "3ch", universe: 1, address: 1, position: [0, 0, 0], rotation: [0, 0, 0] },
      ]);
    });
    await expect.poll(() => rowOf(page, "u1").locator(".light-patch").textContent(), { timeout: 15_000 }).toBe("U1 · 1–3");
    expect(await rowOf(page, "u9").locator(".light-patch").textContent()).toBe("U2 · 1–3");
    await screenshot(page, "lights-panel");
    await page.close();
  });

  it("paints the swatches from live DMX without rendering the list again", async () => {
    const page = await openPanel();
    await page.waitForTimeout(300);
    const before = await page.evaluate(() => window.__renders);
    // Two seconds of changing DMX, a frame every 40 ms.
    await page.evaluate(async () => {
      for (let i = 0; i < 50; i++) {
        window.__lights!.feed(0, [255, i % 2 === 0 ? 0 : 255, 0, 0, 0, 255]);
        await new Promise((resolve) => setTimeout(resolve, 40));
      }
      window.__lights!.feed(0, [255, 0, 0, 0, 0, 255]);
    });
    await expect.poll(() => swatchOf(page, "u1"), { timeout: 15_000 }).toBe("rgb(255, 0, 0)");
    await expect.poll(() => swatchOf(page, "u2"), { timeout: 15_000 }).toMatch(/^rgb\(0, \d+, 255\)$/);
    expect(await page.evaluate(() => window.__renders)).toBe(before);
    await page.close();
  });

  it("keeps a collapsed group over a reload and opens it when one of its lights is selected", async () => {
    const page = await openPanel();
    await page.getByRole("button", { name: /Uplights/ }).click();
    expect(await rowOf(page, "u1").count()).toBe(0);
    await page.reload();
    await page.waitForFunction(() => window.__lights !== undefined);
    expect(await page.getByRole("button", { name: /Uplights/ }).getAttribute("aria-expanded")).toBe("false");
    expect(await rowOf(page, "u1").count()).toBe(0);
    await page.evaluate(() => window.__lights!.select("u2"));
    await rowOf(page, "u2").waitFor();
    expect(await page.evaluate(() => localStorage.getItem("lumvik-collapsed-groups"))).toBe("[]");
    await page.close();
  });

  it("moves, extends and renames with the keys", async () => {
    const page = await openPanel();
    const selection = () => page.evaluate(() => window.__lights!.selection());
    await rowOf(page, "u1").click();
    await page.keyboard.press("ArrowDown");
    await expect.poll(selection, { timeout: 15_000 }).toEqual({ primary: "u2", also: [] });
    await page.keyboard.press("End");
    await page.keyboard.press("ArrowDown");
    await expect.poll(selection, { timeout: 15_000 }).toEqual({ primary: "x1", also: [] });
    expect(await page.evaluate(() => document.activeElement?.getAttribute("data-id"))).toBe("x1");
    await page.keyboard.press("Shift+ArrowUp");
    await page.keyboard.press("Shift+ArrowUp");
    await expect.poll(selection, { timeout: 15_000 }).toEqual({ primary: "x1", also: ["u2", "s1"] });

    await rowOf(page, "s1").click();
    await page.keyboard.press("Enter");
    const box = page.getByRole("textbox", { name: "Name" });
    await expect.poll(() => box.evaluate((input: HTMLInputElement) => [input.selectionStart, input.selectionEnd]), { timeout: 15_000 }).toEqual([0, 6]);
    await box.fill("  Left spot ");
    await page.keyboard.press("Enter");
    await expect.poll(() => rowOf(page, "s1").locator(".light-name").textContent(), { timeout: 15_000 }).toBe("Left spot");
    await expect.poll(() => page.evaluate(() => document.activeElement?.getAttribute("data-id")), { timeout: 15_000 }).toBe("s1");
    await page.keyboard.press("Enter");
    await box.fill("Never mind");
    await page.keyboard.press("Escape");
    await expect.poll(() => rowOf(page, "s1").locator(".light-name").textContent(), { timeout: 15_000 }).toBe("Left spot");
    expect(await page.evaluate(() => window.__lights!.renamed)).toEqual([["s1", "Left spot"]]);
    await page.close();
  });
});

import { describe, expect, it } from "vitest";
import type { Page } from "playwright-core";
import { testPagesDir, useChromium } from "./support/useChromium";

// The fixture editor's number and length fields in Chromium: strict fields apply on
// leaving and keep their value when left with something unreadable; other fields apply
// each readable text as it is typed; steppers repeat while held.
const chromium = useChromium(testPagesDir);

async function openFields(): Promise<Page> {
  const page = await chromium.browser.newPage({ viewport: { width: 480, height: 480 } });
  await page.goto(chromium.server.url + "tests/browser/pages/fields.html");
  await page.waitForSelector(".fields-page");
  return page;
}
const applied = (page: Page): Promise<[string, number][]> => page.evaluate(() => window.__applied ?? []);
const values = async (page: Page): Promise<Record<string, number | null>> => JSON.parse((await page.textContent(".values")) ?? "{}");

describe("number fields", () => {
  it("keeps a strict field's value when it is left with an unreadable text, and applies a readable one on leaving", async () => {
    const page = await openFields();
    const pixels = page.getByLabel("Pixels", { exact: true });
    await pixels.fill("12x");
    await pixels.press("Tab");
    await expect(page.getByRole("alert").textContent()).resolves.toBe("Enter a number from 1 to 170.");
    expect(await pixels.getAttribute("aria-invalid")).toBe("true");
    expect(await pixels.inputValue()).toBe("12x");
    expect((await values(page)).pixels).toBe(8);

    await pixels.fill("12");
    expect(await applied(page)).toEqual([]); // nothing until it is left
    await pixels.press("Enter");
    expect((await values(page)).pixels).toBe(12);
    expect(await page.getByRole("alert").count()).toBe(0);

    await pixels.fill("50");
    await pixels.press("Escape");
    expect(await pixels.inputValue()).toBe("12");
    expect(await applied(page)).toEqual([["pixels", 12]]);
    await page.close();
  });

  it("applies a plain field as it is typed, and shows its value again after an out-of-bounds text", async () => {
    const page = await openFields();
    const beam = page.getByLabel("Beam angle", { exact: true });
    await beam.fill("");
    await beam.pressSequentially("400");
    expect(await applied(page)).toEqual([
      ["beam", 4],
      ["beam", 40],
    ]);
    await beam.press("Tab");
    expect(await beam.inputValue()).toBe("40");
    expect(await page.getByRole("alert").count()).toBe(0);
    await page.close();
  });

  it("steps once a click and repeats while a stepper is held, within the bounds", async () => {
    const page = await openFields();
    await page.getByLabel("Increase Beam angle").click();
    expect(await applied(page)).toEqual([["beam", 26]]);

    const box = (await page.getByLabel("Increase Beam angle").boundingBox())!;
    await page.mouse.move(box.x + box.width / 2, box.y + box.height / 2);
    await page.mouse.down();
    await page.waitForTimeout(700);
    await page.mouse.up();
    const held = (await applied(page)).slice(1).map(([, v]) => v);
    // At once, after 400 ms, then every 70 ms: about five in 700 ms.
    expect(held.length).toBeGreaterThanOrEqual(3);
    expect(held).toEqual(held.map((_, i) => 27 + i));
    await page.waitForTimeout(200);
    expect((await applied(page)).length).toBe(held.length + 1); // stopped when let go

    // A mixed compact field: its initial, "Mixed", and a step from its lowest value.
    const zoom = page.getByLabel("Zoom", { exact: true });
    expect(await zoom.getAttribute("placeholder")).toBe("Mixed");
    expect(await page.locator(".typed-field.compact > .label").textContent()).toBe("Z");
    await page.getByLabel("Increase Zoom").click();
    expect(await zoom.inputValue()).toBe("0.1");
    await page.close();
  });
});

describe("length fields", () => {
  it("reads metres or feet and inches, and says the bounds in the user's units", async () => {
    const page = await openFields();
    await page.evaluate(() => window.__setUnits?.("metric")); // Chromium's en-US would pick imperial
    const height = page.getByLabel("Stand height", { exact: true });
    expect(await height.inputValue()).toBe("1.8");
    await height.fill("9");
    await height.press("Tab");
    await expect(page.getByRole("alert").textContent()).resolves.toBe("Enter a length from 0.1 m to 5 m.");
    expect((await values(page)).height).toBe(1.8);

    await page.evaluate(() => window.__setUnits?.("imperial"));
    await height.fill("6'6");
    await height.press("Enter");
    expect((await values(page)).height).toBeCloseTo(1.9812, 4);
    await height.focus();
    await height.press("Shift+ArrowUp");
    expect(await height.inputValue()).toBe(`7' 6"`);
    await page.close();
  });
});

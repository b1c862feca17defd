import { describe, expect, it } from "vitest";
import type { Page } from "playwright-core";
import { spot } from "../../src/library/builtin/heads";
import { parRgb } from "../../src/library/builtin/pars";
import { pixelTubeRgb } from "../../src/library/builtin/tubes";
import { copyForEditing, finishForSaving } from "../../src/editor/fixtureEditor/copyAndSave";
import type { EditorStart } from "../../src/editor/fixtureEditor/dialogStart";
import type { FixtureProfile } from "../../src/library/profile";
import { countPixels, readPng } from "./support/png";
import { testPagesDir, useChromium } from "./support/useChromium";

// The fixture editor dialog in Chromium: closing asks only when something changed, a deleted
// mode comes back in its place, help-wanted notes follow their channel, a focused row shows
// its channel alone on the preview, and the preview gives its WebGL context back.
const chromium = useChromium(testPagesDir);

/** A user fixture made from a Generic template, as the editor saves it. */
function userFixture(template: FixtureProfile, model: string): FixtureProfile {
  const copy = { ...copyForEditing(template), manufacturer: "Acme", model };
  return finishForSaving(copy, [], new Date("2026-01-01T00:00:00Z"));
}

const noWebgl = (page: Page) =>
  page.addInitScript(() => {
    const plain = HTMLCanvasElement.prototype.getContext;
    HTMLCanvasElement.prototype.getContext = function (this: HTMLCanvasElement, kind: string, ...rest: unknown[]) {
      return kind.startsWith("webgl") ? null : (plain as (...a: unknown[]) => unknown).call(this, kind, ...rest);
    } as typeof plain;
  });

/** Records every WebGL context the page makes, to see that each is given back. */
const countContexts = (page: Page) =>
  page.addInitScript(() => {
    const plain = HTMLCanvasElement.prototype.getContext;
    const made: (WebGLRenderingContext | WebGL2RenderingContext)[] = [];
    (window as unknown as { __glContexts: typeof made }).__glContexts = made;
    HTMLCanvasElement.prototype.getContext = function (this: HTMLCanvasElement, kind: string, ...rest: unknown[]) {
      const context = (plain as (...a: unknown[]) => unknown).call(this, kind, ...rest);
      if (kind.startsWith("webgl") && context && !made.includes(context as WebGLRenderingContext)) made.push(context as WebGLRenderingContext);
      return context;
    } as typeof plain;
  });

async function openPage(init?: (page: Page) => Promise<unknown>): Promise<Page> {
  const page = await chromium.browser.newPage({ viewport: { width: 1400, height: 900 } });
  await init?.(page);
  await page.goto(chromium.server.url + "tests/browser/pages/fixtureEditor.html");
  await page.waitForSelector(".editor-test-page", { state: "attached" });
  return page;
}

async function openEditor(page: Page, start: EditorStart, saved: FixtureProfile[] = []): Promise<void> {
  await page.evaluate(([s, v]) => window.__openEditor?.(s, v), [start, saved] as const);
  await page.waitForSelector(".fixture-editor");
}

const events = (page: Page) => page.evaluate(() => window.__editorEvents ?? []);
const dialog = (page: Page) => page.locator(".fixture-editor");
const question = (page: Page) => page.getByRole("alertdialog", { name: "Discard changes?" });
const tabs = (page: Page) => page.locator(".mode-tab").allTextContents();

describe("closing the fixture editor", () => {
  it("closes at once when nothing changed, and asks once a mode was renamed", async () => {
    const page = await openPage();
    const def = userFixture(spot, "Spot");
    await openEditor(page, { kind: "edit", def }, [def]);
    await page.getByRole("button", { name: "Cancel" }).click();
    expect(await events(page)).toEqual(["closed"]);

    await openEditor(page, { kind: "edit", def }, [def]);
    await page.locator('.mode-tab[aria-selected="true"]').click();
    const name = page.getByLabel("Mode name");
    await name.fill("Basic");
    await name.press("Enter");
    expect(await tabs(page)).toContain("Basic");
    await page.getByRole("button", { name: "Cancel" }).click();
    await expect.poll(() => question(page).count()).toBe(1);
    expect(await page.evaluate(() => document.activeElement?.textContent)).toBe("Keep Editing");
    // Escape answers the question first; the dialog stays.
    await page.keyboard.press("Escape");
    expect(await question(page).count()).toBe(0);
    expect(await dialog(page).count()).toBe(1);
    await page.getByRole("button", { name: "Cancel" }).click();
    await question(page).getByRole("button", { name: "Discard" }).click();
    expect(await events(page)).toEqual(["closed", "closed"]);
    await page.close();
  }, 180_000);

  it("always asks for a draft read from a manual", async () => {
    const page = await openPage();
    const def = copyForEditing(parRgb);
    await openEditor(page, { kind: "read", def, checks: [] });
    await page.keyboard.press("Escape");
    await expect.poll(() => question(page).count()).toBe(1);
    await page.close();
  });
});

describe("editing modes and channels", () => {
  it("puts a deleted mode back in its place with Undo", async () => {
    const page = await openPage();
    const base = userFixture(parRgb, "Par");
    const def = { ...base, modes: ["One", "Two", "Three"].map((name, i) => ({ ...structuredClone(base.modes[0]), id: `m${i}`, name })) };
    await openEditor(page, { kind: "edit", def }, [def]);
    await page.locator(".mode-tab", { hasText: "Two" }).click();
    await page.getByRole("button", { name: "Delete Mode" }).click();
    expect(await tabs(page)).toEqual(["One", "Three"]);
    expect(await page.locator(".mode-deleted").textContent()).toContain("Deleted Two");
    await page.getByRole("button", { name: "Undo" }).click();
    expect(await tabs(page)).toEqual(["One", "Two", "Three"]);
    expect(await page.locator('.mode-tab[aria-selected="true"]').textContent()).toBe("Two");
    await page.close();
  });

  it("leads from a problem's text to where it is fixed", async () => {
    const page = await openPage();
    const base = userFixture(parRgb, "Par");
    const def = { ...base, modes: ["One", "One", "Three"].map((name, i) => ({ ...structuredClone(base.modes[0]), id: `m${i}`, name })) };
    def.modes[2].strobeHz = [5, 1];
    await openEditor(page, { kind: "edit", def }, [def]);
    const focusedTab = () => page.evaluate(() => (document.activeElement?.classList.contains("mode-tab") ? document.activeElement.textContent : null));
    // A check in the footer that names a mode opens that mode.
    await page.locator(".footer-problems").getByRole("button", { name: /^mode m2: strobeHz/ }).click();
    await expect.poll(focusedTab).toContain("Three");
    expect(await page.locator('.mode-tab[aria-selected="true"]').textContent()).toContain("Three");
    // A mode's own problem leads to its tab, where it is renamed: the second "One".
    await page.locator(".mode-tab").nth(1).click();
    await page.getByRole("button", { name: "Another mode has this name." }).click();
    await expect.poll(focusedTab).toContain("One");
    await page.close();
  });

  it("keeps a help-wanted note on its channel when the row moves, and drops it once the function changes", async () => {
    const page = await openPage();
    const def = copyForEditing(parRgb, "4ch");
    const note = "Check: Is this really the dimmer?";
    await openEditor(page, { kind: "read", def, checks: [{ mode: 0, channel: 1, why: "Is this really the dimmer?" }] });
    const problemsAfter = (position: number) => page.locator(`[data-position="${position}"] + .row-problems`);
    expect(await problemsAfter(0).textContent()).toBe(note);

    const handle = page.locator('[data-handle="0"]');
    await handle.focus();
    await page.keyboard.press("ArrowDown");
    await page.keyboard.press("ArrowDown");
    expect(await page.evaluate(() => (document.activeElement as HTMLElement | null)?.dataset.handle)).toBe("2");
    expect(await problemsAfter(2).textContent()).toBe(note);
    expect(await page.locator(".row-problems").count()).toBe(1);

    await page.locator('[data-function="2"]').selectOption("red");
    expect(await page.getByText(note).count()).toBe(0);
    await page.close();
  });

  it("shows a focused tilt row alone: tilt at 191, pan as it was", async () => {
    const page = await openPage();
    const def = userFixture(spot, "Spot");
    await openEditor(page, { kind: "edit", def }, [def]);
    const slider = (label: string) => page.locator(".quick-test-slider", { hasText: label }).locator("input");
    await page.getByRole("button", { name: "As set" }).click();
    await slider("1 · Pan").evaluate((input: HTMLInputElement) => {
      Object.getOwnPropertyDescriptor(HTMLInputElement.prototype, "value")?.set?.call(input, "40");
      input.dispatchEvent(new Event("input", { bubbles: true }));
    });
    expect(await slider("1 · Pan").inputValue()).toBe("40");
    await page.locator('[data-function="1"]').focus(); // the tilt row
    await expect.poll(() => slider("2 · Tilt").inputValue()).toBe("191");
    expect(await slider("1 · Pan").inputValue()).toBe("40");
    await page.close();
  });

  it("keeps a strict field's value when it is left with an unreadable text", async () => {
    const page = await openPage();
    const def = { ...copyForEditing(pixelTubeRgb), modes: [{ id: "m", name: "", blocks: [{ part: "cells" as const, repeat: 8, channels: ["red", "green", "blue"] }] }] };
    await openEditor(page, { kind: "fresh", def });
    const pixels = dialog(page).getByLabel("Pixels", { exact: true });
    const count = await page.locator(".mode-count").textContent();
    await pixels.fill("12x");
    await pixels.press("Tab");
    expect(await dialog(page).getByRole("alert").first().textContent()).toBe("Enter a number from 1 to 170.");
    expect(await pixels.inputValue()).toBe("12x");
    expect(await page.locator(".mode-count").textContent()).toBe(count);
    await page.close();
  });
});

describe("the editor's preview", () => {
  it("draws the fixture and follows the quick test", async () => {
    const page = await openPage();
    await openEditor(page, { kind: "copy", from: parRgb });
    const preview = page.locator(".fixture-preview");
    await preview.locator("canvas").waitFor();
    const count = async (test: (r: number, g: number, b: number) => boolean) => {
      await page.waitForTimeout(300);
      return countPixels(readPng(await preview.screenshot()), test);
    };
    // The lit par and the light it casts on its disc.
    const reddish = (r: number, g: number, b: number) => r > 90 && r > 1.6 * g && r > 1.6 * b;
    await page.getByRole("button", { name: "Red" }).click();
    expect(await count(reddish)).toBeGreaterThan(30);
    await page.getByRole("button", { name: "Off" }).click();
    expect(await count(reddish)).toBe(0);
    await page.close();
  });

  it("follows a channel's new function once its new visual is built, as do the row and the channel's slider", async () => {
    const page = await openPage();
    await openEditor(page, { kind: "copy", from: parRgb });
    const preview = page.locator(".fixture-preview");
    await preview.locator("canvas").waitFor();
    const reddish = (r: number, g: number, b: number) => r > 90 && r > 1.6 * g && r > 1.6 * b;
    const count = async () => countPixels(readPng(await preview.screenshot()), reddish);
    await page.getByRole("button", { name: "Red" }).click();
    await expect.poll(count).toBeGreaterThan(30);
    // The red channel made white: the "Red" look has nothing left to light.
    await page.locator('[data-function="0"]').selectOption("white");
    await expect.poll(count).toBe(0);
    expect(await page.locator('[data-function="0"]').inputValue()).toBe("white");
    expect(await page.locator(".quick-test-slider").first().textContent()).toContain("1 · White");
    await page.locator('[data-function="0"]').selectOption("red");
    await expect.poll(count).toBeGreaterThan(30);
    await page.close();
  });

  it("says there is no 3D preview without WebGL", async () => {
    const page = await openPage(noWebgl);
    await openEditor(page, { kind: "copy", from: parRgb });
    await expect.poll(() => page.locator(".fixture-preview").textContent()).toBe("No 3D preview: WebGL isn't available.");
    await page.close();
  });

  it("leaves no renderer or WebGL context behind after opening and closing 20 times", async () => {
    const page = await openPage(countContexts);
    for (let i = 0; i < 20; i++) {
      await openEditor(page, { kind: "copy", from: parRgb });
      await page.locator(".fixture-preview canvas").waitFor();
      await page.evaluate(() => window.__closeEditor?.());
    }
    expect(await page.locator("canvas").count()).toBe(0);
    const contexts = await page.evaluate(() => {
      const made = (window as unknown as { __glContexts: WebGLRenderingContext[] }).__glContexts;
      return { made: made.length, live: made.filter((gl) => !gl.isContextLost()).length };
    });
    expect(contexts.made).toBeGreaterThanOrEqual(20);
    expect(contexts.live).toBe(0);
    await page.close();
  }, 300_000);
});

describe("New Fixture", () => {
  it("offers the closest template fitted to the count, no matches for a count out of bounds, and starts the editor", async () => {
    const page = await openPage();
    await page.evaluate(() => window.__openNew?.());
    const box = page.locator(".new-fixture");
    await box.getByRole("button", { name: "Strobe" }).click();
    const count = box.getByLabel("Channels");
    const empty = box.getByRole("button", { name: /^Start from \d+ empty channels$/ });

    await count.fill("4");
    expect(await box.locator(".match-row").first().textContent()).toContain("Closest has 2 channels; 2 that lumvik doesn't draw added at the end.");
    for (const text of ["0", "513", "abc"]) {
      await count.fill(text);
      expect(await box.locator(".match-row").count()).toBe(0);
      expect(await empty.count()).toBe(0);
    }

    await count.fill("3");
    // Dispatched: the editor's first draw holds a loaded machine's page longer than a click waits.
    await box.getByRole("button", { name: "Start from 3 empty channels" }).dispatchEvent("click");
    await page.waitForSelector(".fixture-editor", { timeout: 60_000 });
    expect(await page.locator(".mode-count").textContent()).toBe("3 channels");
    expect(await page.locator(".channel-row").count()).toBe(3);
    await page.close();
  });
});

import { readFileSync } from "node:fs";
import { describe, expect, it } from "vitest";
import type { Locator, Page } from "playwright-core";
import { screenshot } from "../support";
import { useChromium } from "../support/useChromium";
import { editorStatus, idleNode, openEditor } from "./openEditor";

// The Scenes tab and the scene and light editors in the editor page, in Chromium with the
// shell double: new scenes, picking fixtures, cards that add and remove lights, one undo step
// per drag, delete and undo, the value fields, the list's kind over a reload, and a Position
// the SoundSwitch project lacks.
const chromium = useChromium();

const fixture = (id: string, name: string, fixtureId: string, modeId: string, address: number, x: number) => ({
  id, name, fixtureId, modeId, universe: 0, address, position: [x, 3, -1.5], rotation: [0, 0, 0], placement: "hanging",
});
const show = (extra: Record<string, unknown> = {}) => ({
  version: 15,
  haze: 0.3,
  updatedAt: "2026-01-01T00:00:00.000Z",
  fixtures: [
    fixture("wash1", "Wash 1", "generic/par-rgb", "3ch", 1, -1),
    fixture("wash2", "Wash 2", "generic/par-rgb", "3ch", 4, 0),
    fixture("spot", "Spot 1", "generic/spot", "11ch", 10, 1),
  ],
  ...extra,
});

// A venue file of the synthetic project generator: venues Club and Loft, Positions Home and Crowd.
const venueFile = readFileSync(new URL("../../../src/soundswitch/venue/testdata/venue-main.bin", import.meta.url)).toString("base64");
const soundSwitch = {
  soundswitch_projects: { value: [{ path: "/home/dj/Music/Wedding.ssproj", exists: true }] },
  soundswitch_read: { value: { venues: venueFile, venuesSavedMs: 1000 } },
  soundswitch_venues_saved: { value: 1000 },
};

async function open(options: { show?: unknown; storage?: Record<string, string>; status?: unknown } = {}): Promise<Page> {
  const { page } = await openEditor(chromium.browser, {
    url: `${chromium.server.url}index.html`,
    viewport: { width: 1440, height: 900 },
    storage: options.storage,
    replies: {
      load_show: { value: options.show ?? show() },
      set_menu_state: { value: null },
      updates_enabled: { value: false },
      ...soundSwitch,
      ...(options.status ? { get_status: { value: options.status } } : {}),
    },
  });
  await page.getByRole("tab", { name: "Scenes" }).click();
  return page;
}

const rows = (page: Page) => page.locator(".scene-row .scene-row-name").allTextContents();
const editor = (page: Page) => page.locator(".scene-editor");
const chip = (page: Page, id: string) => page.locator(`.chip-pick[data-fixture="${id}"]`);
const picked = async (page: Page) =>
  (await page.locator('.chip-pick[aria-pressed="true"]').evaluateAll((els) => els.map((e) => (e as HTMLElement).dataset.fixture))).sort();
const card = (page: Page, title: string) => editor(page).locator(`section[aria-label="${title}"]`);
const valueOf = (page: Page, title: string) => card(page, title).locator(".card-head .value-field");
const hasLight = (page: Page, id: string) => page.locator(`.chip:has(.chip-pick[data-fixture="${id}"]) .chip-remove`).count();

async function undo(page: Page): Promise<void> {
  await page.evaluate(() => (document.activeElement as HTMLElement | null)?.blur());
  await page.keyboard.press("Control+z");
}

async function typeInto(field: Locator, text: string, key = "Enter"): Promise<void> {
  await field.click();
  await field.page().keyboard.press("Control+a");
  await field.page().keyboard.type(text);
  await field.page().keyboard.press(key);
}

describe("the Scenes tab and the scene editor", () => {
  it("names new scenes by their number, picks fixtures by the pick rule, and adds and removes lights", async () => {
    const page = await open();
    const newScene = page.getByRole("button", { name: "New Scene" });
    await newScene.click();
    await expect.poll(() => rows(page)).toContain("Scene 1");
    expect(await editor(page).locator("input.scene-name").inputValue()).toBe("Scene 1");
    await newScene.click();
    await expect.poll(() => rows(page)).toContain("Scene 2");

    // Nothing was picked: the scene has no light. A colour on an unlit fixture adds it at full.
    expect(await picked(page)).toEqual([]);
    await chip(page, "wash1").click();
    expect(await picked(page)).toEqual(["wash1"]);
    expect(await hasLight(page, "wash1")).toBe(0);
    await card(page, "Color").getByRole("button", { name: "Red", exact: true }).click();
    await expect.poll(() => hasLight(page, "wash1")).toBe(1);
    expect(await valueOf(page, "Intensity").textContent()).toBe("100 %");
    expect(await chip(page, "wash1").getAttribute("title")).toBe("Wash 1 · Red");

    // With every fixture picked, a plain click picks only that chip; Shift takes one out.
    await page.getByRole("button", { name: "Select All" }).click();
    expect(await picked(page)).toEqual(["spot", "wash1", "wash2"]);
    await chip(page, "wash2").click();
    expect(await picked(page)).toEqual(["wash2"]);
    await page.getByRole("button", { name: "Select All" }).click();
    await chip(page, "wash2").click({ modifiers: ["Shift"] });
    expect(await picked(page)).toEqual(["spot", "wash1"]);

    // Switching every card off removes the scene's light.
    await chip(page, "spot").click();
    expect(await picked(page)).toEqual(["wash1"]);
    await card(page, "Color").getByRole("switch").uncheck();
    expect(await hasLight(page, "wash1")).toBe(1);
    await card(page, "Intensity").getByRole("switch").uncheck();
    await expect.poll(() => hasLight(page, "wash1")).toBe(0);
    await screenshot(page, "scenes-editor");
    await page.close();
  });

  it("makes one Intensity drag one undo step, and deleting a scene one too, with its toast", async () => {
    const page = await open();
    await page.getByRole("button", { name: "New Scene" }).click();
    await chip(page, "wash1").click();
    await card(page, "Intensity").getByRole("switch").check();
    await expect.poll(() => valueOf(page, "Intensity").textContent()).toBe("100 %");

    const slider = card(page, "Intensity").locator('input[type="range"]');
    const box = (await slider.boundingBox())!;
    const y = box.y + box.height / 2;
    await page.mouse.move(box.x + box.width - 2, y);
    await page.mouse.down();
    for (let i = 1; i <= 10; i++) await page.mouse.move(box.x + box.width - 2 - (i * box.width) / 20, y);
    await page.mouse.up();
    const dragged = await valueOf(page, "Intensity").textContent();
    expect(dragged).not.toBe("100 %");
    await undo(page);
    await expect.poll(() => valueOf(page, "Intensity").textContent()).toBe("100 %");

    // Delete from the list's keys: the row goes, the toast says how to get it back, and undo does.
    const row = page.locator(".scene-row", { hasText: "Scene 1" });
    const id = await row.getAttribute("data-id");
    await row.focus();
    await page.keyboard.press("Delete");
    await expect.poll(() => rows(page)).not.toContain("Scene 1");
    expect(await page.locator(".toast").textContent()).toBe("Removed Scene 1. Undo with Ctrl+Z.");
    // The deleted scene's editor closed; the list's keys moved on to the next row.
    expect(await page.locator(`.scene-editor[data-scene="${id}"]`).count()).toBe(0);
    await undo(page);
    await expect.poll(() => rows(page)).toContain("Scene 1");
    await page.close();
  });

  it("reads typed values: decimal commas, units, fades clamped to 30 s, junk, and the arrow keys", async () => {
    const page = await open();
    await page.getByRole("button", { name: "New Scene" }).click();
    await chip(page, "wash1").click();
    await card(page, "Intensity").getByRole("switch").check();
    const intensity = valueOf(page, "Intensity");
    await typeInto(intensity, "45,5%");
    await expect.poll(() => intensity.textContent()).toBe("46 %");
    await typeInto(intensity, "junk");
    expect(await intensity.textContent()).toBe("46 %");
    // Arrow keys step from what is typed, ten with Shift, clamped.
    await intensity.click();
    await page.keyboard.press("Control+a");
    await page.keyboard.type("95");
    await page.keyboard.press("Shift+ArrowUp");
    await page.keyboard.press("Enter");
    await expect.poll(() => intensity.textContent()).toBe("100 %");
    await intensity.click();
    await page.keyboard.press("ArrowDown");
    await page.keyboard.press("Enter");
    await expect.poll(() => intensity.textContent()).toBe("99 %");

    await editor(page).getByRole("button", { name: /^Custom/ }).click();
    const fadeIn = editor(page).getByRole("button", { name: /^Fade in / });
    await typeInto(fadeIn, "40");
    await expect.poll(() => fadeIn.textContent()).toBe("30 s");
    await typeInto(fadeIn, ",5s");
    await expect.poll(() => fadeIn.textContent()).toBe("0.5 s");
    // "Same in and out" is on: the fade out follows.
    expect(await editor(page).getByRole("button", { name: /^Fade out / }).textContent()).toBe("0.5 s");
    await page.close();
  });

  it("keeps the list's kind over a reload and reads junk as scenes", async () => {
    const page = await open();
    const kind = page.locator(".scenes-kind");
    await kind.getByRole("button", { name: "Autoloops" }).click();
    expect(await page.evaluate(() => localStorage.getItem("lumvik-scenes-kind"))).toBe("autoloops");
    await page.reload();
    await page.getByRole("tab", { name: "Scenes" }).click();
    expect(await kind.getByRole("button", { name: "Autoloops" }).getAttribute("aria-pressed")).toBe("true");
    await page.evaluate(() => localStorage.setItem("lumvik-scenes-kind", "junk"));
    await page.reload();
    await page.getByRole("tab", { name: "Scenes" }).click();
    expect(await kind.getByRole("button", { name: "Scenes" }).getAttribute("aria-pressed")).toBe("true");
    await page.close();
  });

  it("keeps the window's keys quiet while a step's effect dialog is open", async () => {
    const page = await open({ storage: { "lumvik-scenes-kind": "autoloops" } });
    await page.getByRole("button", { name: "New Autoloop" }).click();
    await page.getByRole("button", { name: /^Step 1/ }).click();
    await page.getByRole("button", { name: "Add Effect…" }).click();
    const dialog = page.getByRole("dialog", { name: "Add Effect" });
    await dialog.waitFor();
    // Neither undo (which would take the new autoloop away) nor show mode's key reaches the editor.
    await page.keyboard.press("Control+z");
    await page.keyboard.press("s");
    await page.keyboard.press("Escape");
    await dialog.waitFor({ state: "detached" });
    expect(await rows(page)).toContain("Autoloop 1");
    expect(await page.locator(".show-mode-hint").count()).toBe(0);
    expect(await page.locator(".step-editor").count()).toBe(1);
    await page.close();
  });

  it("offers the stage's pointing tool for an open step, and pauses the step while its heads are pointed", async () => {
    const page = await open({ storage: { "lumvik-scenes-kind": "autoloops" } });
    await page.getByRole("button", { name: "New Autoloop" }).click();
    const pointTool = page.getByRole("toolbar", { name: "Stage tools" }).getByRole("button", { name: "Point" });
    // An autoloop without an open step has no heads to point.
    await page.locator(".autoloop-editor").waitFor();
    expect(await pointTool.count()).toBe(0);
    await page.getByRole("button", { name: /^Step 1/ }).click();
    await chip(page, "spot").click();
    // An opened step plays at once.
    const play = page.locator(".step-transport button");
    await expect.poll(() => play.textContent()).toBe("Pause");
    await pointTool.click();
    await page.locator(".point-bar").waitFor();
    await expect.poll(() => play.textContent()).toBe("Play");
    await page.close();
  });

  it("lists the SoundSwitch Positions for a picked head and says when the scene's Position is missing", async () => {
    const light = { fixtureId: "spot", intensity: 1, color: null, strobe: null, point: null, position: { id: "0e0e0e0e-0000-4000-8000-00000000dead", name: "Old Spot" }, movement: null, attributes: null };
    const page = await open({ show: show({ scenes: [{ id: "s1", name: "Spots", lights: [light], fadeIn: 0, fadeOut: 0 }] }) });
    await page.locator(".scene-row", { hasText: "Spots" }).click();
    expect(await picked(page)).toEqual(["spot"]);
    const position = card(page, "Position");
    await expect.poll(() => position.locator(".position-list button").allTextContents(), { timeout: 15_000 }).toEqual(["Crowd", "Home"]);
    expect(await position.locator(".note").textContent()).toBe("Old Spot isn’t in this SoundSwitch project.");
    // The card names the heads it concerns; the missing Position stays named in the note.
    expect(await position.locator(".card-state").textContent()).toBe("Spot 1");
    await screenshot(page, "scenes-positions");
    await page.close();
  });

  it("names what the stage previews in the top bar: the open scene, an autoloop with its bar, nothing in show mode", async () => {
    // Live DMX arrives, so the capsule would otherwise say so.
    const universe = { portAddress: 0, fps: 40, frames: 400, lastSeenMsAgo: 20, nonZeroChannels: 3, sources: [] };
    const page = await open({ status: editorStatus({ node: { ...idleNode, universes: [universe] } }) });
    const capsule = page.locator(".top-bar .conn-capsule");
    expect(await capsule.getAttribute("aria-label")).toMatch(/^Connected to /);
    await page.getByRole("button", { name: "New Scene" }).click();
    await expect.poll(() => capsule.getAttribute("aria-label")).toBe("Previewing · Scene 1");
    expect(await capsule.textContent()).toBe("Previewing · Scene 1");

    await page.locator(".scenes-kind").getByRole("button", { name: "Autoloops" }).click();
    const loop = page.locator(".scene-row").first();
    const name = (await loop.locator(".scene-row-name").textContent())!;
    await loop.click();
    await expect.poll(() => capsule.textContent(), { timeout: 10_000 }).toMatch(new RegExp(`^Previewing · ${name} · bar \\d+ of \\d+$`));
    await screenshot(page, "editor-previewing-autoloop");

    await page.keyboard.press("s");
    await page.locator(".show-mode-hint").waitFor();
    expect(await page.locator(".conn-preview").count()).toBe(0);
    await page.close();
  });
});

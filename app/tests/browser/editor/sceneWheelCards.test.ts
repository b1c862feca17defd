import { describe, expect, it } from "vitest";
import type { Locator, Page } from "playwright-core";
import { spot } from "../../../src/library/builtin/heads";
import { screenshot, type ShellDouble } from "../support";
import { useChromium } from "../support/useChromium";
import { openEditor } from "./openEditor";

// The light editor's wheel cards in Chromium with the shell double: Gobo and Prism on spot
// heads (one model and mode, or two models), and the Color card of a head whose only colour
// is its colour wheel.
const chromium = useChromium();

// The same spot head under another model's name, from the user's library.
const otherSpot = { ...spot, id: "user/beam-spot", manufacturer: "Acme", model: "Beam spot", checks: undefined };

const fixture = (id: string, name: string, fixtureId: string, modeId: string, address: number, x: number) => ({
  id, name, fixtureId, modeId, universe: 0, address, position: [x, 3, -1.5], rotation: [0, 0, 0], placement: "hanging",
});
const light = (fixtureId: string, extra: Record<string, unknown> = {}) => ({
  fixtureId, intensity: 1, color: null, strobe: null, point: null, position: null, movement: null, attributes: null, ...extra,
});
const show = (lights: unknown[]) => ({
  version: 15,
  haze: 0.3,
  updatedAt: "2026-01-01T00:00:00.000Z",
  fixtures: [
    fixture("spot1", "Spot 1", "generic/spot", "14ch", 1, -1),
    fixture("spot2", "Spot 2", "generic/spot", "14ch", 20, 0),
    fixture("beam", "Beam 1", "user/beam-spot", "14ch", 40, 1),
    fixture("wash", "Wash 1", "generic/par-rgb", "3ch", 60, 2),
  ],
  scenes: [{ id: "s1", name: "Looks", lights, fadeIn: 0, fadeOut: 0 }],
});

async function open(lights: unknown[]): Promise<{ page: Page; double: ShellDouble }> {
  const opened = await openEditor(chromium.browser, {
    url: `${chromium.server.url}index.html`,
    viewport: { width: 1440, height: 900 },
    replies: {
      load_show: { value: show(lights) },
      list_user_fixtures: { value: { fixtures: [otherSpot], broken: [] } },
      set_menu_state: { value: null },
      updates_enabled: { value: false },
    },
  });
  await opened.page.getByRole("tab", { name: "Scenes" }).click();
  await opened.page.locator(".scene-row", { hasText: "Looks" }).click();
  return opened;
}

const editor = (page: Page) => page.locator(".scene-editor");
const card = (page: Page, title: string) => editor(page).locator(`section[aria-label="${title}"]`);
const chip = (page: Page, id: string) => page.locator(`.chip-pick[data-fixture="${id}"]`);
const wheel = (page: Page, name: string) => card(page, "Gobo").getByRole("group", { name });
const pressed = (scope: Locator) => scope.locator('[aria-pressed="true"]').allTextContents();

type Saved = { fixtureId: string; intensity: number | null; color: number[] | null; attributes: Record<string, number> | null };
const saved = async (double: ShellDouble, fixtureId: string) => {
  const last = (await double.callsOf("save_show")).at(-1)?.show as { scenes?: { lights: Saved[] }[] } | undefined;
  return last?.scenes?.[0]?.lights.find((l) => l.fixtureId === fixtureId) ?? null;
};
const attributesOf = async (double: ShellDouble, fixtureId: string) => (await saved(double, fixtureId))?.attributes ?? null;

async function undo(page: Page): Promise<void> {
  await page.evaluate(() => (document.activeElement as HTMLElement | null)?.blur());
  await page.keyboard.press("Control+z");
}

describe("the light editor's wheel cards", () => {
  it("picks a spot's gobos and prism, each pick one undo step, and Set off takes the gobos out", async () => {
    const { page, double } = await open([light("spot1"), light("wash", { color: [255, 0, 0] })]);
    await chip(page, "wash").click({ modifiers: ["Alt"] });
    // A fixture without gobos or prism has neither card.
    await expect.poll(() => card(page, "Color").count()).toBe(1);
    expect(await card(page, "Gobo").count()).toBe(0);
    expect(await card(page, "Prism").count()).toBe(0);

    await chip(page, "spot1").click({ modifiers: ["Alt"] });
    const gobo = card(page, "Gobo");
    expect(await gobo.locator(".card-state").textContent()).toBe("Spot 1");
    expect(await gobo.getByRole("switch").isChecked()).toBe(false);
    expect(await gobo.getByRole("group").evaluateAll((els) => els.filter((e) => e.classList.contains("gobo-wheel")).map((e) => e.getAttribute("aria-label")))).toEqual([
      "Fixed wheel",
      "Rotating wheel",
    ]);

    // Slot 1 of the fixed wheel: 8–15, so 11.
    await wheel(page, "Fixed wheel").getByRole("button", { name: "Dot cloud" }).click();
    await expect.poll(() => attributesOf(double, "spot1")).toEqual({ gobo: 11 });
    expect(await gobo.getByRole("switch").isChecked()).toBe(true);
    expect(await pressed(wheel(page, "Fixed wheel").locator(".wheel-picker-slots"))).toEqual(["Dot cloud"]);
    await undo(page);
    await expect.poll(() => attributesOf(double, "spot1")).toBeNull();
    expect((await saved(double, "spot1"))?.intensity).toBe(1);

    await wheel(page, "Fixed wheel").getByRole("button", { name: "Pebbles" }).click();
    await wheel(page, "Rotating wheel").getByRole("button", { name: "Swirl" }).click();
    await expect.poll(() => attributesOf(double, "spot1")).toEqual({ gobo: 19, rotatingGobo: 11 });

    // The prism goes in at the middle of its still range, and shows the gobos through its 3 facets.
    const prism = card(page, "Prism");
    await prism.getByRole("switch").check();
    await expect.poll(() => attributesOf(double, "spot1")).toEqual({ gobo: 19, rotatingGobo: 11, prism: 72 });
    expect(await pressed(prism)).toEqual(["In"]);
    const looks = () => prism.locator(".prism-tile img").evaluateAll((images) => images.map((i) => i.getAttribute("data-look")));
    expect(await looks()).toEqual(["pebbles beamSwirl 0", "pebbles beamSwirl 3", "pebbles beamSwirl 3"]);
    await prism.getByRole("button", { name: "Spin" }).click();
    await expect.poll(() => attributesOf(double, "spot1")).toEqual({ gobo: 19, rotatingGobo: 11, prism: 159 });
    await undo(page);
    await expect.poll(() => attributesOf(double, "spot1")).toEqual({ gobo: 19, rotatingGobo: 11, prism: 72 });
    await screenshot(page, "scenes-gobo-cards");

    // Set off takes out both wheels' gobos and keeps the prism.
    await gobo.getByRole("switch").uncheck();
    await expect.poll(() => attributesOf(double, "spot1")).toEqual({ prism: 72 });
    await prism.getByRole("switch").uncheck();
    await expect.poll(() => attributesOf(double, "spot1")).toBeNull();
    expect(await looks()).toEqual(["open open 0", "open open 3", "open open 3"]);
    await page.close();
  });

  it("asks for one model before offering wheels, yet Set on gives every head its gobo", async () => {
    const { page, double } = await open([light("spot1"), light("beam", { attributes: { gobo: 27 } })]);
    await page.getByRole("button", { name: "Select All" }).click();
    await chip(page, "wash").click({ modifiers: ["Shift"] });
    await chip(page, "spot2").click({ modifiers: ["Shift"] });
    const gobo = card(page, "Gobo");
    expect(await gobo.locator(".card-state").textContent()).toBe("Spot 1, Beam 1 · Mixed");
    expect(await gobo.locator("p").textContent()).toBe("Pick fixtures of one model to choose their gobos.");
    expect(await gobo.locator(".wheel-picker").count()).toBe(0);
    expect(await card(page, "Prism").locator("p").textContent()).toBe("Pick fixtures of one model to choose their prism.");

    // Mixed counts as set: off clears both, on gives each its fixed wheel's slot 1.
    await gobo.getByRole("switch").uncheck();
    await expect.poll(() => attributesOf(double, "beam")).toBeNull();
    await gobo.getByRole("switch").check();
    await expect.poll(async () => [await attributesOf(double, "spot1"), await attributesOf(double, "beam")]).toEqual([{ gobo: 11 }, { gobo: 11 }]);
    await page.close();
  });

  it("offers a wheel-only head its wheel's colours, and names the slot its colour lands on", async () => {
    const { page, double } = await open([light("spot1", { color: [20, 10, 240] }), light("spot2", { color: [0, 0, 255] })]);
    const color = card(page, "Color");
    await page.getByRole("button", { name: "Select All" }).click();
    // With the RGB wash among them: the named colours and the other-colour input.
    await expect.poll(() => color.getByLabel("Other color").count()).toBe(1);

    await chip(page, "spot1").click();
    await chip(page, "spot2").click();
    // The open slot has no colour of its own: no swatch.
    const swatches = color.locator(".swatch");
    expect(await swatches.evaluateAll((els) => els.map((e) => e.getAttribute("aria-label")))).toEqual(["Red", "Orange", "Yellow", "Green", "Cyan", "Blue", "Magenta"]);
    expect(await color.getByLabel("Other color").count()).toBe(0);
    // Both colours land on the blue slot, though they differ.
    expect(await color.locator('.swatch[aria-pressed="true"]').getAttribute("aria-label")).toBe("Blue");
    expect(await color.locator(".card-state").textContent()).toBe("Blue");
    expect(await chip(page, "spot1").getAttribute("title")).toBe("Spot 1 · Blue on its color wheel");

    await color.getByRole("button", { name: "Orange" }).click();
    await expect.poll(() => color.locator(".card-state").textContent()).toBe("Orange");
    await expect.poll(async () => (await saved(double, "spot2"))?.color).toEqual([255, 128, 0]);
    expect(await chip(page, "spot2").getAttribute("title")).toBe("Spot 2 · Orange on its color wheel");
    await page.close();
  });
});

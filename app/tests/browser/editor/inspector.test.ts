import { describe, expect, it } from "vitest";
import type { Page } from "playwright-core";
import { testPagesDir, useChromium } from "../support/useChromium";
import { openEditor } from "./openEditor";

// The inspector and the object dialogs in Chromium with the shell double, on the test page
// whose sidebar lists the show's items (each row shows its item's position): one undo step
// per typed or dragged field, several items at once, Add Objects and the array dialog.
const chromium = useChromium(testPagesDir);

const light = (id: string, address: number, extra: Record<string, unknown> = {}) => ({
  id,
  name: id.toUpperCase(),
  fixtureId: "generic/par",
  modeId: "3ch",
  universe: 0,
  address,
  position: [address / 10, 0, 0],
  rotation: [0, 0, 0],
  ...extra,
});
const show = {
  version: 15,
  fixtures: [light("a", 1), light("b", 4, { locked: true }), light("c", 7, { position: [3, 1, 3], attach: { to: "box", mount: "top" } })],
  haze: 0.35,
  updatedAt: "2026-01-01T00:00:00.000Z",
  objects: [
    { id: "truss", kind: "truss", ref: "generic", name: "Truss", position: [0, 0, -1], rotation: [0, 0, 0] },
    { id: "box", kind: "box", ref: "generic", name: "Box", position: [3, 0, 3], rotation: [0, 0, 0] },
  ],
};

async function open(options: { noWebgl?: boolean; stageVisible?: boolean; show?: typeof show } = {}): Promise<Page> {
  const { page } = await openEditor(chromium.browser, {
    url: `${chromium.server.url}tests/browser/pages/actions.html`,
    stageVisible: options.stageVisible,
    viewport: { width: 1440, height: 900 },
    storage: { "lumvik-units": "metric" },
    replies: { load_show: { value: options.show ?? show }, set_menu_state: { value: null }, updates_enabled: { value: false } },
    init: options.noWebgl
      ? (page) =>
          page.addInitScript(() => {
            const plain = HTMLCanvasElement.prototype.getContext;
            HTMLCanvasElement.prototype.getContext = function (this: HTMLCanvasElement, kind: string, ...rest: unknown[]) {
              return kind.startsWith("webgl") ? null : (plain as (...a: unknown[]) => unknown).call(this, kind, ...rest);
            } as typeof plain;
          })
      : undefined,
  });
  await page.waitForSelector('.test-items li[data-id="c"]');
  return page;
}

const row = (page: Page, id: string) => page.locator(`.test-items li[data-id="${id}"]`);
const rowName = (page: Page, id: string) => row(page, id).textContent();
const rowX = async (page: Page, id: string) => Number(await row(page, id).getAttribute("data-x"));
const rowIds = (page: Page) => page.$$eval(".test-items li", (rows) => rows.map((r) => (r as HTMLElement).dataset.id));
const inspector = (page: Page) => page.locator(".inspector-body");
const field = (page: Page, label: string) => inspector(page).locator(".inspector-field", { has: page.locator(`label:text-is("${label}")`) }).locator("input, select");
// The editor's undo, with the focus out of any field (a field keeps Ctrl+Z for its own text).
async function undo(page: Page): Promise<void> {
  await page.evaluate(() => (document.activeElement as HTMLElement | null)?.blur());
  await page.keyboard.press("Control+z");
}

describe("the inspector", () => {
  it("makes typing a name one undo step, commits no blank name and shows the stored one again", async () => {
    const page = await open();
    await row(page, "a").click();
    const name = field(page, "Name");
    await name.click();
    await name.press("End");
    await page.keyboard.type(" left");
    await expect.poll(() => rowName(page, "a")).toBe("A left");
    await undo(page);
    await expect.poll(() => rowName(page, "a")).toBe("A");

    await name.fill("");
    await page.waitForTimeout(100);
    expect(await rowName(page, "a")).toBe("A");
    await name.blur();
    expect(await name.inputValue()).toBe("A");
    await page.close();
  });

  it("makes a drag of a field's label one undo step, and types lengths with clamping", async () => {
    const page = await open();
    await row(page, "truss").click();
    const label = inspector(page).locator('label:text-is("X")');
    const box = (await label.boundingBox())!;
    await page.mouse.move(box.x + 4, box.y + box.height / 2);
    await page.mouse.down();
    for (let dx = 8; dx <= 80; dx += 8) await page.mouse.move(box.x + 4 + dx, box.y + box.height / 2);
    await page.mouse.up();
    await expect.poll(() => rowX(page, "truss")).toBeCloseTo(1, 4);
    await undo(page);
    await expect.poll(() => rowX(page, "truss")).toBe(0);

    const x = field(page, "X");
    await x.fill("abc");
    await x.press("Enter");
    expect(await rowX(page, "truss")).toBe(0);
    await x.fill("45");
    await x.press("Enter");
    await expect.poll(() => rowX(page, "truss")).toBe(30);
    await page.close();
  });

  it("disables Height for a light on a box and drops it to the floor with “Floor”", async () => {
    const page = await open();
    await row(page, "c").click();
    expect(await field(page, "Height").isDisabled()).toBe(true);
    await field(page, "Standing on").selectOption({ label: "Floor" });
    await expect.poll(() => field(page, "Height").inputValue()).toBe("0 m");
    expect(await field(page, "Height").isDisabled()).toBe(false);
    await page.close();
  });

  it("shows several items' shared flags and sets them for all as one step", async () => {
    const page = await open();
    await row(page, "a").click();
    await row(page, "b").click({ modifiers: ["Shift"] });
    await expect.poll(() => inspector(page).locator("h4").first().textContent()).toBe("2 fixtures selected");
    const locked = inspector(page).locator(".inspector-check", { hasText: "Locked" }).locator("input");
    expect(await locked.isChecked()).toBe(false);
    await locked.check();
    await row(page, "truss").click({ modifiers: ["Shift"] });
    await expect.poll(() => inspector(page).locator("h4").first().textContent()).toBe("3 selected");
    expect(await locked.isChecked()).toBe(false);
    await row(page, "truss").click({ modifiers: ["Shift"] });
    expect(await locked.isChecked()).toBe(true);
    await undo(page);
    await expect.poll(() => locked.isChecked()).toBe(false);

    await inspector(page).locator('.inspector-items button[data-id="b"]').click();
    await expect.poll(() => field(page, "Name").inputValue()).toBe("B");
    await page.close();
  });

  it("lists the stage's check and, for a smaller space, what falls outside it", async () => {
    const page = await open();
    await expect.poll(() => inspector(page).locator(".inspector-check-list").textContent()).toContain("C");
    await field(page, "Width").fill("4");
    await field(page, "Width").press("Enter");
    await expect.poll(() => inspector(page).locator(".inspector-note.warn").allTextContents()).toContain("Box is outside this space.");
    // Back to its width, under a flat roof lower than the truss's 2.95 m.
    await field(page, "Width").fill("14");
    await field(page, "Width").press("Enter");
    await inspector(page).getByRole("button", { name: "Flat", exact: true }).click();
    await field(page, "Ceiling height").fill("2.5");
    await field(page, "Ceiling height").press("Enter");
    await expect.poll(() => inspector(page).locator(".inspector-note.warn").allTextContents()).toContain("Truss is above the ceiling.");
    await page.close();
  });

  it("makes the first of the others primary when the primary is toggled off", async () => {
    // Lights the stage draws, so that it shows the selection.
    const drawn = { ...show, fixtures: show.fixtures.map((f) => ({ ...f, fixtureId: "generic/par-rgb" })) };
    const page = await open({ stageVisible: true, show: drawn });
    await row(page, "a").click();
    await row(page, "b").click({ modifiers: ["Shift"] });
    await row(page, "c").click({ modifiers: ["Shift"] });
    await row(page, "a").click({ modifiers: ["Shift"] });
    await expect.poll(() => inspector(page).locator("h4").first().textContent()).toBe("2 fixtures selected");
    // The stage carries the gizmo on the primary and group boxes on the others.
    const onStage = () => page.evaluate(() => (window as unknown as { __lumvikStage?: { view: { editor: { editing: { selection: unknown } } } } }).__lumvikStage?.view.editor.editing.selection);
    await expect.poll(onStage).toEqual({ id: "b", also: ["c"] });
    await page.close();
  }, 120_000);
});

describe("the object dialogs", () => {
  it("searches and counts the catalogue, and adds objects where the stage is clicked as one undo step", async () => {
    const page = await open({ stageVisible: true });
    await page.locator(".sidebar button[title='Add fixtures or objects']").click();
    await page.getByRole("menuitem", { name: "Add Object…" }).click();
    const dialog = page.locator(".add-objects");
    await expect.poll(() => dialog.locator('[data-category="seating"] .count').textContent()).toBe("3");
    await dialog.locator(".add-objects-search").fill("  GOALPOST ");
    await expect.poll(() => dialog.locator(".add-objects-list h4").textContent()).toBe("Results for “GOALPOST”");
    await dialog.locator('[data-entry="truss"]').click();
    await dialog.locator(".inspector-field", { has: page.locator('label:text-is("Quantity")') }).locator("input").fill("2");
    await dialog.getByRole("button", { name: "Add", exact: true }).click();
    await page.locator(".placing-bar").waitFor();
    expect(await rowIds(page)).toHaveLength(5);
    const stage = (await page.locator(".viewport-canvas canvas").boundingBox())!;
    await page.mouse.click(stage.x + stage.width / 2, stage.y + stage.height * 0.7);
    await page.locator(".placing-bar").waitFor({ state: "detached" });
    await expect.poll(async () => (await rowIds(page)).length).toBe(7);
    await undo(page);
    await expect.poll(async () => (await rowIds(page)).length).toBe(5);

    await page.locator(".sidebar button[title='Add fixtures or objects']").click();
    await page.getByRole("menuitem", { name: "Add Object…" }).click();
    await dialog.locator(".add-objects-search").fill("zeppelin");
    await expect.poll(() => dialog.locator(".add-objects-list p").textContent()).toBe("No object matches.");
    await page.keyboard.press("Escape");
    await expect.poll(() => dialog.count()).toBe(0);
    await page.close();
  });

  it("says there is no 3D preview without WebGL", async () => {
    const page = await open({ noWebgl: true });
    await page.locator(".sidebar button[title='Add fixtures or objects']").click();
    await page.getByRole("menuitem", { name: "Add Object…" }).click();
    await page.locator('.add-objects [data-category="staging"]').click();
    await page.locator('.add-objects [data-entry="box"]').click();
    await expect.poll(() => page.locator(".object-preview").textContent()).toBe("No 3D preview: WebGL isn't available.");
    await page.close();
  });

  it("notes what an array makes and holds it to 2 to 200 objects", async () => {
    const page = await open();
    await row(page, "box").click();
    await inspector(page).getByRole("button", { name: "Make Array…" }).click();
    const dialog = page.locator(".array-dialog");
    const note = dialog.locator(".array-note");
    const make = dialog.getByRole("button", { name: "Make Copies" });
    const input = (label: string) => dialog.locator(".inspector-field", { has: page.locator(`label:text-is("${label}")`) }).locator("input");
    expect(await note.textContent()).toBe("Makes 4 new objects, 5 in all with this one.");
    await input("Count").fill("250");
    await input("Count").press("Enter");
    await expect.poll(() => note.textContent()).toBe("Makes 199 new objects, 200 in all with this one.");

    await dialog.getByRole("button", { name: "Grid" }).click();
    for (const [cols, rows, text, enabled] of [
      ["15", "15", "At most 200 objects in all; this makes 225.", false],
      ["1", "1", "Needs at least two objects in all.", false],
      ["2", "1", "Makes 1 new object, 2 in all with this one.", true],
    ] as const) {
      await input("Columns").fill(cols);
      await input("Rows").fill(rows);
      await input("Rows").press("Enter");
      await expect.poll(() => note.textContent()).toBe(text);
      expect(await make.isEnabled()).toBe(enabled);
    }
    await make.click();
    await expect.poll(async () => (await rowIds(page)).length).toBe(6);
    await page.close();
  });
});

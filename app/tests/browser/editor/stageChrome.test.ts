import { describe, expect, it } from "vitest";
import type { Page } from "playwright-core";
import { screenshot } from "../support";
import { useChromium } from "../support/useChromium";
import { openEditor } from "./openEditor";

// The stage's chrome in the editor, on the shell double: its toolbar, the layout classes the
// chrome follows, the empty-stage card and show mode.
const chromium = useChromium();

const bareShow = {
  version: 15,
  haze: 0.4,
  updatedAt: "2026-01-01T00:00:00.000Z",
  roomLight: 0,
  fixtures: [],
  objects: [
    { id: "booth", kind: "booth", ref: "booth", position: [0, 0, 1.5], rotation: [0, 0, 0] },
    { id: "truss", kind: "truss", ref: "truss", position: [0, 0, -2.9], rotation: [0, 0, 0] },
  ],
};

const open = (viewport = { width: 1440, height: 860 }, storage?: Record<string, string>) =>
  openEditor(chromium.browser, { url: `${chromium.server.url}index.html`, stageVisible: true, viewport, storage, replies: { load_show: { value: bareShow } } });

const layout = (page: Page) => page.evaluate(() => ({ ...(document.querySelector(".editor-stage") as HTMLElement).dataset }));

describe("the stage's chrome", () => {
  it("offers its tools, commits a haze drag as one undo step, and starts show mode", async () => {
    const { page, double } = await open();
    const tools = page.getByRole("toolbar", { name: "Stage tools" });
    await tools.waitFor();
    // The stage started and its programs compiled.
    await page.waitForFunction(() => (window as unknown as { __lumvikStage?: { view: { passes: { warmup: { programs: { pending: number } } } } } }).__lumvikStage?.view.passes.warmup.programs.pending === 0, null, { timeout: 30_000 });
    expect(await tools.getByRole("button", { name: "Move" }).getAttribute("aria-pressed")).toBe("true");
    await tools.getByRole("button", { name: "Rotate" }).click();
    expect(await tools.getByRole("button", { name: "Rotate" }).getAttribute("aria-pressed")).toBe("true");
    expect(await tools.getByRole("button", { name: "Undo" }).isDisabled()).toBe(true);

    // A drag of the haze slider with a pause longer than the undo history's merge window:
    // one gesture, one undo step.
    const haze = tools.getByRole("slider", { name: "Haze" });
    const box = (await haze.boundingBox())!;
    const at = (fraction: number) => [box.x + box.width * fraction, box.y + box.height / 2] as const;
    await page.mouse.move(...at(0.4));
    await page.mouse.down();
    await page.mouse.move(...at(0.55), { steps: 3 });
    await page.waitForTimeout(1500);
    await page.mouse.move(...at(0.75), { steps: 3 });
    await page.mouse.up();
    await expect.poll(async () => Number(await haze.inputValue())).toBeGreaterThan(0.6);
    await expect.poll(() => tools.getByRole("button", { name: "Undo" }).isDisabled()).toBe(false);
    await tools.getByRole("button", { name: "Undo" }).click();
    await expect.poll(() => haze.inputValue()).toBe("0.4");
    expect(await tools.getByRole("button", { name: "Undo" }).isDisabled()).toBe(true);

    await double.waitForCall("save_show").catch(() => undefined);
    await tools.getByRole("button", { name: "Show mode" }).click();
    await expect.poll(() => page.evaluate(() => document.documentElement.dataset.showMode ?? null)).toBe("true");
    expect(await page.textContent(".show-mode-hint")).toBe("Click or press a key to go back");
    expect(await page.locator(".stage-tools").count()).toBe(0);
    await page.keyboard.press("x");
    await expect.poll(() => page.evaluate(() => document.documentElement.dataset.showMode ?? null)).toBe(null);
    await page.close();
  });

  it("shows the empty-stage card for a booth and a truss, and its two ways to begin", async () => {
    const { page } = await open();
    await page.waitForSelector(".empty-stage-card");
    expect(await page.textContent(".empty-stage-card p")).toBe("No fixtures in this show yet.");
    expect(await page.locator(".empty-stage-card button").allTextContents()).toEqual(["Import from SoundSwitch…", "Add Fixtures"]);
    await screenshot(page, "editor-empty-stage");
    await page.close();
  });

  it("sizes the chrome by the viewport's width and follows the window's resizing", async () => {
    const { page } = await open();
    const sized = async () => {
      const width = await page.evaluate(() => document.querySelector(".editor-stage")!.getBoundingClientRect().width);
      return { width, size: (await layout(page)).size };
    };
    await expect.poll(async () => (await sized()).size, { timeout: 10_000 }).toBe("wide");
    await page.setViewportSize({ width: 760, height: 800 });
    // A frame of the software-drawn stage can take a while before the layout runs.
    await expect.poll(async () => (await sized()).size, { timeout: 10_000 }).not.toBe("wide");
    const narrow = await sized();
    expect(narrow.size).toBe(narrow.width < 560 ? "narrow" : "compact");
    expect((await layout(page)).toolsLayout).toBe("row");
    await page.close();
  });

  it("selects the light clicked on the stage, in the lights panel too", async () => {
    const lit = {
      ...bareShow,
      fixtures: [
        { id: "par", name: "Par", fixtureId: "generic/par-rgb", modeId: "3ch", universe: 0, address: 1, position: [-3.5, 0, -0.5], rotation: [0, 0, 0] },
      ],
    };
    const { page } = await openEditor(chromium.browser, {
      url: `${chromium.server.url}index.html`,
      stageVisible: true,
      replies: { load_show: { value: lit } },
    });
    await page.waitForFunction(() => (window as unknown as { __lumvikStage?: { view: { editor: { screenPosition(id: string): unknown } } } }).__lumvikStage?.view.editor.screenPosition("par"));
    const at = await page.evaluate(() => (window as unknown as { __lumvikStage: { view: { editor: { objectScreenPosition(id: string): unknown; screenPosition(id: string): { x: number; y: number } } } } }).__lumvikStage.view.editor.screenPosition("par"));
    // A little above the fixture's foot: its body.
    await page.mouse.click(at.x, at.y - 6);
    await expect.poll(() => page.getAttribute('.light-row[data-id="par"]', "aria-selected"), { timeout: 10_000 }).toBe("true");
    await page.close();
  });

  it("holds no 3D view while hidden, and makes one when first shown, with what was chosen meanwhile", async () => {
    const lit = {
      ...bareShow,
      fixtures: [{ id: "par", name: "Par", fixtureId: "generic/par-rgb", modeId: "3ch", universe: 0, address: 1, position: [-3.5, 0, -0.5], rotation: [0, 0, 0] }],
    };
    const { page, double } = await openEditor(chromium.browser, {
      url: `${chromium.server.url}index.html`,
      replies: { load_show: { value: lit } },
      init: (page) =>
        page.addInitScript(() => {
          const w = window as unknown as { glContexts: number };
          w.glContexts = 0;
          const plain = HTMLCanvasElement.prototype.getContext;
          HTMLCanvasElement.prototype.getContext = function (this: HTMLCanvasElement, kind: string, ...rest: unknown[]) {
            if (kind.startsWith("webgl")) w.glContexts++;
            return (plain as (...a: unknown[]) => unknown).call(this, kind, ...rest);
          } as typeof plain;
        }),
    });
    type Probe = { glContexts: number; __lumvikStage?: { view: { editor: { editing: { selection: unknown }; screenPosition(id: string): unknown } } } };
    const contexts = () => page.evaluate(() => (window as unknown as Probe).glContexts);
    await page.locator('.light-row[data-id="par"]').click();
    await expect.poll(() => page.getAttribute('.light-row[data-id="par"]', "aria-selected")).toBe("true");
    expect(await contexts()).toBe(0);
    expect(await page.locator(".viewport-canvas canvas").count()).toBe(0);

    await double.emit("lumvik://stage-visible", true);
    await page.waitForFunction(() => (window as unknown as Probe).__lumvikStage?.view.editor.screenPosition("par"));
    // The view takes the selection once it has its fixtures: on a busy machine a frame later.
    await expect.poll(() => page.evaluate(() => (window as unknown as Probe).__lumvikStage!.view.editor.editing.selection)).toEqual({ id: "par", also: [] });
    // Hidden again and shown again: the same view.
    await double.emit("lumvik://stage-visible", false);
    await page.waitForSelector('.editor-stage[data-visible="false"]');
    await double.emit("lumvik://stage-visible", true);
    await page.waitForSelector('.editor-stage[data-visible="true"]');
    expect(await contexts()).toBe(1);
    await page.close();
  });

  it("places the lights chosen in the library where the stage is clicked, as one undo step; Escape drops them", async () => {
    const { page, double } = await open();
    const chooseTwoPars = async () => {
      await page.locator(".empty-stage-card").getByRole("button", { name: "Add Fixtures" }).click();
      await page.getByRole("searchbox", { name: "Search fixtures" }).fill("rgb par");
      await page.locator('.model-row[data-id="generic/par-rgb"]').click();
      await page.getByRole("spinbutton", { name: "Quantity" }).fill("2");
      await page.getByRole("button", { name: "Add 2 fixtures" }).click();
      await page.getByRole("status", { name: "Placing the 2 × RGB par" }).waitFor();
    };
    await chooseTwoPars();
    expect(await page.getByRole("status", { name: "Placing the 2 × RGB par" }).textContent()).toContain("Click the stage to place 2 × RGB par");
    await page.keyboard.press("Escape");
    await page.locator(".placing-bar").waitFor({ state: "detached" });
    expect(await page.locator(".light-row").count()).toBe(0);

    await chooseTwoPars();
    const box = (await page.locator(".viewport-canvas canvas").boundingBox())!;
    await page.mouse.click(box.x + box.width / 2, box.y + box.height * 0.7);
    await page.locator(".placing-bar").waitFor({ state: "detached" });
    await expect.poll(() => page.locator('.light-row[aria-selected="true"]').count(), { timeout: 10_000 }).toBe(2);
    // Side by side, 1.2 m apart, where the click was: on the 0.05 m grid, not the front rows.
    const saved = async () => ((await double.callsOf("save_show")).at(-1)?.show as { fixtures: Array<{ position: number[] }> } | undefined)?.fixtures ?? [];
    await expect.poll(async () => (await saved()).length, { timeout: 10_000 }).toBe(2);
    const [a, b] = (await saved()).map((f) => f.position);
    expect(b![0]! - a![0]!).toBeCloseTo(1.2, 6);
    expect(a![2]).toBe(b![2]);
    expect(Math.abs((a![0]! + 0.6) / 0.05 - Math.round((a![0]! + 0.6) / 0.05))).toBeLessThan(1e-6);
    await page.getByRole("button", { name: "Undo" }).click();
    await expect.poll(() => page.locator(".light-row").count()).toBe(0);
    await page.close();
  }, 120_000);

  it("draws at the stage quality the user set, at start and when the settings change it", async () => {
    const { page } = await openEditor(chromium.browser, {
      url: `${chromium.server.url}index.html`,
      stageVisible: true,
      storage: { "lumvik-stage-quality": "low" },
      replies: { load_show: { value: bareShow } },
    });
    const quality = () => page.evaluate(() => (window as unknown as { __lumvikStage?: { view: { passes: { quality: string } } } }).__lumvikStage?.view.passes.quality ?? null);
    await expect.poll(quality, { timeout: 20_000 }).toBe("low");
    // The settings window writes the store; this window hears of it through a storage event.
    await page.evaluate(() => {
      localStorage.setItem("lumvik-stage-quality", "max");
      window.dispatchEvent(new StorageEvent("storage", { key: "lumvik-stage-quality", newValue: "max" }));
    });
    await expect.poll(quality).toBe("max");
    await page.close();
  });

  it.each([
    ["at 100 %", {}],
    ["at 200 % in German", { "lumvik-ui-zoom": "2", "lumvik-language": "de" }],
  ])("keeps the top bar's tools inside the bar between the panels, %s", async (_, storage) => {
    const { page } = await open({ width: 1280, height: 800 }, storage);
    await page.locator(".top-bar .camera-views").waitFor();
    const outside = () =>
      page.evaluate(() => {
        const bar = document.querySelector(".top-bar")!.getBoundingClientRect();
        return [...document.querySelectorAll<HTMLElement>(".top-bar-tools > *, .camera-views > *")]
          .filter((tool) => tool.offsetParent !== null)
          .map((tool) => ({ tool: tool.className || tool.tagName, box: tool.getBoundingClientRect() }))
          .filter(({ box }) => box.left < bar.left - 0.5 || box.right > bar.right + 0.5)
          .map(({ tool, box }) => `${tool}: left edge ${Math.round(box.left - bar.left)} px from the bar's, right edge ${Math.round(box.right - bar.right)} px from the bar's`);
      });
    await expect.poll(outside).toEqual([]);
    await page.close();
  });

  it.each([
    ["at 100 %", {}],
    // The panel is narrower than the menu's usual width there: the menu keeps inside it.
    ["at 200 % in German", { "lumvik-ui-zoom": "2", "lumvik-language": "de" }],
  ])("opens the sidebar's add menu where the pointer reaches each of its items, %s", async (_, storage) => {
    const { page } = await open({ width: 1280, height: 800 }, storage);
    await page.locator(".sidebar button[aria-haspopup='menu']").click();
    const items = page.getByRole("menuitem");
    await expect.poll(() => items.count()).toBeGreaterThan(0);
    // The element under each item's centre is the item itself, not the stage beside the panel,
    // and every item lies wholly inside the panel (which clips what sticks out).
    const placed = await items.evaluateAll((all) => {
      const panel = document.querySelector(".sidebar")!.getBoundingClientRect();
      return all.map((item) => {
        const box = item.getBoundingClientRect();
        const reached = item.contains(document.elementFromPoint(box.left + box.width / 2, box.top + box.height / 2));
        const inside = box.left >= panel.left && box.right <= panel.right;
        return { text: item.textContent, reached, inside };
      });
    });
    expect(placed.filter((p) => !p.reached || !p.inside)).toEqual([]);
    await page.close();
  });
});

import { describe, expect, it } from "vitest";
import type { Page } from "playwright-core";
import { useChromium } from "../support/useChromium";
import { openEditor } from "./openEditor";

// The stage's gestures as the editor takes them, on the shell double: what a click, a box or
// a gizmo drag does to the editor's selection, its undo history and the show it keeps; and a
// light hovered in the lights panel, measured on the stage as one hovered there.
const chromium = useChromium();

type V3 = [number, number, number];
type Point = { x: number; y: number };

const light = (id: string, fixtureId: string, modeId: string, address: number, position: V3, extra: Record<string, unknown> = {}) => ({
  id, name: id, fixtureId, modeId, universe: 0, address, position, rotation: [0, 0, 0], ...extra,
});
const show = {
  version: 15,
  haze: 0.2,
  roomLight: 0.6,
  updatedAt: "2026-01-01T00:00:00.000Z",
  fixtures: [
    light("par", "generic/par-rgb", "3ch", 1, [-1.6, 0, 1.5]),
    light("par2", "generic/par-rgb", "3ch", 4, [-0.9, 0, 1.5]),
    // Stored hanging but not yet on the truss: the editor hangs it on the nearest one.
    light("head", "generic/spot", "11ch", 10, [-0.3, 0, 0], { placement: "hanging" }),
  ],
  objects: [
    { id: "truss", kind: "truss", ref: "generic", name: "Truss", position: [0, 0, -2.9], rotation: [0, 0, 0] },
    // Far enough from the stage's right edge for the gizmo's x handle, which points right.
    { id: "crate", kind: "box", ref: "generic", name: "Crate", position: [1.5, 0, 1.5], rotation: [0, 0, 0], params: { w: 1, h: 1, d: 1 } },
    // In line with the crate along x: a small drag of the crate snaps back onto it.
    { id: "crate2", kind: "box", ref: "generic", name: "Crate 2", position: [1.5, 0, 4], rotation: [0, 0, 0], params: { w: 1, h: 0.5, d: 1 } },
  ],
};

type Probe = {
  view: {
    canvas: HTMLCanvasElement;
    cam: { cameraPose(): { position: V3; target: V3 } };
    editor: {
      ndcOf(x: number, y: number, z: number): V3;
      objectScreenPosition(id: string): Point | null;
      aiming: { measureDrawn(): { labels: string[]; chip: string | null } };
      editing: {
        selection: { id: string | null; also: string[] };
        gizmoHandles(): { x: boolean; y: boolean; z: boolean } | null;
        gizmoHandlePoint(name: string): Point | null;
        guidesShown: number;
        dragging: boolean;
      };
    };
  };
  objects?: unknown;
};
type Held = {
  frames: { budget: unknown; applyRung(rung: unknown): void };
  passes: { topRung(): unknown; warmup: { programs: { pending: number } } };
};
const probe = () => (window as unknown as { __lumvikStage: Probe }).__lumvikStage;

async function open(): Promise<Page> {
  const { page } = await openEditor(chromium.browser, {
    url: `${chromium.server.url}index.html`,
    stageVisible: true,
    viewport: { width: 1440, height: 900 },
    replies: { load_show: { value: show } },
  });
  await page.waitForFunction(() => !!(window as unknown as { __lumvikStage?: Probe }).__lumvikStage?.view.editor.objectScreenPosition("crate"));
  // One rung held, its programs compiled: a rung the ladder steps to during a drag changes the
  // canvas (the gestures are what is tested here, not the ladder).
  await page.evaluate(() => {
    const view = (window as unknown as { __lumvikStage: { view: Held } }).__lumvikStage.view;
    view.frames.budget = null;
    view.frames.applyRung(view.passes.topRung());
  });
  await page.waitForFunction(() => (window as unknown as { __lumvikStage: { view: Held } }).__lumvikStage.view.passes.warmup.programs.pending === 0, null, { timeout: 30_000 });
  // The page points below are taken from the camera once it holds still.
  let last = "";
  for (let tries = 0; tries < 50; tries++) {
    const pose = JSON.stringify(await page.evaluate(() => (window as unknown as { __lumvikStage: Probe }).__lumvikStage.view.cam.cameraPose()));
    if (pose === last) break;
    last = pose;
    await page.waitForTimeout(200);
  }
  return page;
}

const pageOf = (page: Page, p: V3) =>
  page.evaluate((q) => {
    const view = (window as unknown as { __lumvikStage: Probe }).__lumvikStage.view;
    const [x, y] = view.editor.ndcOf(q[0], q[1], q[2]);
    const r = view.canvas.getBoundingClientRect();
    return { x: r.left + ((x + 1) / 2) * r.width, y: r.top + ((1 - y) / 2) * r.height };
  }, p);
const selection = (page: Page) => page.evaluate(() => (window as unknown as { __lumvikStage: Probe }).__lumvikStage.view.editor.editing.selection);
const handle = (page: Page, name: string) => page.evaluate((n) => (window as unknown as { __lumvikStage: Probe }).__lumvikStage.view.editor.editing.gizmoHandlePoint(n), name);
const selectedRows = (page: Page) => page.$$eval('.light-row[aria-selected="true"]', (rows) => rows.map((r) => (r as HTMLElement).dataset.id));
const undoButton = (page: Page) => page.getByRole("toolbar", { name: "Stage tools" }).getByRole("button", { name: "Undo" });

async function drag(page: Page, from: Point, path: Point[], during?: () => Promise<void>): Promise<void> {
  await page.mouse.move(from.x, from.y);
  await page.mouse.down();
  for (const p of path) await page.mouse.move(p.x, p.y, { steps: 4 });
  await during?.();
  await page.mouse.up();
}

async function selectOnStage(page: Page, id: string): Promise<void> {
  const at = (await page.evaluate((i) => (window as unknown as { __lumvikStage: Probe }).__lumvikStage.view.editor.objectScreenPosition(i), id))!;
  await page.mouse.click(at.x, at.y);
  await expect.poll(async () => (await selection(page)).id).toBe(id);
}

// The software-drawn stage makes each of these slow on a busy machine.
describe("the stage's gestures in the editor", { timeout: 120_000 }, () => {
  it("drops the selection on a 3 px drag over the empty stage, and box-selects only the lights a box covers whole", async () => {
    const page = await open();
    await page.locator('.light-row[data-id="par"]').click();
    await expect.poll(() => selectedRows(page)).toEqual(["par"]);
    const empty = await pageOf(page, [0.3, 0, -1.5]);
    await drag(page, empty, [{ x: empty.x + 3, y: empty.y }]);
    await expect.poll(() => selectedRows(page)).toEqual([]);
    await page.locator(".inspector-body .stage-inspector").waitFor();

    // A box round the first par whose right edge cuts the second one through its middle.
    const [par, par2] = [await pageOf(page, [-1.6, 0.15, 1.5]), await pageOf(page, [-0.9, 0.15, 1.5])];
    await page.keyboard.down("Shift");
    await drag(page, { x: par.x - 60, y: par.y - 60 }, [{ x: par2.x, y: par.y + 40 }]);
    await page.keyboard.up("Shift");
    await expect.poll(() => selectedRows(page)).toEqual(["par"]);
    await page.close();
  });

  it("hangs a light stored as hanging on the truss, where it only slides: no z handle", async () => {
    const page = await open();
    await page.locator('.light-row[data-id="head"]').click();
    await expect.poll(() => page.evaluate(() => (window as unknown as { __lumvikStage: Probe }).__lumvikStage.view.editor.editing.gizmoHandles())).toEqual({ x: true, y: false, z: false });
    expect(await page.locator('.light-row[data-id="head"] .light-on').textContent()).toBe("On Truss");
    await page.close();
  });

  it("keeps an object dragged back to where it started selected, drawn there, with nothing to undo", async () => {
    const page = await open();
    await selectOnStage(page, "crate");
    const x = (await handle(page, "X"))!;
    let dragging = false;
    await drag(page, x, [{ x: x.x + 80, y: x.y }, { x: x.x, y: x.y }], async () => {
      dragging = await page.evaluate(() => (window as unknown as { __lumvikStage: Probe }).__lumvikStage.view.editor.editing.dragging);
    });
    expect(dragging).toBe(true);
    await page.waitForTimeout(200);
    expect(await selection(page)).toEqual({ id: "crate", also: [] });
    expect(await page.locator(".inspector-body input").first().inputValue()).toBe("Crate");
    expect(await undoButton(page).isDisabled()).toBe(true);
    // Drawn where the show has it: the handle is back where the drag began.
    const back = (await handle(page, "X"))!;
    expect(Math.hypot(back.x - x.x, back.y - x.y)).toBeLessThan(1);
    await page.close();
  });

  it("shows snap guides on a drag, none with Alt held, and commits the Alt drag as one undo step", async () => {
    const page = await open();
    await selectOnStage(page, "crate");
    // Pixels of a drag along x by `metres` at the crate.
    const pixels = async (metres: number) => (await pageOf(page, [1.5 + metres, 0, 1.5])).x - (await pageOf(page, [1.5, 0, 1.5])).x;
    const guidesWhileDragging = async (alt: boolean, metres: number) => {
      const x = (await handle(page, "X"))!;
      const dx = await pixels(metres);
      if (alt) await page.keyboard.down("Alt");
      let guides = -1;
      await drag(page, x, [{ x: x.x + dx, y: x.y }], async () => {
        guides = await page.evaluate(() => (window as unknown as { __lumvikStage: Probe }).__lumvikStage.view.editor.editing.guidesShown);
      });
      if (alt) await page.keyboard.up("Alt");
      return guides;
    };
    // A few centimetres: the crate snaps back in line with the other one, so nothing changes.
    expect(await guidesWhileDragging(false, 0.04)).toBeGreaterThan(0);
    expect(await undoButton(page).isDisabled()).toBe(true);
    expect(await guidesWhileDragging(true, 0.2)).toBe(0);
    await expect.poll(() => undoButton(page).isDisabled()).toBe(false);
    await undoButton(page).click();
    await expect.poll(() => undoButton(page).isDisabled()).toBe(true);
    expect(await selection(page)).toEqual({ id: "crate", also: [] });
    await page.close();
  });

  it("measures a light hovered in the lights panel while measuring, and forgets it when the pointer leaves", async () => {
    const page = await open();
    const chip = () => page.evaluate(() => (window as unknown as { __lumvikStage: Probe }).__lumvikStage.view.editor.aiming.measureDrawn().chip);
    await page.getByRole("toolbar", { name: "Stage tools" }).getByRole("button", { name: "Measure" }).click();
    expect(await chip()).toBeNull();
    await page.locator('.light-row[data-id="par2"]').hover();
    await expect.poll(chip, { timeout: 10_000 }).toMatch(/^par2/);
    await page.mouse.move(5, 5);
    await expect.poll(chip, { timeout: 10_000 }).toBeNull();
    await page.close();
  });
});

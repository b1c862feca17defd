import { describe, expect, it } from "vitest";
import type { Page } from "playwright-core";
import { screenshot } from "../support";
import { useChromium } from "../support/useChromium";
import { openEditor } from "./openEditor";

// The editor's floor plan in Chromium, on the shell double: zooming, box selection, labels and
// measure mode over a generic stage with a booth, a row of lights and a tight cluster.
const chromium = useChromium();

const light = (id: string, x: number, z: number, address: number) => ({
  id,
  name: `Light ${id}`,
  fixtureId: "test/unknown",
  modeId: "8ch",
  universe: 0,
  address,
  position: [x, 0, z],
  rotation: [0, 0, 0],
});

const show = {
  version: 15,
  haze: 0.4,
  updatedAt: "2026-01-01T00:00:00.000Z",
  roomLight: 0,
  fixtures: [
    light("a", -4, 2, 1),
    light("b", -3, 2, 9),
    light("c", -2, 2, 17),
    ...[0, 1, 2, 3, 4].map((i) => light(`k${i}`, 3 + 0.15 * i, 2, 25 + 8 * i)),
  ],
  objects: [{ id: "booth", kind: "booth", ref: "generic", name: "DJ booth", position: [0, 0, -2.55], rotation: [0, 0, 0], params: { model: "generic/wedding-booth", color: "black" } }],
};

interface ViewState {
  zoom: number;
  x: number;
  z: number;
  left: number;
  top: number;
  width: number;
  height: number;
}

const canvas = ".floor-plan-canvas";

const readView = (page: Page): Promise<ViewState> =>
  page.evaluate((selector) => {
    const el = document.querySelector(selector) as HTMLCanvasElement;
    const rect = el.getBoundingClientRect();
    return { zoom: Number(el.dataset.zoom), x: Number(el.dataset.x), z: Number(el.dataset.z), left: rect.left, top: rect.top, width: rect.width, height: rect.height };
  }, canvas);

const onScreen = (v: ViewState, x: number, z: number): [number, number] => [v.left + v.width / 2 + (x - v.x) * v.zoom, v.top + v.height / 2 + (z - v.z) * v.zoom];
const onFloor = (v: ViewState, sx: number, sy: number): [number, number] => [v.x + (sx - v.left - v.width / 2) / v.zoom, v.z + (sy - v.top - v.height / 2) / v.zoom];

async function openPlan() {
  const { page } = await openEditor(chromium.browser, { url: `${chromium.server.url}index.html`, stageVisible: true, storage: { "lumvik-units": "metric" }, replies: { load_show: { value: show } } });
  await page.getByRole("button", { name: "2D" }).click();
  await page.waitForSelector(`${canvas}[data-zoom]`);
  return page;
}

type Box = { x: number; y: number; w: number; h: number };
const overlap = (a: Box, b: Box) => a.x < b.x + b.w && b.x < a.x + a.w && a.y < b.y + b.h && b.y < a.y + a.h;

describe("the floor plan", () => {
  it("zooms between 4 and 400 px/m, buttons about the selection and the wheel about the pointer", async () => {
    const page = await openPlan();
    const plan = page.locator(".floor-plan");

    // Select light a, then zoom in: it stays where it is on screen.
    const before = await readView(page);
    await page.mouse.click(...onScreen(before, -4, 2));
    await page.waitForSelector(`${canvas}[data-selected="1"]`);
    await plan.getByRole("button", { name: "Zoom in" }).click();
    const after = await readView(page);
    expect(after.zoom).toBeCloseTo(before.zoom * 1.25, 2);
    const [ax, ay] = onScreen(after, -4, 2);
    const [bx, by] = onScreen(before, -4, 2);
    expect(Math.abs(ax - bx)).toBeLessThan(0.5);
    expect(Math.abs(ay - by)).toBeLessThan(0.5);

    for (let i = 0; i < 30; i++) await plan.getByRole("button", { name: "Zoom in" }).click();
    expect((await readView(page)).zoom).toBe(400);
    for (let i = 0; i < 40; i++) await plan.getByRole("button", { name: "Zoom out" }).click();
    expect((await readView(page)).zoom).toBe(4);

    // Ctrl and the wheel: the floor point under the pointer stays under it.
    await plan.getByRole("button", { name: "Fit" }).click();
    const fitted = await readView(page);
    const pointer: [number, number] = [fitted.left + fitted.width * 0.3, fitted.top + fitted.height * 0.6];
    const floorBefore = onFloor(fitted, ...pointer);
    await page.mouse.move(...pointer);
    await page.keyboard.down("Control");
    await page.mouse.wheel(0, -100);
    await page.keyboard.up("Control");
    await expect.poll(async () => (await readView(page)).zoom).toBeGreaterThan(fitted.zoom);
    const zoomed = await readView(page);
    expect(zoomed.zoom).toBeCloseTo(fitted.zoom * Math.exp(0.2), 1);
    const floorAfter = onFloor(zoomed, ...pointer);
    expect(floorAfter[0]).toBeCloseTo(floorBefore[0], 2);
    expect(floorAfter[1]).toBeCloseTo(floorBefore[1], 2);

    // Scrolling without a modifier pans.
    await page.mouse.wheel(0, 120);
    await expect.poll(async () => (await readView(page)).z).toBeGreaterThan(zoomed.z);
    expect((await readView(page)).zoom).toBe(zoomed.zoom);
    await page.close();
  });

  it("selects in a box only the items wholly inside it", async () => {
    const page = await openPlan();
    const v = await readView(page);
    // From an empty spot round lights a and b; the box ends on the middle of light c.
    const from = onScreen(v, -4.5, 1.5);
    const to = onScreen(v, -2, 2.5);
    await page.mouse.move(...from);
    await page.mouse.down();
    await page.mouse.move(from[0] + 10, from[1] + 10, { steps: 2 });
    await page.mouse.move(...to, { steps: 5 });
    await page.mouse.up();
    await page.getByText("2 fixtures selected").waitFor();
    const listed = await page.locator(".inspector-body").textContent();
    expect(listed).toContain("Light a");
    expect(listed).toContain("Light b");
    expect(listed).not.toContain("Light c");
    await page.close();
  });

  it("labels fixtures from 16 px/m without overlaps, and measure mode dimensions the room", async () => {
    const page = await openPlan();
    const plan = page.locator(".floor-plan");
    const labels = async () => JSON.parse((await page.getAttribute(canvas, "data-labels")) ?? "[]") as (Box & { id: string })[];
    while ((await readView(page)).zoom >= 16) await plan.getByRole("button", { name: "Zoom out" }).click();
    expect(await labels()).toEqual([]);
    while ((await readView(page)).zoom < 60) await plan.getByRole("button", { name: "Zoom in" }).click();
    const shown = await labels();
    expect(shown.map((l) => l.id)).toEqual(expect.arrayContaining(["a", "b", "c", "k0"]));
    // The cluster's labels would sit on each other: only some are drawn.
    expect(shown.filter((l) => l.id.startsWith("k")).length).toBeLessThan(5);
    shown.forEach((a, i) => shown.slice(i + 1).forEach((b) => expect(overlap(a, b)).toBe(false)));

    await page.getByRole("toolbar", { name: "Stage tools" }).getByRole("button", { name: "Measure" }).click();
    await expect.poll(async () => JSON.parse((await page.getAttribute(canvas, "data-marks")) ?? "[]")).toEqual(["14 m", "12 m"]);
    await screenshot(page, "editor-floor-plan");
    await page.close();
  });
});

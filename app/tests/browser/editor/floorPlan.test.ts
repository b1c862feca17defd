import { describe, expect, it } from "vitest";
import type { Page } from "playwright-core";
import { screenshot } from "../support";
import { useChromium } from "../support/useChromium";
import { openEditor } from "./openEditor";

// The editor's floor plan in Chromium, on the shell double: zooming, box selection, labels,
// measure mode, distributing along a dragged line or around a clicked object, and placing by a
// click, over a generic stage with a booth, a truss, a row of lights and a tight cluster.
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
  objects: [
    { id: "booth", kind: "booth", ref: "generic", name: "DJ booth", position: [0, 0, -2.55], rotation: [0, 0, 0], params: { model: "generic/wedding-booth", color: "black" } },
    { id: "truss", kind: "truss", ref: "generic", name: "Truss", position: [0, 0, 4.5], rotation: [0, 0, 0], params: { width: 6, height: 3 } },
  ],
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
  return (await openPlanWithDouble()).page;
}

async function openPlanWithDouble() {
  const { page, double } = await openEditor(chromium.browser, { url: `${chromium.server.url}index.html`, stageVisible: true, storage: { "lumvik-units": "metric" }, replies: { load_show: { value: show } } });
  await page.getByRole("button", { name: "2D" }).click();
  await page.waitForSelector(`${canvas}[data-zoom]`);
  return { page, double };
}

type Saved = { fixtures: { id: string; position: [number, number, number]; rotation: [number, number, number]; attach?: { to: string } }[] };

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

  it("distributes the selection along a dragged line and around a clicked object; Escape and a smaller selection end the picking", async () => {
    const { page, double } = await openPlanWithDouble();
    const v = await readView(page);
    const saved = async () => ((await double.callsOf("save_show")).at(-1)?.show as Saved | undefined) ?? null;
    const placeOf = async (id: string) => (await saved())?.fixtures.find((f) => f.id === id) ?? null;
    const drag = async (from: [number, number], to: [number, number]) => {
      await page.mouse.move(...from);
      await page.mouse.down();
      await page.mouse.move(from[0] + 10, from[1], { steps: 2 });
      await page.mouse.move(...to, { steps: 6 });
      await page.mouse.up();
    };
    const arrange = async (item: string) => {
      await page.getByRole("toolbar", { name: "Stage tools" }).getByRole("button", { name: "Arrange" }).click();
      await page.getByRole("menuitem", { name: item }).click();
    };
    const prompt = page.locator(".plan-pick-bar");
    // Lights a, b and c, in a box.
    await drag(onScreen(v, -4.5, 1.5), onScreen(v, -1.5, 2.5));
    await page.getByText("3 fixtures selected").waitFor();

    await arrange("Distribute Along a Line");
    expect(await prompt.textContent()).toBe("Drag a line where they go" + "Cancel (Esc)");
    await screenshot(page, "editor-floor-plan-picking");
    await drag(onScreen(v, -5, 3.5), onScreen(v, 5, 3.5));
    await expect.poll(() => placeOf("c").then((f) => f?.position[0]), { timeout: 10_000 }).toBeCloseTo(5, 1);
    for (const [id, x] of [["a", -5], ["b", 0]] as const) {
      const f = (await placeOf(id))!;
      expect(f.position[0]).toBeCloseTo(x, 1);
      expect(f.position[2]).toBeCloseTo(3.5, 1);
    }
    await prompt.waitFor({ state: "detached" });

    // Around the booth: each light faces its centre.
    await arrange("Distribute Around an Object");
    expect(await prompt.textContent()).toContain("Click an object");
    await page.mouse.click(...onScreen(v, 0, -2.55));
    await expect.poll(() => placeOf("a").then((f) => f?.position[2]), { timeout: 10_000 }).toBeLessThan(0);
    for (const id of ["a", "b", "c"]) {
      const { position: [x, , z], rotation } = (await placeOf(id))!;
      const facing = (Math.atan2(0 - x, -2.55 - z) * 180) / Math.PI;
      expect(Math.abs(((rotation[1] - facing + 540) % 360) - 180)).toBeLessThan(0.6);
    }
    await prompt.waitFor({ state: "detached" });

    // Escape ends the picking and keeps the selection; so does nothing else picked.
    await arrange("Distribute Along a Line");
    await prompt.waitFor();
    await page.keyboard.press("Escape");
    await prompt.waitFor({ state: "detached" });
    expect(await page.getByText("3 fixtures selected").count()).toBe(1);

    // Down to one selected, the picking ends.
    await arrange("Distribute Around an Object");
    await prompt.waitFor();
    await page.locator('.light-row[data-id="a"]').click();
    await prompt.waitFor({ state: "detached" });
    await page.close();
  });

  it("places what waits on a click of the plan: on the floor, or hung on the truss clicked", async () => {
    const { page, double } = await openPlanWithDouble();
    const v = await readView(page);
    const added = async () => ((await double.callsOf("save_show")).at(-1)?.show as Saved | undefined)?.fixtures.filter((f) => !/^(a|b|c|k\d)$/.test(f.id)) ?? [];
    const placeOne = async (search: string, id: string, at: [number, number]) => {
      await page.locator(".sidebar button[title='Add fixtures or objects']").click();
      await page.getByRole("menuitem", { name: "Add Fixtures…" }).click();
      await page.getByRole("searchbox", { name: "Search fixtures" }).fill(search);
      await page.locator(`.model-row[data-id="${id}"]`).click();
      await page.getByRole("button", { name: "Add fixture", exact: true }).click();
      await page.locator(".placing-bar").waitFor();
      await page.mouse.click(...onScreen(v, ...at));
      await page.locator(".placing-bar").waitFor({ state: "detached" });
    };
    await placeOne("rgb par", "generic/par-rgb", [2, 0.5]);
    await expect.poll(async () => (await added()).length, { timeout: 10_000 }).toBe(1);
    expect((await added())[0].position).toEqual([2, 0, 0.5]);
    await placeOne("spot moving", "generic/spot", [1, 4.5]);
    await expect.poll(async () => (await added()).length, { timeout: 10_000 }).toBe(2);
    const head = (await added())[1];
    expect(head.attach?.to).toBe("truss");
    expect(head.position[0]).toBe(1);
    await page.close();
  });
});

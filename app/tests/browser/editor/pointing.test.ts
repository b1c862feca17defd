import { describe, expect, it } from "vitest";
import type { Page } from "playwright-core";
import { screenshot, type ShellDouble } from "../support";
import { useChromium } from "../support/useChromium";
import { openEditor } from "./openEditor";

type V3 = [number, number, number];

// Pointing the heads of an open scene on the editor's stage, on the shell double: a click aims
// the picked heads where the stage is clicked (walls along their own surface) as one undo step
// of the scene, where placing takes the floor behind a wall; the spots warn of heads that cannot
// get there, as the scene editor does; and the footprint's tag keeps inside the picture.
const chromium = useChromium();

const head = (id: string, position: V3, extra: Record<string, unknown> = {}) => ({
  id, name: id, fixtureId: "generic/spot", modeId: "14ch", universe: 0, address: 1, position, rotation: [0, 0, 0], ...extra,
});
const aimScene = (ids: string[], points: Record<string, V3> = {}) => ({
  id: "aim",
  name: "Aim",
  fadeIn: 0,
  fadeOut: 0,
  lights: ids.map((fixtureId) => ({ fixtureId, intensity: 1, color: null, strobe: null, point: points[fixtureId] ?? null, position: null, movement: null, attributes: null })),
});
const headsShow = (sceneIds: string[], points: Record<string, V3> = {}) => ({
  version: 15,
  haze: 0.2,
  roomLight: 0.6,
  updatedAt: "2026-01-01T00:00:00.000Z",
  // The generic stage with a wall on its left, at x = −7.
  space: "generic-stage",
  spaceEdit: { leftWall: true },
  fixtures: [
    head("hung", [-1, 2.8, -2], { placement: "hanging", attach: { to: "truss", mount: "under", t: 0.33 } }),
    head("hung-2", [1, 2.8, -2], { placement: "hanging", attach: { to: "truss", mount: "under", t: 0.67 }, address: 20 }),
    head("upright", [4, 3, -3], { address: 40 }),
  ],
  objects: [{ id: "truss", kind: "truss", ref: "", position: [0, 0, -2], rotation: [0, 0, 0], params: { width: 6, height: 3 } }],
  scenes: [aimScene(sceneIds, points)],
});

interface Probe {
  view: {
    cam: { setCamera(position: V3, target: V3): void };
    camera: { updateMatrixWorld(): void };
    canvas: HTMLCanvasElement;
    editor: {
      ndcOf(x: number, y: number, z: number): V3;
      aiming: {
        pointSpotsShown(): { id: string; point: V3; color: string; flat: boolean; mark: boolean }[];
        setPointSpots(spots: { id: string; point: V3; selected: boolean; mark: boolean }[]): void;
        pointTagShown(): string | null;
      };
      editing: { surfaceUnder(x: number, y: number): { point: V3 } | null };
    };
  };
}
// The page's stage probe (types only: they are erased from the functions run in the page).
type W = { __lumvikStage?: Probe };

// A fixed camera, its matrices brought up to date at once (a loaded machine may not draw a
// frame before the next click).
const aimCamera = (page: Page, position: V3, target: V3) =>
  page.evaluate(
    ([p, t]) => {
      const view = (window as unknown as W).__lumvikStage!.view;
      view.cam.setCamera(p, t);
      view.camera.updateMatrixWorld();
    },
    [position, target] as const,
  );

// The editor with the scene "Aim" lighting these heads (the rest of the show's heads unlit).
async function openHeads(sceneIds: string[] = [], points: Record<string, V3> = {}): Promise<{ page: Page; double: ShellDouble }> {
  const { page, double } = await openEditor(chromium.browser, {
    url: `${chromium.server.url}index.html`,
    stageVisible: true,
    replies: { load_show: { value: headsShow(sceneIds, points) }, set_menu_state: { value: null }, updates_enabled: { value: false }, soundswitch_projects: { value: [] } },
  });
  await page.waitForFunction(() => (window as unknown as W).__lumvikStage?.view.editor.ndcOf(0, 0, 0));
  await aimCamera(page, [0, 5, 11], [0, 1, 0]);
  return { page, double };
}

// Page coordinates of a stage point.
const project = (page: Page, p: V3) =>
  page.evaluate((q) => {
    const view = (window as unknown as W).__lumvikStage!.view;
    const [x, y] = view.editor.ndcOf(q[0], q[1], q[2]);
    const rect = view.canvas.getBoundingClientRect();
    return { x: rect.left + ((x + 1) / 2) * rect.width, y: rect.top + ((1 - y) / 2) * rect.height };
  }, p);

const spots = (page: Page) => page.evaluate(() => (window as unknown as W).__lumvikStage!.view.editor.aiming.pointSpotsShown());

// Opens the scene (which picks the heads it lights) and starts pointing with the stage's tool.
async function point(page: Page): Promise<void> {
  await page.getByRole("tab", { name: "Scenes" }).click();
  await page.locator(".scene-row", { hasText: "Aim" }).click();
  await page.getByRole("toolbar", { name: "Stage tools" }).getByRole("button", { name: "Point" }).click();
  await page.locator(".point-bar").waitFor();
}

type SavedLight = { fixtureId: string; point: V3 | null };
const savedPoints = async (double: ShellDouble) => {
  const show = (await double.callsOf("save_show")).at(-1)?.show as { scenes?: { lights: SavedLight[] }[] } | undefined;
  return (show?.scenes?.[0]?.lights ?? []).map((l) => l.point);
};

describe("pointing heads on the stage", () => {
  it("spreads the scene's heads along a wall clicked, and across the floor clicked, each click one undo step", async () => {
    const { page, double } = await openHeads(["hung", "hung-2"]);
    await point(page);
    expect(await page.locator(".point-bar").textContent()).toContain("Pointing 2 heads · click the stage");
    await page.locator(".point-bar").getByRole("button", { name: "Fan" }).click();

    // The left wall: a fan across it runs along z, on the wall.
    await aimCamera(page, [1, 2.5, 6], [-7, 1.5, -1]);
    const wall = await project(page, [-7, 1.5, -1]);
    await page.mouse.click(wall.x, wall.y);
    await expect.poll(async () => (await spots(page)).length, { timeout: 10_000 }).toBe(2);
    const onWall = await spots(page);
    await screenshot(page, "editor-pointing-wall");
    for (const s of onWall) expect(s.point[0]).toBeCloseTo(-7, 1);
    expect(Math.abs(onWall[0].point[2] - onWall[1].point[2])).toBeCloseTo(1.3, 1);

    // The floor: the same fan runs along x.
    await aimCamera(page, [0, 5, 11], [0, 1, 0]);
    const floor = await project(page, [0, 0, 2]);
    await page.mouse.click(floor.x, floor.y);
    await expect.poll(async () => (await spots(page))[0].point[1], { timeout: 10_000 }).toBeCloseTo(0, 2);
    const onFloor = await spots(page);
    expect(Math.abs(onFloor[0].point[0] - onFloor[1].point[0])).toBeCloseTo(1.3, 1);
    expect(onFloor[0].point[2]).toBeCloseTo(onFloor[1].point[2], 2);
    // The points are the scene's own.
    const near = (axis: number, value: number) => async () => (await savedPoints(double)).map((p) => !!p && Math.abs(p[axis] - value) < 0.05);
    await expect.poll(near(1, 0), { timeout: 10_000 }).toEqual([true, true]);

    // Pointing ends; the scene stays open with its picked heads marked where they point.
    await page.keyboard.press("Escape");
    await page.locator(".point-bar").waitFor({ state: "detached" });
    expect((await spots(page)).map((s) => s.mark)).toEqual([true, true]);

    // Undo takes back the floor click alone: the heads point at the wall again.
    await page.evaluate(() => (document.activeElement as HTMLElement | null)?.blur());
    await page.keyboard.press("Control+z");
    await expect.poll(near(0, -7), { timeout: 10_000 }).toEqual([true, true]);
    await page.close();
  }, 90_000);

  it("shows the arrangement the heads' points make, in the Position card and on the bar, and words where they point", async () => {
    // A fan around (0, 0, 2), away from every place; the last arrangement chosen is the same point.
    const { page } = await openHeads(["hung", "hung-2"], { hung: [-0.65, 0, 2], "hung-2": [0.65, 0, 2] });
    await page.getByRole("tab", { name: "Scenes" }).click();
    await page.locator(".scene-row", { hasText: "Aim" }).click();
    const card = page.locator(".position-card");
    const pressed = (scope: ReturnType<Page["locator"]>) => scope.getByRole("group", { name: "Spread" }).locator("[aria-pressed=true]").textContent();
    await expect.poll(() => card.locator(".point-row .muted").textContent(), { timeout: 10_000 }).toBe("Pointed on stage · Fan");
    expect(await pressed(card)).toBe("Fan");
    await card.getByRole("button", { name: "Point Again" }).click();
    const bar = page.locator(".point-bar");
    expect(await pressed(bar)).toBe("Fan");
    await screenshot(page, "editor-pointing-arrangement");
    // Choosing the same point brings them together: both name it now.
    await bar.getByRole("button", { name: "Same Point" }).click();
    await expect.poll(() => card.locator(".point-row .muted").textContent(), { timeout: 10_000 }).toBe("Pointed on stage");
    expect(await pressed(bar)).toBe("Same Point");
    expect(await pressed(card)).toBe("Same Point");
    await page.close();
  }, 90_000);

  it("places on the floor through a wall while placing, where pointing takes the wall", async () => {
    const { page, double } = await openHeads();
    await page.locator(".sidebar button[title='Add fixtures or objects']").click();
    await page.getByRole("menuitem", { name: "Add Fixtures…" }).click();
    await page.getByRole("searchbox", { name: "Search fixtures" }).fill("rgb par");
    await page.locator('.model-row[data-id="generic/par-rgb"]').click();
    await page.getByRole("button", { name: "Add fixture", exact: true }).click();
    await page.locator(".placing-bar").waitFor();
    const wall = await project(page, [-2.5, 1, -4]);
    await page.mouse.click(wall.x, wall.y);
    await page.locator(".placing-bar").waitFor({ state: "detached" });
    const placed = async () => {
      const show = (await double.callsOf("save_show")).at(-1)?.show as { fixtures: { id: string; position: V3 }[] } | undefined;
      return show?.fixtures.find((f) => !f.id.startsWith("hung") && f.id !== "upright") ?? null;
    };
    await expect.poll(placed, { timeout: 10_000 }).not.toBeNull();
    // Stood on the floor, not hung on the wall the pointer was over.
    expect((await placed())!.position[1]).toBe(0);
    await page.close();
  }, 90_000);


  it("draws a head that cannot reach its point in the warning colour, as the scene editor warns, and a point past a wall flat", async () => {
    const { page } = await openHeads(["upright"]);
    await point(page);
    // The upright head cannot tip down to the floor beside its foot.
    const below = await project(page, [4.3, 0, -2.8]);
    await page.mouse.click(below.x, below.y);
    await expect.poll(async () => (await spots(page)).map((s) => [s.id, s.color]), { timeout: 10_000 }).toEqual([["upright", "warning"]]);
    await expect.poll(() => page.locator('.chip:has(.chip-pick[data-fixture="upright"]) .warn').getAttribute("title"), { timeout: 10_000 }).toBe("upright can’t reach its point");
    await page.keyboard.press("Escape");
    const shown = await page.evaluate(() => {
      const view = (window as unknown as W).__lumvikStage!.view;
      view.editor.aiming.setPointSpots([{ id: "hung", point: [0, 1, -6], selected: false, mark: false }]);
      return view.editor.aiming.pointSpotsShown();
    });
    expect(shown.map((s) => [s.color, s.flat])).toEqual([["other", true]]);
    await page.close();
  }, 90_000);

  it("puts the footprint's tag beside it, on its left near the picture's right edge", async () => {
    const { page } = await openHeads(["hung"]);
    await point(page);
    const tagAt = async (fraction: number) => {
      const box = (await page.locator(".viewport-canvas canvas").boundingBox())!;
      await page.mouse.click(box.x + box.width * fraction, box.y + box.height * 0.75);
      await expect.poll(() => page.evaluate(() => (window as unknown as W).__lumvikStage!.view.editor.aiming.pointTagShown()), { timeout: 10_000 }).toMatch(/ · spot .+\nFloor$/);
      return page.evaluate(() => {
        const tag = document.querySelector<HTMLElement>(".stage-tag")!;
        const t = tag.getBoundingClientRect();
        const c = document.querySelector(".viewport-canvas canvas")!.getBoundingClientRect();
        return { side: tag.dataset.side, middle: (t.top + t.height / 2 - c.top) / c.height };
      });
    };
    const middle = await tagAt(0.6);
    expect(middle.side).toBe("right");
    // Beside the footprint low in the picture, not pulled up to the toolbar along the top.
    expect(middle.middle).toBeGreaterThan(0.5);
    expect((await tagAt(0.97)).side).toBe("left");
    await screenshot(page, "editor-pointing-tag");
    await page.close();
  }, 90_000);
});

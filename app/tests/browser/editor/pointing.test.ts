import { describe, expect, it } from "vitest";
import type { Page } from "playwright-core";
import { screenshot, type ShellDouble } from "../support";
import { useChromium } from "../support/useChromium";
import { openEditor } from "./openEditor";

type V3 = [number, number, number];

// Placing on the editor's stage, on the shell double: where pointing takes a wall with its own
// normal, placing takes the floor behind it.
const chromium = useChromium();

const head = (id: string, position: V3, extra: Record<string, unknown> = {}) => ({
  id, name: id, fixtureId: "generic/spot", modeId: "14ch", universe: 0, address: 1, position, rotation: [0, 0, 0], ...extra,
});
const headsShow = {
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
};

interface Probe {
  view: {
    setCamera(position: V3, target: V3): void;
    camera: { updateMatrixWorld(): void };
    ndcOf(x: number, y: number, z: number): V3;
    canvas: HTMLCanvasElement;
    pointSpotsShown(): { id: string; point: V3; color: string; flat: boolean; mark: boolean }[];
    setPointSpots(spots: { id: string; point: V3; selected: boolean; mark: boolean }[]): void;
    pointTagShown(): string | null;
    editing: { surfaceUnder(x: number, y: number): { point: V3 } | null };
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
      view.setCamera(p, t);
      view.camera.updateMatrixWorld();
    },
    [position, target] as const,
  );

async function openHeads(): Promise<{ page: Page; double: ShellDouble }> {
  const { page, double } = await openEditor(chromium.browser, { url: `${chromium.server.url}index.html`, stageVisible: true, replies: { load_show: { value: headsShow } } });
  await page.waitForFunction(() => (window as unknown as W).__lumvikStage?.view.ndcOf(0, 0, 0));
  await aimCamera(page, [0, 5, 11], [0, 1, 0]);
  return { page, double };
}

// Page coordinates of a stage point.
const project = (page: Page, p: V3) =>
  page.evaluate((q) => {
    const view = (window as unknown as W).__lumvikStage!.view;
    const [x, y] = view.ndcOf(q[0], q[1], q[2]);
    const rect = view.canvas.getBoundingClientRect();
    return { x: rect.left + ((x + 1) / 2) * rect.width, y: rect.top + ((1 - y) / 2) * rect.height };
  }, p);

describe("pointing heads on the stage", () => {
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

});

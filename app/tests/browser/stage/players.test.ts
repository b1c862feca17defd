import { beforeAll, describe, expect, it } from "vitest";
import type { Page } from "playwright-core";
import { screenshot } from "../support";
import { useStagePage } from "./stagePage";
import { HEAD_A, testShow } from "./testShow";
import type { StageHandle } from "./page/main";
import type { Autoloop, Scene, SceneLight } from "../../../src/show/sceneRecords/records";

type Rgb = [number, number, number];

// The scene and autoloop players on the stage page with no DMX arriving: what they show
// reaches the stage through the same path as live DMX.
describe("scene and autoloop players on the stage", () => {
  const stage = useStagePage(testShow);
  let page: Page;
  let clock = 1000;
  beforeAll(() => {
    page = stage.page;
  });

  const light = (fixtureId: string, l: Partial<SceneLight>): SceneLight => ({
    fixtureId, intensity: null, color: null, strobe: null, point: null, position: null, movement: null, attributes: null, ...l,
  });
  const washLight = (color: [number, number, number]) => light("wash-a", { intensity: 1, color });
  const scene = (lights: SceneLight[], fade = 0): Scene => ({ id: "s", name: "S", lights, fadeIn: fade, fadeOut: fade });

  // Draws a few frames at the players' time `ms`, the stage's clock moving on with them.
  async function drawAt(ms: number): Promise<void> {
    await page.evaluate((t) => window.__stage!.players.setClock(t), ms);
    for (let i = 0; i < 3; i++) {
      clock += 16;
      await page.evaluate((t) => window.__stage!.step(t), clock);
    }
  }

  // Mean colour around the middle of the wash's beam (it hangs at HEAD_A, pan and tilt centred).
  const beam = (): Promise<Rgb> =>
    page.evaluate(([x, y, z]) => {
      const s = window.__stage as StageHandle;
      const at = s.project(x, y, z);
      return s.regionMean(at.x - 7, at.y - 15, 14, 30);
    }, [HEAD_A.x, HEAD_A.y / 2, HEAD_A.z] as const);

  it("shows a red scene on the wash's beam and returns it to live DMX when the scene closes", async () => {
    await drawAt(0);
    const dark = await beam();
    await page.evaluate((s) => window.__stage!.players.showScene(s), scene([washLight([255, 0, 0])]));
    await drawAt(0);
    const red = await beam();
    await screenshot(page, "players-scene-red");
    expect(red[0]).toBeGreaterThan(dark[0] + 25);
    expect(red[0]).toBeGreaterThan(red[2] + 15);
    await page.evaluate(() => window.__stage!.players.showScene(null));
    await drawAt(0);
    const live = await beam();
    expect(Math.abs(live[0] - dark[0])).toBeLessThan(8);
  });

  it("previews a fade: the beam brightens, holds, then darkens again", async () => {
    await page.evaluate((s) => window.__stage!.players.showScene(s), scene([washLight([255, 255, 255])], 2));
    await page.evaluate(() => {
      window.__stage!.players.setClock(10_000);
      window.__stage!.players.playFade(2, 2);
    });
    const at = async (seconds: number) => {
      await drawAt(10_000 + seconds * 1000);
      const c = await beam();
      return c[0] + c[1] + c[2];
    };
    const before = await at(0.5);
    const rising = await at(2);
    const full = await at(4);
    const falling = await at(6);
    const after = await at(7.5);
    expect(rising).toBeGreaterThan(before + 10);
    expect(full).toBeGreaterThan(rising + 10);
    expect(falling).toBeLessThan(full - 10);
    expect(after).toBeLessThan(falling - 10);
    await page.evaluate(() => window.__stage!.players.showScene(null));
  });

  it("changes the wash's colour over time under a colour-chase autoloop", async () => {
    const autoloop: Autoloop = {
      id: "chase", name: "Chase", bars: 8,
      steps: [{
        id: "step", name: "", beats: 32,
        lights: [washLight([255, 255, 255]), light("wash-b", { intensity: 1 })],
        effects: [{
          id: "e", kind: "color-chase", fixtureIds: null, color: [255, 0, 0], background: [0, 0, 255],
          beatLength: 1, direction: "forward", order: "left-to-right",
        }],
      }],
    };
    await page.evaluate((l) => {
      window.__stage!.players.setClock(0);
      window.__stage!.players.showAutoloop(l);
    }, autoloop);
    // One bar lasts 1875 ms at 128 beats a minute: wash-a (left) is red in bar 1, blue in bar 2.
    await drawAt(900);
    const first = await beam();
    await screenshot(page, "players-chase-red");
    await drawAt(1875 + 900);
    const second = await beam();
    await screenshot(page, "players-chase-blue");
    expect(first[0]).toBeGreaterThan(first[2] + 15);
    expect(second[2]).toBeGreaterThan(second[0] + 15);
    await page.evaluate(() => window.__stage!.players.showAutoloop(null));
  });
});

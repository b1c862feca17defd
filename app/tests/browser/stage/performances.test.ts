import { beforeAll, describe, expect, it } from "vitest";
import type { Page } from "playwright-core";
import { useStagePage } from "./stagePage";
import { testShow } from "./testShow";

// The reveal and show mode on the stage page in Chromium: the camera performs and gives the
// picture and the pose back when it ends.
describe("stage performances", () => {
  const stage = useStagePage(testShow);
  let page: Page;
  beforeAll(() => {
    page = stage.page;
  });

  it("films the show in show mode and puts the camera back when it ends", async () => {
    const moves = await page.evaluate(() => {
      const s = window.__stage!;
      s.view.cam.jumpToView("front");
      let t = 10_000;
      s.step((t += 16));
      const before = s.view.cam.cameraPose();
      s.view.editor.setShowMode(true);
      const poses: string[] = [];
      for (let i = 0; i < 60; i++) {
        s.step((t += 250));
        poses.push(JSON.stringify(s.view.cam.cameraPose()));
      }
      const showing = s.view.performance.showing;
      s.view.editor.setShowMode(false);
      s.step((t += 16));
      return { before, after: s.view.cam.cameraPose(), distinct: new Set(poses).size, showing, still: s.view.performance.showing };
    });
    expect(moves.showing).toBe(true);
    expect(moves.still).toBe(false);
    expect(moves.distinct).toBeGreaterThan(30);
    for (let i = 0; i < 3; i++) {
      expect(moves.after.position[i]).toBeCloseTo(moves.before.position[i], 5);
      expect(moves.after.target[i]).toBeCloseTo(moves.before.target[i], 5);
    }
  });

  it("darkens for a reveal and gives full exposure back at once when a key is pressed", async () => {
    const dark = await page.evaluate(() => {
      const s = window.__stage!;
      s.view.editor.reveal(true);
      let t = 50_000;
      for (let i = 0; i < 40; i++) s.step((t += 16));
      return { exposure: s.view.renderer.toneMappingExposure, revealing: s.view.performance.revealing };
    });
    expect(dark.revealing).toBe(true);
    expect(dark.exposure).toBeLessThan(0.1);
    await page.keyboard.press("Shift");
    const after = await page.evaluate(() => ({ exposure: window.__stage!.view.renderer.toneMappingExposure, revealing: window.__stage!.view.performance.revealing }));
    expect(after).toEqual({ exposure: 1, revealing: false });
  });
});

import { describe, expect, it } from "vitest";
import type { Page } from "playwright-core";
import { collectPageErrors, installShellDouble, statusFixture, type DoubleReply, type ShellDouble } from "../support";
import { useChromium } from "../support/useChromium";
import { testShow } from "./testShow";

// The mini window's page, built as users get it, on the shell double.
const chromium = useChromium();

async function openMini(
  options: { storedPose?: string; replies?: Record<string, DoubleReply> } = {},
): Promise<{ page: Page; double: ShellDouble; errors: string[] }> {
  const page = await chromium.browser.newPage({ viewport: { width: 480, height: 360 } });
  const errors = collectPageErrors(page);
  if (options.storedPose !== undefined) {
    await page.addInitScript((pose) => localStorage.setItem("lumvik-mini-camera", pose), options.storedPose);
  }
  const double = await installShellDouble(page, {
    replies: {
      get_appearance: { value: { reduceTransparency: false, macos: null } },
      list_user_fixtures: { value: { fixtures: [], broken: [] } },
      subscribe_dmx: { value: null },
      get_status: { value: statusFixture({ activeShow: "club" }) },
      get_stage_visible: { value: true },
      load_show: { value: testShow },
      ...options.replies,
    },
  });
  await page.goto(chromium.server.url + "mini.html");
  await page.waitForSelector(".mini-stage");
  return { page, double, errors };
}

const cameraPose = async (page: Page) => {
  await page.waitForFunction(() => "__lumvikStage" in window);
  return page.evaluate(() => (window as unknown as { __lumvikStage: { view: { cam: { cameraPose(): unknown } } } }).__lumvikStage.view.cam.cameraPose());
};

describe("the mini stage", () => {
  it("draws the active show and reads it again on a save of that show only", async () => {
    const { page, double, errors } = await openMini();
    await expect.poll(() => page.getAttribute(".mini-stage", "data-fixtures")).toBe(String(testShow.fixtures.length));
    expect(await double.callsOf("load_show")).toEqual([{ id: "club" }]);

    await double.emit("lumvik://show-saved", "another");
    await page.waitForTimeout(200);
    expect(await double.callsOf("load_show")).toHaveLength(1);
    await double.emit("lumvik://show-saved", "club");
    await double.waitForCall("load_show", 2);
    expect(errors).toEqual([]);
    await page.close();
  });

  it("puts the camera where it was left and ignores a damaged pose", async () => {
    const stored = { position: [3, 2.5, 6], target: [0, 1, -2] };
    const kept = await openMini({ storedPose: JSON.stringify(stored) });
    const pose = (await cameraPose(kept.page)) as typeof stored;
    for (const key of ["position", "target"] as const) pose[key].forEach((n, i) => expect(n).toBeCloseTo(stored[key][i], 6));
    await kept.page.close();

    for (const damaged of ['{"position":[1,2],"target":[0,0,0]}', "not json"]) {
      const { page, errors } = await openMini({ storedPose: damaged });
      const pose = (await cameraPose(page)) as { position: number[] };
      expect(pose.position).toHaveLength(3);
      expect(pose.position).not.toEqual([1, 2]);
      expect(errors).toEqual([]);
      await page.close();
    }
  });

  it("pins the window and then offers the drag strip; opens the main window", async () => {
    const { page, double } = await openMini({ replies: { set_mini_pinned: { value: statusFixture({ activeShow: "club", miniPinned: true, showsRev: 2 }) }, open_main_window: { value: null } } });
    expect(await page.locator(".mini-drag-strip").count()).toBe(0);
    await page.getByRole("button", { name: "Keep on screen" }).click();
    expect(await double.waitForCall("set_mini_pinned")).toEqual([{ pinned: true }]);
    await page.waitForSelector(".mini-drag-strip");
    expect(await page.getAttribute(".mini-pin", "title")).toBe("Pinned: stays on screen");
    await page.getByRole("button", { name: "Open lumvik" }).click();
    await double.waitForCall("open_main_window");
    await page.close();
  });

  it("says why the show can't be drawn", async () => {
    const { page } = await openMini({ replies: { load_show: { error: "show.json is damaged: it is not JSON" } } });
    await expect.poll(() => page.textContent(".mini-problem")).toBe("Couldn't read the show: show.json is damaged: it is not JSON");
    await page.close();
  });
});

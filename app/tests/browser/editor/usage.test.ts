import { describe, expect, it } from "vitest";
import { useChromium } from "../support/useChromium";
import { editorStatus, openEditor } from "./openEditor";

// Usage statistics of the editor on the shell double: lights added from the library and placed
// on the stage are told as "fixture_added" after the figures that count them, and only while
// the user shares usage statistics.
const chromium = useChromium();

const emptyShow = { version: 15, haze: 0.2, roomLight: 0.6, updatedAt: "2026-01-01T00:00:00.000Z", fixtures: [], objects: [] };

describe("usage statistics of added lights", () => {
  it.each([
    [true, ["report_usage 3", "track_usage fixture_added 3"]],
    [false, []],
  ])("with sharing %s, tells of three lights placed: %j", async (share, expected) => {
    const { page, double } = await openEditor(chromium.browser, {
      url: `${chromium.server.url}index.html`,
      stageVisible: true,
      replies: {
        get_status: { value: editorStatus({ analyticsConsent: share }) },
        load_show: { value: emptyShow },
        report_usage: { value: null },
        track_usage: { value: null },
        set_menu_state: { value: null },
        updates_enabled: { value: false },
        soundswitch_projects: { value: [] },
      },
    });
    await page.locator(".sidebar button[title='Add fixtures or objects']").click();
    await page.getByRole("menuitem", { name: "Add Fixtures…" }).click();
    await page.getByRole("searchbox", { name: "Search fixtures" }).fill("rgb par");
    await page.locator('.model-row[data-id="generic/par-rgb"]').click();
    await page.getByLabel("Quantity", { exact: true }).fill("3");
    await page.keyboard.press("Tab");
    await page.getByRole("button", { name: "Add 3 fixtures" }).click();
    await page.locator(".placing-bar").waitFor();
    const canvas = (await page.locator(".viewport-canvas canvas").boundingBox())!;
    await page.mouse.click(canvas.x + canvas.width / 2, canvas.y + canvas.height * 0.8);
    await page.locator(".placing-bar").waitFor({ state: "detached" });
    // What the page told, in order, from the first report that counts three lights.
    const told = async () => {
      const calls = (await double.calls()).filter((c) => c.cmd === "report_usage" || c.cmd === "track_usage");
      const lines = calls.map((c) =>
        c.cmd === "report_usage"
          ? `report_usage ${(c.args.usage as { lights: number }).lights}`
          : `track_usage ${(c.args.event as { event: string }).event} ${(c.args.event as { quantity?: number }).quantity}`,
      );
      return lines.slice(Math.max(0, lines.indexOf("report_usage 3")));
    };
    if (share) await expect.poll(told, { timeout: 10_000 }).toEqual(expected);
    else {
      await double.waitForCall("save_show");
      expect(await told()).toEqual(expected);
    }
    await page.close();
  }, 90_000);
});

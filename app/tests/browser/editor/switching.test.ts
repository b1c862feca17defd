import { describe, expect, it } from "vitest";
import { testPagesDir, useChromium } from "../support/useChromium";
import { editorStatus, openEditor } from "./openEditor";

// Switching shows right after an edit: the edit is saved to the show it was made in before
// the native side switches. The test page's inspector edits the show's haze, as the later
// panels will.
const chromium = useChromium(testPagesDir);

describe("switching shows", () => {
  it.each([
    ["switching", "switch_show"],
    ["creating a show", "create_show"],
  ])("after an edit, %s first saves it to the old show", async (_case, command) => {
    const club = editorStatus({ activeShow: "club", showsRev: 2 });
    const { page, double } = await openEditor(chromium.browser, {
      url: `${chromium.server.url}tests/browser/pages/editor.html`,
      // Paused: the 400 ms save timer never fires on its own, so the edit is surely unsaved.
      clock: new Date("2026-03-05T21:07:00"),
      replies: {
        load_show: { value: { version: 15, fixtures: [], haze: 0.35, updatedAt: "2026-01-01T00:00:00.000Z" } },
        save_show: { value: null, delayMs: 150 },
        switch_show: { value: club },
        create_show: { value: club },
      },
    });
    await double.waitForCall("load_show");
    await page.click(".test-edit");
    await page.click(".show-button");
    if (command === "switch_show") {
      await page.click(".show-list >> text=Club");
    } else {
      await page.click("text=New Show…");
      await page.click("button:has-text('Create')");
    }
    // The save's answer comes 150 ms later.
    await page.clock.runFor(200);
    await double.waitForCall(command);
    const log = (await double.log()).filter((line) => /save_show|switch_show|create_show/.test(line));
    expect(log.slice(0, 3)).toEqual(["call save_show", "reply save_show", `call ${command}`]);
    const [saved] = await double.callsOf("save_show");
    expect(saved).toMatchObject({ id: "gig", show: { haze: 0.5 } });
    await page.close();
  });
});

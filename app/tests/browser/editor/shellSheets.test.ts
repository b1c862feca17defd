import { describe, expect, it } from "vitest";
import type { Page } from "playwright-core";
import { useChromium } from "../support/useChromium";
import { editorStatus, idleNode, openEditor } from "./openEditor";

// The editor's own sheets and bars in Chromium with the shell double: the replay
// transport on a fake clock, the update sheet's notes and progress, the settings dialog
// and the get-started card.
const chromium = useChromium();
const start = new Date("2026-03-05T21:07:00");
const open = (options: Omit<Parameters<typeof openEditor>[1], "url"> = {}) =>
  openEditor(chromium.browser, { url: `${chromium.server.url}index.html`, ...options });

const playback = (more: Record<string, unknown> = {}) => ({
  file: "set.lumvikrec",
  positionMs: 1000,
  durationMs: 5000,
  playing: true,
  speed: 2,
  looping: false,
  music: false,
  ...more,
});
const replaying = (more: Record<string, unknown> = {}, showsRev = 2) => editorStatus({ source: "replay", playback: playback(more), showsRev });
const shownTime = (page: Page) => page.locator(".transport .time").first().textContent();

describe("the transport", () => {
  it("runs twice as fast at 2×, stops at the end, and seeks once per drag", async () => {
    const { page, double } = await open({ clock: start, replies: { get_status: { value: replaying() }, playback: { value: replaying({ playing: false }, 3) } } });
    await page.waitForSelector(".transport-only");
    expect(await shownTime(page)).toBe("0:01");
    await page.clock.runFor(1000);
    expect(await shownTime(page)).toBe("0:03");
    await page.clock.runFor(5000);
    expect(await shownTime(page)).toBe("0:05");

    const slider = page.locator('.transport input[type="range"]');
    await slider.fill("2000");
    await slider.fill("3500");
    // A status tick while dragging leaves the slider where the pointer holds it.
    await double.emit("lumvik://status", replaying({ positionMs: 4200 }, 4));
    await page.clock.runFor(500);
    expect(await slider.inputValue()).toBe("3500");
    expect(await double.callsOf("playback")).toEqual([]);
    await slider.dispatchEvent("pointerup");
    expect(await double.waitForCall("playback")).toEqual([{ action: "seek", value: 3500 }]);
    await page.close();
  });

  it("offers the DMX delay and holds the speed at 1× for a recording with its music", async () => {
    const { page } = await open({ replies: { get_status: { value: replaying({ music: true, speed: 1 }) } } });
    await page.waitForSelector(".transport-only");
    expect(await page.locator(".transport select").isDisabled()).toBe(true);
    expect(await page.locator(".dmx-delay").textContent()).toContain("DMX delay");
    await page.close();
  });
});

describe("the update sheet", () => {
  it("shows markup in the notes as text and the download in megabytes", async () => {
    const offer = {
      version: "0.36.0",
      currentVersion: "0.35.0",
      notes: "## New\n- <img src=x onerror=alert(1)>\n<script>window.__ran = true</script>",
      releaseNotes: [],
      ready: false,
    };
    const { page, double } = await open({
      replies: { updates_enabled: { value: true }, check_for_update: { value: offer }, download_update: { value: "0.36.0", delayMs: 60_000 } },
    });
    await double.emit("lumvik://editor-command", "app:check-updates");
    await page.waitForSelector(".update-sheet");
    const changelog = page.locator(".update-sheet .changelog");
    expect(await changelog.locator("img, script").count()).toBe(0);
    expect(await changelog.textContent()).toContain("<img src=x onerror=alert(1)>");
    expect(await changelog.textContent()).toContain("<script>window.__ran = true</script>");
    expect(await page.evaluate(() => (window as { __ran?: boolean }).__ran ?? false)).toBe(false);

    await page.click(".update-sheet button.primary");
    await double.waitForCall("download_update");
    await double.emit("lumvik://update-progress", { downloaded: 12_345_678, total: 50_000_000 });
    await expect.poll(() => page.locator(".update-progress [role=status]").textContent()).toBe("Downloading… 12.3 MB of 50.0 MB 25%");
    expect(await page.getAttribute(".update-progress [role=progressbar]", "aria-valuenow")).toBe("25");
    await page.close();
  });
});

describe("the settings dialog", () => {
  it("reads the stored steps and quality, offers no menu-bar switch on Linux and closes on Escape", async () => {
    const { page, double } = await open({
      storage: { "lumvik-snap": '{"step":0.2,"angle":45}', "lumvik-stage-quality": "high", "lumvik-units": "metric" },
      replies: { set_menu_state: { value: null } },
    });
    await double.emit("lumvik://menu", "app:settings");
    await page.waitForSelector(".settings-dialog");
    const choice = (label: string) => page.locator(".settings-dialog label.fr", { hasText: label }).locator("select");
    expect(await choice("Move step").inputValue()).toBe("0.05");
    expect(await choice("Turn step").inputValue()).toBe("45");
    expect(await choice("Stage quality").inputValue()).toBe("standard");
    expect(await page.locator(".settings-dialog", { hasText: "Keep running" }).count()).toBe(0);
    await page.keyboard.press("Escape");
    await expect.poll(() => page.locator(".settings-dialog").count()).toBe(0);
    await page.close();
  });
});

describe("the get-started card", () => {
  it("starts at the venue and asks to enable lumvik in SoundSwitch's device list once seen", async () => {
    const guide = { dismissed: false, done: [] };
    const show = {
      version: 15,
      fixtures: [{ id: "a", name: "A", fixtureId: "generic/par", modeId: "3ch", universe: 0, address: 1, position: [0, 0, 0], rotation: [0, 0, 0] }],
      haze: 0.35,
      updatedAt: "2026-01-01T00:00:00.000Z",
    };
    const { page } = await open({ replies: { get_status: { value: editorStatus({ guide }) }, set_guide: { value: editorStatus({ guide, showsRev: 5 }) } } });
    await page.waitForSelector(".guide-card");
    expect(await page.locator(".guide-stepper .step-current").textContent()).toBe("1Venue");
    await page.close();

    const discovered = editorStatus({ guide: { dismissed: false, done: ["lights"] }, node: { ...idleNode, lastPollMsAgo: 200, polls: 3 } });
    const second = await open({ replies: { get_status: { value: discovered }, load_show: { value: show }, set_guide: { value: discovered } } });
    await second.page.waitForSelector(".guide-card h3");
    expect(await second.page.locator(".guide-card h3").textContent()).toBe("Connect SoundSwitch");
    expect(await second.page.locator(".guide-instructions li").allTextContents()).toEqual([
      "In SoundSwitch, open the Art-Net settings",
      "Enable lumvik in its device list",
    ]);
    await second.page.close();
  });
});

import { describe, expect, it } from "vitest";
import type { Page } from "playwright-core";
import { screenshot } from "../support";
import { useChromium } from "../support/useChromium";
import { editorStatus, openEditor, twoShows } from "./openEditor";

// The editor's root in Chromium with the shell double: toasts, the update flow, menu
// commands in show mode, the show menu and its sheets, and recording.
const chromium = useChromium();

const toastText = (page: Page) => page.evaluate(() => document.querySelector(".toast")?.textContent ?? null);
const start = new Date("2026-03-05T21:07:00");
const open = (options: Omit<Parameters<typeof openEditor>[1], "url"> = {}) =>
  openEditor(chromium.browser, { url: `${chromium.server.url}index.html`, ...options });

describe("toasts", () => {
  it("keep an error 9 s and anything else 6 s; a replacement gets its full time", async () => {
    const { page, double } = await open({ clock: start, replies: { updates_enabled: { value: false } } });
    // The consent commands are not there yet: the answer is an error toast.
    await double.setReply("get_status", { value: editorStatus({ analyticsConsent: null }) });
    await double.emit("lumvik://status", editorStatus({ analyticsConsent: null, showsRev: 2 }));
    await page.click(".consent-card button.primary");
    await expect.poll(() => toastText(page)).toBe("Command set_analytics_consent not found");
    expect(await page.getAttribute(".toast", "class")).toBe("toast toast-error");
    await page.clock.runFor(8900);
    expect(await toastText(page)).not.toBeNull();
    await page.clock.runFor(200);
    expect(await toastText(page)).toBeNull();

    // A plain toast (a manual check that finds nothing) 5 s into an error toast.
    await double.setReply("check_for_update", { value: null });
    await page.click(".consent-card button.primary");
    await expect.poll(() => toastText(page)).toBe("Command set_analytics_consent not found");
    await page.clock.runFor(5000);
    await double.emit("lumvik://editor-command", "app:check-updates");
    await expect.poll(() => toastText(page)).toBe("You have the latest version.");
    await page.clock.runFor(5900);
    expect(await toastText(page)).toBe("You have the latest version.");
    await page.clock.runFor(200);
    expect(await toastText(page)).toBeNull();
    await page.close();
  });
});

describe("updates", () => {
  it("asks 4 s after start, and shows a found update as a chip", async () => {
    const offer = { version: "0.36.0", currentVersion: "0.35.0", notes: "", releaseNotes: [], ready: false };
    const { page, double } = await open({ clock: start, replies: { updates_enabled: { value: true }, check_for_update: { value: offer } } });
    await double.waitForCall("updates_enabled");
    await page.clock.runFor(3900);
    expect(await double.callsOf("check_for_update")).toEqual([]);
    await page.clock.runFor(200);
    expect(await double.waitForCall("check_for_update")).toEqual([{ manual: false }]);
    await page.waitForSelector(".update-capsule");
    expect(await page.getAttribute(".update-capsule", "title")).toBe("lumvik 0.36.0 is available");
    await page.close();
  });

  it("drops the quiet check once a manual one started, and a manual check that finds nothing says so", async () => {
    const { page, double } = await open({ clock: start, replies: { updates_enabled: { value: true }, check_for_update: { value: null } } });
    await page.clock.runFor(1000);
    await double.emit("lumvik://menu", "app:check-updates");
    await expect.poll(() => toastText(page)).toBe("You have the latest version.");
    await page.clock.runFor(6000);
    expect(await double.callsOf("check_for_update")).toEqual([{ manual: true }]);
    expect(await page.$(".update-capsule")).toBeNull();
    await page.close();
  });

  it.each([
    ["the running version", "0.35.0", "Updated to lumvik 0.35.0."],
    ["a stale version", "0.34.0", null],
  ])("after a restart into %s, says so or stays silent, and forgets it", async (_case, version, toast) => {
    const { page } = await open({ storage: { "lumvik-updating-to": version }, replies: { updates_enabled: { value: false } } });
    await page.waitForTimeout(300);
    expect(await toastText(page)).toBe(toast);
    expect(await page.evaluate(() => localStorage.getItem("lumvik-updating-to"))).toBeNull();
    if (toast) expect(await page.getAttribute(".toast", "class")).toBe("toast toast-done");
    await page.close();
  });
});

describe("menu commands", () => {
  it("in show mode only leave it", async () => {
    const { page, double } = await open();
    await expect.poll(() => double.listenerCount("lumvik://menu")).toBe(1);
    const marks = () => page.evaluate(() => ({ showMode: document.documentElement.dataset.showMode ?? null, sidebar: !!document.querySelector(".sidebar") }));
    await double.emit("lumvik://menu", "app:show-mode");
    await expect.poll(marks).toEqual({ showMode: "true", sidebar: true });
    await double.emit("lumvik://menu", "app:toggle-sidebar");
    await expect.poll(marks).toEqual({ showMode: null, sidebar: true });
    // Out of show mode the same command does its work.
    await double.emit("lumvik://menu", "app:toggle-sidebar");
    await expect.poll(marks).toEqual({ showMode: null, sidebar: false });
    expect(await page.evaluate(() => localStorage.getItem("lumvik-panels"))).toBe('{"sidebar":false,"inspector":true}');
    await page.close();
  });
});

describe("the show menu", () => {
  const entries = (page: Page) =>
    page.$$eval(".show-list button", (buttons: HTMLButtonElement[]) => buttons.map((b) => ({ text: b.textContent, disabled: b.disabled, title: b.title })));

  it("while recording offers only Rename, and other shows say why", async () => {
    const { page } = await open({ replies: { get_status: { value: editorStatus({ recording: { name: "Set", file: "set.lumvikrec", elapsedMs: 1000, frames: 40, music: null } }) } } });
    await page.click(".show-button");
    expect(await entries(page)).toEqual([
      { text: "✓Gig", disabled: false, title: "Gig" },
      { text: "Club", disabled: true, title: "Stop recording first" },
      { text: "New Show…", disabled: true, title: "Stop recording first" },
      { text: "Duplicate…", disabled: true, title: "Stop recording first" },
      { text: "Rename…", disabled: false, title: "" },
      { text: "Delete…", disabled: true, title: "Stop recording first" },
    ]);
    await page.close();
  });

  it("with one show can't delete it", async () => {
    const { page } = await open({ replies: { get_status: { value: editorStatus({ shows: [twoShows[0]] }) } } });
    await page.click(".show-button");
    expect((await entries(page)).at(-1)).toEqual({ text: "Delete…", disabled: true, title: "This is the only show" });
    await page.close();
  });

  it("keeps a refused new show's sheet open with the reason, and creates it on a second try", async () => {
    const { page, double } = await open({ replies: { create_show: { error: "Stop recording before changing shows." } } });
    await page.click(".show-button");
    await page.click("text=New Show…");
    expect(await page.inputValue("#show-name")).toBe("New Show");
    await page.fill("#show-name", "Wedding Saturday");
    await page.click(".starter >> text=Garden party");
    await page.click("button:has-text('Create')");
    await expect.poll(() => page.textContent(".sheet [role=alert]")).toBe("Stop recording before changing shows.");
    expect(await page.inputValue("#show-name")).toBe("Wedding Saturday");

    const created = editorStatus({ shows: [...twoShows, { id: "wedding-saturday", name: "Wedding Saturday" }], activeShow: "wedding-saturday", showsRev: 2 });
    await double.setReply("create_show", { value: created });
    await page.click("button:has-text('Create')");
    await page.waitForSelector(".sheet", { state: "detached" });
    const [create] = await double.callsOf("create_show");
    expect(create.name).toBe("Wedding Saturday");
    expect(create.stage).toMatchObject({ space: "outdoor-garden", roomLight: 0.2 });
    expect(await page.textContent(".show-button .show-name")).toBe("Wedding Saturday");
    await page.close();
  });
});

describe("recording", () => {
  it("starts a recording named by the moment when the name is left blank", async () => {
    const { page, double } = await open({ clock: start, replies: { start_recording: { value: editorStatus({ showsRev: 1 }) } } });
    await page.click(".record-button");
    expect(await page.getAttribute(".record-form input", "placeholder")).toBe("Show 2026-03-05 21.07");
    await page.fill(".record-form input", "   ");
    await page.click("text=Start Recording");
    const [args] = await double.waitForCall("start_recording");
    expect(args.name).toBe("Show 2026-03-05 21.07");
    await page.close();
  });
});

// The editor page at a glance, for the eye.
describe("the window", () => {
  it("lays out the top bar, both panels and the stage", async () => {
    const { page } = await open({ stageVisible: true });
    expect(await page.$$eval(".workspace > aside", (asides) => asides.map((a) => a.getAttribute("aria-label")))).toEqual(["Fixtures and show", "Inspector"]);
    expect(await page.$(".editor-stage canvas")).not.toBeNull();
    await page.waitForTimeout(1500);
    await screenshot(page, "editor-window");
    await page.close();
  });
});

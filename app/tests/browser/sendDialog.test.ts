import { describe, expect, it } from "vitest";
import { readFileSync } from "node:fs";
import type { Page } from "playwright-core";
import { collectPageErrors, installShellDouble, screenshot, type DoubleReply } from "./support";
import { testPagesDir, useChromium } from "./support/useChromium";

// "Send to SoundSwitch" in Chromium over the shell double. The venue file is the one the
// synthetic project generator wrote for the import tests: venue "Club" holds the two "Wash 7"
// pars of the test page's show; its third par is in no venue.
const chromium = useChromium(testPagesDir);

const venues = readFileSync(new URL("../../src/soundswitch/venue/testdata/import-review.bin", import.meta.url)).toString("base64");
const CLUB = "/home/dj/Music/SoundSwitch/Club.ssproj";
const CLUB_VENUE = "c0ffee00-1234-4abc-9def-0123456789ab";
const SENT_AT = Date.UTC(2026, 4, 2, 21, 30);

/** Banks 2 to 4 as a venue lists them before SoundSwitch saved Bank 1; slot 34 holds a DJ's look. */
const lookSlots = Array.from({ length: 96 }, (_, i) => {
  const number = 33 + i;
  return { number, name: number === 34 ? "Strobe Storm" : String(number), bank: null, empty: number !== 34, own: false };
});

const log = (entries: unknown[]): DoubleReply => ({ value: { sends: entries } });
const redSend = { atMs: SENT_AT, undoneAtMs: null, looks: [{ venue: CLUB_VENUE, slot: 33, name: "Red" }] };

async function openDialog(options: { hash?: object; replies?: Record<string, DoubleReply>; queued?: Record<string, DoubleReply[]> } = {}) {
  const page = await chromium.browser.newPage({ viewport: { width: 1280, height: 800 } });
  const errors = collectPageErrors(page);
  const double = await installShellDouble(page, {
    unscripted: "null",
    replies: {
      soundswitch_projects: { value: [{ path: CLUB, source: "openInSoundSwitch", exists: true }] },
      soundswitch_read: { value: { path: CLUB, id: "club", version: null, venues, venuesSize: 0, venuesSavedMs: 1 } },
      soundswitch_running: { value: "no" },
      soundswitch_look_slots: { value: lookSlots },
      soundswitch_sends: log([]),
      ...options.replies,
    },
    queued: options.queued,
  });
  const hash = options.hash ? `#${encodeURIComponent(JSON.stringify(options.hash))}` : "";
  await page.goto(`${chromium.server.url}tests/browser/pages/sendDialog.html${hash}`);
  await page.getByRole("dialog", { name: "Send to SoundSwitch" }).waitFor();
  return { page, double, errors };
}

const sendButton = (page: Page) => page.locator(".send-foot button.primary");
const message = (page: Page) => page.locator(".send-message");
const row = (page: Page, id: string) => page.locator(`.send-row[data-id="${id}"]`);

describe("the send dialog: SoundSwitch open or closed", () => {
  it("follows the running poll's three states, and reads the project again once SoundSwitch quits", async () => {
    const { page, double, errors } = await openDialog({ replies: { soundswitch_running: { value: "yes" } } });
    const state = page.locator(".send-running");
    await state.getByText("Quit SoundSwitch to send").waitFor();
    expect(await state.getAttribute("title")).toBe("SoundSwitch would save over what lumvik sends.");
    await page.getByText("→ Bank 2 · 1").waitFor();
    expect(await sendButton(page).isDisabled()).toBe(true);

    await double.setReply("soundswitch_running", { value: "unknown" });
    await state.getByText("Can’t tell whether SoundSwitch is open").waitFor();
    expect(await state.getAttribute("title")).toBe("lumvik can’t tell whether SoundSwitch is open on this computer, so it can’t send yet.");
    expect(await sendButton(page).isDisabled()).toBe(true);

    const reads = (await double.callsOf("soundswitch_read")).length;
    await double.setReply("soundswitch_running", { value: "no" });
    await state.getByText("SoundSwitch is closed").waitFor();
    await double.waitForCall("soundswitch_read", reads + 1);
    await expect.poll(() => sendButton(page).isDisabled()).toBe(false);
    expect(errors).toEqual([]);
    await page.close();
  });
});

describe("the send dialog: sending scenes", () => {
  it("ticks what is new, says where each lands, and sends only when every condition holds", async () => {
    const { page, double, errors } = await openDialog({
      replies: { soundswitch_send_looks: { value: [{ slot: 33 }], delayMs: 300 } },
    });
    await expect.poll(() => sendButton(page).innerText()).toBe("Send 2 scenes");
    expect(await page.locator(".send-count").innerText()).toBe("2 of 3 fixtures in this venue");
    expect(await page.locator(".send-count").getAttribute("title")).toBe("Not in it: Far Par.");
    expect(await row(page, "red").innerText()).toContain("→ Bank 2 · 1");
    // Slot 34 holds the DJ's look, so Blue goes to the next empty one.
    expect(await row(page, "blue").innerText()).toContain("→ Bank 2 · 3");
    expect(await row(page, "far").innerText()).toContain("None of its fixtures are in this venue");
    expect(await row(page, "far").getByRole("checkbox").isDisabled()).toBe(true);
    expect(await sendButton(page).getAttribute("title")).toBe("lumvik keeps a copy of the project’s venue file first. Undo Last Send puts it back.");
    await screenshot(page, "soundswitch-send-scenes");

    await row(page, "blue").getByRole("checkbox").uncheck();
    expect(await sendButton(page).innerText()).toBe("Send 1 scene");
    await page.getByRole("group", { name: "Tick" }).getByRole("button", { name: "None" }).click();
    expect(await sendButton(page).innerText()).toBe("Send");
    expect(await sendButton(page).isDisabled()).toBe(true);
    await row(page, "red").getByRole("checkbox").check();

    await sendButton(page).click();
    await page.getByRole("button", { name: "Sending…" }).waitFor();
    const [call] = await double.waitForCall("soundswitch_send_looks");
    expect(call.path).toBe(CLUB);
    const looks = call.looks as Array<Record<string, unknown>>;
    expect(looks.map((l) => [l.name, l.slot, l.venue, typeof l.fingerprint])).toEqual([["Red", 33, CLUB_VENUE, "string"]]);
    await message(page).getByText("Sent as a Static Look to Bank 2 · 1. Open SoundSwitch to play it.").waitFor();
    expect(await page.locator(".send-foot").getByRole("button", { name: "Done" }).count()).toBe(1);
    const sent = await page.evaluate(() => window.__sent);
    expect(sent).toEqual([["scenes", { red: { project: CLUB, venue: CLUB_VENUE, slot: 33, fingerprint: looks[0].fingerprint } }]]);
    expect(errors).toEqual([]);
    await page.close();
  });

  it("shows a failed send's text and reads the project again", async () => {
    const { page, double } = await openDialog({
      replies: { soundswitch_send_looks: { error: { kind: "slot-taken", message: "slot 33 holds a look lumvik didn't write" } } },
    });
    await expect.poll(() => sendButton(page).innerText()).toBe("Send 2 scenes");
    await expect.poll(() => sendButton(page).isDisabled()).toBe(false);
    const slotReads = (await double.callsOf("soundswitch_look_slots")).length;
    await sendButton(page).click();
    await message(page).getByText("One of those slots holds a Static Look now. The scenes moved to the next empty slots; send again.").waitFor();
    await double.waitForCall("soundswitch_look_slots", slotReads + 1);
    expect(await page.evaluate(() => window.__sent)).toBeUndefined();
    await page.close();
  });
});

describe("the send dialog: undo", () => {
  it("undoes the last send, asking again with force after SoundSwitch saved the project", async () => {
    const { page, double, errors } = await openDialog({
      replies: { soundswitch_sends: log([redSend]), soundswitch_undo_send: { value: { atMs: SENT_AT, looks: redSend.looks, autoloops: [] } } },
      queued: { soundswitch_undo_send: [{ error: { kind: "changed-since-send", message: "the venue file changed after the last send" } }] },
    });
    const undo = page.locator(".send-foot button", { hasText: "Undo" });
    await expect.poll(() => undo.innerText()).toMatch(/^Undo Last Send · “Red”, \S+/);
    await expect.poll(() => undo.isDisabled()).toBe(false);
    await undo.click();
    await message(page)
      .getByText("SoundSwitch saved the project since. Undo anyway? lumvik keeps a copy of what it replaces.")
      .waitFor();
    await expect.poll(() => undo.innerText()).toMatch(/^Undo Anyway · /);
    await expect.poll(() => undo.isDisabled()).toBe(false);
    await undo.click();
    await message(page).getByText("The send is undone.").waitFor();
    const calls = await double.callsOf("soundswitch_undo_send");
    expect(calls).toEqual([
      { path: CLUB, atMs: SENT_AT, force: false },
      { path: CLUB, atMs: SENT_AT, force: true },
    ]);
    expect(await page.evaluate(() => window.__undone)).toEqual([[CLUB, { atMs: SENT_AT, looks: redSend.looks, autoloops: [] }]]);
    expect(errors).toEqual([]);
    await page.close();
  });

  it("shows another undo failure as its text", async () => {
    const { page } = await openDialog({
      replies: { soundswitch_sends: log([redSend]), soundswitch_undo_send: { error: { kind: "backup-missing", message: "the backup of the last send is missing or damaged" } } },
    });
    const undo = page.locator(".send-foot button", { hasText: "Undo Last Send" });
    await expect.poll(() => undo.isDisabled()).toBe(false);
    await undo.click();
    await message(page).getByText("the backup of the last send is missing or damaged").waitFor();
    expect(await undo.innerText()).toMatch(/^Undo Last Send/);
    await page.close();
  });
});

describe("the send dialog: the project", () => {
  it("offers a remembered project SoundSwitch does not list with its full path, and never chooses it by itself", async () => {
    const gone = "/home/dj/Old Gigs/Gone.ssproj";
    const { page, double, errors } = await openDialog({ hash: { remembered: { project: gone, venue: CLUB_VENUE, slot: 40 } } });
    await double.waitForCall("soundswitch_read", 2);
    const select = page.getByRole("combobox").first();
    await expect.poll(() => select.locator("option").allInnerTexts()).toEqual(["Club.ssproj", gone]);
    expect(await select.inputValue()).toBe(CLUB);
    const looks = await double.waitForCall("soundswitch_look_slots");
    expect(looks[0].path).toBe(CLUB);
    // Chosen by the user, it is used.
    await select.selectOption(gone);
    await expect.poll(async () => (await double.callsOf("soundswitch_look_slots")).map((c) => c.path)).toContain(gone);
    expect(errors).toEqual([]);
    await page.close();
  });

  it("says when no SoundSwitch project exists, and nothing can be sent", async () => {
    const { page } = await openDialog({ replies: { soundswitch_projects: { value: [{ path: CLUB, source: "default", exists: false }] } } });
    await page.getByText("No SoundSwitch project found.").waitFor();
    expect(await sendButton(page).isDisabled()).toBe(true);
    await page.keyboard.press("Escape");
    expect(await page.evaluate(() => window.__closed)).toBe(1);
    await page.close();
  });
});

describe("the send dialog: autoloops", () => {
  /** Bank 1 as a factory-filled project lists it: slot 1 a factory autoloop, slot 2 the DJ's, the rest empty. */
  const autoloopSlots = Array.from({ length: 128 }, (_, i) => {
    const number = i + 1;
    const state = number === 1 ? "factory" : number === 2 ? "other" : "empty";
    return { number, bank: Math.floor(i / 32), bankName: i < 32 ? "Club" : null, place: (i % 32) + 1, name: number <= 2 ? `Loop ${number}` : null, state };
  });

  it("places an autoloop on a factory slot with a click, sends it there and records its bank and place", async () => {
    const { page, double, errors } = await openDialog({
      hash: { kind: "autoloops" },
      replies: { soundswitch_autoloop_slots: { value: autoloopSlots }, soundswitch_send_autoloops: { value: [{ slot: 1, replaced: { kind: "factory", shipped: 1 } }] } },
    });
    await expect.poll(() => row(page, "pulse").innerText()).toContain("→ Club · 3");
    expect(await page.locator(".send-foot").innerText()).toContain("A backup of the project is kept before every send.");
    expect(await page.locator('[data-slot="2"] button').getAttribute("title")).toBe("Loop 2: made in SoundSwitch, kept");
    expect(await page.locator('[data-slot="2"] button').isDisabled()).toBe(true);

    await row(page, "pulse").locator(".send-place-button").click();
    await page.getByText("Click an empty slot or a factory autoloop for").waitFor();
    await page.locator('[data-slot="1"] button').click();
    await expect.poll(() => row(page, "pulse").innerText()).toContain("→ Club · 1 · replaces Loop 1");
    expect(await sendButton(page).innerText()).toBe("Send 1 autoloop");

    await sendButton(page).click();
    const [call] = await double.waitForCall("soundswitch_send_autoloops");
    const loops = call.autoloops as Array<Record<string, unknown>>;
    expect(loops.map((l) => [l.name, l.slot, l.venue, l.bars])).toEqual([["Pulse", 1, CLUB_VENUE, 8]]);
    await message(page).getByText("Sent as an autoloop to Club · 1. Open SoundSwitch to play it.").waitFor();
    const sent = await page.evaluate(() => window.__sent);
    expect(sent).toEqual([["autoloops", { pulse: { project: CLUB, venue: CLUB_VENUE, slot: 1, bank: "Club", bankNumber: 1, place: 1, fingerprint: loops[0].fingerprint } }]]);
    // The pane turns to ticking nothing.
    expect(await row(page, "pulse").getByRole("checkbox").isChecked()).toBe(false);
    expect(errors).toEqual([]);
    await page.close();
  });
});

import { readFileSync } from "node:fs";
import { describe, expect, it } from "vitest";
import { screenshot } from "../support";
import { useChromium } from "../support/useChromium";
import { openEditor } from "./openEditor";

// Sending from the Scenes tab in the editor page, in Chromium with the shell double: the
// panel's "Send to SoundSwitch…" opens the dialog with its badge, the send writes the scene's
// sent record into the show, and the list shows where the scene went.
const chromium = useChromium();

// Venue "Club" of the synthetic project generator holds two 5-channel "Wash 7" lights at 1/1 and 1/6.
const venues = readFileSync(new URL("../../../src/soundswitch/venue/testdata/import-review.bin", import.meta.url)).toString("base64");
const CLUB = "/home/dj/Music/SoundSwitch/Club.ssproj";
const CLUB_VENUE = "c0ffee00-1234-4abc-9def-0123456789ab";

const fixture = (id: string, name: string, address: number, x: number) => ({
  id, name, fixtureId: "generic/par-rgb", modeId: "5ch", universe: 0, address, position: [x, 3, -1.5], rotation: [0, 0, 0], placement: "hanging",
});
const light = (fixtureId: string) => ({ fixtureId, intensity: 1, color: [255, 0, 0], strobe: null, point: null, position: null, movement: null, attributes: null });
const show = {
  version: 15,
  haze: 0.3,
  updatedAt: "2026-01-01T00:00:00.000Z",
  fixtures: [fixture("left", "Wash L", 1, -1), fixture("right", "Wash R", 6, 1)],
  scenes: [{ id: "red", name: "Red", lights: [light("left"), light("right")], fadeIn: 0, fadeOut: 0 }],
};
const lookSlots = Array.from({ length: 96 }, (_, i) => ({ number: 33 + i, name: String(33 + i), bank: null, empty: true, own: false }));

describe("sending from the Scenes tab", () => {
  it("opens the dialog from the panel, sends a scene and shows where it went", async () => {
    const { page, double } = await openEditor(chromium.browser, {
      url: `${chromium.server.url}index.html`,
      viewport: { width: 1440, height: 900 },
      stageVisible: true,
      replies: {
        load_show: { value: show },
        set_menu_state: { value: null },
        updates_enabled: { value: false },
        soundswitch_projects: { value: [{ path: CLUB, source: "default", exists: true }] },
        soundswitch_read: { value: { path: CLUB, id: "club", version: null, venues, venuesSize: 0, venuesSavedMs: 1000 } },
        soundswitch_venues_saved: { value: 1000 },
        soundswitch_running: { value: "no" },
        soundswitch_look_slots: { value: lookSlots },
        soundswitch_sends: { value: { sends: [] } },
        soundswitch_send_looks: { value: [{ slot: 33, replaced: false, position: null }] },
      },
    });
    page.setDefaultTimeout(20_000);
    await page.getByRole("tab", { name: "Scenes" }).click();
    const button = page.locator(".scenes-send");
    await button.waitFor();
    // The own scene and the 13 ready-made ones, never sent: the badge counts them.
    await expect.poll(() => button.locator(".badge").textContent(), { timeout: 20_000 }).toBe("14");

    await button.click();
    const dialog = page.getByRole("dialog", { name: "Send to SoundSwitch" });
    await dialog.waitFor();
    const send = dialog.locator(".send-foot button.primary");
    await expect.poll(() => send.innerText(), { timeout: 20_000 }).toBe("Send 14 scenes");
    await dialog.getByRole("group", { name: "Tick" }).getByRole("button", { name: "None" }).click();
    await dialog.locator('.send-row[data-id="red"] input').check();
    await expect.poll(() => send.innerText(), { timeout: 20_000 }).toBe("Send 1 scene");
    await expect.poll(() => send.isDisabled(), { timeout: 20_000 }).toBe(false);
    await send.click();
    await dialog.getByText("Sent as a Static Look to Bank 2 · 1. Open SoundSwitch to play it.").waitFor();
    const [call] = await double.waitForCall("soundswitch_send_looks");
    expect((call.looks as Array<Record<string, unknown>>).map((l) => [l.name, l.slot, l.venue])).toEqual([["Red", 33, CLUB_VENUE]]);
    await screenshot(page, "soundswitch-send-from-scenes");

    await dialog.getByRole("button", { name: "Done" }).click();
    await dialog.waitFor({ state: "detached" });
    // The show keeps the record: the row names the slot.
    await expect.poll(() => page.locator(".scene-row .scene-row-meta").first().textContent(), { timeout: 20_000 }).toBe("Bank 2 · 1");
    await page.close();
  }, 180_000);
});

import { describe, expect, it } from "vitest";
import { readFileSync, rmSync, writeFileSync } from "node:fs";
import { join } from "node:path";
import type { Page } from "playwright-core";
import { collectPageErrors, installShellDouble, screenshot, type DoubleReply } from "./support";
import { testPagesDir, useChromium } from "./support/useChromium";

// The SoundSwitch import dialog in Chromium over the shell double, reading a venue file the
// synthetic project generator wrote (app/src/soundswitch/venue/testdata/import-review.json):
// venue "Club" with two "Wash 7" lights (linked to a user fixture) and an ADJ "Mover" that
// matches nothing, and a venue without lights.
const chromium = useChromium(testPagesDir);

const venues = readFileSync(new URL("../../src/soundswitch/venue/testdata/import-review.bin", import.meta.url)).toString("base64");
const CLUB = "/home/dj/Music/SoundSwitch/Club.ssproj";
const GONE = "/home/dj/Old Gigs/Gone.ssproj";
const SAVED_MS = Date.UTC(2026, 4, 2, 21, 30);

const project = (version: unknown = { major: 2, minor: 11, hotfix: 3, build: 0 }, path = CLUB) => ({
  value: { path, id: "club", version, venues, venuesSize: 0, venuesSavedMs: SAVED_MS },
});

async function openDialog(options: { replies?: Record<string, DoubleReply>; queued?: Record<string, DoubleReply[]> } = {}) {
  const page = await chromium.browser.newPage({ viewport: { width: 1280, height: 800 } });
  const errors = collectPageErrors(page);
  const double = await installShellDouble(page, {
    unscripted: "null",
    replies: {
      soundswitch_projects: { value: [{ path: CLUB, source: "openInSoundSwitch", exists: true }] },
      soundswitch_read: project(),
      ...options.replies,
    },
    queued: options.queued,
  });
  await page.goto(`${chromium.server.url}tests/browser/pages/importDialog.html`);
  await page.getByRole("dialog", { name: "Import from SoundSwitch" }).waitFor();
  return { page, double, errors };
}

const text = (page: Page) => page.getByRole("dialog").first().innerText();
const sendDmx = (page: Page, portAddress: number, channels: number[]) =>
  page.evaluate(
    ([port, on]) => window.__sendDmx!(port as number, Array.from({ length: 512 }, (_, i) => ((on as number[]).includes(i + 1) ? 255 : 0))),
    [portAddress, channels] as const,
  );
const badge = (page: Page) => page.locator(".live-badge");

describe("the SoundSwitch import dialog: projects", () => {
  it("lists the projects with their pills, and a missing one cannot be chosen", async () => {
    const { page, errors } = await openDialog({
      replies: {
        soundswitch_projects: {
          value: [
            { path: GONE, source: "openInSoundSwitch", exists: false },
            { path: CLUB, source: "default", exists: true },
          ],
        },
      },
    });
    await page.getByText("Club", { exact: true }).waitFor();
    const gone = page.locator(".project-choice", { hasText: "Gone.ssproj" });
    expect(await gone.innerText()).toContain("Open in SoundSwitch");
    expect(await gone.innerText()).toContain("Not found");
    expect(await gone.getByRole("radio").isDisabled()).toBe(true);
    const club = page.locator(".project-choice", { hasText: "Club.ssproj" });
    expect(await club.getByRole("radio").isChecked()).toBe(true);
    expect(await club.innerText()).not.toContain("Open in SoundSwitch");
    expect(await club.getByText("Read Only").getAttribute("title")).toBe("lumvik reads this project and never changes it.");
    expect(await club.innerText()).toContain(CLUB);
    // The first venue with lights is chosen; the one without cannot be.
    expect(await page.locator(".venue-choice", { hasText: "Club" }).getByRole("radio").isChecked()).toBe(true);
    expect(await page.locator(".venue-choice", { hasText: "Empty room" }).getByRole("radio").isDisabled()).toBe(true);
    expect(await page.locator(".venue-choice", { hasText: "Club" }).innerText()).toContain("3 fixtures");
    expect(await text(page)).toContain("· SoundSwitch 2.11");
    expect(await text(page)).not.toContain("Not tested with this version");
    await screenshot(page, "soundswitch-import-projects");
    expect(errors).toEqual([]);
    await page.close();
  });

  it("says so while it looks, and when it finds none", async () => {
    const { page } = await openDialog({ replies: { soundswitch_projects: { value: [], delayMs: 3000 } } });
    await page.getByText("Looking for SoundSwitch projects…").waitFor();
    await page.getByText("No SoundSwitch project found. Choose its folder: its name ends in .ssproj.").waitFor();
    expect(await page.getByRole("button", { name: "Next" }).isDisabled()).toBe(true);
    await page.close();
  });

  it("adds the folder chosen with Choose Another Project… and reads it", async () => {
    const other = "/home/dj/Other.ssproj";
    const { page, double } = await openDialog({
      replies: { "plugin:dialog|open": { value: other }, soundswitch_projects: { value: [] } },
    });
    await page.getByRole("button", { name: "Choose Another Project…" }).click();
    await page.locator(".project-choice", { hasText: other }).waitFor();
    expect(await double.callsOf("plugin:dialog|open")).toEqual([{ directory: true, canCreateDirectories: false, title: "Choose a SoundSwitch Project" }]);
    await expect.poll(() => double.callsOf("soundswitch_read")).toEqual([{ path: other }]);
    await page.close();
  });

  it.each<[string, unknown, string]>([
    ["2.12", { major: 2, minor: 12, hotfix: 0, build: 0 }, "SoundSwitch 2.12"],
    ["no version", null, ""],
  ])("shows the project's version: %s", async (_, version, shown) => {
    const { page } = await openDialog({ replies: { soundswitch_read: project(version) } });
    await page.getByText(/^Saved /).waitFor();
    const line = await page.locator(".project-read p").first().innerText();
    if (shown) {
      expect(line).toContain(shown);
      const pill = page.getByText("Not tested with this version");
      expect(await pill.getAttribute("title")).toBe("lumvik reads venues the way SoundSwitch 2.11 saves them. Check the addresses in the next step.");
    } else {
      expect(line).not.toContain("SoundSwitch");
      expect(await page.getByText("Not tested with this version").count()).toBe(0);
    }
    await page.close();
  });

  it.each<[string, unknown, string[], boolean]>([
    ["not a project", { kind: "not-a-project", message: "/x isn't a SoundSwitch project" }, ["This folder isn't a SoundSwitch project. Its name ends in .ssproj."], false],
    ["an I/O failure", { kind: "io", message: "disk on fire" }, ["lumvik couldn't read this project.", "disk on fire"], true],
    ["a bare text", "worker gone", ["lumvik couldn't read this project.", "worker gone"], true],
  ])("says why a read failed: %s", async (_, error, lines, retry) => {
    const { page } = await openDialog({ replies: { soundswitch_read: { error } } });
    for (const line of lines) await page.getByText(line, { exact: true }).waitFor();
    expect(await page.getByRole("button", { name: "Try Again" }).count()).toBe(retry ? 1 : 0);
    await page.close();
  });

  it("reads the project again with Try Again after SoundSwitch was saving it", async () => {
    const { page, double } = await openDialog({
      queued: { soundswitch_read: [{ error: { kind: "kept-changing", message: "/x kept changing while it was read" } }] },
    });
    await page.getByText("SoundSwitch was saving the project. Try again in a moment.").waitFor();
    await page.getByRole("button", { name: "Try Again" }).click();
    await page.locator(".venue-choice", { hasText: "Club" }).waitFor();
    expect(await double.callsOf("soundswitch_read")).toHaveLength(2);
    await page.close();
  });
});

describe("the SoundSwitch import dialog: review and picker", () => {
  it("reviews the venue, picks a profile for the light it could not match, keeps it over Back, and adds", async () => {
    const { page, errors } = await openDialog();
    await page.locator(".venue-choice", { hasText: "Club" }).waitFor();
    await page.getByRole("button", { name: "Next" }).click();
    const review = page.getByRole("dialog", { name: "Import “Club”" });
    await review.waitFor();
    await review.getByText("1 to choose").waitFor();
    const rows = review.locator("tbody tr");
    expect(await rows.count()).toBe(3);
    expect(await rows.nth(0).innerText()).toContain("Ready");
    expect(await rows.nth(2).innerText()).toContain("To choose");
    const add = review.getByRole("button", { name: "Add 3 fixtures" });
    expect(await add.isDisabled()).toBe(true);
    expect(await add.getAttribute("title")).toBe("Fill in what is marked, or leave those fixtures out");
    expect(await badge(page).getAttribute("title")).toBe("Play a track in SoundSwitch to check the addresses against what it sends.");

    await rows.nth(2).getByRole("button", { name: "Choose a profile…" }).click();
    const picker = page.getByRole("dialog", { name: "Profile for “Mover”" });
    await picker.waitFor();
    expect(await picker.getByRole("searchbox").inputValue()).toBe("Mover");
    await picker.getByText("No fixture matches.").waitFor();
    await picker.getByRole("searchbox").fill("moving head");
    await picker.getByText("With a 14-channel mode").waitFor();
    await picker.getByText("Other matches").waitFor();
    await picker.getByRole("button", { name: /Generic Spot moving head/ }).click();
    await picker.getByText("SoundSwitch sends 14 channels").waitFor();
    expect(await picker.getByRole("button", { name: "14 ch", exact: true }).getAttribute("aria-pressed")).toBe("true");
    await screenshot(page, "soundswitch-import-picker");
    await picker.getByRole("button", { name: "Use Spot moving head · 14 ch" }).click();
    await picker.waitFor({ state: "detached" });

    expect(await rows.nth(2).innerText()).toContain("Generic Spot moving head");
    expect(await review.getByText("1 to choose").count()).toBe(0);
    await review.getByRole("button", { name: "Back" }).click();
    await page.getByRole("button", { name: "Next" }).click();
    await review.waitFor();
    expect(await rows.nth(2).innerText()).toContain("Generic Spot moving head");
    expect(await rows.nth(2).innerText()).toContain("Ready");

    // Channels 1–24 are the rows'; 30 and on belong to nothing.
    await sendDmx(page, 0, [1, 30]);
    await expect.poll(() => badge(page).innerText(), { timeout: 5_000 }).toContain("Channel 30 gets DMX, and no fixture here uses it");
    await sendDmx(page, 0, [30, 32, 34, 36]);
    await expect.poll(() => badge(page).innerText(), { timeout: 5_000 }).toContain("Channels 30, 32, 34, … get DMX, and no fixture here uses them");
    expect(await badge(page).getAttribute("title")).toBe("Channels 30, 32, 34, 36 get DMX, and no fixture here uses them");
    await sendDmx(page, 1, [7]);
    await expect.poll(() => badge(page).getAttribute("title"), { timeout: 5_000 }).toBe(
      "Channels 30, 32, 34, 36 in universe 1; 7 in universe 2 get DMX, and no fixture here uses them",
    );
    await screenshot(page, "soundswitch-import-review");

    await add.click();
    const added = await page.evaluate(() => window.__imported);
    expect(added).toHaveLength(1);
    expect(added![0]!.map((f) => [f.name, f.fixtureId, f.modeId, f.universe, f.address])).toEqual([
      ["Wash L", "user/lumen-wash-seven", "5ch", 0, 1],
      ["Wash R", "user/lumen-wash-seven", "5ch", 0, 6],
      // Named like its profile in SoundSwitch, so named after the fixture.
      ["Spot moving head 1", "generic/spot", "14ch", 0, 11],
    ]);
    expect(errors).toEqual([]);
    await page.close();
  });
});

describe("the SoundSwitch import dialog: a fixture made for a light", () => {
  it("opens the new-fixture dialog seeded from the light, and takes the saved fixture for it", async () => {
    const { page, errors } = await openDialog();
    await page.locator(".venue-choice", { hasText: "Club" }).waitFor();
    await page.getByRole("button", { name: "Next" }).click();
    const review = page.getByRole("dialog", { name: "Import “Club”" });
    const mover = review.locator("tbody tr").nth(2);
    await mover.getByRole("button", { name: "Choose a profile…" }).click();
    const picker = page.getByRole("dialog", { name: "Profile for “Mover”" });
    await picker.getByRole("button", { name: "Create a Fixture" }).click();

    const fresh = page.getByRole("dialog", { name: "New Fixture" });
    await fresh.getByRole("button", { name: "Moving head (spot)" }).click();
    expect(await fresh.getByRole("textbox", { name: "Channels" }).inputValue()).toBe("14");
    await fresh.locator(".match-row", { hasText: "Generic Spot moving head" }).getByRole("button", { name: "Edit a Copy" }).click();
    const editor = page.locator(".fixture-editor");
    expect(await editor.locator('[data-target="manufacturer"]').inputValue()).toBe("ADJ");
    expect(await editor.locator('[data-target="model"]').inputValue()).toBe("Mover");
    await editor.getByRole("button", { name: "Save Fixture" }).click();
    await editor.waitFor({ state: "detached" });

    const saved = await page.evaluate(() => window.__saved ?? []);
    expect(saved.map((f) => [f.manufacturer, f.model, f.modes.map((m) => m.id)])).toEqual([["ADJ", "Mover", ["14ch"]]]);
    await picker.waitFor({ state: "detached" });
    await expect.poll(() => mover.innerText()).toContain("ADJ Mover");
    expect(await mover.innerText()).toContain("Ready");
    expect(errors).toEqual([]);
    await page.close();
  });
});

describe("reading a 64 MiB venue file", () => {
  it("keeps the page drawing frames while the worker reads it", { timeout: 180_000 }, async () => {
    const page = await chromium.browser.newPage();
    await page.goto(`${chromium.server.url}tests/browser/pages/venueRead.html`);
    await page.waitForFunction(() => typeof window.__readVenue === "function");
    // The generated file followed by zero bytes up to 64 MiB, served beside the pages.
    const bytes = Buffer.from(venues, "base64");
    const file = join(testPagesDir, "venue-64.b64");
    writeFileSync(file, Buffer.concat([bytes, Buffer.alloc((64 << 20) - bytes.length)]).toString("base64"));
    const figures = await page.evaluate((url) => window.__readVenue!(url), `${chromium.server.url}venue-64.b64`).finally(() => rmSync(file, { force: true }));
    expect(figures.venues).toBe(2);
    expect(figures.lights).toBe(3);
    expect(figures.frames).toBeGreaterThan(5);
    await page.close();
  });
});

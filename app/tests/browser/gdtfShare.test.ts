import { describe, expect, it } from "vitest";
import type { Locator, Page } from "playwright-core";
import { installShellDouble, screenshot, type DoubleReply } from "./support";
import { testPagesDir, useChromium } from "./support/useChromium";

// The GDTF Share view in Chromium over the shell double's GDTF Share commands.
const chromium = useChromium(testPagesDir);

const now = () => Math.floor(Date.now() / 1000);
const row = (rid: number, manufacturer: string, fixture: string, uuid = `T-${rid}`) => ({
  rid,
  uuid,
  manufacturer,
  fixture,
  revision: "v1",
  uploader: rid % 2 === 0 ? "Manuf." : "someone",
  creator: "c",
  lastModified: 0,
  filesize: 0,
  modes: [
    ["Basic", 8],
    ["Extended", 16],
  ],
});

async function openView(replies: Record<string, DoubleReply>, setup?: (page: Page) => Promise<void>) {
  const page = await chromium.browser.newPage({ viewport: { width: 1100, height: 800 } });
  const double = await installShellDouble(page, { replies });
  await setup?.(page);
  await page.goto(`${chromium.server.url}tests/browser/pages/share.html`);
  return { page, double };
}

/**
 * Starts recording whether an element of `selector` reads `text` at any moment: a state the
 * double holds for a few hundred milliseconds can be over before a slow page's next look, and
 * is seen all the same.
 */
async function watchFor(page: Page, selector: string, text: string): Promise<() => Promise<boolean>> {
  const key = `${selector} ${text}`;
  await page.evaluate(
    ([selector, text, key]) => {
      const seen = ((window as unknown as { __seen?: Set<string> }).__seen ??= new Set());
      const look = () => {
        if ([...document.querySelectorAll(selector)].some((element) => element.textContent === text)) seen.add(key);
      };
      look();
      new MutationObserver(look).observe(document.body, { subtree: true, childList: true, characterData: true });
    },
    [selector, text, key] as const,
  );
  return () => page.evaluate((key) => (window as unknown as { __seen: Set<string> }).__seen.has(key), key);
}

/** Waits for the double's answer to show; past the bound it is a hang, told with the time waited. */
async function answerShows(locator: Locator, what: string): Promise<void> {
  const started = Date.now();
  await locator.waitFor({ timeout: 30_000 }).catch((error: Error) => {
    throw new Error(`${what} did not show within ${Date.now() - started} ms: ${error.message}`);
  });
}

describe("GdtfShareView", () => {
  it("shows the first 300 matches grouped by manufacturer and counts the rest", async () => {
    const fixtures = Array.from({ length: 420 }, (_, i) => row(i + 1, i < 200 ? "Acme" : "Beam Co", `Spot ${i + 1}`));
    const list = { fetchedAt: now() - 60, fixtures };
    const { page, double } = await openView({
      gdtf_share_status: { value: { listFetchedAt: list.fetchedAt } },
      gdtf_share_list: { value: list },
    });
    await page.getByText("420 fixtures · updated").waitFor();
    expect(await page.locator(".share-row").count()).toBe(300);
    expect(await page.locator(".share-group-name").allTextContents()).toEqual(["Acme", "Beam Co"]);
    await page.getByText("120 more. Add a word to narrow the search.").waitFor();
    // A list an hour old is not refreshed by the view.
    expect((await double.callsOf("gdtf_share_list")).map((a) => a.refresh)).toEqual([false]);

    await page.evaluate(() => window.__setShareQuery!("beam spot 40"));
    await page.getByText("Results for “beam spot 40”").waitFor();
    expect(await page.locator(".share-row-name").allTextContents()).toEqual(["Spot 240", "Spot 340", "Spot 400", "Spot 401",
      "Spot 402", "Spot 403", "Spot 404", "Spot 405", "Spot 406", "Spot 407", "Spot 408", "Spot 409"]);
    expect(await page.locator(".share-row mark").first().textContent()).toBe("Spot");
    await screenshot(page, "gdtf-share-view");
    await page.close();
  });

  it("offers Download for an older revision and Show in My Fixtures for the same one", async () => {
    for (const [ownedRid, action] of [
      [5, "Download"],
      [7, "Show in My Fixtures"],
    ] as const) {
      const list = { fetchedAt: now(), fixtures: [row(7, "Acme", "Spot One", "U-1")] };
      const { page } = await openView(
        { gdtf_share_status: { value: { listFetchedAt: list.fetchedAt } }, gdtf_share_list: { value: list } },
        async (p) => void (await p.addInitScript((rid) => (window.__ownedRid = rid), ownedRid)),
      );
      await page.getByRole("heading", { name: "Spot One" }).waitFor();
      await page.getByRole("button", { name: action, exact: true }).waitFor();
      if (action === "Show in My Fixtures") {
        await page.getByRole("button", { name: action }).click();
        expect(await page.evaluate(() => window.__shown)).toEqual(["user/acme-spot-u1"]);
      }
      await page.close();
    }
  });

  it("keeps the old list when a refresh is busy, and Try Again loads it", async () => {
    const old = { fetchedAt: now() - 3 * 3600, fixtures: [row(2, "Acme", "Wash")] };
    const busy = { code: "busy", message: "Too many requests to GDTF Share at once. Wait a minute, then try again." };
    const page = await chromium.browser.newPage({ viewport: { width: 1100, height: 800 } });
    // The cached list first; the refresh it starts (the list is three hours old) is refused.
    const double = await installShellDouble(page, {
      replies: { gdtf_share_status: { value: { listFetchedAt: old.fetchedAt } }, gdtf_share_list: { error: busy } },
      queued: { gdtf_share_list: [{ value: old }] },
    });
    await page.goto(`${chromium.server.url}tests/browser/pages/share.html`);
    await page.getByText("Too many requests to GDTF Share at once. Wait a minute, then try again.").waitFor();
    expect(await page.getByRole("heading", { name: "Wash" }).count()).toBe(1);
    expect((await double.callsOf("gdtf_share_list")).map((a) => a.refresh)).toEqual([false, true]);

    const fresh = { fetchedAt: now(), fixtures: [row(4, "Acme", "Beam 2")] };
    await double.setReply("gdtf_share_list", { value: fresh, delayMs: 300 });
    const sawLoading = await watchFor(page, ".share-summary", "Loading the list…");
    await page.getByRole("button", { name: "Try Again" }).click();
    await answerShows(page.getByRole("heading", { name: "Beam 2" }), "The refreshed list");
    expect(await sawLoading()).toBe(true);
    expect(await page.getByRole("button", { name: "Try Again" }).count()).toBe(0);
    await page.close();
  });

  it("downloads through the importer and shows a refused download", async () => {
    const list = { fetchedAt: now(), fixtures: [row(9, "Acme", "Spot Nine", "U-9")] };
    const { page } = await openView({
      gdtf_share_status: { value: { listFetchedAt: list.fetchedAt } },
      gdtf_share_list: { value: list },
      gdtf_share_download: { error: { code: "notFound", message: "This fixture isn't in GDTF Share anymore." }, delayMs: 200 },
    });
    const sawDownloading = await watchFor(page, "button", "Downloading…");
    await page.getByRole("button", { name: "Download" }).click();
    await answerShows(page.getByRole("alert").getByText("This fixture isn't in GDTF Share anymore."), "The refused download");
    expect(await sawDownloading()).toBe(true);
    await page.close();
  });
});

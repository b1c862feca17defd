import { describe, expect, it } from "vitest";
import { collectPageErrors, installShellDouble } from "./support";
import { useChromium } from "./support/useChromium";

// The editor asks for the open library's index at start without waiting for it, and no
// maker's file is loaded until one of its fixtures is needed.
describe("the open library at the editor's start", () => {
  const chromium = useChromium();

  it("mounts the editor before the index arrives and loads no maker file", async () => {
    const page = await chromium.browser.newPage();
    const errors = collectPageErrors(page);
    await installShellDouble(page, { unscripted: "null" });
    let releaseIndex!: () => void;
    const indexHeld = new Promise<void>((resolve) => (releaseIndex = resolve));
    let indexUrl: string | undefined;
    let indexBytes = 0;
    const makerFiles: string[] = [];
    await page.route("**/assets/openlib-*.js", async (route) => {
      const response = await route.fetch();
      const body = await response.text();
      if (/\/openlib-index-[^/]*\.js$/.test(route.request().url())) {
        indexUrl = route.request().url();
        indexBytes = body.length;
        await indexHeld;
      } else {
        makerFiles.push(route.request().url());
      }
      await route.fulfill({ response, body });
    });

    await page.goto(chromium.server.url + "index.html");
    await expect.poll(() => indexUrl, { timeout: 20_000 }).toBeDefined();
    // The index is still held back, yet the editor is up: its start did not wait for it.
    await page.waitForSelector("#root > *");
    releaseIndex();
    await page.waitForFunction(
      (url) => performance.getEntriesByType("resource").some((entry) => entry.name === url),
      indexUrl,
    );
    const loadMs = await page.evaluate(
      (url) => (performance.getEntriesByType("resource").find((e) => e.name === url) as PerformanceResourceTiming).duration,
      indexUrl,
    );
    console.log(`open library index: ${(indexBytes / 1024).toFixed(0)} KiB, loaded in ${loadMs.toFixed(0)} ms (held back on purpose)`);
    expect(makerFiles).toEqual([]);
    expect(errors).toEqual([]);
    await page.close();
  });
});

import { afterAll, beforeAll, expect } from "vitest";
import type { Browser, Page } from "playwright-core";
import { installShellDouble, launchChromium, startStaticServer, type ShellDouble, type StaticServer } from "../support";
import { stagePageOut } from "./buildStagePage";

// One stage test page for the tests of a file: the page built and served, Chromium started,
// the show given by load_show drawn frame by frame (`?manual`); all closed after the tests.
export interface StagePage {
  readonly page: Page;
  readonly double: ShellDouble;
}

export function useStagePage(show: unknown): StagePage {
  const held = {} as { server: StaticServer; browser: Browser; page: Page; double: ShellDouble };
  beforeAll(async () => {
    held.server = await startStaticServer(stagePageOut);
    held.browser = await launchChromium();
    held.page = await held.browser.newPage({ viewport: { width: 960, height: 540 } });
    held.double = await installShellDouble(held.page, { replies: { subscribe_dmx: { value: null }, load_show: { value: show } } });
    await held.page.goto(held.server.url + "index.html?manual");
    await held.page.waitForFunction(() => document.body.dataset.ready === "true" || document.body.dataset.error, null, { timeout: 30_000 });
    expect(await held.page.evaluate(() => document.body.dataset.error ?? null)).toBeNull();
  });
  afterAll(async () => {
    await held.browser?.close();
    await held.server?.close();
  });
  return {
    get page() {
      return held.page;
    },
    get double() {
      return held.double;
    },
  };
}

import { afterAll, beforeAll, describe, expect, it } from "vitest";
import type { Browser } from "playwright-core";
import { installShellDouble, launchChromium, startStaticServer, type StaticServer } from "../support";
import { stagePageOut } from "./buildStagePage";
import { WASH_A, testShow } from "./testShow";

// What draws the stage, as the shell tells the page (WebKit masks the name a page reads):
// told a software renderer, slow frames take the drawing buffer below the window's size
// within ten seconds; told a GPU, the stage keeps full resolution whatever Chromium's own
// SwiftShader name says.
describe("the renderer the shell names", () => {
  let server: StaticServer;
  let browser: Browser;

  beforeAll(async () => {
    server = await startStaticServer(stagePageOut);
    browser = await launchChromium();
  });
  afterAll(async () => {
    await browser?.close();
    await server?.close();
  });

  // [what the shell says draws, whether slow frames lower the resolution]
  it.each([
    ["llvmpipe (LLVM 15.0.6, 256 bits)", true],
    ["Mesa Intel(R) UHD Graphics 620 (KBL GT2)", false],
  ] as const)("told %s: lowers the resolution under slow frames: %s", async (renderer, lowers) => {
    const page = await browser.newPage({ viewport: { width: 960, height: 540 } });
    try {
      const double = await installShellDouble(page, { renderer, replies: { subscribe_dmx: { value: null }, load_show: { value: testShow } } });
      await page.goto(server.url + "index.html");
      await page.waitForFunction(() => document.body.dataset.ready === "true" || document.body.dataset.error, null, { timeout: 30_000 });
      expect(await page.evaluate(() => document.body.dataset.error ?? null)).toBeNull();
      const channel = (await double.channelsOf("subscribe_dmx"))[0];
      // A wash moving all the time (so that every frame is drawn), and frames made slow on
      // any machine by 40 ms of the page's own work each.
      await page.evaluate(
        ([id, wash]) => {
          const w = window as unknown as { __lumvik: { channel(id: number, b64: string): void } };
          const universe = new Uint8Array(512);
          let tick = 0;
          setInterval(() => {
            universe[wash.pan - 1] = tick++ % 256;
            universe[wash.dimmer - 1] = universe[wash.red - 1] = 255;
            let text = String.fromCharCode(0, 0, 0, 2);
            for (const b of universe) text += String.fromCharCode(b);
            w.__lumvik.channel(id, btoa(text));
          }, 20);
          const busy = () => {
            const until = performance.now() + 40;
            while (performance.now() < until);
            requestAnimationFrame(busy);
          };
          requestAnimationFrame(busy);
        },
        [channel, WASH_A] as const,
      );
      const start = Date.now();
      const lowered = await page
        .waitForFunction(() => window.__stage!.view.canvas.width < window.innerWidth, null, { timeout: 10_000, polling: 250 })
        .then(() => true, () => false);
      expect(lowered).toBe(lowers);
      if (lowers) expect(Date.now() - start).toBeLessThan(10_000);
      const view = await page.evaluate(() => {
        const v = window.__stage!.view as unknown as { adaptive: { steps: number[] } | null; policy: { software: boolean } };
        return { steps: v.adaptive?.steps, software: v.policy.software, buffer: window.__stage!.view.canvas.width, window: window.innerWidth };
      });
      expect(view.software).toBe(lowers);
      expect(view.steps).toEqual(lowers ? [1, 0.5] : [1]);
      if (!lowers) expect(view.buffer).toBe(view.window);
    } finally {
      await page.close();
    }
  });
});

import { afterAll, beforeAll, describe, expect, it } from "vitest";
import type { Browser, Page } from "playwright-core";
import { installShellDouble, launchChromium, screenshot, startStaticServer, type StaticServer } from "../support";
import { encodeDmxFrames } from "../../../src/live/dmxStore";
import { stagePageOut } from "./buildStagePage";
import { testShow } from "./testShow";

type Rgb = [number, number, number];

// Cameras, focus, identify and the shader warm-up on the stage test page in Chromium.
describe("stage cameras in a browser", () => {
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

  async function openStage(query: string): Promise<{ page: Page; send: (values: Record<number, number>) => Promise<void> }> {
    const page = await browser.newPage({ viewport: { width: 960, height: 540 } });
    const double = await installShellDouble(page, { replies: { subscribe_dmx: { value: null }, load_show: { value: testShow } } });
    await page.goto(server.url + "index.html" + query);
    await page.waitForFunction(() => document.body.dataset.ready === "true" || document.body.dataset.error, null, { timeout: 30_000 });
    expect(await page.evaluate(() => document.body.dataset.error ?? null)).toBeNull();
    const channel = (await double.channelsOf("subscribe_dmx"))[0];
    const universe = new Array(512).fill(0);
    const send = async (values: Record<number, number>) => {
      for (const [ch, v] of Object.entries(values)) universe[Number(ch) - 1] = v;
      await double.sendChannel(channel, encodeDmxFrames([{ portAddress: 0, data: universe }]));
    };
    return { page, send };
  }

  describe("on a page drawn frame by frame", () => {
    let page: Page;
    let send: (values: Record<number, number>) => Promise<void>;
    let clock = 16_000;

    beforeAll(async () => {
      ({ page, send } = await openStage("?manual&fixed"));
    });
    afterAll(() => page?.close());

    // Draws frames at the given clock times (ms).
    const drawAt = (...times: number[]) => page.evaluate((ts) => ts.forEach((t) => window.__stage!.step(t)), times);

    // Mean colour of a rectangle around the middle of the canvas.
    const middle = (w: number, h: number): Promise<Rgb> =>
      page.evaluate(([w, h]) => window.__stage!.regionMean(480 - w / 2, 270 - h / 2, w, h), [w, h] as const);

    // Pixels of the identify gold (warm, bright, far more red than blue) around a fixture.
    const goldAround = (id: string): Promise<number> =>
      page.evaluate((id) => {
        const s = window.__stage!;
        const at = s.view.editor.screenPosition(id)!;
        const c = s.view.canvas;
        const k = c.width / c.getBoundingClientRect().width;
        const w = 360;
        const h = 260;
        const scratch = document.createElement("canvas");
        scratch.width = Math.round(w * k);
        scratch.height = Math.round(h * k);
        const g = scratch.getContext("2d")!;
        g.drawImage(c, (at.x - w / 2) * k, (at.y - h / 2) * k, w * k, h * k, 0, 0, scratch.width, scratch.height);
        const data = g.getImageData(0, 0, scratch.width, scratch.height).data;
        let n = 0;
        for (let i = 0; i < data.length; i += 4) if (data[i] > 110 && data[i] > data[i + 2] + 50 && data[i + 1] > data[i + 2] + 25) n++;
        return n;
      }, id);

    it("focus fills the picture with the fixture and its beam", async () => {
      // par-b: a floor light at (3, 0, 0), dimmer on channel 24, green on 26.
      await send({ 24: 255, 26: 255 });
      clock += 16;
      await drawAt(clock, clock + 16, clock + 32);
      const before = await middle(160, 200);
      await page.evaluate(() => window.__stage!.view.editor.focus("par-b"));
      clock += 1000;
      await drawAt(clock, clock + 225, clock + 450, clock + 466, clock + 482);
      clock += 500;
      const after = await middle(160, 200);
      await screenshot(page, "stage-focus");
      expect(after[1]).toBeGreaterThan(before[1] + 20);
      expect(after[1]).toBeGreaterThan(after[0] + 20);
      const target = await page.evaluate(() => window.__stage!.view.cam.target.toArray());
      expect(target[0]).toBeCloseTo(3, 1);
    });

    it("lookOf decodes what a fixture shows from the current values, before any frame draws it", async () => {
      await send({ 24: 255, 25: 255, 26: 0 });
      const look = await page.evaluate(() => window.__stage!.view.frames.lookOf("par-b"));
      expect(look?.kind).toBe("uplight");
      const color = (look as { color: Rgb }).color;
      expect(color[0]).toBeGreaterThan(0.5);
      expect(color[1]).toBeLessThan(0.01);
      expect(await page.evaluate(() => window.__stage!.view.frames.lookOf("nobody"))).toBeNull();
      await send({ 25: 0, 26: 255 });
    });

    it("identify blinks a gold box around the fixture in even 160 ms slots, for 1600 ms", async () => {
      const slot = (n: number) => Math.ceil(clock / 320) * 320 + n * 160 + 20;
      await drawAt(slot(1));
      const none = await goldAround("par-b");
      await page.evaluate(() => window.__stage!.view.editor.identify("par-b"));
      const start = slot(2);
      await drawAt(start);
      const shown = await goldAround("par-b");
      await screenshot(page, "stage-identify");
      await drawAt(start + 160);
      const hidden = await goldAround("par-b");
      await drawAt(start + 320);
      const again = await goldAround("par-b");
      await drawAt(start + 1600 + 320);
      const over = await goldAround("par-b");
      clock = start + 2000;
      expect(shown).toBeGreaterThan(none + 40);
      expect(again).toBeGreaterThan(none + 40);
      expect(hidden).toBeLessThan(none + 10);
      expect(over).toBeLessThan(none + 10);
    });
  });

  it("keeps drawing through shader warm-ups when the quality changes", async () => {
    const { page } = await openStage("?fixed");
    const drawn = await page.evaluate(async () => {
      const view = window.__stage!.view;
      let frames = 0;
      const step = view.frames.step.bind(view.frames);
      view.frames.step = (now: number, render?: boolean) => {
        frames++;
        step(now, render);
      };
      const wait = (ms: number) => new Promise((r) => setTimeout(r, ms));
      const counts: number[] = [];
      for (const q of ["low", "max", "standard"] as const) {
        view.passes.setStageQuality(q);
        const from = frames;
        // A busy machine compiles slowly: wait for a frame to come again, within a bound. The
        // stage holds still, so it draws the new quality once and then rests.
        const until = performance.now() + 30_000;
        do await wait(250);
        while (frames - from < 1 && performance.now() < until);
        counts.push(frames - from);
      }
      return { counts, programs: view.frames.stats().programs };
    });
    await page.close();
    // Each change may hold drawing for a while; a frame comes again after it.
    for (const n of drawn.counts) expect(n).toBeGreaterThan(0);
    expect(drawn.programs).toBeGreaterThan(0);
  });
});

import { beforeAll, describe, expect, it } from "vitest";
import type { Page } from "playwright-core";
import { testPagesDir, useChromium } from "../support/useChromium";

// The DMX monitor read by its pixels, on a fake clock: received and empty cells, the value
// numbers only where cells are big enough, and the change flash that fades in 450 ms and
// then lets the drawing rest.
const chromium = useChromium(testPagesDir);
let page: Page;

beforeAll(async () => {
  page = await chromium.browser.newPage({ viewport: { width: 1000, height: 600 } });
  await page.clock.install({ time: new Date("2026-03-05T20:00:00") });
  await page.clock.pauseAt(new Date("2026-03-05T20:01:00"));
  await page.goto(`${chromium.server.url}tests/browser/pages/dmxMonitor.html`);
  await page.waitForFunction(() => window.__monitor !== undefined);
  // Universe 0: 100 channels received, channel 1 at 200.
  await page.evaluate(() => {
    const message = new Uint8Array(4 + 100);
    message.set([0, 0, 100, 0, 200]);
    window.__monitor!.store.apply(message, 1);
  });
  // A second on: changes are stamped with page times above 0 (0 means never changed).
  await page.clock.runFor(1000);
});

const frames = (n: number) => page.clock.runFor(16 * n);

/** The pixel at (x, y) of the monitor's canvas (drawn at a pixel ratio of 1). */
const pixel = (x: number, y: number) =>
  page.evaluate(([x, y]) => [...document.querySelector("canvas")!.getContext("2d")!.getImageData(x, y, 1, 1).data], [x, y] as const);

/** Centre of the cell of a 1-based channel, for cells of `size` pixels. */
const cellCentre = (channel: number, size: number) => [40 + ((channel - 1) % 32) * size + size / 2, Math.floor((channel - 1) / 32) * size + size / 2] as const;

/** How many near-white pixels (the written values) lie in a channel's cell. */
const brightPixels = (channel: number, size: number) =>
  page.evaluate(
    ([channel, size]) => {
      const x = 40 + ((channel - 1) % 32) * size;
      const y = Math.floor((channel - 1) / 32) * size;
      const data = document.querySelector("canvas")!.getContext("2d")!.getImageData(x, y, size, size).data;
      let bright = 0;
      for (let i = 0; i < data.length; i += 4) if (data[i] > 160 && data[i + 1] > 170 && data[i + 2] > 180 && data[i + 3] > 150) bright++;
      return bright;
    },
    [channel, size] as const,
  );

describe("the DMX monitor", () => {
  it("draws the channels past the received length as empty cells, and marks the highlighted range", async () => {
    const alpha = async (channel: number) => (await pixel(...cellCentre(channel, 25)))[3];
    const received = await Promise.all([2, 50, 100].map(alpha));
    const empty = await Promise.all([101, 102, 300, 512].map(alpha));
    for (const a of received) expect(a).toBeGreaterThanOrEqual(16);
    for (const a of empty) expect(a).toBeLessThanOrEqual(11);
    expect(await alpha(400)).toBeGreaterThan(empty[0] + 20);
  });

  it("writes values only into cells of at least 18 pixels", async () => {
    expect(await brightPixels(1, 25)).toBeGreaterThan(5);
    // 40 + 32 × 17 pixels wide: cells of 17 × 25 pixels.
    await page.evaluate(() => window.__monitor!.setSize(40 + 32 * 17, 400));
    await frames(3);
    expect(await brightPixels(1, 17)).toBe(0);
    await page.evaluate(() => window.__monitor!.setSize(840, 400));
    await frames(3);
    expect(await brightPixels(1, 25)).toBeGreaterThan(5);
  });

  it("outlines a change while it is younger than 450 ms, and stops drawing once it has faded", async () => {
    // The time of the monitor's next frame: its frames come every 16 ms of the fake clock.
    const nextFrame = async () => {
      await frames(1);
      return (await page.evaluate(() => window.__frameAt!)) + 16;
    };
    const changeAt = (time: number) =>
      page.evaluate((time) => {
        window.__monitor!.store.universes.get(0)!.changedAt[0] = time;
        window.__monitor!.store.version++;
      }, time);
    // A mark painted over an empty cell survives only while nothing is drawn.
    const [mx, my] = cellCentre(300, 25);
    const paintMark = () =>
      page.evaluate(([x, y]) => {
        const g = document.querySelector("canvas")!.getContext("2d")!;
        g.setTransform(1, 0, 0, 1, 0, 0);
        g.fillStyle = "#00ff00";
        g.fillRect(x - 2, y - 2, 4, 4);
      }, [mx, my] as const);
    const markKept = async () => (await pixel(mx, my)).join() === "0,255,0,255";
    const topEdge = () => pixel(52, 1);

    let at = await nextFrame();
    await changeAt(at - 100);
    await frames(1);
    const [r, , b] = await topEdge();
    expect(r - b).toBeGreaterThan(40);

    at = await nextFrame();
    await changeAt(at - 449);
    await frames(1);
    await paintMark();
    await frames(1);
    expect(await markKept()).toBe(false);
    await paintMark();
    await frames(6);
    expect(await markKept()).toBe(true);

    at = await nextFrame();
    await changeAt(at - 450);
    await frames(1);
    const [r2, , b2] = await topEdge();
    expect(Math.abs(r2 - b2)).toBeLessThan(10);
    await paintMark();
    await frames(6);
    expect(await markKept()).toBe(true);
  });
});

import { beforeAll, describe, expect, it } from "vitest";
import type { Page } from "playwright-core";
import { screenshot } from "./support";
import { testPagesDir, useChromium } from "./support/useChromium";

// The editor's frame: panel columns by window width, hidden panels, and UI zoom, with the
// top bar between the panels and the stage viewport never scaled.
const chromium = useChromium(testPagesDir);
let page: Page;
beforeAll(async () => {
  page = await chromium.browser.newPage({ viewport: { width: 1440, height: 800 } });
  await page.goto(`${chromium.server.url}tests/browser/pages/layout.html`);
  await page.waitForFunction(() => typeof window.__setLayout === "function");
});

interface Measured {
  sidebar: number;
  inspector: number;
  center: { left: number; width: number };
  topBar: { left: number; right: number; height: number; background: string };
  zoom: { panel: string | null; viewport: string; transport: string };
}

async function measure(width: number, zoom: number, panels: { sidebar: boolean; inspector: boolean }): Promise<Measured> {
  await page.setViewportSize({ width, height: 800 });
  await page.evaluate(([zoom, panels]) => window.__setLayout!(zoom, panels), [zoom, panels] as const);
  await page.waitForFunction(
    ([zoom, panels]) =>
      document.documentElement.style.getPropertyValue("--ui-zoom") === String(zoom) &&
      !!document.querySelector(".sidebar") === panels.sidebar &&
      !!document.querySelector(".inspector") === panels.inspector,
    [zoom, panels] as const,
  );
  return page.evaluate(() => {
    const rect = (selector: string) => document.querySelector(selector)?.getBoundingClientRect();
    const zoomOf = (selector: string) => {
      const element = document.querySelector(selector);
      return element ? getComputedStyle(element).zoom : null;
    };
    const center = rect(".center")!;
    const topBar = rect(".top-bar-slot")!;
    return {
      sidebar: rect(".sidebar")?.width ?? 0,
      inspector: rect(".inspector")?.width ?? 0,
      center: { left: center.left, width: center.width },
      topBar: {
        left: topBar.left,
        right: window.innerWidth - topBar.right,
        height: topBar.height,
        background: getComputedStyle(document.querySelector(".top-bar-slot")!).backgroundImage,
      },
      zoom: { panel: zoomOf(".side-panel"), viewport: zoomOf(".stage-viewport")!, transport: zoomOf(".test-transport")! },
    };
  });
}

const both = { sidebar: true, inspector: true };

describe("the editor layout", () => {
  // [window width, zoom, panels, sidebar column, inspector column]
  const cases: Array<[number, number, typeof both, number, number]> = [
    [1440, 1, both, 272, 316],
    [1281, 1, both, 272, 316],
    [1280, 1, both, 236, 288],
    [1200, 1, both, 236, 288],
    [1100, 1, both, 220, 264],
    [1200, 1, { sidebar: false, inspector: true }, 0, 288],
    [1200, 1, { sidebar: false, inspector: false }, 0, 0],
    [1920, 1.5, both, 408, 474],
    // At zoom 2 these would be 472 and 576: capped at 32 % and 34 % of the window.
    [1200, 2, both, 384, 408],
    [1920, 2, both, 544, 632],
    [1000, 0.8, both, 176, 211.2],
  ];

  it.each(cases)("at %ipx, zoom %d, %o: sidebar %d, inspector %d", async (width, zoom, panels, sidebar, inspector) => {
    const m = await measure(width, zoom, panels);
    expect(m.sidebar).toBeCloseTo(sidebar, 0);
    expect(m.inspector).toBeCloseTo(inspector, 0);
    // The stage takes whatever the panels leave.
    expect(m.center.left).toBeCloseTo(sidebar, 0);
    expect(m.center.width).toBeCloseTo(width - sidebar - inspector, 0);
    // The top bar spans the stage between the panels, the toolbar height on screen.
    expect(m.topBar.left).toBeCloseTo(sidebar, 0);
    expect(m.topBar.right).toBeCloseTo(inspector, 0);
    expect(m.topBar.height).toBeCloseTo(52 * zoom, 0);
    expect(m.topBar.background).toContain("linear-gradient");
    // The chrome scales; the stage viewport (and so its canvas) never does.
    expect(m.zoom.viewport).toBe("1");
    expect(m.zoom.transport).toBe(String(zoom));
    if (sidebar + inspector > 0) expect(m.zoom.panel).toBe(String(zoom));
    if (width === 1920 && zoom === 1.5) await screenshot(page, "editor-layout");
  });
});

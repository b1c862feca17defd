import { afterAll, beforeAll, describe, expect, it } from "vitest";
import type { Browser, Page } from "playwright-core";
import { mkdtemp, rm, writeFile } from "node:fs/promises";
import { tmpdir } from "node:os";
import { join } from "node:path";
import { fileURLToPath } from "node:url";
import { build } from "vite";
import { launchChromium } from "./support";

// The gobo and laser pictures painted by Chromium's real canvas: the same input gives
// the same pixels, in one page and in a fresh one.
const appDir = fileURLToPath(new URL("../..", import.meta.url));

async function bundlePictures(): Promise<string> {
  const dir = await mkdtemp(join(tmpdir(), "lumvik-pictures-"));
  const entry = join(dir, "entry.ts");
  const pictures = join(appDir, "src/library/pictures");
  await writeFile(
    entry,
    `export * from ${JSON.stringify(join(pictures, "goboCanvas.ts"))};
     export * from ${JSON.stringify(join(pictures, "gobos.ts"))};
     export * from ${JSON.stringify(join(pictures, "laser.ts"))};`,
  );
  try {
    const output = await build({
      root: appDir,
      configFile: false,
      logLevel: "silent",
      build: { write: false, minify: false, lib: { entry, formats: ["iife"], name: "lumvikPictures", fileName: "pictures" } },
    });
    const result = Array.isArray(output) ? output[0] : output;
    if (!("output" in result)) throw new Error("unexpected build result");
    return result.output[0].type === "chunk" ? result.output[0].code : "";
  } finally {
    await rm(dir, { recursive: true, force: true });
  }
}

interface Painted {
  gobos: Record<string, string>;
  lasers: Record<string, string>;
  composed: string;
  goboTwice: boolean;
  composedTwice: boolean;
  cachedOpen: boolean;
  openCentre: number[];
  openCorner: number[];
  litShare: Record<string, number>;
}

async function paintAll(page: Page, code: string): Promise<Painted> {
  await page.setContent("<!doctype html><html><body></body></html>");
  await page.addScriptTag({ content: code });
  return page.evaluate(async () => {
    type Canvas = HTMLCanvasElement;
    const P = (window as unknown as { lumvikPictures: {
      goboNames: string[];
      laserPictureNames: string[];
      paintGoboCanvas(name: string, size?: number): Canvas;
      goboCanvas(name: string, size?: number): Canvas;
      paintLaser(ctx: CanvasRenderingContext2D, lines: unknown, size: number): void;
      laserPicture(name: string): unknown;
      composeGobo(state: object, beam: Canvas, light: Canvas): void;
      makeCanvas(size: number): Canvas;
    } }).lumvikPictures;
    const pixels = (c: Canvas) => c.getContext("2d")!.getImageData(0, 0, c.width, c.height).data;
    // FNV-1a over every pixel byte (a blank page has no crypto.subtle).
    const digest = async (c: Canvas) => {
      const data = pixels(c);
      let h = 2166136261;
      for (let i = 0; i < data.length; i++) h = Math.imul(h ^ data[i], 16777619) >>> 0;
      return `${data.length}:${h.toString(16)}`;
    };
    const gobos: Record<string, string> = {};
    const litShare: Record<string, number> = {};
    for (const name of P.goboNames) {
      const c = P.paintGoboCanvas(name);
      gobos[name] = await digest(c);
      const data = pixels(c);
      let lit = 0;
      for (let i = 0; i < data.length; i += 4) lit += data[i] > 127 ? 1 : 0;
      litShare[name] = lit / (data.length / 4);
    }
    const lasers: Record<string, string> = {};
    for (const name of P.laserPictureNames) {
      const c = P.makeCanvas(96);
      P.paintLaser(c.getContext("2d")!, P.laserPicture(name), 96);
      lasers[name] = await digest(c);
    }
    const state = { fixed: "pebbles", fixedDeg: 30, rotating: "beamCross", rotatingDeg: 12, facets: 3, prismDeg: 40, prismSpread: 0.3 };
    const compose = async () => {
      const beam = P.makeCanvas(128);
      const light = P.makeCanvas(128);
      P.composeGobo(state, beam, light);
      return (await digest(beam)) + (await digest(light));
    };
    const composed = await compose();
    const open = pixels(P.paintGoboCanvas("open"));
    const at = (x: number, y: number) => [...open.slice((y * 128 + x) * 4, (y * 128 + x) * 4 + 4)];
    return {
      gobos,
      lasers,
      composed,
      goboTwice: (await digest(P.paintGoboCanvas("snowflake"))) === gobos.snowflake,
      composedTwice: (await compose()) === composed,
      cachedOpen: P.goboCanvas("no-such-gobo") === P.goboCanvas("open"),
      openCentre: at(64, 64),
      openCorner: at(2, 2),
      litShare,
    };
  });
}

describe("gobo and laser pictures in Chromium", () => {
  let browser: Browser;
  let code: string;
  beforeAll(async () => {
    [code, browser] = await Promise.all([bundlePictures(), launchChromium()]);
  });
  afterAll(async () => {
    await browser?.close();
  });

  it("paint the same pixels for the same input, in one page and in a fresh one", async () => {
    const first = await paintAll(await browser.newPage(), code);
    const context = await browser.newContext();
    const second = await paintAll(await context.newPage(), code);
    await context.close();

    expect(Object.keys(first.gobos)).toHaveLength(24);
    expect(Object.keys(first.lasers)).toHaveLength(33);
    expect(first.goboTwice && first.composedTwice).toBe(true);
    expect(second.gobos).toEqual(first.gobos);
    expect(second.lasers).toEqual(first.lasers);
    expect(second.composed).toBe(first.composed);
    // Every picture is its own drawing.
    expect(new Set(Object.values(first.gobos)).size).toBe(24);
    expect(new Set(Object.values(first.lasers)).size).toBe(33);
  });

  it("paint white on black inside the disc, unknown names as open", async () => {
    const painted = await paintAll(await browser.newPage(), code);
    expect(painted.cachedOpen).toBe(true);
    expect(painted.openCentre).toEqual([255, 255, 255, 255]);
    expect(painted.openCorner).toEqual([0, 0, 0, 255]);
    // The open disc covers π × 0.47² of the canvas; every picture lights less, none nothing.
    expect(Math.abs(painted.litShare.open - Math.PI * 0.47 * 0.47)).toBeLessThan(0.01); // edges are anti-aliased
    for (const [name, share] of Object.entries(painted.litShare)) {
      expect(share, name).toBeGreaterThan(0.005);
      expect(share, name).toBeLessThanOrEqual(painted.litShare.open + 1e-9);
    }
  });
});

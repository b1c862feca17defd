import { afterAll, beforeAll, describe, expect, it } from "vitest";
import type { Browser, Page } from "playwright-core";
import { installShellDouble, launchChromium, screenshot, startStaticServer, type ShellDouble, type StaticServer } from "../support";
import { encodeDmxFrames } from "../../../src/live/dmxStore";
import { stagePageOut } from "./buildStagePage";
import { DRESSED_SPACES, HEAD_A, PAR, PAR_A, WASH_A, testShow } from "./testShow";
import type { StageHandle } from "./page/main";

type Rgb = [number, number, number];

// The stage page in Chromium (SwiftShader): a show of a room and lights of every kind, DMX
// fed through the test double of the bridge, judged by pixel regions of the drawn picture.
describe("stage view in a browser", () => {
  let server: StaticServer;
  let browser: Browser;
  let page: Page;
  let double: ShellDouble;
  let channel: number;
  let clock = 1000;
  const universe = new Array(512).fill(0);

  beforeAll(async () => {
    server = await startStaticServer(stagePageOut);
    browser = await launchChromium();
    page = await browser.newPage({ viewport: { width: 960, height: 540 } });
    double = await installShellDouble(page, {
      replies: { subscribe_dmx: { value: null }, load_show: { value: testShow } },
    });
    await page.goto(server.url + "index.html?manual");
    await page.waitForFunction(() => document.body.dataset.ready === "true" || document.body.dataset.error, null, { timeout: 30_000 });
    expect(await page.evaluate(() => document.body.dataset.error ?? null)).toBeNull();
    channel = (await double.channelsOf("subscribe_dmx"))[0];
  });
  afterAll(async () => {
    await browser?.close();
    await server?.close();
  });

  async function send(values: Record<number, number>): Promise<void> {
    for (const [ch, v] of Object.entries(values)) universe[Number(ch) - 1] = v;
    await double.sendChannel(channel, encodeDmxFrames([{ portAddress: 0, data: universe }]));
  }

  // Draws a few frames so the decoder's smoothing and the haze settle.
  async function draw(): Promise<void> {
    for (let i = 0; i < 3; i++) {
      clock += 16;
      await page.evaluate((t) => window.__stage!.step(t), clock);
    }
  }

  // Mean colour of a small region around a stage point.
  async function around(x: number, y: number, z: number, w = 14, h = 30): Promise<Rgb> {
    return page.evaluate(
      ([p, size]) => {
        const s = window.__stage as StageHandle;
        const at = s.project(p[0], p[1], p[2]);
        return s.regionMean(at.x - size[0] / 2, at.y - size[1] / 2, size[0], size[1]);
      },
      [[x, y, z], [w, h]] as const,
    );
  }

  const headBeam = () => around(HEAD_A.x, HEAD_A.y / 2, HEAD_A.z);
  const parBeam = () => around(PAR_A.x, 1.1, PAR_A.z);

  it("draws a moving head's beam when its level rises, in the colour of its colour channels", async () => {
    await send({ [WASH_A.pan]: 128, [WASH_A.tilt]: 128 });
    await draw();
    const dark = await headBeam();
    await screenshot(page, "stage-dark");

    await send({ [WASH_A.dimmer]: 255, [WASH_A.red]: 255 });
    await draw();
    const red = await headBeam();
    await screenshot(page, "stage-head-red");
    expect(red[0]).toBeGreaterThan(dark[0] + 25);
    expect(red[0]).toBeGreaterThan(red[2] + 15);

    await send({ [WASH_A.red]: 0, [WASH_A.blue]: 255 });
    await draw();
    const blue = await headBeam();
    await screenshot(page, "stage-head-blue");
    expect(blue[2]).toBeGreaterThan(dark[2] + 25);
    expect(blue[2]).toBeGreaterThan(blue[0] + 15);

    await send({ [WASH_A.dimmer]: 0 });
    await draw();
    const off = await headBeam();
    expect(Math.abs(off[2] - dark[2])).toBeLessThan(8);
  });

  it("adds the bloom's glow once, in the output pass, as the bloom's own blend would", async () => {
    await send({ [WASH_A.pan]: 128, [WASH_A.tilt]: 128, [WASH_A.dimmer]: 255, [WASH_A.red]: 255, [WASH_A.green]: 255, [WASH_A.blue]: 255, [WASH_A.white]: 255 });
    const glow = async (setUp: string) => {
      await page.evaluate((script) => {
        const passes = window.__stage!.view.passes.pipeline.composer.passes as unknown as Record<string, unknown>[];
        new Function("bloom", "output", script)(passes[3], passes[4]);
      }, setUp);
      await draw();
      return page.evaluate(() => {
        const s = window.__stage!;
        const rect = s.view.canvas.getBoundingClientRect();
        return s.regionMean(0, 0, rect.width, rect.height);
      });
    };
    // Every pixel blooms, so that the glow is plain in a dark picture.
    const folded = await glow("bloom.enabled = true; bloom.threshold = 0; output.folded = true;");
    const blended = await glow("output.folded = false;");
    const none = await glow("bloom.enabled = false;");
    // Below full resolution a software renderer refreshes the glow every second frame; the
    // frames between still show it, undimmed.
    const between = await page.evaluate(() => {
      const s = window.__stage!;
      const view = s.view;
      const [, , , bloom, output] = view.passes.pipeline.composer.passes as unknown as [unknown, unknown, unknown, { enabled: boolean; refreshes: number }, { folded: boolean }];
      bloom.enabled = true;
      output.folded = true;
      view.passes.setPixelRatio(0.5);
      const rect = view.canvas.getBoundingClientRect();
      const frames: { refreshes: number; red: number }[] = [];
      for (let i = 0; i < 4; i++) {
        view.frames.step(900_000 + i * 16);
        frames.push({ refreshes: bloom.refreshes, red: s.regionMean(0, 0, rect.width, rect.height)[0] });
      }
      view.passes.setPixelRatio(1);
      return frames;
    });
    expect(between.map((f) => f.refreshes - between[0].refreshes)).toEqual([0, 0, 1, 1]);
    for (const f of between) expect(f.red).toBeGreaterThan(none[0] * 1.5);
    await glow("bloom.enabled = true; bloom.threshold = 0.82; output.folded = true;");
    await send({ [WASH_A.dimmer]: 0, [WASH_A.red]: 0, [WASH_A.green]: 0, [WASH_A.blue]: 0, [WASH_A.white]: 0 });
    for (let c = 0; c < 3; c++) {
      expect(folded[c]).toBeGreaterThan(none[c] * 1.5);
      expect(Math.abs(folded[c] - blended[c])).toBeLessThan(0.05 * blended[c]);
    }
  });

  it("reads a light's values again only when DMX changes its channels or the lights are set", async () => {
    const reads = () => page.evaluate(() => window.__stage!.reads());
    const lit = (await page.evaluate(() => window.__stage!.view.frames.stats())).lit;
    await send({});
    await draw();
    const settled = await reads();
    // The same values again, as a peer repeating its frames sends them.
    await send({});
    await draw();
    expect(await reads()).toBe(settled);
    // One par's channel: that par alone is read again.
    await send({ [PAR.red]: 1 });
    await draw();
    expect(await reads()).toBe(settled + 1);
    await send({ [PAR.red]: 0 });
    await draw();
    await page.evaluate((fixtures) => window.__stage!.setFixtures(fixtures), testShow.fixtures);
    await draw();
    expect(await reads()).toBe(settled + 2 + lit);
  });

  // A software renderer takes each ray's light in four quadrature samples instead of the
  // fourteen jittered ones: the beam must come out as bright, in the same place.
  it("draws a beam as bright by quadrature as by the march", async () => {
    await send({ [WASH_A.pan]: 128, [WASH_A.tilt]: 100, [WASH_A.dimmer]: 255, [WASH_A.red]: 255, [WASH_A.green]: 255, [WASH_A.blue]: 255 });
    // The head tilts at its real speed: let it arrive before the two drawings are compared.
    await page.evaluate((t) => {
      for (let i = 1; i <= 90; i++) window.__stage!.step(t + 16 * i);
    }, clock);
    clock += 90 * 16;
    const beamBy = async (quadrature: number) => {
      await page.evaluate((q) => {
        window.__stage!.view.scene.traverse((o) => {
          const uniform = ((o as { material?: { uniforms?: Record<string, { value: number }> } }).material?.uniforms ?? {}).uQuadrature;
          if (uniform) uniform.value = q;
        });
      }, quadrature);
      await draw();
      return Promise.all([headBeam(), around(HEAD_A.x, HEAD_A.y * 0.75, HEAD_A.z), around(HEAD_A.x + 1.2, HEAD_A.y / 2, HEAD_A.z)]);
    };
    const marched = await beamBy(0);
    const quadrature = await beamBy(1);
    await send({ [WASH_A.dimmer]: 0, [WASH_A.red]: 0, [WASH_A.green]: 0, [WASH_A.blue]: 0, [WASH_A.tilt]: 128 });
    await draw();
    const dark = await headBeam();
    expect(marched[0][0]).toBeGreaterThan(dark[0] + 25);
    for (let region = 0; region < 3; region++) {
      for (let c = 0; c < 3; c++) expect(Math.abs(quadrature[region][c] - marched[region][c])).toBeLessThan(6 + 0.08 * marched[region][c]);
    }
  });

  it("draws an uplight's beam in the colour its channels set", async () => {
    const dark = await parBeam();
    await send({ [PAR.dimmer]: 255, [PAR.green]: 255 });
    await draw();
    const green = await parBeam();
    await screenshot(page, "stage-par-green");
    expect(green[1]).toBeGreaterThan(dark[1] + 15);
    expect(green[1]).toBeGreaterThan(green[0] + 10);
    await send({ [PAR.green]: 0, [PAR.red]: 255 });
    await draw();
    const red = await parBeam();
    expect(red[0]).toBeGreaterThan(red[1] + 10);
  });

  it("lights every kind of fixture at once without errors", async () => {
    await send(Object.fromEntries(Array.from({ length: 120 }, (_, i) => [i + 1, 255])));
    await draw();
    await screenshot(page, "stage-all-on");
    const stats = await page.evaluate(() => window.__stage!.view.frames.stats());
    expect(stats.lights).toBe(testShow.fixtures.length);
  });

  // A frame walks the scene's matrices once, after the lights have moved: a part left out of
  // date would be drawn where it was a frame before.
  it("draws every light's parts where the frame's DMX put them", async () => {
    for (let step = 0; step < 4; step++) {
      await send(Object.fromEntries(Array.from({ length: 160 }, (_, i) => [i + 1, (i * 37 + step * 91) % 256])));
      clock += 16;
      const stale = await page.evaluate((t) => {
        const view = window.__stage!.view;
        view.frames.step(t);
        const drawn = new Map<object, number[]>();
        view.scene.traverse((o) => drawn.set(o, [...o.matrixWorld.elements]));
        view.scene.updateMatrixWorld(true);
        // The world group of beams and halos passes the walk by: walk it as any group would.
        Object.getPrototypeOf(Object.getPrototypeOf(view.world)).updateMatrixWorld.call(view.world, true);
        const out: string[] = [];
        view.scene.traverse((o) => {
          const before = drawn.get(o)!;
          if (o.matrixWorld.elements.some((v, i) => Math.abs(v - before[i]) > 1e-6)) out.push(o.name || o.parent?.name || o.type);
        });
        return out;
      }, clock);
      expect(stale).toEqual([]);
    }
  });

  // Adaptive resolution only helps when every pass shrinks with the pixel ratio. The canvas
  // follows the ratio, or keeps its size where the output pass brings the picture up to it:
  // always when upscaled, else while a mark (here a selected fixture's outline) is on show.
  it("shrinks the picture, beams and bloom targets with a pixel ratio below 1, and the canvas unless upscaled or marked", async () => {
    const sizes = await page.evaluate((selected) => {
      const view = window.__stage!.view;
      const passes = view.passes.pipeline.composer.passes as unknown as { target?: { width: number }; renderTargetBright?: { width: number } }[];
      const beams = passes.find((p) => p.target)!.target!;
      const bloom = passes.find((p) => p.renderTargetBright)!.renderTargetBright!;
      const css = view.canvas.getBoundingClientRect().width;
      const shipped = view.passes.upscaled;
      const at = (ratio: number, upscaled: boolean) => {
        view.passes.upscaled = upscaled;
        view.passes.setPixelRatio(ratio);
        view.frames.step(500_000 + ratio);
        const picture = view.passes.pipeline.composer.readBuffer;
        return { canvas: view.canvas.width / css, picture: Math.floor(picture.width) / css, beams: beams.width / css, bloom: bloom.width / css };
      };
      const result = { full: at(1, false), half: at(0.5, false), halfUpscaled: at(0.5, true), halfMarked: at(0.5, false), halfAfterMark: at(0.5, false) };
      view.outlines.select(selected);
      result.halfMarked = at(0.5, false);
      view.outlines.select(null);
      result.halfAfterMark = at(0.5, false);
      at(1, shipped);
      return result;
    }, testShow.fixtures[0].id);
    // SwiftShader: beams at half the canvas, bloom's first target at half of what it blooms,
    // which below full resolution is half the drawing buffer.
    expect(sizes.full).toEqual({ canvas: 1, picture: 1, beams: 0.5, bloom: 0.5 });
    expect(sizes.half).toEqual({ canvas: 0.5, picture: 0.5, beams: 0.25, bloom: 0.125 });
    expect(sizes.halfUpscaled).toEqual({ canvas: 1, picture: 0.5, beams: 0.25, bloom: 0.125 });
    expect(sizes.halfMarked).toEqual(sizes.halfUpscaled);
    expect(sizes.halfAfterMark).toEqual(sizes.half);
  });

  it("releases every geometry and texture of removed fixtures", async () => {
    const heads = Array.from({ length: 100 }, (_, i) => ({
      id: `extra-${i}`, name: `extra-${i}`, fixtureId: "generic/wash-rgbw", modeId: "7ch", universe: 1, address: 1 + (i % 70) * 7,
      position: [(i % 10) - 4.5, 3.5, -3 + Math.floor(i / 10) * 0.5] as [number, number, number], rotation: [0, 0, 0] as [number, number, number],
    }));
    // The extra heads are lit, so that their beams and halos are drawn and counted too.
    const lit = new Array(512).fill(0);
    for (let k = 0; k < 70; k++) lit[k * 7 + WASH_A.dimmer - 1] = lit[k * 7 + WASH_A.red - 1] = 255;
    await double.sendChannel(channel, encodeDmxFrames([{ portAddress: 1, data: lit }]));
    const counts = await page.evaluate(
      ([extra, base]) => {
        const s = window.__stage!;
        let t = 100_000;
        s.setFixtures(base);
        s.step((t += 16));
        const start = s.memory();
        const peaks: number[] = [];
        for (let round = 0; round < 10; round++) {
          s.setFixtures([...base, ...extra]);
          s.step((t += 16));
          peaks.push(s.memory().geometries);
          s.setFixtures(base);
          s.step((t += 16));
        }
        return { start, end: s.memory(), peaks };
      },
      [heads, testShow.fixtures] as const,
    );
    expect(counts.peaks.every((p) => p > counts.start.geometries + 100)).toBe(true);
    expect(counts.end).toEqual(counts.start);
  });
  it("draws a garden's sky and releases every room and its dressing when the space changes", async () => {
    const rounds = await page.evaluate(
      ([spaces]) => {
        const s = window.__stage!;
        const view = s.view;
        (window as unknown as { __generic: unknown }).__generic = (view as unknown as { space: unknown }).space;
        let t = 200_000;
        s.step((t += 16));
        s.step((t += 16));
        const start = s.memory();
        const peaks: number[] = [];
        for (let round = 0; round < 3; round++) {
          for (const space of spaces) {
            view.setSpace(space);
            s.step((t += 16));
            peaks.push(s.memory().geometries);
          }
        }
        // The garden is drawn last: look up into its sky.
        view.cam.setCamera([0, 1.7, 8], [0, 9, -10]);
        s.step((t += 16));
        const top = s.regionMean(view.canvas.getBoundingClientRect().width / 2 - 40, 10, 80, 40);
        return { start, peaks, top };
      },
      [DRESSED_SPACES] as const,
    );
    await screenshot(page, "stage-garden-sky");
    const end = await page.evaluate(() => {
      const s = window.__stage!;
      s.view.setSpace((window as unknown as { __generic: Parameters<typeof s.view.setSpace>[0] }).__generic);
      s.view.cam.jumpToView("front");
      s.step(300_000);
      s.step(300_016);
      return s.memory();
    });
    expect(rounds.peaks.every((p) => p > rounds.start.geometries)).toBe(true);
    expect(end).toEqual(rounds.start);
    // The sky's blue, not the stage's near-black background.
    expect(rounds.top[2]).toBeGreaterThan(60);
    expect(rounds.top[2]).toBeGreaterThan(rounds.top[0] + 25);
    // Each room compiles its materials against the room-light pool: slow on SwiftShader.
  }, 120_000);
});

import { afterAll, beforeAll, describe, expect, it } from "vitest";
import type { Browser, Page } from "playwright-core";
import { installShellDouble, launchChromium, startStaticServer, type StaticServer } from "../support";
import { stagePageOut } from "./buildStagePage";
import { WASH_A, testShow } from "./testShow";

// What draws the stage, as the shell tells the page (WebKit masks the name a page reads):
// told a software renderer, slow frames step the quality ladder down (resolution first) and
// fast ones step it back up without swinging; told a GPU, the stage keeps the chosen picture
// at full resolution whatever Chromium's own SwiftShader name says.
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

  // [what the shell says draws, whether slow frames step the ladder down]
  it.each([
    ["llvmpipe (LLVM 15.0.6, 256 bits)", true],
    ["Mesa Intel(R) UHD Graphics 620 (KBL GT2)", false],
  ] as const)("told %s: steps down under slow frames: %s", async (renderer, lowers) => {
    const page = await browser.newPage({ viewport: { width: 960, height: 540 } });
    try {
      const double = await installShellDouble(page, { renderer, replies: { subscribe_dmx: { value: null }, load_show: { value: testShow } } });
      await page.goto(server.url + "index.html");
      await page.waitForFunction(() => document.body.dataset.ready === "true" || document.body.dataset.error, null, { timeout: 30_000 });
      expect(await page.evaluate(() => document.body.dataset.error ?? null)).toBeNull();
      const channel = (await double.channelsOf("subscribe_dmx"))[0];
      // A wash moving all the time (so that every frame is drawn), frames made slow on any
      // machine by 200 ms of the page's own work each while `__busy` is set, 15 % less on each
      // rung down (a step that buys nothing is taken back), and the ladder's levels recorded as
      // they change.
      await page.evaluate(
        ([id, wash]) => {
          const w = window as unknown as { __lumvik: { channel(id: number, b64: string): void }; __busy: number; __levels: number[] };
          const universe = new Uint8Array(512);
          let tick = 0;
          setInterval(() => {
            universe[wash.pan - 1] = tick++ % 256;
            universe[wash.dimmer - 1] = universe[wash.red - 1] = 255;
            let text = String.fromCharCode(0, 0, 0, 2);
            for (const b of universe) text += String.fromCharCode(b);
            w.__lumvik.channel(id, btoa(text));
          }, 20);
          w.__busy = 200;
          w.__levels = [0];
          const busy = () => {
            const until = performance.now() + w.__busy * 0.85 ** window.__stage!.view.frames.qualityLevel.level;
            while (performance.now() < until);
            const level = window.__stage!.view.frames.qualityLevel.level;
            if (level !== w.__levels[w.__levels.length - 1]) w.__levels.push(level);
            requestAnimationFrame(busy);
          };
          requestAnimationFrame(busy);
        },
        [channel, WASH_A] as const,
      );
      // Down to the last rung: no rung fits such frames, on any machine however loaded.
      const stepped = await page
        .waitForFunction(
          () => {
            const { level, rungs } = window.__stage!.view.frames.qualityLevel;
            return level >= 3 && level === rungs - 1;
          },
          null,
          { timeout: 30_000, polling: 250 },
        )
        .then(() => true, () => false);
      const slow = await page.evaluate(() => ({
        ...window.__stage!.view.frames.stats(),
        buffer: window.__stage!.view.canvas.width,
        window: window.innerWidth,
        upscaled: window.__stage!.view.passes.upscaled,
        rungs: window.__stage!.view.frames.qualityLevel.rungs,
        levels: (window as unknown as { __levels: number[] }).__levels,
      }));
      expect(stepped, JSON.stringify(slow)).toBe(lowers);
      if (!lowers) {
        expect(slow).toMatchObject({ level: 0, givenUp: [], ratio: 1, buffer: slow.window });
        expect(slow.rungs).toBe(1);
        return;
      }
      // The picture drawn smaller (the canvas with it, unless the output pass brings the
      // picture up to a canvas kept at full size).
      expect(slow.ratio).toBeLessThan(1);
      if (slow.upscaled) expect(slow.buffer).toBe(slow.window);
      else expect(slow.buffer).toBeLessThan(slow.window);
      expect(slow.givenUp.length).toBeGreaterThan(0);
      // Only ever down while the frames are slow.
      const down = await page.evaluate(() => (window as unknown as { __levels: number[] }).__levels);
      expect(down).toEqual([...down].sort((a, b) => a - b));

      // Room again: the ladder climbs back, as far as the frames have room (all the way on a
      // machine not loaded by others); a try of a rung that proved too slow comes back down,
      // and the next try of it waits longer, so that the level does not swing. On a loaded
      // machine a rung at the edge may fail its try twice in the time measured; each wait is
      // then at least twice the one before.
      const low = await page.evaluate(() => {
        const w = window as unknown as { __busy: number; __changes: [number, number][]; __gaps: number[] };
        w.__busy = 0;
        const start = window.__stage!.view.frames.qualityLevel.level;
        w.__changes = [[start, performance.now()]];
        w.__gaps = [];
        let last = performance.now();
        const gap = (now: number) => {
          w.__gaps.push(now - last);
          last = now;
          const level = window.__stage!.view.frames.qualityLevel.level;
          if (level !== w.__changes[w.__changes.length - 1][0]) w.__changes.push([level, now]);
          requestAnimationFrame(gap);
        };
        requestAnimationFrame(gap);
        return start;
      });
      await page.waitForTimeout(15_000);
      const fast = await page.evaluate(() => {
        const w = window as unknown as { __changes: [number, number][]; __gaps: number[] };
        const gaps = [...w.__gaps].sort((a, b) => a - b);
        return { changes: w.__changes, median: gaps[gaps.length >> 1] };
      });
      const { tries, waits } = triesOf(fast.changes);
      for (const [rung, count] of tries) expect(count, `rung ${rung}: ${JSON.stringify(fast)}`).toBeLessThanOrEqual(3);
      for (const [rung, list] of waits) {
        for (let i = 1; i < list.length; i++) expect(list[i], `rung ${rung}: ${JSON.stringify(fast)}`).toBeGreaterThanOrEqual(2 * list[i - 1]);
      }
      const end = fast.changes[fast.changes.length - 1][0];
      if (fast.median < 15) expect(end, JSON.stringify(fast)).toBeLessThan(low);
    } finally {
      await page.close();
    }
  }, 90_000);

  // The stage page on llvmpipe with the test show, once every program it queued is compiled.
  async function compiledStage(): Promise<Page> {
    const page = await browser.newPage({ viewport: { width: 960, height: 540 } });
    await installShellDouble(page, { renderer: "llvmpipe (LLVM 15.0.6, 256 bits)", replies: { subscribe_dmx: { value: null }, load_show: { value: testShow } } });
    await page.goto(server.url + "index.html");
    await page.waitForFunction(() => document.body.dataset.ready === "true" || document.body.dataset.error, null, { timeout: 30_000 });
    await page.waitForFunction(() => window.__stage!.view.passes.warmup.programs.pending === 0, null, { timeout: 30_000 });
    return page;
  }

  // Without a GPU each new program of the scene is drawn once where nothing shows it, in a task
  // of its own, so that no frame pays for llvmpipe's making of its code: into one pixel of the
  // target its pass draws into, the rest of the frame's state left as it was.
  it("draws a scene program out of sight and leaves the frame's state as it was", async () => {
    const page = await compiledStage();
    try {
      const result = await page.evaluate(() => {
        const view = window.__stage!.view;
        const warmup = view.passes.warmup as unknown as { drawOutOfSight(job: { object: unknown; material: unknown; hide: unknown[]; onCanvas?: boolean }): boolean };
        let room: { material: unknown; visible: boolean; layers: { mask: number } } | null = null;
        view.scene.traverse((o) => {
          const mesh = o as unknown as { isMesh?: boolean; material: unknown; visible: boolean; layers: { mask: number }; name: string };
          if (!room && mesh.isMesh && mesh.name === "floor") room = mesh;
        });
        const floor = room!;
        const picture = view.passes.pipeline.composer.readBuffer;
        const state = () => JSON.stringify([view.camera.layers.mask, floor.layers.mask, picture.viewport.toArray(), picture.scissor.toArray(), picture.scissorTest, view.renderer.getRenderTarget()?.texture.uuid ?? null, view.renderer.autoClear, !!view.scene.background]);
        const before = state();
        const drawn = warmup.drawOutOfSight({ object: floor, material: floor.material, hide: [floor] });
        const after = state();
        floor.visible = false;
        const hidden = warmup.drawOutOfSight({ object: floor, material: floor.material, hide: [floor] });
        floor.visible = true;
        const onCanvas = warmup.drawOutOfSight({ object: floor, material: floor.material, hide: [], onCanvas: true });
        return { drawn, hidden, onCanvas, same: before === after, before, after };
      });
      expect(result, JSON.stringify(result)).toMatchObject({ drawn: true, hidden: false, onCanvas: false, same: true });
    } finally {
      await page.close();
    }
  }, 60_000);

  // A first selection shows the gizmo and an outline: their programs are compiled in the queue
  // after the stage's, not in that selection's frame.
  it("has the marks' programs ready before the first selection", async () => {
    const page = await compiledStage();
    try {
      const programs = await page.evaluate((id) => {
        const view = window.__stage!.view;
        const before = view.renderer.info.programs!.length;
        view.editor.editing.setSelected(id);
        view.outlines.select(id);
        view.frames.step(900_000);
        return { before, after: view.renderer.info.programs!.length };
      }, testShow.fixtures[0].id);
      expect(programs.after).toBe(programs.before);
    } finally {
      await page.close();
    }
  }, 60_000);

  // A pass draws its quad without the stage's lights: the program the queue makes for it ahead
  // is the one its frames draw with, not made a second time in the first frame that draws it
  // (the bloom's seven, when the first light came on).
  it("makes a pass's program once, ahead, as the pass draws it", async () => {
    const page = await compiledStage();
    try {
      const queued = await page.evaluate(() => {
        const view = window.__stage!.view;
        // The ladder held where it is, the bloom on.
        view.frames.budget = null;
        const bloom = view.passes.pipeline.bloom;
        bloom.enabled = true;
        const material = bloom.compositeMaterial;
        material.defines = { ...material.defines, MADE_AHEAD_ONCE: "1" };
        material.needsUpdate = true;
        view.passes.warmup.sceneChanged();
        view.passes.compileAhead(performance.now());
        return view.passes.warmup.programs.pending;
      });
      await page.waitForFunction(() => window.__stage!.view.passes.warmup.programs.pending === 0, null, { timeout: 30_000 });
      const made = await page.evaluate(() => {
        const view = window.__stage!.view;
        view.passes.pipeline.bloom.invalidate();
        view.frames.step(900_000);
        return view.renderer.info.programs!.filter((p) => (p as unknown as { cacheKey: string }).cacheKey.includes("MADE_AHEAD_ONCE")).length;
      });
      expect(queued).toBeGreaterThan(0);
      expect(made).toBe(1);
    } finally {
      await page.close();
    }
  }, 60_000);

  // A stage that stepped down (as during a start's compiles) and then holds still draws no
  // frames to show its room: after a rest it tries the rung above with frames of its own.
  it("tries the rung above after a rest, drawing frames though nothing moves", async () => {
    const page = await compiledStage();
    try {
      const bottom = await page.evaluate(() => {
        const frames = window.__stage!.view.frames;
        const budget = frames.budget!;
        budget.level = budget.rungs.length - 1;
        frames.applyRung(budget.rung);
        const w = window as unknown as { __levels: number[] };
        w.__levels = [budget.level];
        const watch = () => {
          const level = frames.qualityLevel.level;
          if (level !== w.__levels[w.__levels.length - 1]) w.__levels.push(level);
          requestAnimationFrame(watch);
        };
        requestAnimationFrame(watch);
        return budget.level;
      });
      await page.waitForFunction((b) => (window as unknown as { __levels: number[] }).__levels.some((l) => l < b), bottom, { timeout: 15_000, polling: 100 });
    } finally {
      await page.close();
    }
  }, 60_000);

  it("draws the frame that presents the picture after a tried rung is given up at rest", async () => {
    const page = await compiledStage();
    try {
      // At the lowest rung, at rest; every frame of a tried rung is made too slow to keep.
      await page.evaluate(() => {
        const view = window.__stage!.view;
        const frames = view.frames;
        const budget = frames.budget!;
        budget.level = budget.rungs.length - 1;
        frames.applyRung(budget.rung);
        const w = window as unknown as { __drawn: number[] };
        w.__drawn = [];
        const render = view.passes.render.bind(view.passes);
        view.passes.render = () => {
          if (budget.trying) for (const end = performance.now() + 60; performance.now() < end; );
          render();
          w.__drawn.push(budget.level);
        };
      });
      const bottom = await page.evaluate(() => window.__stage!.view.frames.budget!.rungs.length - 1);
      // Tried (a frame drawn above the bottom), then given up: back at the bottom.
      await page.waitForFunction(
        (b) => {
          const drawn = (window as unknown as { __drawn: number[] }).__drawn;
          const tried = drawn.findIndex((l) => l < b);
          return tried >= 0 && drawn.slice(tried).includes(b);
        },
        bottom,
        { timeout: 15_000, polling: 100 },
      );
      await page.waitForTimeout(1000);
      const drawn = await page.evaluate(() => (window as unknown as { __drawn: number[] }).__drawn);
      const back = drawn.slice(drawn.findIndex((l) => l < bottom));
      // The canvas took the bottom rung's size again: its frame, and the one WebKit needs to show it.
      expect(back.slice(back.indexOf(bottom)).filter((l) => l === bottom).length).toBeGreaterThanOrEqual(2);
    } finally {
      await page.close();
    }
  }, 60_000);
});

// From a run of [level, time] changes of the ladder: how often each rung was stepped up to, and
// for each, how long it waited after each failed try (stepped down from) before the next.
function triesOf(changes: readonly [number, number][]): { tries: Map<number, number>; waits: Map<number, number[]> } {
  const tries = new Map<number, number>();
  const waits = new Map<number, number[]>();
  const failedAt = new Map<number, number>();
  for (let i = 1; i < changes.length; i++) {
    const [from] = changes[i - 1];
    const [to, at] = changes[i];
    if (to < from) {
      tries.set(to, (tries.get(to) ?? 0) + 1);
      const failed = failedAt.get(to);
      if (failed !== undefined) waits.set(to, [...(waits.get(to) ?? []), at - failed]);
    } else {
      failedAt.set(from, at);
    }
  }
  return { tries, waits };
}

// Where a stage frame goes: frames per second of one configuration (default: 100 moving heads
// at standard quality, fixed pixel ratio 1) with one part of the frame switched off at a time,
// and the page-side time of a frame without drawing (decoding and visual updates).
// Run: npx vite-node bench/stageProfile.ts [heads] [quality] [ratio]
import type { Page } from "playwright-core";
import { installShellDouble, launchChromium, startStaticServer } from "../tests/browser/support";
import { buildStagePage } from "../tests/browser/stage/buildStagePage";
import { rigShow, startDmx } from "./stageShow";

const count = Number(process.argv[2] ?? 100);
const quality = process.argv[3] ?? "standard";
const ratio = Number(process.argv[4] ?? 1);
const MEASURE_MS = Number(process.env.STAGE_BENCH_MEASURE_MS ?? 4000);

async function fps(page: Page): Promise<number> {
  return page.evaluate(async (ms) => {
    let frames = -1;
    const start = performance.now();
    let first = 0;
    await new Promise<void>((done) => {
      const tick = (now: number) => {
        if (frames < 0) first = now;
        frames++;
        if (now - start < ms) requestAnimationFrame(tick);
        else done();
      };
      requestAnimationFrame(tick);
    });
    return (frames * 1000) / (performance.now() - first);
  }, MEASURE_MS);
}

// Each ablation runs in the page: `view` is the StageView, `passes` the composer's passes.
const ABLATIONS: [string, string][] = (process.env.STAGE_PROFILE_SET === "bloom"
  ? [
      ["everything", ""],
      ["bloom 3 mips", "const b = passes[3]; b.nMips = 3; b.bloomTintColors[3].set(0, 0, 0); b.bloomTintColors[4].set(0, 0, 0);"],
      ["bloom 1 mip", "const b = passes[3]; b.nMips = 1; for (let i = 1; i < 5; i++) b.bloomTintColors[i].set(0, 0, 0);"],
      ["no bloom", "passes[3].enabled = false;"],
      ["no air (flat)", "view.air.setFlat(true);"],
      ["everything", ""],
    ]
  : [
      ["everything", ""],
      ["no bloom", "passes[3].enabled = false;"],
      ["no beams pass draw", "const b = passes[1]; b.render = () => {};"],
      ["no air (flat)", "view.air.setFlat(true);"],
      ["no output pass", "passes[passes.length - 1].enabled = false;"],
      ["no fixture bodies", "view.stage.visible = false;"],
    ]) as [string, string][];

async function main(): Promise<void> {
  const server = await startStaticServer(await buildStagePage());
  const browser = await launchChromium("measure");
  const show = rigShow(count);
  try {
    for (const [name, script] of ABLATIONS) {
      const page = await browser.newPage({ viewport: { width: 1280, height: 720 } });
      const double = await installShellDouble(page, { replies: { subscribe_dmx: { value: null }, load_show: { value: show } } });
      await page.goto(server.url + "index.html?fixed&library=builtin");
      await page.waitForFunction(() => document.body.dataset.ready === "true" || document.body.dataset.error, null, { timeout: 60_000 });
      await page.evaluate(
        ([q, r, s]) => {
          const w = window as unknown as { __stage: { setQuality(q: string): void; view: { passes: { setPixelRatio(r: number): void; pipeline: { composer: { passes: unknown[] } } } } } };
          w.__stage.setQuality(q);
          w.__stage.view.passes.setPixelRatio(r);
          new Function("view", "passes", s)(w.__stage.view, w.__stage.view.passes.pipeline.composer.passes);
        },
        [quality, ratio, script] as const,
      );
      await startDmx(page, (await double.channelsOf("subscribe_dmx"))[0], count);
      await page.waitForTimeout(2500);
      const f = await fps(page);
      // Frames drawn back to back, each finished by a one-pixel read (no frame pacing).
      const [stepMs, syncMs] = await page.evaluate(() => {
        const view = (window as unknown as { __stage: { view: { frames: { step(now: number, render?: boolean): void }; renderer: { getContext(): WebGL2RenderingContext } } } }).__stage.view;
        const gl = view.renderer.getContext();
        const pixel = new Uint8Array(4);
        let t0 = performance.now();
        let n = 0;
        for (; performance.now() - t0 < 300; n++) view.frames.step(t0 + n * 16, false);
        const step = (performance.now() - t0) / n;
        t0 = performance.now();
        n = 0;
        for (; performance.now() - t0 < 2000; n++) {
          view.frames.step(t0 + n * 16);
          gl.readPixels(0, 0, 1, 1, gl.RGBA, gl.UNSIGNED_BYTE, pixel);
        }
        return [step, (performance.now() - t0) / n];
      });
      console.log(`| ${name.padEnd(20)} | ${f.toFixed(1).padStart(5)} fps | ${(1000 / f).toFixed(1).padStart(6)} ms | step without drawing ${stepMs.toFixed(2)} ms | drawn and finished ${syncMs.toFixed(1)} ms |`);
      await page.close();
    }
  } finally {
    await browser.close();
    await server.close();
  }
}

main().catch((e: unknown) => {
  console.error(e);
  process.exit(1);
});

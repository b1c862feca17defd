// Stage benchmark, Chromium's column: frames per second and frame-time p99 at 1280 x 720 in
// Chromium (SwiftShader), for 10, 50, 100 and 300 moving heads with beams and haze (or, with STAGE_BENCH_RIG=mixed,
// the heads among effects over a dance floor) at each quality level, with the pixel ratio adaptive resolution settles at, and the ratio to a plain
// three.js scene of as many additive cone beams measured right after in the same browser at
// that pixel ratio (absolute figures depend on the machine and its load). The program users
// run has its own benchmark (stageProgramBench.ts); scripts/bench-stage.sh runs both. Each configuration runs a minute before it is measured: adaptive resolution lowers
// within seconds, then tries the higher level once after 20 smooth seconds and drops back; the
// minute lets that first try pass. Run: npm run bench:stage
import type { Page } from "playwright-core";
import { installShellDouble, launchChromium, startStaticServer } from "../tests/browser/support";
import { buildStagePage } from "../tests/browser/stage/buildStagePage";
import { RIG_KIND } from "./program/rig";
import { mixedShow } from "./mixedRig";
import { rigShow, startDmx } from "./stageShow";
import { startMixedDmx } from "./mixedDmx";

// STAGE_BENCH_COUNTS and STAGE_BENCH_QUALITIES (comma-separated) narrow the table.
const COUNTS = (process.env.STAGE_BENCH_COUNTS ?? "10,50,100,300").split(",").map(Number);
const QUALITIES = (process.env.STAGE_BENCH_QUALITIES ?? "low,standard,max").split(",");
const SETTLE_MS = Number(process.env.STAGE_BENCH_SETTLE_MS ?? 60_000);
const MEASURE_MS = Number(process.env.STAGE_BENCH_MEASURE_MS ?? 5_000);

async function measure(page: Page): Promise<{ fps: number; p99: number; ratio: number | null; tries: number }> {
  return page.evaluate(async (ms) => {
    const times: number[] = [];
    const view = (window as unknown as { __stage: { view: { frames: { adaptiveRatio: number | null }; passes: { pixelRatio: number } } } }).__stage.view;
    // Changes of the pixel ratio while measuring: adaptive resolution trying a higher level.
    let tries = 0;
    let ratio = view.passes.pixelRatio;
    let last = performance.now();
    await new Promise<void>((done) => {
      const end = last + ms;
      const tick = (now: number) => {
        times.push(now - last);
        last = now;
        if (view.passes.pixelRatio !== ratio) {
          ratio = view.passes.pixelRatio;
          tries++;
        }
        if (now < end) requestAnimationFrame(tick);
        else done();
      };
      requestAnimationFrame(tick);
    });
    times.shift();
    const sorted = [...times].sort((a, b) => a - b);
    const total = times.reduce((a, b) => a + b, 0);
    return { fps: (times.length * 1000) / total, p99: sorted[Math.min(sorted.length - 1, Math.floor(sorted.length * 0.99))], ratio: view.frames.adaptiveRatio ?? view.passes.pixelRatio, tries };
  }, MEASURE_MS);
}

async function main(): Promise<void> {
  const server = await startStaticServer(await buildStagePage());
  const browser = await launchChromium("measure");
  const rows: string[] = [];
  try {
    const open = async (query: string, show: object) => {
      const page = await browser.newPage({ viewport: { width: 1280, height: 720 } });
      const double = await installShellDouble(page, { replies: { subscribe_dmx: { value: null }, load_show: { value: show } } });
      await page.goto(server.url + "index.html" + query);
      await page.waitForFunction(() => document.body.dataset.ready === "true" || document.body.dataset.error, null, { timeout: 60_000 });
      const error = await page.evaluate(() => document.body.dataset.error ?? null);
      if (error) throw new Error(error);
      return { page, double };
    };
    const stage = async (show: object, quality: string, count: number) => {
      const { page, double } = await open("?library=builtin", show);
      await page.evaluate((q) => (window as unknown as { __stage: { setQuality(q: string): void } }).__stage.setQuality(q), quality);
      const channel = (await double.channelsOf("subscribe_dmx"))[0];
      await (RIG_KIND === "mixed" ? startMixedDmx(page, channel, count) : startDmx(page, channel, count));
      await page.waitForTimeout(SETTLE_MS);
      const r = await measure(page);
      await page.close();
      return r;
    };
    // The plain scene right after, in the same browser, so the ratio holds when the load changes.
    const plain = async (count: number, ratio: number) => {
      const { page } = await open(`?plain=${count}&ratio=${ratio}`, {});
      await page.waitForTimeout(3000);
      const gaps = await page.evaluate(async (ms) => {
        const run = (window as unknown as { __plain: { takeGaps(): number[] } }).__plain;
        run.takeGaps();
        await new Promise((done) => setTimeout(done, ms));
        return run.takeGaps();
      }, MEASURE_MS);
      await page.close();
      return (gaps.length * 1000) / gaps.reduce((a, b) => a + b, 0);
    };
    for (const quality of QUALITIES) {
      for (const count of COUNTS) {
        const r = await stage(RIG_KIND === "mixed" ? mixedShow(count) : rigShow(count), quality, count);
        const plainFps = await plain(count, r.ratio ?? 1);
        rows.push(
          `| ${quality.padEnd(8)} | ${String(count).padStart(5)} | ${r.fps.toFixed(1).padStart(5)} | ${r.p99.toFixed(1).padStart(7)} | ${(r.ratio ?? 0).toFixed(2).padStart(5)} | ${plainFps.toFixed(1).padStart(9)} | ${(r.fps / plainFps).toFixed(2).padStart(5)} | ${String(r.tries).padStart(7)} |`,
        );
        console.log(rows[rows.length - 1]);
      }
    }
  } finally {
    await browser.close();
    await server.close();
  }
  const rig = RIG_KIND === "mixed" ? "moving heads among derbies, lasers, uplights and tubes (a fifth as many each), over a glossy dance floor" : "moving heads with beams";
  console.log(`\nStage benchmark, Chromium (SwiftShader), 1280 x 720, ${rig}, haze 0.35`);
  console.log("| quality  | heads |   fps |  p99 ms | pixel ratio settled | plain fps at that ratio | fps / plain | ratio changes while measured |");
  console.log("|----------|-------|-------|---------|-------|-----------|-------|---------|");
  for (const row of rows) console.log(row);
}

main().catch((e: unknown) => {
  console.error(e);
  process.exit(1);
});

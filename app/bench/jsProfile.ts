// Where the stage's JavaScript goes, by function: the stage test page built without
// minifying, in Chromium, the benchmark rig of STAGE_BENCH_COUNTS heads (default 100;
// STAGE_BENCH_RIG=mixed for the mixed rig) at the ladder's lowest rung (or STAGE_PROFILE_LEVEL),
// sampled by the browser's profiler for STAGE_BENCH_MEASURE_MS: self time per source file and
// per function, in ms a frame. WebKit has no such profiler and its JavaScript engine is
// another, so read the shares rather than the times. STAGE_PROFILE_WALKS=1 also counts the
// matrix updates a frame makes; STAGE_PROFILE_ALLOCATIONS=1 what each function allocates a
// frame. Run: npm run bench:stage-js
import { fileURLToPath } from "node:url";
import type { Page } from "playwright-core";
import { build } from "vite";
import { installShellDouble, launchChromium, startStaticServer } from "../tests/browser/support";
import { stagePageDir } from "../tests/browser/stage/buildStagePage";
import { mixedShow } from "./mixedRig";
import { RIG_KIND } from "./program/rig";
import { rigShow, startDmx } from "./stageShow";
import { startMixedDmx } from "./mixedDmx";

const COUNT = Number(process.env.STAGE_BENCH_COUNTS ?? 100);
const LEVEL = Number(process.env.STAGE_PROFILE_LEVEL ?? -1);
const SETTLE_MS = Number(process.env.STAGE_BENCH_SETTLE_MS ?? 10_000);
const MEASURE_MS = Number(process.env.STAGE_BENCH_MEASURE_MS ?? 5_000);
const OUT = fileURLToPath(new URL("../test-results/stage-page-plain", import.meta.url));

interface ProfileNode {
  id: number;
  callFrame: { functionName: string; url: string; lineNumber: number };
}
interface Profile {
  nodes: ProfileNode[];
  samples: number[];
  timeDeltas: number[];
}
type StageWindow = { __stage: { view: StageProbe; setQuality(q: string): void } };
type Node3 = { traverse(f: () => void): void };
interface StageProbe {
  scene: Node3;
  stage: Node3;
  frames: { rebuildLadder(): void; budget: { rungs: unknown[] } | null; applyRung(rung: unknown): void };
}

async function openStage(url: string): Promise<{ page: Page; close(): Promise<void> }> {
  const browser = await launchChromium("measure");
  const page = await browser.newPage({ viewport: { width: 1280, height: 720 } });
  const show = RIG_KIND === "mixed" ? mixedShow(COUNT) : rigShow(COUNT);
  const double = await installShellDouble(page, { replies: { subscribe_dmx: { value: null }, load_show: { value: show } } });
  await page.goto(url + "index.html?library=builtin");
  await page.waitForFunction(() => document.body.dataset.ready === "true" || document.body.dataset.error, null, { timeout: 60_000 });
  await page.evaluate(() => (window as unknown as StageWindow).__stage.setQuality("standard"));
  const channel = (await double.channelsOf("subscribe_dmx"))[0];
  await (RIG_KIND === "mixed" ? startMixedDmx(page, channel, COUNT) : startDmx(page, channel, COUNT));
  return { page, close: () => browser.close() };
}

function holdRung(page: Page, level: number): Promise<void> {
  return page.evaluate((level) => {
    const frames = (window as unknown as StageWindow).__stage.view.frames;
    frames.rebuildLadder();
    const rungs = frames.budget!.rungs;
    frames.budget = null;
    frames.applyRung(rungs[level < 0 ? rungs.length - 1 : Math.min(level, rungs.length - 1)]);
  }, level);
}

// Animation frames over `ms`, counted in the page.
function countFrames(page: Page, ms: number): Promise<number> {
  return page.evaluate(
    (ms) =>
      new Promise<number>((done) => {
        let n = 0;
        const end = performance.now() + ms;
        const tick = (t: number) => (++n, t < end ? requestAnimationFrame(tick) : done(n));
        requestAnimationFrame(tick);
      }),
    ms,
  );
}

// The scene's objects, and how often a frame updates a matrix (three.js's Object3D methods,
// counted for two seconds).
async function countWalks(page: Page): Promise<string> {
  const counts = await page.evaluate(async () => {
    const view = (window as unknown as StageWindow).__stage.view;
    type Walks = { updateMatrixWorld(this: unknown, force?: boolean): void; updateMatrix(this: unknown): void };
    const proto = Object.getPrototypeOf(Object.getPrototypeOf(view.scene)) as Walks;
    let objects = 0;
    let staged = 0;
    view.scene.traverse(() => objects++);
    view.stage.traverse(() => staged++);
    const { updateMatrixWorld, updateMatrix } = proto;
    let world = 0;
    let local = 0;
    proto.updateMatrixWorld = function (force) {
      world++;
      updateMatrixWorld.call(this, force);
    };
    proto.updateMatrix = function () {
      local++;
      updateMatrix.call(this);
    };
    const frames = await new Promise<number>((done) => {
      let n = 0;
      const end = performance.now() + 2000;
      const tick = (t: number) => (++n, t < end ? requestAnimationFrame(tick) : done(n));
      requestAnimationFrame(tick);
    });
    proto.updateMatrixWorld = updateMatrixWorld;
    proto.updateMatrix = updateMatrix;
    return { objects, staged, world: world / frames, local: local / frames };
  });
  return `${counts.objects} objects, ${counts.staged} of them fixtures'; a frame: updateMatrixWorld ${counts.world.toFixed(0)}, updateMatrix ${counts.local.toFixed(0)}`;
}

async function sample(page: Page, ms: number): Promise<Profile> {
  const cdp = await page.context().newCDPSession(page);
  await cdp.send("Profiler.enable");
  await cdp.send("Profiler.setSamplingInterval", { interval: 200 });
  await cdp.send("Profiler.start");
  await page.waitForTimeout(ms);
  const { profile } = (await cdp.send("Profiler.stop")) as unknown as { profile: Profile };
  await cdp.detach();
  return profile;
}

type CallFrame = ProfileNode["callFrame"];
const fileOf = (f: CallFrame) => f.url.split("/").pop() || "(native)";
// A function as both profiles name it: its name, its file and its line.
const functionKey = (f: CallFrame) => `${f.functionName || "(anonymous)"} ${fileOf(f)}:${f.lineNumber + 1}`;

interface HeapNode {
  callFrame: CallFrame;
  selfSize: number;
  children: HeapNode[];
}

// Bytes allocated by function over `ms`, the collected included: what feeds the collector,
// which JavaScriptCore runs on the page's thread.
async function sampleAllocations(page: Page, ms: number): Promise<HeapNode> {
  const cdp = await page.context().newCDPSession(page);
  await cdp.send("HeapProfiler.enable");
  await cdp.send("HeapProfiler.startSampling", { samplingInterval: 4096, includeObjectsCollectedByMajorGC: true, includeObjectsCollectedByMinorGC: true });
  await page.waitForTimeout(ms);
  const { profile } = (await cdp.send("HeapProfiler.stopSampling")) as unknown as { profile: { head: HeapNode } };
  await cdp.detach();
  return profile.head;
}

function printAllocations(head: HeapNode, frames: number): void {
  const byFunction = new Map<string, number>();
  const visit = (n: HeapNode) => {
    const key = functionKey(n.callFrame);
    byFunction.set(key, (byFunction.get(key) ?? 0) + n.selfSize);
    n.children.forEach(visit);
  };
  visit(head);
  const total = [...byFunction.values()].reduce((a, b) => a + b, 0);
  console.log(`allocated, kB a frame (${(total / 1024 / frames).toFixed(1)} in all):`);
  for (const [k, bytes] of [...byFunction].sort((a, b) => b[1] - a[1]).slice(0, 25)) console.log(`${(bytes / 1024 / frames).toFixed(1).padStart(8)}  ${k}`);
}

function printSelfTimes(profile: Profile, frames: number): void {
  const byId = new Map(profile.nodes.map((n) => [n.id, n.callFrame]));
  const byFunction = new Map<string, number>();
  const byFile = new Map<string, number>();
  const add = (map: Map<string, number>, key: string, us: number) => map.set(key, (map.get(key) ?? 0) + us);
  let total = 0;
  profile.samples.forEach((id, i) => {
    const us = profile.timeDeltas[i] ?? 0;
    const f = byId.get(id)!;
    add(byFunction, functionKey(f), us);
    add(byFile, f.functionName.startsWith("(") ? f.functionName : fileOf(f), us);
    total += us;
  });
  const ms = (us: number) => (us / 1000 / frames).toFixed(2).padStart(7);
  const top = (map: Map<string, number>, n: number) => [...map].sort((a, b) => b[1] - a[1]).slice(0, n);
  for (const [k, us] of top(byFile, 12)) console.log(`${ms(us)}  ${k}`);
  console.log("---");
  for (const [k, us] of top(byFunction, 50)) console.log(`${ms(us)}  ${k}`);
  console.log(`${ms(total)}  all sampled`);
}

async function main(): Promise<void> {
  await build({ root: stagePageDir, base: "./", logLevel: "warn", configFile: false, build: { outDir: OUT, emptyOutDir: true, target: "es2022", minify: false, chunkSizeWarningLimit: 8192 } });
  const server = await startStaticServer(OUT);
  const { page, close } = await openStage(server.url);
  try {
    await page.waitForTimeout(SETTLE_MS);
    await holdRung(page, LEVEL);
    await page.waitForTimeout(2000);
    if (process.env.STAGE_PROFILE_WALKS === "1") console.log(await countWalks(page));
    if (process.env.STAGE_PROFILE_ALLOCATIONS === "1") {
      const head = await sampleAllocations(page, MEASURE_MS);
      printAllocations(head, ((await countFrames(page, 2000)) * MEASURE_MS) / 2000);
    }
    const profile = await sample(page, MEASURE_MS);
    // The profiler slows the frames it samples: they are counted after it stops.
    const frames = ((await countFrames(page, 2000)) * MEASURE_MS) / 2000;
    console.log(`${RIG_KIND} ${COUNT}, ladder level ${LEVEL}, about ${frames.toFixed(0)} frames in ${MEASURE_MS} ms; ms a frame:`);
    printSelfTimes(profile, frames);
  } finally {
    await close();
    await server.close();
  }
}

main().catch((e: unknown) => {
  console.error(e);
  process.exit(1);
});

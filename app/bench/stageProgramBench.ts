// Stage benchmark in the program users run: the built program under Xvfb (1280 x 720 main
// window), driven through WebKitWebDriver, its editor's stage showing the rig of the Chromium
// benchmark (10 to 300 heads, haze 0.35, each quality level) while ArtDmx sent over loopback
// moves it. Prints fps, frame-time p99 and the settled pixel ratio, beside a plain three.js
// scene of as many additive cone beams drawn in the same page at the same pixel ratio; then
// DMX-to-screen latency with 100 heads, and the program's CPU use with the default show and
// no DMX. `soak` instead runs 44 universes at 44 Hz with 100 heads for ten minutes and prints
// the page process's memory each minute.
// Run through scripts/bench-stage.sh (which builds the program and provides the display).
import { mkdirSync, writeFileSync } from "node:fs";
import { join } from "node:path";
import { isolateHome, startProgram, type RunningProgram } from "../tests/e2e/support/program";
import { stageSimilarity } from "../tests/e2e/support/stageSimilarity";
import { rigOf, type RigKind } from "./program/rig";
import { measureClickToPaint } from "./program/clickLatency";
import { measurePointerClicks } from "./program/pointerClick";
import { blockiness, createBenchShow, heldPicture, loadRig, measurePlain, holdRung, holdRungScript, measureStage, pageBundle, profileStage, setQuality, waitForEditor, withPlainBeams, type FrameFigures } from "./program/programStage";
import { formatCosts } from "./passProfile";
import type { TaskShare } from "./taskShare";
import type { DrawCost } from "./drawCosts";
import { measureLatency, measureMessageCost, measurePageThread } from "./program/latency";
import { cpuShares, frameHandOver, loadAverage, pageProcess, rssMegabytes } from "./program/processes";
import { RigSender } from "./program/rigSender";
import { measureStartup, startupRow, STARTUP_HEADER, WARM_AHEAD } from "./program/startup";
import { measureNextStep, nextStepRow, NEXT_STEP_HEADER } from "./program/nextSteps";

const env = process.env;
const list = (value: string | undefined, fallback: string) => (value ?? fallback).split(",").filter(Boolean);
const COUNTS = list(env.STAGE_BENCH_COUNTS, "10,50,100,300").map(Number);
const QUALITIES = list(env.STAGE_BENCH_QUALITIES, "low,standard,max");
const SETTLE_MS = Number(env.STAGE_BENCH_SETTLE_MS ?? 60_000);
const MEASURE_MS = Number(env.STAGE_BENCH_MEASURE_MS ?? 5_000);
const LATENCY_FRAMES = Number(env.STAGE_BENCH_LATENCY_FRAMES ?? 2000);
const CLICKS = Number(env.STAGE_BENCH_CLICKS ?? 40);
const TABLE_LATENCY_FRAMES = Number(env.STAGE_BENCH_TABLE_LATENCY_FRAMES ?? 150);
const SOAK_MINUTES = Number(env.STAGE_BENCH_SOAK_MINUTES ?? 10);
// STAGE_BENCH_PLAIN=0 leaves the plain scene out (for a build whose stage cannot be paused).
const PLAIN = env.STAGE_BENCH_PLAIN !== "0";
// STAGE_BENCH_BLOCKINESS=0 leaves out each row's picture against the same rung at full resolution.
const BLOCKINESS = env.STAGE_BENCH_BLOCKINESS !== "0";
const NO_FIGURES: FrameFigures = { fps: NaN, p99: NaN, p95: NaN, ratio: NaN, tries: 0, frames: 0, level: NaN };
const RIGS = list(env.STAGE_BENCH_RIGS ?? env.STAGE_BENCH_RIG, "heads,mixed") as RigKind[];
// STAGE_BENCH_BEFORE=1 adds, for each row, the stage as it drew before the quality ladder (the
// ladder off, the chosen picture at half resolution), in the same page of the same run.
const BEFORE = env.STAGE_BENCH_BEFORE === "1";
const LADDER_OFF = `const view = window.__lumvikStage.view; view.frames.budget = null; view.frames.applyRung({ ...view.passes.topRung(), ratio: 0.5 });`;
const sleep = (ms: number) => new Promise((done) => setTimeout(done, ms));
// STAGE_BENCH_VARIANT names one of the profile's variants (below) to apply to the stage before
// each table row and before the latency figures: an A/B of whole-program figures in one build.
// Several variants are joined by " + ", applied in that order.
const VARIANT = env.STAGE_BENCH_VARIANT ?? "";
async function applyVariant(session: RunningProgram["session"]): Promise<void> {
  if (!VARIANT) return;
  const scripts = VARIANT.split(" + ").map((name) => {
    if (!(name in VARIANTS)) throw new Error(`unknown variant "${name}": ${Object.keys(VARIANTS).join(", ")}`);
    return VARIANTS[name];
  });
  await session.waitFor(`return !!window.__lumvikStage?.view;`, 30_000);
  await session.execute(`const view = window.__lumvikStage.view; ${PATCH} ${scripts.join("\n")}`);
}

function row(what: string, count: number, r: FrameFigures, plain: FrameFigures, latency: string, load: string, similarity: number): string {
  return `| ${what.padEnd(16)} | ${String(count).padStart(5)} | ${r.fps.toFixed(1).padStart(5)} | ${r.p95.toFixed(1).padStart(7)} | ${r.p99.toFixed(1).padStart(7)} | ${r.ratio.toFixed(2).padStart(5)} | ${String(r.level).padStart(5)} | ${similarity.toFixed(3).padStart(6)} | ${plain.fps.toFixed(1).padStart(9)} | ${(r.fps / plain.fps).toFixed(2).padStart(5)} | ${latency} | ${String(r.tries).padStart(7)} | ${load} |`;
}

// DMX sent to the first frame drawn with it, p50 and p99 in ms, over a few hundred frames.
async function latencyOf(session: Parameters<typeof measureLatency>[0], sender: RigSender): Promise<string> {
  const f = await measureLatency(session, sender, TABLE_LATENCY_FRAMES, 0);
  sender.start();
  const drawn = f.stages["the first frame drawn with it"];
  return drawn ? `${drawn.p50.toFixed(0)} / ${drawn.p99.toFixed(0)}` : "-";
}

async function withProgram<T>(run: (program: RunningProgram, home: string) => Promise<T>): Promise<T> {
  const home = isolateHome();
  const program = await startProgram();
  try {
    await waitForEditor(program.session);
    return await run(program, home.home);
  } finally {
    await program.close();
    await home.remove();
  }
}

async function table(): Promise<void> {
  const rows: string[] = [];
  let handOver = "unknown";
  await withProgram(async ({ session }, home) => {
    const show = await createBenchShow(session);
    handOver = frameHandOver(home);
    for (const kind of RIGS) {
      for (const count of COUNTS) {
        await loadRig(session, show, count, kind);
        const sender = new RigSender(count, 0, 44, kind);
        sender.start();
        try {
          for (const quality of QUALITIES) {
            const variants: [string, string][] = [[`${kind} ${quality}`, ""]];
            if (BEFORE) variants.unshift([`${kind} ${quality}, before`, LADDER_OFF]);
            for (const [what, script] of variants) {
              await setQuality(session, quality);
              await applyVariant(session);
              if (script) {
                // The quality change may draw the stage anew: its view first.
                await session.waitFor(`return !!window.__lumvikStage?.view;`, 30_000);
                await session.execute(script);
              }
              await sleep(SETTLE_MS);
              const r = await measureStage(session, MEASURE_MS);
              const latency = TABLE_LATENCY_FRAMES > 0 ? await latencyOf(session, sender) : "-";
              const plain = PLAIN ? await measurePlain(session, count, r.ratio, 3000, MEASURE_MS) : NO_FIGURES;
              const pictures = env.STAGE_BENCH_PICTURES;
              if (pictures) mkdirSync(pictures, { recursive: true });
              const similarity = BLOCKINESS ? await blockiness(session, sender, pictures && join(pictures, `${kind}-${count}-${quality}`)) : NaN;
              rows.push(row(what, count, r, plain, latency, loadAverage(), similarity));
              console.log(rows[rows.length - 1]);
              // Back to the ladder for the next variant.
              if (script) await session.execute(`window.__lumvikStage.view.frames.rebuildLadder();`);
            }
          }
        } finally {
          sender.stop();
        }
      }
    }
  });
  console.log(`\nStage benchmark, the real program (WebKitGTK, frames handed over by ${handOver}), 1280 x 720, haze 0.35; rigs: heads = moving heads with beams, mixed = moving heads among derbies, lasers, uplights and tubes (a fifth as many each), over a glossy dance floor`);
  console.log("| rig, quality | heads | fps | p95 ms | p99 ms | pixel ratio settled | ladder level | similarity to full resolution | plain fps at that ratio | fps / plain | DMX to frame p50 / p99 ms | rung changes while measured | load average |");
  console.log("|---|---|---|---|---|---|---|---|---|---|---|---|---|");
  for (const r of rows) console.log(r);
}

async function latency(): Promise<void> {
  await withProgram(async ({ session }, home) => {
    const show = await createBenchShow(session);
    await loadRig(session, show, 100);
    await applyVariant(session);
    const sender = new RigSender(100);
    const page = pageProcess(home);
    if (!page) throw new Error("no page process found");
    const cost = await measureMessageCost(session, sender, page.pid, MEASURE_MS);
    console.log(`\nDMX messages into the page, 100 heads, ArtDmx at 44 Hz (load ${loadAverage()})`);
    console.log(`stage paused: ${cost.perMessage.toFixed(2)} ms of the page's thread per message (CPU, before the DMX store), ${cost.pausedRate.toFixed(1)} messages/s`);
    console.log(`stage drawing: ${cost.drawingRate.toFixed(1)} messages/s, ${cost.drawingFps.toFixed(1)} frames/s, the page's thread ${(cost.drawingBusy * 100).toFixed(0)} % busy`);
    const figures = await measureLatency(session, sender, LATENCY_FRAMES, SETTLE_MS);
    console.log(`\nDMX to screen, the real program (frames handed over by ${frameHandOver(home)}), 100 heads drawing, ArtDmx at 44 Hz over loopback, ${figures.frames} frames (load ${loadAverage()})`);
    console.log("| from ArtDmx sent to | p50 ms | p99 ms | max ms |");
    console.log("|---|---|---|---|");
    for (const [name, f] of Object.entries(figures.stages)) {
      console.log(`| ${name} | ${f.p50.toFixed(1)} | ${f.p99.toFixed(1)} | ${f.max.toFixed(1)} |`);
    }
    console.log(`(sends the page never saw on their own, their values merged into a later message: ${figures.unseen}; seen but never drawn: ${figures.undrawn})`);
    sender.start();
    await sleep(5000);
    const click = await measureClickToPaint(session, CLICKS);
    console.log(`\nA stage toolbar click to its new state painted, 100 heads drawing, ${click.count} clicks (load ${loadAverage()}): p50 ${click.p50} ms, p95 ${click.p95} ms, max ${click.max} ms`);
    const pointer = await measurePointerClicks(session, CLICKS);
    sender.stop();
    if (pointer) console.log(`The same with the X server's pointer (xdotool), from the release to the frame painted: p50 ${pointer.p50.toFixed(0)} ms, p95 ${pointer.p95.toFixed(0)} ms, max ${pointer.max.toFixed(0)} ms`);
  });
}

async function idle(): Promise<void> {
  await withProgram(async (_program, home) => {
    await sleep(Math.min(SETTLE_MS, 20_000));
    const use = await cpuShares(home, 30_000);
    console.log(`\nIdle, the real program with the default show and no DMX, 30 s (load ${loadAverage()}):`);
    console.log(`total ${(use.total * 100).toFixed(0)} % of one core; ${use.by.filter((p) => p.share > 0.005).map((p) => `${p.name} ${(p.share * 100).toFixed(1)} %`).join(", ")}`);
  });
}

async function soak(): Promise<void> {
  await withProgram(async ({ session }, home) => {
    const show = await createBenchShow(session);
    await loadRig(session, show, 100);
    const sender = new RigSender(100, 44, 44);
    sender.start();
    try {
      const page = pageProcess(home);
      if (!page) throw new Error("no page process found");
      console.log(`\nSoak: 100 heads, 44 universes at 44 Hz; the page process's resident memory each minute`);
      console.log("| minute | RSS MB | load average |");
      console.log("|---|---|---|");
      console.log(`| 0 | ${rssMegabytes(page.pid).toFixed(0)} | ${loadAverage()} |`);
      for (let minute = 1; minute <= SOAK_MINUTES; minute++) {
        await sleep(60_000);
        console.log(`| ${minute} | ${rssMegabytes(page.pid).toFixed(0)} | ${loadAverage()} |`);
      }
    } finally {
      sender.stop();
    }
  });
}

// In-page A/B: each variant is a script run on the view (`view`) before the profile, on top of
// the variants before it; `patch(what, by)` changes the beams' shader.
const PATCH = `const patch = (what, by) => view.scene.traverse((o) => {
  const m = o.material;
  if (m && m.uniforms && m.uniforms.uQuadrature && m.fragmentShader.includes(what)) { m.fragmentShader = m.fragmentShader.replace(what, by); m.needsUpdate = true; }
});`;
// What the schedules share: a task queue fed through a MessageChannel, one pass drawn at a time,
// the jobs of one preparation (decoding, matrices, every pass but the output) and its showing.
const PREPARATION = `const f = view.frames, comp = view.passes.pipeline.composer, r = view.renderer; const step0 = f.step.bind(f);
    const queue = []; const ch = new MessageChannel();
    ch.port1.onmessage = () => { const job = queue.shift(); if (job) job(); if (queue.length) ch.port2.postMessage(0); };
    const post = (jobs) => { const idle = queue.length === 0; queue.push(...jobs); if (idle) ch.port2.postMessage(0); };
    const runPass = (i) => { const pass = comp.passes[i]; if (!pass.enabled) return;
      pass.renderToScreen = comp.renderToScreen && comp.isLastEnabledPass(i);
      const shown = view.stage.visible; view.scene.matrixWorldAutoUpdate = false; view.stage.visible = false;
      try { pass.render(r, comp.writeBuffer, comp.readBuffer, 0.016, false); } finally { view.stage.visible = shown; view.scene.matrixWorldAutoUpdate = true; }
      if (pass.needsSwap) comp.swapBuffers(); r.setRenderTarget(null); };
    const jobsFor = (job) => { const jobs = [() => { step0(job.now, false); job.version = view.valuesVersion(); }, () => { view.scene.updateMatrixWorld(); view.parts.sync(); view.beamInstances.sync(view.world); }];
      for (let i = 0; i < comp.passes.length - 1; i++) jobs.push(() => runPass(i));
      return jobs; };
    const show = (p) => { runPass(comp.passes.length - 1); view.passes.warmup.hold.drawn();
      view.still.drawn(p.now, { values: p.version, camera: view.camera, scene: view.textures.revision }); view.onFrameDrawn?.(p.now, p.version); };`;
// The frame prepared in tasks (one for the decoding, one for the matrices, one per pass but the
// output) and its output drawn in a later animation frame, so that DMX and input get in between
// the tasks. An animation frame that comes before the preparation is done leaves the picture as
// it stands, or with `finishLate` finishes the preparation there. With `oneTask` the whole
// preparation is one task (what the split costs, against what preparing outside the animation
// frame costs); with `startApart` the next preparation starts in the animation frame after the
// one that showed the last, not in the same one (DMX read nearer to when it is shown).
interface Preparation {
  finishLate?: boolean;
  oneTask?: boolean;
  startApart?: boolean;
}
const preparedInTasks = ({ finishLate = false, oneTask = false, startApart = false }: Preparation) =>
  `${PREPARATION}
    let prepared = null, preparing = false;
    f.step = (now, render = true) => { if (!render) return step0(now, false);
      if (${finishLate}) while (preparing && queue.length) queue.shift()();
      let presented = false;
      if (prepared) { const p = prepared; prepared = null; show(p); presented = true; }
      if (preparing || (${startApart} && presented)) { if (presented) view.invalidate(); return; }
      preparing = true; const job = { now, version: null }; const jobs = jobsFor(job);
      jobs.push(() => { prepared = job; preparing = false; view.releaseRetiredSpace(); view.invalidate(); });
      post(${oneTask} ? [() => { for (const j of jobs) j(); }] : jobs); };`;
// The frame prepared in tasks with no animation frame pending meanwhile: one is asked for only
// once a prepared frame waits, and it shows that frame and starts the next preparation. The
// frame loop's own animation frame is replaced, so the ladder judges none of these frames:
// hold a rung beside it.
const shownOnlyWhenPrepared = `${PREPARATION}
    let prepared = null;
    const prepare = () => { const job = { now: performance.now(), version: null }; const jobs = jobsFor(job);
      jobs.push(() => { prepared = job; view.releaseRetiredSpace(); f.frame = requestAnimationFrame(f.onFrame); });
      post(jobs); };
    if (f.frame !== null) cancelAnimationFrame(f.frame); f.frame = null;
    f.onFrame = () => { f.frame = null; const p = prepared; prepared = null; if (p) show(p); prepare(); };
    prepare();`;

const busyEachFrame = (inTask: boolean) => `const f = view.frames; const s0 = f.step.bind(f);
    const busy = () => { const t = performance.now(); while (performance.now() - t < 8); };
    const ch = new MessageChannel(); ch.port1.onmessage = busy;
    f.step = (now, render = true) => { if (render && !${inTask}) busy(); const out = s0(now, render); if (render && ${inTask}) ch.port2.postMessage(0); return out; };`;

// Replaces a piece of the closed-form beams' shader (their instanced draw).
const closedPatch = (what: string, by: string) =>
  `view.scene.traverse((o) => { if (o.name === 'beams in closed form') { const m = o.material; if (!m.fragmentShader.includes(${JSON.stringify(what)})) throw new Error('not in the shader'); m.fragmentShader = m.fragmentShader.replace(${JSON.stringify(what)}, ${JSON.stringify(by)}); m.needsUpdate = true; } });`;

const VARIANTS: Record<string, string> = {
  "as built": "",
  "beams: the jittered march": "view.scene.traverse((o) => { const u = o.material?.uniforms?.uQuadrature; if (u) u.value = 0; });",
  "beams: quadrature": "view.scene.traverse((o) => { const u = o.material?.uniforms?.uQuadrature; if (u) u.value = 1; });",
  "beams: no haze noise": "patch('* hazeDensity(w) *', '*');",
  "beams: one quadrature panel": "patch('length(wd) > 2.0', 'length(wd) > 2000.0');",
  "beams: an eighth of the canvas": "view.passes.pipeline.policy.beamScale = () => 0.125;",
  "beams: a quarter of the canvas": "view.passes.pipeline.policy.beamScale = () => 0.25;",
  "beams: a sixteenth of the canvas": "view.passes.pipeline.policy.beamScale = () => 0.0625;",
  "beams: no march (rasterising alone)": "patch('float integral;', 'gl_FragColor = vec4(0.001); return;\\n  float integral;');",
  "beams: hulls of 8 sides (simpler shapes)":
    "const d = view.beamInstances.beams.draw; const g = new d.coarseShape.constructor(1, 0, 1, 8, 1, true); const out = 1 / Math.cos(Math.PI / 8); g.translate(0, 0.5, 0).scale(out, 1, out); d.coarseShape = g; d.shape = null; d.setCoarse(true);",
  "beams: closed form as a flat colour": closedPatch("if (!coneSpan(", "gl_FragColor = vec4(0.001); return;\n  if (!coneSpan("),
  // The closed form's own sums made cheaper: the soft edge read at the factor point only, and
  // the arctangent difference taken as one two-argument arctangent (the same value).
  "beams in closed form: the edge at one point": closedPatch(
    "float edge = (5.0 * beamEdge(ro + rd * max(tA, m - h), soft) + 8.0 * beamEdge(at, soft) + 5.0 * beamEdge(ro + rd * min(tB, m + h), soft)) / 18.0;",
    "float edge = beamEdge(at, soft);",
  ),
  "beams in closed form: one arctangent": closedPatch(
    "return (atan((tB - t0) * k) - atan((tA - t0) * k)) / sqrt(a * c * l2);",
    "return atan((tB - tA) * k, 1.0 + (tB - t0) * (tA - t0) * k * k) / sqrt(a * c * l2);",
  ),
  // The scene's depth left unread (beams not cut where they meet the room): what the read and
  // its sums cost each pixel.
  "beams in closed form: the scene's depth not read": closedPatch("if (uDepthOn > 0.5) {", "if (uDepthOn > 1.5) {"),
  "beams: none drawn": "view.scene.traverse((o) => { if (o.name === 'beams in closed form') o.layers.disableAll(); });",
  ...Object.fromEntries(
    [12, 8, 6].map((sides) => [
      `surface beams: cones of ${sides} sides (simpler shapes)`,
      `const d = view.beamInstances.cones.draw; const g = new d.fullShape.constructor(1, 1, 1, ${sides}, 1, true); g.translate(0, 0.5, 0); d.coarseShape = g; d.shape = null; d.setCoarse(true);`,
    ]),
  ),
  // What the chrome over the stage costs WebKit's painting of each frame: its glass taken
  // solid (no blur of the canvas behind it), or the top bar and the stage's toolbar hidden.
  "chrome: solid glass": "document.documentElement.dataset.glass = 'solid';",
  "chrome: none over the stage": "for (const e of document.querySelectorAll('.top-bar-slot, .stage-tools-bar')) e.style.display = 'none';",
  "ladder: held at the lowest rung": holdRungScript(-1),
  "frames: prepared in tasks, a late one skipped": preparedInTasks({}),
  "frames: prepared in tasks, a late one finished in the animation frame": preparedInTasks({ finishLate: true }),
  "frames: prepared in one task, a late one skipped": preparedInTasks({ oneTask: true }),
  "frames: prepared in tasks from the animation frame after the one shown": preparedInTasks({ startApart: true }),
  "frames: prepared in tasks, an animation frame asked for only to show one": shownOnlyWhenPrepared,
  // Half the surface beams drawn, the picture at half the lowest rung's resolution, the surface
  // beams' shading left out: whether a part's time follows its instances, its pixels or its
  // shading.
  "surface beams: half the instances": "const d = view.beamInstances.cones.draw; const c0 = d.commit.bind(d); d.commit = () => { c0(); d.mesh.geometry.instanceCount = Math.floor(d.layout.count / 2); };",
  "picture: an eighth of the canvas": "view.passes.setPixelRatio(0.125);",
  "surface beams: a flat colour": "view.scene.traverse((o) => { if (o.name === 'surface beams') { o.material.fragmentShader = o.material.fragmentShader.replace('void main() {', 'void main() { gl_FragColor = vec4(0.001); return;'); o.material.needsUpdate = true; } });",
  "surface beams: none drawn": "view.scene.traverse((o) => { if (o.name === 'surface beams') o.layers.disableAll(); });",
  // A second draw of one triangle beside each kind's merged mesh: what a draw costs by itself.
  "fixture parts: a second draw of one triangle each": `const g = view.parts.group;
    for (const m of [...g.children]) { if (!m.isMesh || m.parent?.name !== 'fixture parts') continue;
      const geo = new m.geometry.constructor(); for (const [k, a] of Object.entries(m.geometry.attributes)) geo.setAttribute(k, a);
      if (m.geometry.index) geo.setIndex(m.geometry.index); geo.setDrawRange(0, 3);
      const extra = new m.constructor(geo, m.material); extra.frustumCulled = false; extra.name = m.name + ' (again)'; g.add(extra); }`,
  // Every part's proxy composes its matrix once, not in every walk (parts stay where their
  // visual put them): what composing the fixtures' local matrices costs the walk.
  "fixture parts: proxies' local matrices held": `view.stage.traverse((o) => { if (o.isMesh && o.layers.mask === 1 << 3) { o.updateMatrix(); o.matrixAutoUpdate = false; } });`,
  "fixture parts: none drawn": "view.scene.traverse((o) => { if (o.parent?.name === 'fixture parts' && o.isMesh) o.layers.disableAll(); });",
  "frames: drawn after a press as before": "view.frames.input.stop(); view.frames.input.listen = () => {};",
  "beams: the haze's pattern read": "view.beamInstances.setFlatHaze(false);",
  "beams: the haze flat": "view.beamInstances.setFlatHaze(true);",
  "air: its own full-resolution pass": "view.passes.pipeline.foldAir(false, view.passes.pixelRatio);",
  "page: only the stage shown":
    "const c = view.renderer.domElement; document.querySelectorAll('body *').forEach((e) => { if (!e.contains(c) && !c.contains(e)) e.style.visibility = 'hidden'; });",
  // The canvas keeps its size and drawing buffer but covers a quarter of its area on screen: what
  // WebKit's painting of the canvas into the page costs, with its DMA-BUF renderer off.
  "page: the stage painted at a quarter of its area":
    "const s = view.renderer.domElement.style; s.transformOrigin = '0 0'; s.transform = 'scale(0.5)';",
  // The glass panels drawn solid, as with "reduce transparency": what blurring the stage behind
  // them costs each frame.
  "page: glass solid": "document.documentElement.dataset.glass = 'solid';",
  // One part of the page hidden at a time (with "page: all shown again" after each): which of
  // them WebKit repaints each frame.
  ...Object.fromEntries(
    [["the lights list", ".sidebar-list"], ["the top bar", ".top-bar"], ["the stage tools", ".stage-tools"], ["the stage's foot", ".stage-bottom"], ["the inspector", ".inspector-body"]].map(([what, selector]) => [
      `page: ${what} hidden`,
      `document.querySelectorAll('${selector}').forEach((e) => { e.style.visibility = 'hidden'; });`,
    ]),
  ),
  "page: all shown again": "document.querySelectorAll('body *').forEach((e) => { if (e.style.visibility === 'hidden') e.style.visibility = ''; });",
  "air: small, added in the output pass": "view.passes.pipeline.foldAir(true, view.passes.pixelRatio);",
  // Eight milliseconds of the page's own work a frame, in the animation frame or in a task
  // posted after it: whether the page's thread stands idle while WebKit paints a frame, so that
  // work moved out of the animation frame would cost no frames.
  "page: 8 ms busy in the animation frame": busyEachFrame(false),
  "page: 8 ms busy in a task after each frame": busyEachFrame(true),
  // The frame's own work (decoding, visuals, matrices, merged parts and instances) done in a task
  // posted after the last frame, the animation frame drawing only the passes.
  "frames: visuals prepared in a task after the last frame": `const f = view.frames; const step0 = f.step.bind(f);
    let prepared = null; const ch = new MessageChannel();
    ch.port1.onmessage = () => { const now = performance.now(); step0(now, false); view.scene.updateMatrixWorld(); view.parts.sync(); view.beamInstances.sync(view.world); prepared = { now, version: view.valuesVersion() }; };
    f.step = (now, render = true) => { if (!render) return step0(now, false);
      const p = prepared; prepared = null;
      if (!p) step0(now, true);
      else { view.passes.render(); view.releaseRetiredSpace(); view.still.drawn(p.now, { values: p.version, camera: view.camera, scene: view.textures.revision }); view.onFrameDrawn?.(p.now, p.version); }
      ch.port2.postMessage(0); };`,
  // Only the passes drawn each frame, nothing decoded, updated or walked: what the frame's own
  // JavaScript costs at most.
  "frames: only the passes drawn": `const f = view.frames;
    f.step = (now, render = true) => { if (!render) return; view.passes.render(); view.still.drawn(now, { values: view.valuesVersion(), camera: view.camera, scene: view.textures.revision }); view.onFrameDrawn?.(now, view.valuesVersion()); };`,
  "frames: nothing decoded (the visuals as they stand)": `const f = view.frames; const empty = new Map();
    f.view = new Proxy(view, { get: (t, k) => (k === 'entries' ? empty : Reflect.get(t, k)) });`,
  // The visuals as they stand, the decoding still done. The air hears of lit beams only from
  // the visuals' updates, so the beams' pass drops out too (as with "nothing decoded").
  "frames: visuals not updated": "for (const e of view.entries.values()) { e.visual.update = () => {}; if (e.glow) e.glow.setGlow = () => {}; }",
  // The frame's parts one at a time: the DMX read, the merged parts' and the instances' syncing,
  // the cone cast of each beam's reach into the room.
  "frames: DMX not read": "view.readValues = (fixture, mode, reuse) => reuse ?? view.model.mapSlots(mode, null, fixture.address);",
  "frames: merged parts not synced": "view.parts.sync = () => {};",
  "frames: instances not synced": "view.beamInstances.sync = () => {};",
  "beams: reach not cast": "view.rays.coneReach = () => 8;",
  // The world group of beams and halos walked with the scene's matrices again, as before it
  // was passed by.
  "world: walked with the scene": "view.world.updateMatrixWorld = Object.getPrototypeOf(Object.getPrototypeOf(view.world)).updateMatrixWorld;",
  // The canvas's drawing buffer at the rung's resolution, scaled up by WebKit, as before the
  // passes drew into a picture of their own that the output pass brings up to the canvas.
  "canvas: at the rung's resolution": "view.passes.upscaled = false; view.passes.setPixelRatio(view.passes.pixelRatio);",
};

// Where a frame's time goes, at 1 and at 100 heads, each quality (STAGE_PROFILE_COUNTS narrows),
// for each variant of STAGE_PROFILE_VARIANTS (default: as built).
async function profile(): Promise<void> {
  await withProgram(({ session }, home) =>
    eachMovingRig(session, "1,100", async (kind, count) => {
      for (const quality of QUALITIES) {
        await setQuality(session, quality);
        await sleep(SETTLE_MS);
        // STAGE_PROFILE_RATIO holds the pixel ratio (adaptive resolution off) for the variants.
        if (env.STAGE_PROFILE_RATIO) {
          await session.execute(`const view = window.__lumvikStage.view; view.frames.budget = null; view.passes.setPixelRatio(Number(arguments[0]));`, env.STAGE_PROFILE_RATIO);
        }
        // STAGE_PROFILE_LEVEL holds a rung of the quality ladder instead (-1: the lowest).
        if (env.STAGE_PROFILE_LEVEL) {
          await holdRung(session, Number(env.STAGE_PROFILE_LEVEL));
          await sleep(3000);
        }
        for (const variant of list(env.STAGE_PROFILE_VARIANTS, "as built")) {
          if (!(variant in VARIANTS)) throw new Error(`unknown variant "${variant}": ${Object.keys(VARIANTS).join(", ")}`);
          await session.execute(`const view = window.__lumvikStage.view; ${PATCH} ${VARIANTS[variant]}`);
          // Shaders a variant changed are compiled at their next draw: seconds on a software renderer.
          if (VARIANTS[variant]) await sleep(3000);
          const ratio = await session.execute<number>(`return window.__lumvikStage.view.passes.pixelRatio;`);
          const costs = await profileStage(session, MEASURE_MS, MEASURE_MS);
          console.log(`\n${formatCosts(`${kind} ${count}, ${quality}, ${variant}, pixel ratio ${ratio} (load ${loadAverage()})`, costs)}`);
          // The page thread's own CPU time, WebKit's share of a frame included, which frame
          // intervals (paced by display ticks) hide.
          const page = pageProcess(home);
          if (page) {
            const thread = await measurePageThread(session, page.pid, MEASURE_MS, false);
            console.log(`| page thread CPU a frame, ms | ${(thread.cpu / Math.max(1, thread.frames)).toFixed(2)} | ${((thread.frames * 1000) / MEASURE_MS).toFixed(1)} fps, ${((thread.cpu / MEASURE_MS) * 100).toFixed(0)} % busy |`);
          }
        }
      }
    }),
  );
}

// One screenshot per rung of the quality ladder, of the same still scene (30 heads of the first
// rig asked for, standard quality, the DMX held), each beside the same rung at full resolution
// with how alike the two look, then the gizmo on a selected head at the lowest rung, into
// STAGE_BENCH_PICTURES (default /tmp/lumvik-ladder).
async function pictures(): Promise<void> {
  const dir = env.STAGE_BENCH_PICTURES ?? "/tmp/lumvik-ladder";
  mkdirSync(dir, { recursive: true });
  await withProgram(async ({ session }) => {
    const show = await createBenchShow(session);
    await loadRig(session, show, 30, RIGS[0]);
    const sender = new RigSender(30, 0, 44, RIGS[0]);
    sender.start();
    // Long enough for the lamps to come up and the frames to settle.
    await sleep(10_000);
    // The lights stay where they are, their signal kept, at the same moment in every run.
    sender.hold(true, 8);
    await setQuality(session, "standard");
    await session.waitFor(`return !!window.__lumvikStage?.view;`, 60_000);
    const rungs = await session.execute<number>(
      `const view = window.__lumvikStage.view; view.frames.rebuildLadder(); const rungs = view.frames.budget.rungs; view.frames.budget = null; window.__lumvikRungs = rungs; return rungs.length;`,
    );
    for (let level = 0; level < rungs; level++) {
      const label = await session.execute<string>(`const rung = window.__lumvikRungs[arguments[0]]; return rung.label + " " + rung.ratio;`, level);
      const file = join(dir, `level-${String(level).padStart(2, "0")}.png`);
      const shot = await heldPicture(session, `window.__lumvikRungs[${level}]`);
      writeFileSync(file, shot);
      // The same rung at the chosen quality's resolution, and how alike the two look.
      const full = await heldPicture(session, `{ ...window.__lumvikRungs[${level}], ratio: window.__lumvikRungs[0].ratio }`);
      writeFileSync(file.replace(".png", "-full.png"), full);
      console.log(`${file}: ${label}, similarity to full resolution ${(await stageSimilarity(session, shot, full)).toFixed(3)}`);
    }
    await heldPicture(session, `window.__lumvikRungs[window.__lumvikRungs.length - 1]`);
    // The gizmo and the outline on a selected head, at the lowest rung.
    await session.execute(
      `const view = window.__lumvikStage.view; view.editor.editing.setSelected(arguments[0]); view.outlines.select(arguments[0]);`,
      rigOf(30, RIGS[0]).show.fixtures[0].id,
    );
    const file = join(dir, "gizmo-lowest.png");
    writeFileSync(file, await heldPicture(session, `window.__lumvikRungs[window.__lumvikRungs.length - 1]`));
    console.log(`${file}: a selected head at the lowest rung`);
    sender.stop();
  });
}

// Each rig of STAGE_BENCH_RIGS at each count of STAGE_PROFILE_COUNTS (default `counts`), loaded
// and moved by DMX while `run` runs.
async function eachMovingRig(session: RunningProgram["session"], counts: string, run: (kind: RigKind, count: number) => Promise<void>): Promise<void> {
  const show = await createBenchShow(session);
  for (const [kind, count] of RIGS.flatMap((kind) => list(env.STAGE_PROFILE_COUNTS, counts).map((c) => [kind, Number(c)] as const))) {
    await loadRig(session, show, count, kind);
    const sender = new RigSender(count, 0, 44, kind);
    sender.start();
    try {
      await run(kind, count);
    } finally {
      sender.stop();
    }
  }
}

// The same at standard quality, let settle, with the variant applied.
function eachRig(session: RunningProgram["session"], run: (kind: RigKind, count: number) => Promise<void>): Promise<void> {
  return eachMovingRig(session, "100", async (kind, count) => {
    await setQuality(session, "standard");
    await sleep(SETTLE_MS);
    await applyVariant(session);
    await run(kind, count);
  });
}

async function taskShare(session: RunningProgram["session"]): Promise<TaskShare> {
  return session.executeAsync<TaskShare>(
    `${await pageBundle("../taskShare.ts", "__lumvikTasks")}
     const done = arguments[arguments.length - 1];
     __lumvikTasks.measureTaskShare(arguments[0]).then(done, (e) => done({ error: String(e) }));`,
    MEASURE_MS,
  );
}

function printTaskShare(title: string, share: TaskShare): void {
  console.log(`\n${title}, ${share.frames.toFixed(1)} frames/s (load ${loadAverage()})`);
  console.log("| callback | calls/s | ms/s |\n|---|---|---|");
  for (const s of share.bySource.slice(0, 25)) console.log(`| ${s.source.replaceAll("|", "/")} | ${s.calls.toFixed(1)} | ${s.ms.toFixed(1)} |`);
  console.log(`| all of them | | ${share.bySource.reduce((a, s) => a + s.ms, 0).toFixed(1)} |`);
}

// Which page callbacks fill the page's thread while the rig draws, then while the plain scene
// of as many beams draws at the stage's pixel ratio: what is left of each second is WebKit's.
async function tasks(): Promise<void> {
  await withProgram(({ session }) =>
    eachRig(session, async (kind, count) => {
      const stage = await taskShare(session);
      const ratio = await session.execute<number>(`return window.__lumvikStage.view.passes.pixelRatio;`);
      printTaskShare(`${kind} ${count}, standard, pixel ratio ${ratio}`, stage);
      const plain = await withPlainBeams(session, count, ratio, 3000, () => taskShare(session));
      printTaskShare(`the plain page of ${count} beams at ${ratio}, the stage resting`, plain);
    }),
  );
}

// What each draw of a frame costs at the ladder's lowest rung (see drawCosts.ts).
async function draws(): Promise<void> {
  await withProgram(({ session }) =>
    eachRig(session, async (kind, count) => {
      await holdRung(session, -1);
      await sleep(3000);
      const r = await session.execute<{ frames: number; costs: DrawCost[] }>(
        `${await pageBundle("../drawCosts.ts", "__lumvikDraws")}
         return __lumvikDraws.measureDrawCosts(window.__lumvikStage.view, arguments[0]);`,
        MEASURE_MS,
      );
      console.log(`\n${kind} ${count}, the lowest rung, ${r.frames} frames (load ${loadAverage()})`);
      console.log("| draw | ms per frame | draws | k triangles |\n|---|---|---|---|");
      for (const c of r.costs) console.log(`| ${c.what} | ${c.ms.toFixed(2)} | ${c.draws.toFixed(1)} | ${(c.triangles / 1000).toFixed(1)} |`);
    }),
  );
}

// The first seconds after the program starts, cold and warm shader cache, on a quiet machine and
// with STAGE_BENCH_SPINNERS (default 8) processes spinning beside it (0 leaves that out;
// STAGE_BENCH_QUIET=no leaves out the quiet machine).
async function startup(): Promise<void> {
  const spin = Number(env.STAGE_BENCH_SPINNERS ?? 8);
  const rows: string[] = [];
  const loads = [...(env.STAGE_BENCH_QUIET === "no" ? [] : [0]), ...(spin > 0 ? [spin] : [])];
  for (const busy of loads) {
    const { cold, warm } = await measureStartup(busy);
    const beside = busy ? `, ${busy} spinning` : "";
    rows.push(startupRow(`cold cache${beside}`, cold), startupRow(`warm cache${beside}`, warm));
    console.log(rows.slice(-2).join("\n"));
  }
  console.log(`\nStart-up, the real program with a fresh home (its default show), the page's thread watched by a 20 ms timer for 15 s from the top bar; ArtDmx at 44 Hz from 2 s; the stage's programs warmed ahead in the mini window: ${WARM_AHEAD ? "yes, as for a user" : "no"}`);
  console.log(STARTUP_HEADER.join("\n"));
  for (const r of rows) console.log(r);
}

// The next step after a first start on a cold cache (a show of many kinds opened and lit), with
// the mini window's warming ahead and without it (the same time left to pass).
async function nextstep(): Promise<void> {
  // STAGE_BENCH_NEXT=yes or no takes one of the two.
  const which = env.STAGE_BENCH_NEXT ?? "both";
  const on = which !== "no" ? await measureNextStep(true, 0) : null;
  if (on) console.log(nextStepRow("yes", on));
  const off = which !== "yes" ? await measureNextStep(false, Math.max(on?.warmMs ?? 0, 30_000)) : null;
  if (off) console.log(nextStepRow("no", off));
  console.log(`\nThe next step on a cold cache: the mixed rig of 10 heads opened after the first show, ArtDmx at 44 Hz, the page's thread watched by a 20 ms timer for 15 s from the top bar`);
  console.log(NEXT_STEP_HEADER.join("\n"));
  console.log([on && nextStepRow("yes", on), off && nextStepRow("no", off)].filter(Boolean).join("\n"));
}


const modes: Record<string, () => Promise<void>> = { table, latency, idle, soak, profile, pictures, tasks, draws, startup, nextstep };

async function main(): Promise<void> {
  const wanted = process.argv.slice(2);
  for (const name of wanted.length ? wanted : ["table", "latency", "idle"]) {
    const mode = modes[name];
    if (!mode) throw new Error(`unknown part "${name}" (${Object.keys(modes).join(", ")})`);
    await mode();
  }
}

main().then(
  () => process.exit(0),
  (e: unknown) => {
    console.error(e);
    process.exit(1);
  },
);

import { build } from "esbuild";
import { writeFileSync } from "node:fs";
import { fileURLToPath } from "node:url";
import { invoke } from "../../tests/e2e/support/program";
import type { Session } from "../../tests/e2e/support/webdriver";
import { stageSimilarity } from "../../tests/e2e/support/stageSimilarity";
import type { PassCosts } from "../passProfile";
import { rigOf, type RigKind } from "./rig";

// The editor's stage in the real program, driven through WebDriver: loading a rig, setting
// the quality, measuring drawn frames, and the plain three.js yardstick in the same page.

export interface FrameFigures {
  fps: number;
  p99: number;
  ratio: number;
  // Changes while measuring: of the ladder's rung in the program, of the pixel ratio in Chromium.
  tries: number;
  frames: number;
  p95: number;
  // The quality ladder's rung at the end (0: the chosen quality), when the build has one.
  level: number;
}

export function figuresOf(gaps: number[], ratio: number, tries: number, level = NaN): FrameFigures {
  const sorted = [...gaps].sort((a, b) => a - b);
  const total = gaps.reduce((a, b) => a + b, 0);
  return {
    fps: total > 0 ? (gaps.length * 1000) / total : 0,
    p99: sorted.length ? sorted[Math.min(sorted.length - 1, Math.floor(sorted.length * 0.99))] : 0,
    p95: sorted.length ? sorted[Math.min(sorted.length - 1, Math.floor(sorted.length * 0.95))] : 0,
    level,
    ratio,
    tries,
    frames: gaps.length,
  };
}

export async function waitForEditor(session: Session): Promise<void> {
  await session.waitFor(`return document.getElementById("root")?.childElementCount > 0;`, 30_000);
}

// Saves the rig as the active show and starts the page again so that the editor reads it.
export async function loadRig(session: Session, showId: string, count: number, kind?: RigKind): Promise<void> {
  const show = rigOf(count, kind).show;
  const saved = await invoke(session, "save_show", { id: showId, show });
  if (saved.err !== undefined) throw new Error(`save_show: ${JSON.stringify(saved.err)}`);
  await session.reload();
  await session.waitFor(
    `const s = document.querySelector(".editor-stage");
     return s && s.dataset.show === arguments[0] && s.dataset.visible === "true" && s.dataset.fixtures === String(arguments[1]) && !!s.querySelector("canvas");`,
    60_000,
    showId,
    show.fixtures.length,
  );
}

export async function createBenchShow(session: Session): Promise<string> {
  const created = await invoke(session, "create_show", { name: "Stage bench", stage: null });
  const id = (created.ok as { activeShow?: string } | undefined)?.activeShow;
  if (!id) throw new Error(`create_show: ${JSON.stringify(created.err)}`);
  return id;
}

export function setQuality(session: Session, quality: string): Promise<void> {
  return session.execute(`window.__lumvikStage?.view.passes.setStageQuality(arguments[0]);`, quality);
}

// Without the probe (an older build) the stage's canvas is hidden instead. The editor may be
// making its stage anew just then: that is waited for.
export async function setStageActive(session: Session, active: boolean): Promise<void> {
  await session.waitFor(
    `const probe = window.__lumvikStage, canvas = document.querySelector(".editor-stage canvas");
     if (probe?.view) probe.view.frames.setActive(arguments[0]);
     else if (canvas && !probe) canvas.style.visibility = arguments[0] ? "" : "hidden";
     else return false;
     return true;`,
    30_000,
    active,
  );
}

// Gaps between the frames the stage draws over `ms`, and its pixel ratio. A build without the
// automation probe (an older one, for a before-and-after table) is measured by its animation
// frames, which it drew every one of, and its canvas.
export async function measureStage(session: Session, ms: number): Promise<FrameFigures> {
  const r = await session.executeAsync<{ gaps: number[]; ratio: number; tries: number; level?: number }>(
    `const done = arguments[arguments.length - 1];
     if (!window.__lumvikStage) {
       const canvas = document.querySelector(".editor-stage canvas");
       const gaps = [];
       let last = null;
       const end = performance.now() + arguments[0];
       const tick = (now) => {
         if (last !== null) gaps.push(now - last);
         last = now;
         if (now < end) requestAnimationFrame(tick);
         else done({ gaps, ratio: canvas.width / canvas.getBoundingClientRect().width, tries: 0 });
       };
       requestAnimationFrame(tick);
       return;
     }
     const view = window.__lumvikStage.view;
     const gaps = [];
     const levelOf = () => view.frames.qualityLevel?.level;
     let last = null, tries = 0, level = levelOf();
     view.onFrameDrawn = () => {
       const now = performance.now();
       if (last !== null) gaps.push(now - last);
       last = now;
       if (levelOf() !== level) { level = levelOf(); tries++; }
       // A stall worth a look of its own (the page's console reaches the benchmark's output).
       if (gaps.length && gaps[gaps.length - 1] > 500) console.warn("long frame " + Math.round(gaps[gaps.length - 1]) + " ms at level " + level);
     };
     setTimeout(() => { view.onFrameDrawn = null; done({ gaps, ratio: view.frames.adaptiveRatio ?? view.passes.pixelRatio, tries, level: view.frames.qualityLevel?.level }); }, arguments[0]);`,
    ms,
  );
  return figuresOf(r.gaps, r.ratio, r.tries, r.level ?? NaN);
}

const sleep = (ms: number) => new Promise((done) => setTimeout(done, ms));

const bundles = new Map<string, string>();

// A module of the benchmarks (with what it imports, three.js included) as one script that the
// page runs, defining `globalName`.
export async function pageBundle(module: string, globalName: string): Promise<string> {
  const held = bundles.get(module);
  if (held) return held;
  const result = await build({
    entryPoints: [fileURLToPath(new URL(module, import.meta.url))],
    bundle: true,
    format: "iife",
    globalName,
    write: false,
    target: "es2022",
    logLevel: "warning",
  });
  const script = result.outputFiles[0].text;
  bundles.set(module, script);
  return script;
}

// Where a frame's time goes (passProfile.ts), in the program's page.
export async function profileStage(session: Session, ms: number, pacedMs: number): Promise<PassCosts> {
  return session.executeAsync<PassCosts>(
    `${await pageBundle("../passProfile.ts", "__lumvikProfile")}
     const done = arguments[arguments.length - 1];
     __lumvikProfile.profilePasses(window.__lumvikStage.view, arguments[0], arguments[1]).then(done, (e) => done({ error: String(e) }));`,
    ms,
    pacedMs,
  );
}

// Runs `measure` while the plain scene of `count` beams at `ratio` is drawn over the stage
// canvas at its size (as `window.__lumvikPlainRun`), the stage resting, after `settleMs`.
export async function withPlainBeams<T>(session: Session, count: number, ratio: number, settleMs: number, measure: () => Promise<T>): Promise<T> {
  await setStageActive(session, false);
  try {
    await session.execute(`${await pageBundle("../plainBeams.ts", "__lumvikPlain")}
      const stage = document.querySelector(".editor-stage canvas").getBoundingClientRect();
      window.__lumvikPlainRun = __lumvikPlain.startPlainBeams(document.body, arguments[0], arguments[1], stage);`, count, ratio);
    await new Promise((done) => setTimeout(done, settleMs));
    try {
      return await measure();
    } finally {
      await session.execute(`window.__lumvikPlainRun.stop();`);
    }
  } finally {
    await setStageActive(session, true);
  }
}

// The plain scene's frame figures over `ms`.
export function measurePlain(session: Session, count: number, ratio: number, settleMs: number, ms: number): Promise<FrameFigures> {
  return withPlainBeams(session, count, ratio, settleMs, async () => {
    await session.execute(`window.__lumvikPlainRun.takeGaps();`);
    await new Promise((done) => setTimeout(done, ms));
    return figuresOf(await session.execute<number[]>(`return window.__lumvikPlainRun.takeGaps();`), ratio, 0);
  });
}

// The page script that holds the quality ladder at `level` (-1: its lowest rung), adaptive
// changes off; it declares only `frames`, so that it also runs among the in-page variants.
export const holdRungScript = (level: number) =>
  `const frames = window.__lumvikStage.view.frames; frames.rebuildLadder(); const rungs = frames.budget.rungs; frames.budget = null;
   frames.applyRung(rungs[${level} < 0 ? rungs.length - 1 : Math.min(${level}, rungs.length - 1)]);`;

export function holdRung(session: Session, level: number): Promise<void> {
  return session.execute(holdRungScript(level));
}

// The stage drawn at `rung` (a page expression) at one held moment: its frame loop paused and
// the clock fixed, so that two pictures differ only in how they were drawn. Before the first
// picture of a moment the lights are brought to their DMX over 5 s of frames not drawn (frames
// on a loaded machine come too seldom for lamps and motors to get there). Drawn twice (WebKit
// may leave out the first frame after the drawing buffer changed size).
export async function heldPicture(session: Session, rung: string): Promise<Buffer> {
  await session.execute(
    `const first = window.__lumvikHeldAt === undefined; window.__lumvikHeldAt ??= performance.now();
     const at = window.__lumvikHeldAt; const f = window.__lumvikStage.view.frames;
     f.setActive(false); f.budget = null; f.applyRung(${rung});
     if (first) for (let t = at - 5000; t < at; t += 100) f.step(t, false);
     f.step(at);`,
  );
  await sleep(500);
  await session.execute(`window.__lumvikStage.view.frames.step(window.__lumvikHeldAt);`);
  await sleep(1500);
  return session.screenshot();
}

// How blocky the settled picture looks: the rung the ladder settled at, held still, against
// the same rung drawn at the chosen quality's pixel ratio, as the similarity of the two
// screenshots over the stage (1: alike). The ladder and the frame loop resume after.
// `save`: a file name the two pictures are written to (with "-settled" and "-full"), if any.
export async function blockiness(session: Session, dmx: { hold(held: boolean): void }, save?: string): Promise<number> {
  dmx.hold(true);
  await session.execute(`window.__lumvikHeldBudget = window.__lumvikStage.view.frames.budget;`);
  try {
    const settled = await heldPicture(session, "window.__lumvikHeldBudget.rung");
    const full = await heldPicture(session, "{ ...window.__lumvikHeldBudget.rung, ratio: window.__lumvikHeldBudget.rungs[0].ratio }");
    if (save) {
      writeFileSync(`${save}-settled.png`, settled);
      writeFileSync(`${save}-full.png`, full);
    }
    return await stageSimilarity(session, settled, full);
  } finally {
    await session.execute(`const f = window.__lumvikStage.view.frames; f.budget = window.__lumvikHeldBudget; f.applyRung(f.budget.rung); f.setActive(true); window.__lumvikHeldAt = undefined;`);
    dmx.hold(false);
  }
}

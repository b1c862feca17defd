import { invoke, isolateHome, startProgram } from "../../tests/e2e/support/program";
import { loadAverage } from "./processes";
import { createBenchShow, waitForEditor } from "./programStage";
import { rigOf } from "./rig";
import { RigSender } from "./rigSender";
import { blockFigures, WATCH, warmedAhead } from "./startup";

// A new user's next step after the first start, on a cold shader cache: a show of many kinds
// of light (the mixed rig), opened and lit by ArtDmx, after the editor's stage drew its first
// show and the hidden mini window warmed the stage's programs ahead (or, with warming off, the
// same time passed). The page's thread is watched for 15 s from the reopened page's top bar.

const WATCH_MS = 15_000;
const HEADS = 10;

export interface NextStepFigures {
  warmMs: number;
  longest: number;
  blocked: number;
  blocks: number;
  load: string;
}

const sleep = (ms: number) => new Promise((done) => setTimeout(done, ms));

// With `warm` the mini window warms ahead; without, the step waits `waitMs` instead.
export async function measureNextStep(warm: boolean, waitMs: number): Promise<NextStepFigures> {
  const home = isolateHome();
  delete process.env.MESA_SHADER_CACHE_DISABLE;
  delete process.env.MESA_SHADER_CACHE_DIR;
  process.env.LUMVIK_WARM_AHEAD = warm ? "1" : "0";
  const program = await startProgram();
  const { session } = program;
  const sender = new RigSender(HEADS, 0, 44, "mixed");
  try {
    await waitForEditor(session);
    await session.waitFor(
      `const v = window.__lumvikStage?.view; return !!v && v.passes.warmup.programs.pending === 0 && v.passes.warmup.hold.pictureState === "drawn";`,
      120_000,
    );
    const warmMs = warm ? ((await warmedAhead(session, 300_000)) ?? -1) : waitMs;
    if (!warm) await sleep(waitMs);
    const id = await createBenchShow(session);
    const saved = await invoke(session, "save_show", { id, show: rigOf(HEADS, "mixed").show });
    if (saved.err !== undefined) throw new Error(`save_show: ${JSON.stringify(saved.err)}`);
    await session.reload();
    await session.execute(WATCH);
    const shownAt = await session.waitFor<number>(`return window.__startWatch.shownAt;`, 60_000);
    sender.start();
    await sleep(Math.max(0, shownAt + WATCH_MS + 200 - Date.now()));
    const ticks = await session.execute<number[]>(`return [...window.__startWatch.ticks, Date.now()];`);
    if (process.env.STAGE_BENCH_TRACE === "1") {
      const calls = await session.execute<[number, number, string][]>(`return window.__startWatch.calls;`);
      console.log(`long calls (warmed ahead: ${warm}): ${calls.map(([t, ms, what]) => `${what} ${t - shownAt}+${ms}`).join(", ")}`);
    }
    return { warmMs, ...blockFigures(ticks, shownAt + WATCH_MS), load: loadAverage() };
  } finally {
    sender.stop();
    delete process.env.LUMVIK_WARM_AHEAD;
    await program.close();
    await home.remove();
  }
}

export const NEXT_STEP_HEADER = [
  `| stage programs warmed ahead | warming took ms | longest block ms | blocked ms in ${WATCH_MS / 1000} s | blocks over 50 ms | load average |`,
  "|---|---|---|---|---|---|",
];

export function nextStepRow(what: string, f: NextStepFigures): string {
  return `| ${what} | ${f.warmMs.toFixed(0)} | ${f.longest.toFixed(0)} | ${f.blocked.toFixed(0)} | ${f.blocks} | ${f.load} |`;
}

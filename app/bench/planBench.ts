// Floor plan benchmark: planPdf for shows of 100 and 500 fixtures on the generic stage (goal
// under 300 ms; pure model code, in Node), and one redraw of the on-screen plan with 500 items
// at 1280 × 720 in Chromium (goal under 8 ms; the scene, its labels and the canvas drawing,
// read back so the canvas has taken it). Run: npm run bench:plan
import { performance } from "node:perf_hooks";
import { build } from "esbuild";
import { fileURLToPath } from "node:url";
import { launchChromium } from "../tests/browser/support";
import { planFixtures, planInput } from "../src/show/plan/planFixtures";
import { planPdf } from "../src/show/plan/planPdf";
import { defaultStage, type ShowDocument } from "../src/show/showDocument";

const median = (list: number[]) => [...list].sort((a, b) => a - b)[Math.floor(list.length / 2)];
const p95 = (list: number[]) => [...list].sort((a, b) => a - b)[Math.min(list.length - 1, Math.floor(list.length * 0.95))];
const row = (label: string, times: number[], goal: number) =>
  console.log(`${label.padEnd(40)} median ${median(times).toFixed(2)} ms · p95 ${p95(times).toFixed(2)} ms (${times.length} runs; goal < ${goal} ms)`);

function pdfTimes(count: number, runs: number): number[] {
  const input = planInput({ fixtures: planFixtures(count) });
  planPdf(input);
  return Array.from({ length: runs }, () => {
    const start = performance.now();
    planPdf(input);
    return performance.now() - start;
  });
}

async function redraw(): Promise<number[]> {
  const bundle = await build({
    entryPoints: [fileURLToPath(new URL("./planRedraw.ts", import.meta.url))],
    bundle: true,
    format: "iife",
    globalName: "__planRedraw",
    write: false,
    target: "es2022",
    logLevel: "warning",
  });
  // 480 fixtures and 20 objects.
  const base = defaultStage(0);
  const objects = Array.from({ length: 20 }, (_, i) => ({ id: `o${i}`, kind: "box", ref: "generic", name: `Box ${i}`, position: [-6 + (i % 10) * 1.3, 0, 5 + Math.floor(i / 10) * 1.5], rotation: [0, 15 * i, 0] }));
  const show: ShowDocument = { ...base, fixtures: planFixtures(480), objects: objects as ShowDocument["objects"] };
  const browser = await launchChromium("measure");
  try {
    const page = await browser.newPage();
    await page.setContent("<!doctype html><body></body>");
    await page.evaluate(`${bundle.outputFiles[0].text}; window.__planRedraw = __planRedraw;`);
    return await page.evaluate(
      ([doc]) => (window as unknown as { __planRedraw: { redrawTimes(show: unknown, w: number, h: number, runs: number): number[] } }).__planRedraw.redrawTimes(doc, 1280, 720, 120).slice(20),
      [show] as const,
    );
  } finally {
    await browser.close();
  }
}

async function main(): Promise<void> {
  row("planPdf, 100 fixtures", pdfTimes(100, 40), 300);
  row("planPdf, 500 fixtures", pdfTimes(500, 20), 300);
  row("on-screen redraw, 500 items (Chromium)", await redraw(), 8);
}

void main();

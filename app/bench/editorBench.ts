// Fixture editor benchmark: the time to apply one edit (a channel's function changed) to a
// mode of 170 pixels × 3 channels, from the change event until the dialog is laid out
// again, and until the next frame is drawn (goal: p99 under 50 ms), in Chromium on the
// built test page. The editor is let settle after opening and between edits (a frame and
// an idle moment, as between a user's clicks), so that each figure is one edit's own; work
// the editor leaves for idle moments (a preview's new visual) is timed apart. The program
// draws through WebKitGTK: that figure is taken by hand in the real program. The page is
// built for production here, as the program's pages are: the browser tests' build of it
// runs React's development code, several times slower.
// Run: npm run bench:editor
import { fileURLToPath } from "node:url";
import { build } from "vite";
import { copyForEditing } from "../src/editor/fixtureEditor/copyAndSave";
import { pixelTubeRgb } from "../src/library/builtin/tubes";
import type { FixtureProfile } from "../src/library/profile";
import { launchChromium, startStaticServer } from "../tests/browser/support";

const PIXELS = 170;
const PAGES_CONFIG = fileURLToPath(new URL("../tests/browser/pages/vite.config.ts", import.meta.url));
const PAGE = fileURLToPath(new URL("../tests/browser/pages/fixtureEditor.html", import.meta.url));
const PAGES_DIR = fileURLToPath(new URL("../test-results/bench-pages", import.meta.url));

/** Builds the editor's test page alone, for production. */
async function buildPage(): Promise<void> {
  process.env.NODE_ENV = "production";
  await build({
    configFile: PAGES_CONFIG,
    mode: "production",
    build: { outDir: PAGES_DIR },
    plugins: [
      {
        name: "editor-page-only",
        config(config) {
          config.build!.rollupOptions!.input = { fixtureEditor: PAGE };
        },
      },
    ],
  });
}
const EDITS = 100;
/** Untimed edits first, so that the timed ones run compiled code. */
const WARM_UP = 5;

function bigTube(): FixtureProfile {
  const draft = copyForEditing(pixelTubeRgb);
  draft.manufacturer = "Acme";
  draft.model = "Long tube";
  draft.modes = [{ id: "510ch", name: "", blocks: [{ part: "cells", repeat: PIXELS, channels: ["red", "green", "blue"] }] }];
  return draft;
}

interface Figures {
  applied: number[];
  drawn: number[];
  settled: number[];
  idleFrames: number[];
}

async function main(): Promise<void> {
  await buildPage();
  const server = await startStaticServer(PAGES_DIR);
  const browser = await launchChromium("measure");
  try {
    const page = await browser.newPage({ viewport: { width: 1400, height: 900 } });
    await page.goto(`${server.url}tests/browser/pages/fixtureEditor.html`);
    await page.waitForSelector(".editor-test-page", { state: "attached" });
    await page.evaluate((def) => window.__openEditor?.({ kind: "fresh", def }), bigTube());
    await page.waitForSelector('.fixture-editor [data-function="0"]');
    const figures: Figures = await page.evaluate(
      async ({ edits, warmUp }) => {
        const frame = () => new Promise<number>((done) => requestAnimationFrame(() => done(performance.now())));
        const idle = () => new Promise<number>((done) => requestIdleCallback(() => done(performance.now()), { timeout: 1000 }));
        const settle = async () => {
          await frame();
          await frame();
          return idle();
        };
        for (let i = 0; i < 10; i++) await settle();
        // The same wait without an edit: what the page's own drawing (the turning preview) costs.
        const idleFrames: number[] = [];
        for (let i = 0; i < edits; i++) {
          await settle();
          const started = performance.now();
          idleFrames.push((await frame()) - started);
        }
        const applied: number[] = [];
        const drawn: number[] = [];
        const settled: number[] = [];
        for (let i = 0; i < warmUp + edits; i++) {
          const select = document.querySelector<HTMLSelectElement>('[data-function="0"]')!;
          const started = performance.now();
          select.value = i % 2 === 0 ? "white" : "red";
          select.dispatchEvent(new Event("change", { bubbles: true }));
          void document.body.offsetHeight;
          const laidOut = performance.now() - started;
          const shown = (await frame()) - started;
          const quiet = (await settle()) - started;
          if (i < warmUp) continue;
          applied.push(laidOut);
          drawn.push(shown);
          settled.push(quiet);
        }
        return { applied, drawn, settled, idleFrames };
      },
      { edits: EDITS, warmUp: WARM_UP },
    );
    const at = (list: number[], q: number) => [...list].sort((a, b) => a - b)[Math.min(list.length - 1, Math.floor(q * list.length))]!.toFixed(1);
    const spread = (list: number[]) => `median ${at(list, 0.5)} ms, p95 ${at(list, 0.95)} ms, p99 ${at(list, 0.99)} ms`;
    const what = `one edit, ${PIXELS} pixels × 3 channels, ${EDITS} edits`;
    console.log(`${what}, applied and laid out: ${spread(figures.applied)}`);
    console.log(`${what}, until the next frame: ${spread(figures.drawn)} (goal p99 < 50 ms, Chromium)`);
    console.log(`no edit, the next frame after an idle moment: ${spread(figures.idleFrames)}`);
    console.log(`${what}, until settled (preview rebuilt, two frames and an idle moment): ${spread(figures.settled)}`);
  } finally {
    await browser.close();
    await server.close();
  }
}

await main();

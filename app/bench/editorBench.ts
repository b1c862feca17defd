// Fixture editor benchmark: the time to apply one edit (a channel's function changed) to a
// mode of 170 pixels × 3 channels, from the change event until the dialog is laid out
// again, and until the next frame is drawn (goal: p99 under 50 ms), in Chromium on the
// built test page. The program draws through WebKitGTK: that figure is taken by hand in
// the real program. Run: npm run bench:editor
import { copyForEditing } from "../src/editor/fixtureEditor/copyAndSave";
import { pixelTubeRgb } from "../src/library/builtin/tubes";
import type { FixtureProfile } from "../src/library/profile";
import { launchChromium, startStaticServer } from "../tests/browser/support";
import setupTestPages, { testPagesDir } from "../tests/browser/support/buildPages";

const PIXELS = 170;
const EDITS = 30;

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
}

async function main(): Promise<void> {
  setupTestPages();
  const server = await startStaticServer(testPagesDir);
  const browser = await launchChromium();
  try {
    const page = await browser.newPage({ viewport: { width: 1400, height: 900 } });
    await page.goto(`${server.url}tests/browser/pages/fixtureEditor.html`);
    await page.waitForSelector(".editor-test-page", { state: "attached" });
    await page.evaluate((def) => window.__openEditor?.({ kind: "fresh", def }), bigTube());
    await page.waitForSelector('.fixture-editor [data-function="0"]');
    const figures: Figures = await page.evaluate(async (edits) => {
      const frame = () => new Promise<number>((done) => requestAnimationFrame(() => done(performance.now())));
      const applied: number[] = [];
      const drawn: number[] = [];
      for (let i = 0; i < edits; i++) {
        const select = document.querySelector<HTMLSelectElement>('[data-function="0"]')!;
        const started = performance.now();
        select.value = i % 2 === 0 ? "white" : "red";
        select.dispatchEvent(new Event("change", { bubbles: true }));
        void document.body.offsetHeight;
        applied.push(performance.now() - started);
        drawn.push((await frame()) - started);
      }
      return { applied, drawn };
    }, EDITS);
    const at = (list: number[], q: number) => [...list].sort((a, b) => a - b)[Math.min(list.length - 1, Math.floor(q * list.length))]!.toFixed(1);
    for (const [name, list] of [
      ["applied and laid out", figures.applied],
      ["until the next frame", figures.drawn],
    ] as const)
      console.log(`one edit, ${PIXELS} pixels × 3 channels, ${name}: median ${at(list, 0.5)} ms, p99 ${at(list, 0.99)} ms (goal p99 < 50 ms, Chromium)`);
  } finally {
    await browser.close();
    await server.close();
  }
}

await main();

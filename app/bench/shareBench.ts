// GDTF Share and Read a manual benchmark: searchShare over 20,000 rows as a query is typed
// (goal: under 10 ms a keystroke), in Node; and reading a 200-page manual PDF with the
// manual reader (text of every page analysed, pages picked, the picked pages drawn as JPEGs;
// goal: under 10 s), in Chromium on the built test page. The program draws through
// WebKitGTK: the PDF figure there is taken by hand in the real program. Run: npm run bench:share
import { performance } from "node:perf_hooks";
import { searchShare } from "../src/editor/share/searchShare";
import type { ShareFixture } from "../src/editor/share/shareTypes";
import { launchChromium, startStaticServer } from "../tests/browser/support";
import setupTestPages, { testPagesDir } from "../tests/browser/support/buildPages";
import { makePdf, tablePage, type PdfText } from "../tests/support/testFiles";

const makers = ["Acme", "Beam Co", "Chauvet", "Clay Lights", "Elation", "Glow", "Martin", "Robe", "Stage Pro", "Vari"];
const words = ["Spot", "Wash", "Beam", "Hybrid", "Par", "Bar", "Strobe", "Profile", "Pixel", "Zoom"];

function rows(count: number): ShareFixture[] {
  return Array.from({ length: count }, (_, i) => ({
    rid: i + 1,
    uuid: `U-${i}`,
    manufacturer: makers[i % makers.length]!,
    fixture: `${words[i % words.length]} ${words[(i * 7) % words.length]} ${100 + (i % 900)}`,
    revision: "",
    uploader: i % 3 ? "Manuf." : "user",
    creator: "",
    lastModified: 0,
    filesize: 0,
    modes: [["Standard", 16]],
    longName: i % 5 ? undefined : `Long name ${i}`,
  }));
}

function benchSearch(): void {
  const list = rows(20_000);
  const typed = "robe spot 42";
  const timings: number[] = [];
  searchShare(list, "warm up");
  for (let round = 0; round < 20; round++) {
    for (let n = 1; n <= typed.length; n++) {
      const started = performance.now();
      searchShare(list, typed.slice(0, n));
      timings.push(performance.now() - started);
    }
  }
  timings.sort((a, b) => a - b);
  const at = (q: number) => timings[Math.min(timings.length - 1, Math.floor(q * timings.length))]!.toFixed(2);
  console.log(`searchShare, 20,000 rows, ${timings.length} keystrokes: median ${at(0.5)} ms, p95 ${at(0.95)} ms, max ${at(1)} ms (goal < 10 ms)`);
}

function manual(pages: number): Buffer {
  const all: PdfText[][] = [];
  for (let n = 1; n <= pages; n++) {
    if (n === 120) {
      all.push(tablePage([["Channel", "Function", "Value"], ...Array.from({ length: 30 }, (_, i) => [String(i + 1), `Function ${i + 1}`, "0-255"])]));
    } else {
      all.push(
        Array.from({ length: 40 }, (_, line) => ({
          x: 60,
          y: 780 - line * 18,
          text: `Page ${n}, line ${line + 1}: the fixture and its settings for the show, with care for safety.`,
        })),
      );
    }
  }
  return makePdf(all);
}

// What the manual test page offers the benchmark.
interface ManualPage {
  __readManualPdf(base64: string): Promise<{ readMs: number; pickMs: number; drawMs: number; totalMs: number; picked: number[] }>;
}

async function benchPdf(): Promise<void> {
  setupTestPages();
  const server = await startStaticServer(testPagesDir);
  const browser = await launchChromium("measure");
  try {
    const page = await browser.newPage();
    await page.goto(`${server.url}tests/browser/pages/manual.html`);
    await page.waitForFunction(() => typeof (window as unknown as ManualPage).__readManualPdf === "function");
    const pdf = manual(200).toString("base64");
    for (let round = 1; round <= 3; round++) {
      const figures = await page.evaluate((base64) => (window as unknown as ManualPage).__readManualPdf(base64), pdf);
      console.log(
        `200-page manual PDF, round ${round}: ${figures.totalMs.toFixed(0)} ms (open and analyse ${figures.readMs.toFixed(0)} ms, ` +
          `pick ${figures.pickMs.toFixed(1)} ms, draw ${figures.picked.length} page(s) ${figures.drawMs.toFixed(0)} ms; picked ${figures.picked.join(", ")}) (goal < 10,000 ms)`,
      );
    }
  } finally {
    await browser.close();
    await server.close();
  }
}

benchSearch();
await benchPdf();

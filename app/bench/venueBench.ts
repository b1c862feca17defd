// Venue-file reading benchmark: readVenueFile in its worker on generated venue files of 1, 16
// and 64 MiB (venues of eight lights with their Static Look slots, as many as fit, then zero
// padding), in Chromium on the built test page. Prints the worker's decode and scan times and
// the longest task and frame gap on the page's own thread. Goal: 16 MiB under 2 s, no
// main-thread task over 100 ms. The files come from the synthetic project generator (set
// LUMVIK_SOUNDSWITCH_GEN, or build soundswitch_project_gen in build-test or build).
// Run: npm run bench:venue
import { execFileSync } from "node:child_process";
import { existsSync, mkdirSync, mkdtempSync, readFileSync, rmSync, writeFileSync } from "node:fs";
import { tmpdir } from "node:os";
import { join } from "node:path";
import { fileURLToPath } from "node:url";
import { launchChromium, startStaticServer } from "../tests/browser/support";
import setupTestPages, { testPagesDir } from "../tests/browser/support/buildPages";
import type { VenueReadFigures } from "../tests/browser/pages/venueRead";

const root = fileURLToPath(new URL("../..", import.meta.url));
const generator = [process.env.LUMVIK_SOUNDSWITCH_GEN, join(root, "build-test/soundswitch/soundswitch_project_gen"), join(root, "build/soundswitch/soundswitch_project_gen")]
  .find((path): path is string => !!path && existsSync(path));
if (!generator) throw new Error("no soundswitch_project_gen: build it (cmake --build build-test --target soundswitch_project_gen) or set LUMVIK_SOUNDSWITCH_GEN");

const WASH = "6a0f3c1e-2b4d-4e8f-9a1b-2c3d4e5f6a7b";
const BAR = "7b1e4d2f-3c5e-4f90-8b2c-3d4e5f6a7b8c";
const MOVER = "8c2f5e30-4d6f-4a01-9c3d-4e5f6a7b8c9d";
const dimmer = { id: 1, name: "Dimmer", channel: 0, ranges: [{ from: 0, to: 255, action: 1, name: "Open" }] };
const profiles = [
  { id: WASH, name: "Wash 7", manufacturer: "Lumen", modes: [{ name: "5 Channel", channels: 5, cells: [{ name: "Wash", attributes: [dimmer] }] }] },
  { id: BAR, name: "Bar 4", manufacturer: "Chauvet DJ", modes: [{ name: "4 Cell", channels: 4, cells: [0, 1, 2, 3].map((i) => ({ name: `Cell ${i + 1}`, attributes: [{ ...dimmer, channel: i }] })) }] },
  { id: MOVER, name: "Mover", manufacturer: "ADJ", modes: [{ name: "Full", channels: 12, cells: [{ name: "Head", attributes: [{ id: 3, name: "Pan", channel: 1, fine: 2, from: 0, to: 65535 }, { id: 4, name: "Tilt", channel: 3, fine: 4, from: 0, to: 65535 }] }] }] },
];
const venueId = (n: number) => `c0ffee00-0000-4000-8000-${n.toString(16).padStart(12, "0")}`;

function venue(n: number) {
  const lights = Array.from({ length: 8 }, (_, i) => {
    const profile = i < 4 ? WASH : i < 6 ? BAR : MOVER;
    return { name: `Light ${i + 1}`, node: 10 + i, cells: profile === BAR ? 4 : 1, profile, channel: i * 12, category: i < 4 ? 2 : i < 6 ? 11 : 5 };
  });
  const looks = [{ slot: 3, name: "Warm", intensities: [[1, 0.5], [2, 1]], fadeIn: 1 }, { slot: 40, name: "Cold", intensities: [[3, 1]] }];
  return { id: venueId(n), name: `Venue ${n + 1}`, lights, lookSlots: { firstRun: true, bankNames: ["Warm", "Cold", "", "Party"], looks } };
}

function generate(venues: number, padding: number, folder: string): Uint8Array {
  const description = join(folder, "description.json");
  writeFileSync(description, JSON.stringify({
    venueFile: {
      profiles,
      venues: Array.from({ length: venues }, (_, n) => venue(n)),
      padding,
      positions: [{ id: "d1d2d3d4-0000-4000-8000-000000000001", name: "Home", venues: { [venueId(0)]: [{ node: 16, pan: 1 << 30, tilt: 1 << 29 }] } }],
    },
  }));
  rmSync(join(folder, "project"), { recursive: true, force: true });
  execFileSync(generator!, [description, join(folder, "project")]);
  return new Uint8Array(readFileSync(join(folder, "project", "SoundSwitchVenues.bin")));
}

// As many venues as fit in `size` bytes, then zero padding up to it.
function venueFileOf(size: number, folder: string): { bytes: Uint8Array; venues: number } {
  const one = generate(1, 0, folder).length;
  const perVenue = generate(2, 0, folder).length - one;
  const venues = Math.max(1, Math.floor((size - one) / perVenue) + 1);
  const plain = generate(venues, 0, folder).length;
  const bytes = generate(venues, Math.max(0, size - plain), folder);
  return { bytes, venues };
}


const work = mkdtempSync(join(tmpdir(), "lumvik-venue-bench-"));
setupTestPages();
const filesDir = join(testPagesDir, "bench-venues");
mkdirSync(filesDir, { recursive: true });
const sizes = [1, 16, 64];
for (const mib of sizes) {
  const { bytes, venues } = venueFileOf(mib << 20, work);
  writeFileSync(join(filesDir, `venue-${mib}.b64`), Buffer.from(bytes).toString("base64"));
  console.log(`generated ${mib} MiB: ${bytes.length} bytes, ${venues} venues of 8 lights`);
}
const server = await startStaticServer(testPagesDir);
const browser = await launchChromium("measure");
try {
  const page = await browser.newPage();
  await page.goto(`${server.url}tests/browser/pages/venueRead.html`);
  await page.waitForFunction(() => typeof (window as { __readVenue?: unknown }).__readVenue === "function");
  for (const mib of sizes) {
    for (let round = 1; round <= 2; round++) {
      const f = await page.evaluate(
        (url) => (window as unknown as { __readVenue(url: string): Promise<VenueReadFigures> }).__readVenue(url),
        `${server.url}bench-venues/venue-${mib}.b64`,
      );
      console.log(
        `${mib} MiB, round ${round}: decode ${f.decodeMs.toFixed(0)} ms, scan ${f.scanMs.toFixed(0)} ms ` +
          `(texts ${f.textsMs.toFixed(0)}, structure ${f.structureMs.toFixed(0)}, Positions ${f.positionsMs.toFixed(0)}), ` +
          `${f.totalMs.toFixed(0)} ms in all; page thread: longest task ${f.longestTaskMs > 0 ? `${f.longestTaskMs.toFixed(0)} ms` : "under 50 ms"}, ` +
          `longest frame gap ${f.longestFrameGapMs.toFixed(0)} ms; read ${f.venues} venues, ${f.lights} lights, ${f.profiles} profiles, ${f.positions} Positions` +
          `${mib === 16 ? " (goal < 2,000 ms in all)" : ""} (goal: no task over 100 ms)`,
      );
    }
  }
} finally {
  await browser.close();
  await server.close();
  rmSync(work, { recursive: true, force: true });
  rmSync(filesDir, { recursive: true, force: true });
}

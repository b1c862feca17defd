import { configDefaults, defineConfig } from "vitest/config";

// Browser tests: the built pages in Debian's Chromium through playwright-core.
// The global set-up builds the pages first when app/dist is missing or stale, and the stage
// test page; after that the files share nothing (each its own Chromium and loopback server on
// a free port), so they can run side by side: LUMVIK_BROWSER_WORKERS sets how many (one
// unset; the test command sets it by the processors). The stage's quality ladder measures real
// frame times, and Chromiums drawing with SwiftShader beside it would make its frames slow by
// no fault of its own: its file runs alone.
const workers = Number(process.env.LUMVIK_BROWSER_WORKERS) || 1;
// The files that measure frame times, and LUMVIK_BROWSER_PART to run the rest side by side
// ("side-by-side") and these alone after ("alone"); unset, every file.
const measuresFrames = ["tests/browser/stage/renderer.test.ts"];
const part = process.env.LUMVIK_BROWSER_PART;

export default defineConfig({
  test: {
    include: part === "alone" ? measuresFrames : ["tests/browser/**/*.test.ts"],
    exclude: part === "side-by-side" ? [...configDefaults.exclude, ...measuresFrames] : configDefaults.exclude,
    environment: "node",
    passWithNoTests: true,
    testTimeout: 60_000,
    hookTimeout: 120_000,
    pool: "forks",
    fileParallelism: workers > 1,
    maxWorkers: workers,
    minWorkers: 1,
    globalSetup: ["tests/browser/support/buildPages.ts"],
  },
});

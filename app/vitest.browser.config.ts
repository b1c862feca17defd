import { defineConfig } from "vitest/config";
import { availableParallelism } from "node:os";

// Browser tests: the built pages in Debian's Chromium through playwright-core.
// The global set-up builds the pages first when app/dist is missing or stale, and the stage
// test page; after that the files share nothing (each its own Chromium and loopback server on
// a free port), so they run side by side, one per two processors (a Chromium drawing with
// SwiftShader keeps more than one busy). LUMVIK_BROWSER_WORKERS sets another number.
const workers = Number(process.env.LUMVIK_BROWSER_WORKERS) || Math.max(1, Math.floor(availableParallelism() / 2));

export default defineConfig({
  test: {
    include: ["tests/browser/**/*.test.ts"],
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

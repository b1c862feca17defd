import { defineConfig } from "vitest/config";

// Browser tests: the built pages in Debian's Chromium through playwright-core.
// The global set-up builds the pages first when app/dist is missing or stale.
export default defineConfig({
  test: {
    include: ["tests/browser/**/*.test.ts"],
    environment: "node",
    passWithNoTests: true,
    testTimeout: 60_000,
    hookTimeout: 120_000,
    fileParallelism: false,
    globalSetup: ["tests/browser/support/buildPages.ts"],
  },
});

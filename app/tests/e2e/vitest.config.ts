import { defineConfig } from "vitest/config";
import { fileURLToPath } from "node:url";

// End-to-end tests: the real program under Xvfb, one test file at a time (a single
// instance of the program may run per D-Bus session). Run by scripts/test-e2e.sh.
export default defineConfig({
  root: fileURLToPath(new URL("../..", import.meta.url)),
  test: {
    include: ["tests/e2e/**/*.test.ts"],
    environment: "node",
    testTimeout: 90_000,
    hookTimeout: 90_000,
    fileParallelism: false,
  },
});

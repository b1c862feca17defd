import { defineConfig } from "vitest/config";
import { fileURLToPath } from "node:url";

// End-to-end tests: the real program under Xvfb, one test file at a time (a single
// instance of the program may run per D-Bus session). Run by scripts/test-e2e.sh.
export default defineConfig({
  root: fileURLToPath(new URL("../..", import.meta.url)),
  test: {
    include: ["tests/e2e/**/*.test.ts"],
    environment: "node",
    // Bounds that tell a hang from a slow machine: several programs drawing in software side
    // by side take minutes for what takes seconds alone.
    testTimeout: 240_000,
    hookTimeout: 240_000,
    fileParallelism: false,
  },
});

import { defineConfig } from "vitest/config";

// Unit tests: pure model code in Node, beside the module they test.
export default defineConfig({
  test: {
    include: ["src/**/*.test.ts", "src/**/*.test.tsx", "tools/**/*.test.ts"],
    environment: "node",
    passWithNoTests: true,
  },
});

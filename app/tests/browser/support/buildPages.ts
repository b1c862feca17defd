import { execFileSync } from "node:child_process";
import { existsSync, readdirSync, statSync } from "node:fs";
import { join } from "node:path";
import { fileURLToPath } from "node:url";
import { buildStagePage, stagePageDir, stagePageOut } from "../stage/buildStagePage";

// Global set-up of the browser tests: build the pages when app/dist is missing or older
// than any of its sources, so `npm run test:browser` always tests what the sources say.

const appDir = fileURLToPath(new URL("../../..", import.meta.url));
const sources = ["src", "index.html", "mini.html", "settings.html", "vite.config.ts", "package-lock.json"];
const testPageSources = [...sources, "tests/browser/pages"];

function newestTime(path: string): number {
  if (!existsSync(path)) return 0;
  const info = statSync(path);
  if (!info.isDirectory()) return info.mtimeMs;
  let newest = info.mtimeMs;
  for (const entry of readdirSync(path)) newest = Math.max(newest, newestTime(join(path, entry)));
  return newest;
}

function isStale(builtFile: string, from: string[]): boolean {
  const built = join(appDir, builtFile);
  if (!existsSync(built)) return true;
  const builtAt = statSync(built).mtimeMs;
  return from.some((source) => newestTime(join(appDir, source)) > builtAt);
}

export const testPagesDir = join(appDir, "test-results", "test-pages");

export default async function setup(): Promise<void> {
  if (isStale("dist/index.html", sources)) {
    console.log("Building the pages for the browser tests…");
    // As scripts/build.sh builds them: Vitest's NODE_ENV=test would make Vite bundle React's
    // development build, slower than and not the same as what ships.
    execFileSync("npm", ["run", "build"], { cwd: appDir, stdio: "inherit", env: { ...process.env, NODE_ENV: "production" } });
  }
  // Test-only pages (never part of app/dist) that run the real start-up around test roots.
  if (isStale("test-results/test-pages/tests/browser/pages/throwing.html", testPageSources)) {
    execFileSync("npx", ["vite", "build", "--config", "tests/browser/pages/vite.config.ts"], { cwd: appDir, stdio: "inherit" });
  }
  // The stage test page, served by the stage files.
  const stagePageBuilt = join(stagePageOut, "index.html");
  if (!existsSync(stagePageBuilt) || [stagePageDir, join(appDir, "src")].some((dir) => newestTime(dir) > statSync(stagePageBuilt).mtimeMs)) {
    await buildStagePage();
  }
}

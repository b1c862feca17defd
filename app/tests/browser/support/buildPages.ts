import { execFileSync } from "node:child_process";
import { existsSync, readdirSync, statSync } from "node:fs";
import { join } from "node:path";
import { fileURLToPath } from "node:url";

// Global set-up of the browser tests: build the pages when app/dist is missing or older
// than any of its sources, so `npm run test:browser` always tests what the sources say.

const appDir = fileURLToPath(new URL("../../..", import.meta.url));
const sources = ["src", "index.html", "mini.html", "settings.html", "vite.config.ts", "package-lock.json"];

function newestTime(path: string): number {
  if (!existsSync(path)) return 0;
  const info = statSync(path);
  if (!info.isDirectory()) return info.mtimeMs;
  let newest = info.mtimeMs;
  for (const entry of readdirSync(path)) newest = Math.max(newest, newestTime(join(path, entry)));
  return newest;
}

export function pagesAreStale(): boolean {
  const built = join(appDir, "dist", "index.html");
  if (!existsSync(built)) return true;
  const builtAt = statSync(built).mtimeMs;
  return sources.some((source) => newestTime(join(appDir, source)) > builtAt);
}

export default function setup(): void {
  if (!pagesAreStale()) return;
  console.log("Building the pages for the browser tests…");
  execFileSync("npm", ["run", "build"], { cwd: appDir, stdio: "inherit" });
}

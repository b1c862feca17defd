import { execFileSync, spawnSync } from "node:child_process";
import { readdirSync, readFileSync, readlinkSync } from "node:fs";
import { dirname, join } from "node:path";
import { fileURLToPath } from "node:url";

import { afterAll, beforeAll } from "vitest";

import { makeTestCertificates, startHttpsStandIn, type HttpsStandIn, type StandInAnswer } from "./httpsStandIn";
import { isolateHome, startProgram, type RunningProgram } from "./program";
import type { Session } from "./webdriver";

// Releases made by scripts/release.sh and installed by scripts/install.sh, as a user gets
// them: scripts/test-install.sh makes two (A, then the newer B) and names their folder in
// LUMVIK_RELEASES; without it the tests that need them are skipped.

export interface Release {
  version: string;
  archive: Buffer;
  archiveName: string;
  /** The manifest release.sh wrote (its archive address is the release's own). */
  manifest: { version: string; platforms: Record<string, { url: string; size: number; sha256: string; signature: string }> } & Record<string, unknown>;
}

export interface Releases {
  older: Release;
  newer: Release;
  folder: string;
}

const projectRoot = fileURLToPath(new URL("../../../..", import.meta.url));

function readRelease(folder: string): Release {
  const archiveName = readdirSync(folder).find((name) => name.endsWith(".zip"))!;
  return {
    version: JSON.parse(readFileSync(join(folder, "latest.json"), "utf8")).version as string,
    archive: readFileSync(join(folder, archiveName)),
    archiveName,
    manifest: JSON.parse(readFileSync(join(folder, "latest.json"), "utf8")),
  };
}

export function testReleases(): Releases | null {
  const folder = process.env.LUMVIK_RELEASES ?? "";
  if (!folder) return null;
  return { older: readRelease(join(folder, "A")), newer: readRelease(join(folder, "B")), folder };
}

/**
 * For the tests of one file: a fresh home, and the update service's stand-in listening at the
 * build's update endpoint (`caFile` and `endpoint` are the test build's). Programs still
 * running from the home's install tree are ended after the tests.
 */
export function useUpdateService(caFile: string, endpoint: string): { readonly standIn: HttpsStandIn; readonly home: string } {
  let standIn: HttpsStandIn | undefined;
  let home: ReturnType<typeof isolateHome> | undefined;
  beforeAll(async () => {
    standIn = await startHttpsStandIn(makeTestCertificates(dirname(caFile)), Number(new URL(endpoint).port));
    home = isolateHome();
  });
  afterAll(async () => {
    await quitProgramsFrom(installTree());
    await standIn?.close();
    await home?.remove();
  });
  return {
    get standIn() {
      return standIn!;
    },
    get home() {
      return home!.home;
    },
  };
}

/** The installed program started from the launcher install.sh wrote, under WebDriver. */
export function startInstalled(home: string): Promise<RunningProgram> {
  return startProgram(undefined, join(home, ".local", "bin", "lumvik"));
}

/** Ends the session and every program of the install tree (the session's may have become another by a restart). */
export async function closeInstalled(program: RunningProgram): Promise<void> {
  await program.session.delete();
  program.driver.stop();
  await quitProgramsFrom(installTree());
}

/** Runs scripts/install.sh with `archive` for the user whose home is `home`; its output. */
export function installRelease(home: string, archive: string): string {
  return execFileSync(join(projectRoot, "scripts/install.sh"), [archive], { env: { ...process.env, HOME: home }, encoding: "utf8" });
}

/** Where install.sh put the tree for this process's home (XDG_DATA_HOME is set by isolateHome). */
export function installTree(): string {
  return join(process.env.XDG_DATA_HOME!, "lumvik");
}

export function currentVersionFolder(): string {
  return readlinkSync(join(installTree(), "current"));
}

/** The processes whose program lies below `folder`. */
export function processesRunningFrom(folder: string): number[] {
  const found: number[] = [];
  for (const pid of readdirSync("/proc")) {
    if (!/^\d+$/.test(pid)) continue;
    try {
      if (readlinkSync(`/proc/${pid}/exe`).startsWith(`${folder}/`)) found.push(Number(pid));
    } catch {
      // ended meanwhile, or not ours to read
    }
  }
  return found;
}

const sleep = (ms: number) => new Promise((resolve) => setTimeout(resolve, ms));

export async function until<T>(value: () => T | undefined | null | false, what: string, timeoutMs = 60_000): Promise<T> {
  for (const deadline = Date.now() + timeoutMs; ; await sleep(200)) {
    const found = value();
    if (found) return found;
    if (Date.now() > deadline) throw new Error(`timed out waiting for ${what}`);
  }
}

/** Asks every program below `folder` to quit (as a log-out would) and waits until they have. */
export async function quitProgramsFrom(folder: string): Promise<void> {
  for (const pid of processesRunningFrom(folder)) spawnSync("kill", ["-TERM", String(pid)]);
  try {
    await until(() => processesRunningFrom(folder).length === 0, "the program to quit", 20_000);
  } finally {
    for (const pid of processesRunningFrom(folder)) spawnSync("kill", ["-KILL", String(pid)]);
  }
}

/**
 * Serves `release` from the stand-in as the update the build asks for: its manifest at the
 * build's endpoint (the archive's address moved to the stand-in, and `change` applied), its
 * archive beside it, answered by `archive` (default: the archive whole).
 */
export function serveRelease(
  standIn: HttpsStandIn,
  endpoint: string,
  release: Release,
  options: { change?: (manifest: Release["manifest"]) => void; archive?: () => StandInAnswer } = {},
): void {
  const endpointPath = new URL(endpoint).pathname;
  const archivePath = `${endpointPath.replace(/[^/]*$/, "")}${release.archiveName}`;
  const manifest = structuredClone(release.manifest);
  for (const platform of Object.values(manifest.platforms)) platform.url = `${standIn.url}${archivePath}`;
  options.change?.(manifest);
  standIn.route("GET", endpointPath, () => ({ status: 200, headers: { "Content-Type": "application/json" }, body: JSON.stringify(manifest) }));
  standIn.route("GET", archivePath, options.archive ?? (() => slowly(release.archive)));
}

/** The archive in twenty pieces a fifth of a second apart, so its progress can be seen; `cutAt` ends it there. */
export function slowly(bytes: Buffer, cutAt = bytes.length): StandInAnswer {
  return {
    status: 200,
    headers: { "Content-Type": "application/zip", "Content-Length": String(bytes.length) },
    write: (response) => {
      const piece = Math.ceil(bytes.length / 20);
      let sent = 0;
      const next = () => {
        if (sent >= cutAt) {
          if (cutAt < bytes.length) response.destroy(); // the connection drops mid-way
          else response.end();
          return;
        }
        const end = Math.min(sent + piece, cutAt);
        response.write(bytes.subarray(sent, end));
        sent = end;
        setTimeout(next, 200);
      };
      next();
    },
  };
}

/** The update sheet's button that reads `text`, as an XPath for clickOnScreen. */
export const sheetButton = (text: string) => `//*[contains(@class,'update-sheet')]//button[normalize-space(.)='${text}']`;

/**
 * Clicks the element `selector` (CSS, or XPath when it starts with "/") of the page as a person would: the X pointer moved onto it
 * and pressed (xdotool), in the visible window of class "lumvik" that is the page's own.
 */
export async function clickOnScreen(session: Session, selector: string, timeoutMs = 60_000): Promise<void> {
  const spot = await session.waitFor<{ x: number; y: number; top: number; width: number; height: number }>(
    `const found = arguments[0].startsWith("/")
       ? document.evaluate(arguments[0], document, null, XPathResult.FIRST_ORDERED_NODE_TYPE, null).singleNodeValue
       : document.querySelector(arguments[0]);
     if (!found || found.disabled) return null;
     const r = found.getBoundingClientRect();
     if (r.width === 0) return null;
     return { x: r.left + r.width / 2, y: r.top + r.height / 2, top: window.outerHeight - window.innerHeight,
              width: window.outerWidth, height: window.outerHeight };`,
    timeoutMs,
    selector,
  );
  const window = mainWindowGeometry(spot.width, spot.height);
  const x = Math.round(window.x + spot.x);
  const y = Math.round(window.y + spot.top + spot.y);
  execFileSync("xdotool", ["mousemove", "--sync", String(x), String(y), "click", "1"]);
}

/** The position on screen of the program's visible window of the size the page gives. */
function mainWindowGeometry(width: number, height: number): { x: number; y: number } {
  const ids = spawnSync("xdotool", ["search", "--onlyvisible", "--classname", "^lumvik$"], { encoding: "utf8" }).stdout.trim().split("\n");
  const windows = ids.filter(Boolean).map((id) => {
    const shell = execFileSync("xdotool", ["getwindowgeometry", "--shell", id], { encoding: "utf8" });
    const value = (key: string) => Number(new RegExp(`^${key}=(\\d+)`, "m").exec(shell)![1]);
    return { x: value("X"), y: value("Y"), width: value("WIDTH"), height: value("HEIGHT") };
  });
  const match = windows.find((w) => w.width === width && w.height === height) ?? windows.sort((a, b) => b.width * b.height - a.width * a.height)[0];
  if (!match) throw new Error("no visible window of class lumvik");
  return match;
}

import { spawn, spawnSync } from "node:child_process";
import { mkdtempSync, mkdirSync, readFileSync, readdirSync, rmSync } from "node:fs";
import { tmpdir } from "node:os";
import { join } from "node:path";

import { WebDriver, type Session } from "./webdriver";

// The real program under test: built by scripts/test.sh, started through WebKitWebDriver
// with a home folder of its own, inside the Xvfb display and D-Bus session that
// scripts/test-e2e.sh provides.

export function programPath(): string {
  const path = process.env.LUMVIK_BIN;
  if (!path) throw new Error("LUMVIK_BIN names the program to test (scripts/test-e2e.sh sets it)");
  return path;
}

/** A fresh home and XDG folders, set for this process and every program it starts. */
export function isolateHome(): { home: string; remove(): Promise<void> } {
  const home = mkdtempSync(join(tmpdir(), "lumvik-e2e-"));
  const folders = { XDG_DATA_HOME: "data", XDG_CONFIG_HOME: "config", XDG_CACHE_HOME: "cache", XDG_STATE_HOME: "state" };
  process.env.HOME = home;
  for (const [key, name] of Object.entries(folders)) {
    mkdirSync(join(home, name), { recursive: true });
    process.env[key] = join(home, name);
  }
  // Mesa's shader cache is written from a thread of WebKit's web process, which may outlive
  // the program by a moment: never into the home, which is removed after the test. The test
  // command gives the run one cache outside every home (MESA_SHADER_CACHE_DIR), so a program
  // started again does not compile the stage's shaders again; without it, none.
  if (!process.env.MESA_SHADER_CACHE_DIR) process.env.MESA_SHADER_CACHE_DISABLE = "true";
  return {
    home,
    remove: async () => {
      await waitForProcessesOfHome(home);
      rmSync(home, { recursive: true, force: true, maxRetries: 50, retryDelay: 100 });
    },
  };
}

/** Waits (up to `timeoutMs`) until no process runs with `home` as its HOME (WebKit's helpers). */
async function waitForProcessesOfHome(home: string, timeoutMs = 10_000): Promise<void> {
  const marker = `HOME=${home}\0`;
  const running = () =>
    readdirSync("/proc").some((pid) => {
      if (!/^\d+$/.test(pid) || Number(pid) === process.pid) return false;
      try {
        return readFileSync(`/proc/${pid}/environ`, "latin1").includes(marker);
      } catch {
        return false; // ended meanwhile, or not ours to read
      }
    });
  const deadline = Date.now() + timeoutMs;
  while (running() && Date.now() < deadline) await new Promise((resolve) => setTimeout(resolve, 100));
}

export interface RunningProgram {
  driver: WebDriver;
  session: Session;
  close(): Promise<void>;
}

/**
 * Starts the program under WebDriver and opens a page of its own (default: the editor).
 * `binary` may name a wrapper that runs the program (to keep its exit status, say).
 */
export async function startProgram(page = "lumvik://app/index.html", binary = programPath()): Promise<RunningProgram> {
  const driver = await WebDriver.start();
  try {
    const session = await driver.newSession(binary);
    await session.navigate(page);
    return {
      driver,
      session,
      close: async () => {
        await session.delete();
        driver.stop();
        await endProgram();
      },
    };
  } catch (error) {
    driver.stop();
    throw error;
  }
}

/** How many processes run the program's binary. */
export function countProgramProcesses(): number {
  const result = spawnSync("pgrep", ["-c", "-f", "-x", programPath()], { encoding: "utf8" });
  return Number.parseInt(result.stdout.trim() || "0", 10);
}

/** Waits (up to `timeoutMs`) until no process runs the program's binary; true when none does. */
export async function waitForProgramExit(timeoutMs = 10_000): Promise<boolean> {
  const deadline = Date.now() + timeoutMs;
  while (countProgramProcesses() > 0) {
    if (Date.now() >= deadline) return false;
    await new Promise((resolve) => setTimeout(resolve, 50));
  }
  return true;
}

/**
 * Ends the program after its session: closing the main window only hides it while
 * "keep in menu bar" is on, so it is asked to quit (SIGTERM) and killed if it will not.
 * The next test file may then start a first instance again.
 */
async function endProgram(): Promise<void> {
  if (await waitForProgramExit(1_000)) return;
  spawnSync("pkill", ["-TERM", "-f", "-x", programPath()]);
  if (await waitForProgramExit(10_000)) return;
  spawnSync("pkill", ["-KILL", "-f", "-x", programPath()]);
  await waitForProgramExit(5_000);
}

/** Launches the program once more, as a user would; resolves with its exit status. */
export function launchAgain(timeoutMs = 20_000): Promise<number | null> {
  return new Promise((resolve, reject) => {
    const child = spawn(programPath(), [], { stdio: "ignore" });
    const timer = setTimeout(() => {
      child.kill("SIGKILL");
      reject(new Error("the second launch did not end"));
    }, timeoutMs);
    child.once("exit", (code) => {
      clearTimeout(timer);
      resolve(code);
    });
  });
}

/** Calls a command through the page's shell interface: {ok: value} or {err: error}. */
export function invoke(session: Session, cmd: string, args: Record<string, unknown> = {}): Promise<{ ok?: unknown; err?: unknown }> {
  return session.executeAsync(
    `const done = arguments[arguments.length - 1];
     window.__lumvik.invoke(arguments[0], arguments[1]).then((ok) => done({ ok }), (err) => done({ err }));`,
    cmd,
    args,
  );
}

/** Starts recording every payload of `event` into window.__e2eEvents[event]. */
export function recordEvents(session: Session, event: string): Promise<void> {
  return session.execute(
    `const name = arguments[0];
     window.__e2eEvents = window.__e2eEvents || {};
     window.__e2eEvents[name] = [];
     window.__lumvik.listen(name, (payload) => window.__e2eEvents[name].push(payload));`,
    event,
  );
}

export function recordedEvents(session: Session, event: string): Promise<unknown[]> {
  return session.execute(`return (window.__e2eEvents || {})[arguments[0]] || [];`, event);
}

/** Opens a byte channel in the page that records every message; gives its argument value. */
export function openRecordingChannel(session: Session, name = "default"): Promise<string> {
  return session.execute(
    `const name = arguments[0];
     window.__e2eChannels = window.__e2eChannels || {};
     const messages = (window.__e2eChannels[name] = []);
     return window.__lumvik.openChannel((bytes) => messages.push(Array.from(bytes)));`,
    name,
  );
}

/** The messages a recording channel received so far, each as a list of byte values. */
export function channelMessages(session: Session, name = "default"): Promise<number[][]> {
  return session.execute(`return (window.__e2eChannels || {})[arguments[0]] || [];`, name);
}

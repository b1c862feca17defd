import { chromium, type Browser, type BrowserContext } from "playwright-core";
import { mkdtemp, rm } from "node:fs/promises";
import { tmpdir } from "node:os";
import { join } from "node:path";

// Debian's Chromium, headless, software WebGL (SwiftShader), nothing that talks to the network.
export const chromiumPath = "/usr/bin/chromium";
export const chromiumArgs = [
  "--no-sandbox",
  "--use-angle=swiftshader",
  "--enable-unsafe-swiftshader",
  "--disable-background-networking",
  "--disable-component-update",
  "--no-first-run",
];

/**
 * A fresh browser. Playwright gives every launched browser its own new, temporary
 * user-data-dir (removed on close), and every `browser.newContext()` starts with empty storage.
 */
export function launchChromium(): Promise<Browser> {
  return chromium.launch({ executablePath: chromiumPath, headless: true, args: chromiumArgs });
}

export interface PersistentChromium {
  context: BrowserContext;
  userDataDir: string;
  close(): Promise<void>;
}

/** A browser on an explicit fresh user-data-dir, for tests that need the profile on disk. */
export async function launchPersistentChromium(): Promise<PersistentChromium> {
  const userDataDir = await mkdtemp(join(tmpdir(), "lumvik-chromium-"));
  const context = await chromium.launchPersistentContext(userDataDir, {
    executablePath: chromiumPath,
    headless: true,
    args: chromiumArgs,
  });
  return {
    context,
    userDataDir,
    close: async () => {
      await context.close();
      await rm(userDataDir, { recursive: true, force: true });
    },
  };
}

// One loopback server and one Chromium for the tests of a file, started before them and
// stopped after. Kept apart from the rest of the support, which runs outside Vitest too.
import { afterAll, beforeAll } from "vitest";
import { fileURLToPath } from "node:url";
import type { Browser } from "playwright-core";
import { launchChromium } from "./chromium";
import { startStaticServer, type StaticServer } from "./staticServer";

/** Where the build puts the test-only pages of app/tests/browser/pages. */
export const testPagesDir = fileURLToPath(new URL("../../../test-results/test-pages", import.meta.url));

export interface ChromiumSession {
  readonly browser: Browser;
  readonly server: StaticServer;
}

/** Serves `root` (default: the built app) and launches Chromium for the current file or block. */
export function useChromium(root?: string): ChromiumSession {
  const session = {} as { browser: Browser; server: StaticServer };
  beforeAll(async () => {
    session.server = await startStaticServer(root);
    session.browser = await launchChromium();
  });
  afterAll(async () => {
    await session.browser?.close();
    await session.server?.close();
  });
  return session;
}

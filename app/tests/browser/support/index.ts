// Shared support of the browser tests: serve app/dist on loopback, launch Debian's Chromium,
// stand in for the native shell, and keep screenshots in app/test-results/.
import { mkdirSync } from "node:fs";
import { join } from "node:path";
import { fileURLToPath } from "node:url";
import type { Page } from "playwright-core";

export { startStaticServer, distDir, type StaticServer } from "./staticServer";
export { launchChromium, launchPersistentChromium, chromiumArgs, chromiumPath } from "./chromium";
export { channelIdOf, installShellDouble, ShellDouble, type DoubleReply, type ShellDoubleOptions, type RecordedCall } from "../../double/shellDouble";
export { statusFixture } from "../../double/status";

export const resultsDir = fileURLToPath(new URL("../../../test-results", import.meta.url));

/** Saves a full-page screenshot as app/test-results/<name>.png and gives its path. */
export async function screenshot(page: Page, name: string): Promise<string> {
  mkdirSync(resultsDir, { recursive: true });
  const path = join(resultsDir, `${name}.png`);
  await page.screenshot({ path, fullPage: true });
  return path;
}

/**
 * Collects the page's console errors, uncaught exceptions and failed loads (by address; the
 * browser's own favicon request is left out), for tests that expect none.
 */
export function collectPageErrors(page: Page): string[] {
  const errors: string[] = [];
  page.on("pageerror", (error) => errors.push(error.message));
  page.on("console", (message) => {
    if (message.type() === "error" && !message.text().startsWith("Failed to load resource")) errors.push(message.text());
  });
  page.on("response", (response) => {
    if (response.status() >= 400 && !response.url().endsWith("/favicon.ico")) errors.push(`${response.status()} ${response.url()}`);
  });
  return errors;
}

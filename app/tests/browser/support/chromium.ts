import { chromium, type Browser, type BrowserContext } from "playwright-core";
import { mkdtemp, rm } from "node:fs/promises";
import { tmpdir } from "node:os";
import { join } from "node:path";

// Debian's Chromium, headless, software WebGL (SwiftShader), nothing that talks to the network.
export const chromiumPath = "/usr/bin/chromium";

// The features Playwright turns off itself. Chromium keeps only the last --disable-features,
// so ours repeats them; the support's test checks that none went missing.
export const playwrightDisabledFeatures = [
  "AvoidUnnecessaryBeforeUnloadCheckSync",
  "DestroyProfileOnBrowserClose",
  "HttpsUpgrades",
  "HttpsFirstBalancedModeAutoEnable",
  "LensOverlay",
  "MediaRouter",
  "PaintHolding",
  "SuppressFullscreenFromUnfocusedView",
  "ThirdPartyStoragePartitioning",
  "AvoidCorsURLLoaderRestartOnRedirect",
  "TcpPortRandomizationWin",
  "OptimizationHints",
  "NetworkTimeServiceQuerying",
  "AimEnabled",
  "PreconnectToSearch",
  "msForceBrowserSignIn",
  "msEdgeUpdateLaunchServicesPreferredVersion",
];
// Every new page of a headless Chromium builds two address-bar pop-ups in pages of their own,
// which no test sees: about 3 s of processor time a page.
const unseenBrowserPages = ["WebUIOmniboxPopup", "WebUIOmniboxAimPopup"];

export const chromiumArgs = [
  "--no-sandbox",
  "--use-angle=swiftshader",
  "--enable-unsafe-swiftshader",
  // Debian turns on drawing the page's own content through the GPU: through SwiftShader that
  // costs more than drawing it in software.
  "--disable-gpu-rasterization",
  "--disable-background-networking",
  "--disable-component-update",
  "--no-first-run",
  `--disable-features=${[...playwrightDisabledFeatures, ...unseenBrowserPages].join(",")}`,
];

// What a browser is for: tests composite the page in software, which through SwiftShader
// costs about a tenth less processor time a file; benchmarks composite it the way a
// Chromium on a user's machine does, so their figures keep their meaning.
export type ChromiumUse = "test" | "measure";

function argsFor(use: ChromiumUse): string[] {
  return use === "test" ? [...chromiumArgs, "--disable-gpu-compositing"] : chromiumArgs;
}

/**
 * A fresh browser. Playwright gives every launched browser its own new, temporary
 * user-data-dir (removed on close), and every `browser.newContext()` starts with empty storage.
 */
export function launchChromium(use: ChromiumUse = "test"): Promise<Browser> {
  return chromium.launch({ executablePath: chromiumPath, headless: true, args: argsFor(use) });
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
    args: argsFor("test"),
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

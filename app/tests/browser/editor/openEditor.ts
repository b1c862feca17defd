// Opens the editor page in Chromium with the shell double standing in for the native side:
// a status with a running node, no recordings, an empty show, the stage hidden (so that a
// fake clock does not have to draw it) unless asked for.
import type { Browser, Page } from "playwright-core";
import { installShellDouble, statusFixture, type DoubleReply, type ShellDouble } from "../support";

export const idleNode = {
  running: true,
  sockets: ["0.0.0.0:6454"],
  advertisedIp: null,
  polls: 0,
  lastPollMsAgo: null,
  repliesSent: 0,
  controllers: [],
  universes: [],
  sameIpAsController: false,
  duplicateFrames: 0,
  errors: [],
};

export const twoShows = [
  { id: "gig", name: "Gig" },
  { id: "club", name: "Club" },
];

export function editorStatus(overrides: Record<string, unknown> = {}): Record<string, unknown> {
  return statusFixture({ node: idleNode, shows: twoShows, activeShow: "gig", analyticsConsent: false, ...overrides });
}

export interface OpenEditor {
  url: string;
  replies?: Record<string, DoubleReply>;
  /** Installs Playwright's fake clock, paused at this time, before the page starts. */
  clock?: Date;
  /** Local storage to hold before the page starts. */
  storage?: Record<string, string>;
  stageVisible?: boolean;
  viewport?: { width: number; height: number };
  /** Runs before the page starts (scripts to add to it). */
  init?: (page: Page) => Promise<unknown>;
}

export async function openEditor(browser: Browser, options: OpenEditor): Promise<{ page: Page; double: ShellDouble }> {
  const page = await browser.newPage({ viewport: options.viewport ?? { width: 1440, height: 860 } });
  if (options.clock) {
    // Installed a minute early: time may pass before the pause takes hold.
    await page.clock.install({ time: new Date(options.clock.getTime() - 60_000) });
    await page.clock.pauseAt(options.clock);
  }
  if (options.storage) {
    await page.addInitScript((items) => {
      for (const [key, value] of Object.entries(items)) localStorage.setItem(key, value);
    }, options.storage);
  }
  await options.init?.(page);
  const double = await installShellDouble(page, {
    replies: {
      get_appearance: { value: { reduceTransparency: false, macos: null } },
      list_user_fixtures: { value: { fixtures: [], broken: [] } },
      report_ui_error: { value: true },
      subscribe_dmx: { value: null },
      get_stage_visible: { value: options.stageVisible ?? false },
      get_status: { value: editorStatus() },
      list_recordings: { value: [] },
      load_show: { value: null },
      save_show: { value: null },
      ...options.replies,
    },
  });
  await page.goto(options.url);
  await page.waitForSelector(".top-bar .show-button");
  return { page, double };
}

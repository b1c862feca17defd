import { beforeAll, describe, expect, it } from "vitest";
import { existsSync, mkdirSync, readdirSync, rmSync } from "node:fs";
import { join } from "node:path";
import { fileURLToPath } from "node:url";

import { chooseMenuItem, invoke, reportServices, saveScreenPng, testServices, type RunningProgram } from "./support";
import {
  clickOnScreen,
  closeInstalled,
  currentVersionFolder,
  installRelease,
  installTree,
  processesRunningFrom,
  serveRelease,
  sheetButton,
  startInstalled,
  testReleases,
  until,
  useUpdateService,
} from "./support/releases";

// A release installed for a user, as release.sh and install.sh make it, updating itself to
// the next release through its own screen: the capsule in the top bar, the update sheet, the
// download's progress, "Restart to Update" or the install at quit.
const services = testServices();
const reports = reportServices();
const releases = testReleases();
const resultsDir = fileURLToPath(new URL("../../test-results", import.meta.url));

describe.skipIf(!services || !reports || !releases)("an installed release updates itself to the next", () => {
  const { older, newer, folder } = releases!;
  const service = useUpdateService(services!.caFile, reports!.updateEndpoint);
  const versionFolder = (version: string) => join(installTree(), `lumvik-${version}`);
  const asked = (version: string) =>
    service.standIn.requests.some(
      (request) => request.path === new URL(reports!.updateEndpoint).pathname && request.headers["user-agent"] === `lumvik/${version}`,
    );
  const downloadingShot = join(resultsDir, "install-update-downloading.png");
  beforeAll(() => {
    mkdirSync(resultsDir, { recursive: true });
    rmSync(downloadingShot, { force: true }); // taken once a run, mid-download
  });

  // The page's own check, a few seconds after the start, puts the update into the top bar;
  // the user opens the sheet from there and downloads.
  async function downloadThroughTheSheet(program: RunningProgram, before: number): Promise<number[]> {
    const { session } = program;
    await until(() => service.standIn.requests.slice(before).some((request) => request.path === new URL(reports!.updateEndpoint).pathname), "the program's own check", 90_000);
    await clickOnScreen(session, ".update-capsule");
    await session.waitFor(`return !!document.querySelector(".update-sheet");`);
    await clickOnScreen(session, sheetButton("Update Now"));
    const shown: number[] = [];
    for (const deadline = Date.now() + 120_000; ; ) {
      const state = await session.execute<{ percent: number | null; ready: boolean }>(
        `const bar = document.querySelector(".update-sheet [role=progressbar]");
         return { percent: bar && bar.hasAttribute("aria-valuenow") ? Number(bar.getAttribute("aria-valuenow")) : null,
                  ready: document.querySelector("#update-title")?.textContent === arguments[0] };`,
        `lumvik ${newer.version} is ready`,
      );
      if (state.percent !== null && (shown.length === 0 || shown.at(-1) !== state.percent)) {
        shown.push(state.percent);
        if (state.percent > 30 && state.percent < 70 && !existsSync(downloadingShot)) {
          saveScreenPng(downloadingShot);
        }
      }
      if (state.ready) return shown;
      if (Date.now() > deadline) throw new Error(`the download did not finish (progress seen: ${shown.join(", ")})`);
      await new Promise((resolve) => setTimeout(resolve, 100));
    }
  }

  it("finds the next release, downloads it with its progress shown, restarts into it and removes the old one", async () => {
    installRelease(service.home, join(folder, "A", older.archiveName));
    expect(currentVersionFolder()).toBe(`lumvik-${older.version}`);
    serveRelease(service.standIn, reports!.updateEndpoint, newer);
    const before = service.standIn.requests.length;
    const program = await startInstalled(service.home);
    expect(processesRunningFrom(versionFolder(older.version)).length).toBeGreaterThan(0);
    try {
      const shown = await downloadThroughTheSheet(program, before);
      // The bar moved through the download, not only to its end.
      expect(shown.some((percent) => percent > 0 && percent < 100)).toBe(true);
      expect(shown).toEqual([...shown].sort((a, b) => a - b));
      expect(currentVersionFolder()).toBe(`lumvik-${older.version}`); // nothing installed yet

      await clickOnScreen(program.session, sheetButton("Restart to Update"));
      // The program that comes back is the new release: it runs from its folder and asks
      // for updates as that version.
      await until(() => processesRunningFrom(versionFolder(newer.version)).length > 0, "the new release to run");
      await until(() => asked(newer.version), "the new release to ask for updates", 90_000);
      expect(currentVersionFolder()).toBe(`lumvik-${newer.version}`);
      await until(() => !existsSync(versionFolder(older.version)), "the old release's folder to go");
      expect(processesRunningFrom(versionFolder(older.version))).toEqual([]);
      expect(readdirSync(installTree()).filter((name) => name.startsWith("lumvik-") || name.startsWith("."))).toEqual([
        ".install-lock",
        `lumvik-${newer.version}`,
      ]);
      await new Promise((resolve) => setTimeout(resolve, 2_000));
      saveScreenPng(join(resultsDir, "install-update-restarted.png"));
    } finally {
      await closeInstalled(program);
    }
  });

  it("installs the downloaded release when the program quits, and the next start runs it", async () => {
    installRelease(service.home, join(folder, "A", older.archiveName));
    expect(existsSync(versionFolder(newer.version))).toBe(false);
    const before = service.standIn.requests.length;
    const program = await startInstalled(service.home);
    expect(processesRunningFrom(versionFolder(older.version)).length).toBeGreaterThan(0);
    try {
      await downloadThroughTheSheet(program, before);
      expect(currentVersionFolder()).toBe(`lumvik-${older.version}`);
      // "Quit lumvik" from the menu: the exit installs what waits.
      chooseMenuItem("sys:quit");
      await until(() => processesRunningFrom(versionFolder(older.version)).length === 0, "the program to quit");
    } finally {
      await closeInstalled(program);
    }
    expect(currentVersionFolder()).toBe(`lumvik-${newer.version}`);

    const again = await startInstalled(service.home);
    try {
      expect(processesRunningFrom(versionFolder(newer.version)).length).toBeGreaterThan(0);
      const status = (await invoke(again.session, "get_status")).ok as { appVersion: string };
      expect(status.appVersion).toBe(newer.version);
      await until(() => !existsSync(versionFolder(older.version)), "the old release's folder to go");
    } finally {
      await closeInstalled(again);
    }
  });
});

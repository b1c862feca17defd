import { afterAll, beforeAll, describe, expect, it } from "vitest";
import { execFileSync } from "node:child_process";
import { createHash } from "node:crypto";
import { mkdtempSync, readdirSync, readFileSync, rmSync } from "node:fs";
import { tmpdir } from "node:os";
import { join } from "node:path";

import { chooseMenuItem, reportServices, testServices, type RunningProgram } from "./support";
import {
  clickOnScreen,
  closeInstalled,
  currentVersionFolder,
  installRelease,
  installTree,
  processesRunningFrom,
  serveRelease,
  sheetButton,
  slowly,
  startInstalled,
  testReleases,
  until,
  useUpdateService,
} from "./support/releases";

// Updates that must not happen: an archive that is not what the manifest says, one cut off
// on the way, one signed by another key, and a manifest that offers an older version. Each
// leaves the installed release running and whole, with the reason on the screen.
const services = testServices();
const reports = reportServices();
const releases = testReleases();
const sha256 = (bytes: Buffer) => createHash("sha256").update(bytes).digest("hex");

// A minisign signature of `bytes` by a key made here, not the one the release trusts.
function signedByAnotherKey(bytes: Buffer): string {
  const folder = mkdtempSync(join(tmpdir(), "lumvik-other-key-"));
  try {
    execFileSync("minisign", ["-G", "-W", "-p", join(folder, "key.pub"), "-s", join(folder, "key.sec")], { stdio: "ignore" });
    execFileSync("bash", ["-c", 'cat > "$0/archive.zip"', folder], { input: bytes });
    execFileSync("minisign", ["-S", "-s", join(folder, "key.sec"), "-m", join(folder, "archive.zip"), "-x", join(folder, "archive.sig")], { stdio: "ignore" });
    return readFileSync(join(folder, "archive.sig")).toString("base64");
  } finally {
    rmSync(folder, { recursive: true, force: true });
  }
}

describe.skipIf(!services || !reports || !releases)("an installed release refuses a bad update and stays whole", () => {
  const { older, newer, folder } = releases!;
  const service = useUpdateService(services!.caFile, reports!.updateEndpoint);
  let program: RunningProgram | undefined;
  let installedProgram = "";
  const olderFolder = () => join(installTree(), `lumvik-${older.version}`);

  beforeAll(() => {
    installRelease(service.home, join(folder, "A", older.archiveName));
    installedProgram = sha256(readFileSync(join(olderFolder(), "lumvik")));
  });
  afterAll(() => close());

  async function start(): Promise<RunningProgram> {
    program = await startInstalled(service.home);
    return program;
  }
  async function close(): Promise<void> {
    if (program) await closeInstalled(program);
    program = undefined;
  }
  // The installed release runs, "current" names it, its program is the one installed, and
  // nothing else lies in the tree (no half-unpacked folder).
  function expectOlderRunningAndWhole(): void {
    expect(processesRunningFrom(olderFolder()).length).toBeGreaterThan(0);
    expect(currentVersionFolder()).toBe(`lumvik-${older.version}`);
    expect(sha256(readFileSync(join(olderFolder(), "lumvik")))).toBe(installedProgram);
    expect(readdirSync(installTree()).filter((name) => name !== "installed-files" && name !== "current").sort()).toEqual([
      ".install-lock",
      `lumvik-${older.version}`,
    ]);
  }
  // The sheet's error callout once it reads `expected`.
  async function errorShown(expected: RegExp): Promise<string> {
    return program!.session.waitFor<string>(
      `const text = document.querySelector(".update-sheet [role=alert]")?.textContent ?? "";
       return new RegExp(arguments[0]).test(text) ? text : null;`,
      120_000,
      expected.source,
    );
  }

  it("refuses a tampered archive and one cut off half-way, showing why", async () => {
    const tampered = Buffer.from(newer.archive);
    tampered[tampered.length >> 1] ^= 0xff;
    let answer = () => slowly(tampered);
    serveRelease(service.standIn, reports!.updateEndpoint, newer, { archive: () => answer() });
    const { session } = await start();
    await clickOnScreen(session, ".update-capsule");
    await clickOnScreen(session, sheetButton("Update Now"));
    await errorShown(/The update archive does not match its SHA-256/);
    expectOlderRunningAndWhole();

    answer = () => slowly(newer.archive, newer.archive.length >> 1);
    await clickOnScreen(session, sheetButton("Try Again"));
    await errorShown(/Download request failed/);
    expectOlderRunningAndWhole();
  });

  it("refuses an archive signed by another key, showing why", async () => {
    await close();
    serveRelease(service.standIn, reports!.updateEndpoint, newer, {
      change: (manifest) => {
        for (const platform of Object.values(manifest.platforms)) platform.signature = signedByAnotherKey(newer.archive);
      },
    });
    const { session } = await start();
    await clickOnScreen(session, ".update-capsule");
    await clickOnScreen(session, sheetButton("Update Now"));
    await errorShown(/The signature verification failed/);
    expectOlderRunningAndWhole();
  });

  it("offers nothing when the manifest names an older version, and says it is the latest", async () => {
    await close();
    const endpoint = new URL(reports!.updateEndpoint).pathname;
    const [major, minor] = older.version.split(".").map(Number);
    const before = service.standIn.requests.length;
    serveRelease(service.standIn, reports!.updateEndpoint, older, { change: (manifest) => void (manifest.version = `${major}.${minor! - 1}.0`) });
    const { session } = await start();
    await until(() => service.standIn.requests.slice(before).some((request) => request.path === endpoint), "the program's own check");
    chooseMenuItem("app:check-updates");
    await session.waitFor(`return document.body.innerText.includes("You have the latest version.");`, 60_000);
    expect(await session.execute(`return document.querySelector(".update-capsule") === null;`)).toBe(true);
    expectOlderRunningAndWhole();
  });
});

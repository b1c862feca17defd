import { afterAll, beforeAll, describe, expect, it } from "vitest";
import { execFileSync, spawnSync } from "node:child_process";
import { createHash, randomBytes } from "node:crypto";
import { chmodSync, copyFileSync, existsSync, mkdirSync, mkdtempSync, readFileSync, readlinkSync, rmSync, symlinkSync, writeFileSync } from "node:fs";
import { machine, tmpdir } from "node:os";
import { dirname, join } from "node:path";
import { fileURLToPath } from "node:url";

import {
  invoke,
  makeTestCertificates,
  programPath,
  recordEvents,
  recordedEvents,
  reportServices,
  sendArtDmx,
  startHttpsStandIn,
  testServices,
  useProgram,
  type HttpsStandIn,
  type StandInRequest,
} from "./support";
import { makeZip } from "../support/testFiles";

// Privacy choices, crash and problem reports, usage analytics and updates in the real
// program, run from an install tree of its own, against a stand-in of every service that
// speaks verified HTTPS on loopback (the addresses and the update key are the test build's).
const services = testServices();
const reports = reportServices();
const resultsDir = fileURLToPath(new URL("../../test-results", import.meta.url));
const button = (text: string, within = "") => `//${within ? `*[contains(@class,'${within}')]//` : ""}button[normalize-space(.)='${text}']`;
const sleep = (ms: number) => new Promise((resolve) => setTimeout(resolve, ms));

const pathOf = (address: string) => new URL(address).pathname.replace(/\/+$/, "");
const capturePath = () => `${pathOf(reports!.analyticsUrl)}/capture/`;
const envelopePath = () => {
  const dsn = new URL(reports!.crashReportDsn);
  const [, prefix, project] = /^(.*)\/(\d+)$/.exec(dsn.pathname)!;
  return `${prefix}/api/${project}/envelope/`;
};

// The crash report a previous run left behind.
const pendingCrashId = "0123456789abcdef0123456789abcdef";
const pendingCrash = {
  event_id: pendingCrashId,
  level: "fatal",
  platform: "native",
  release: "0.35.0",
  exception: { values: [{ type: "panic", value: "fatal signal SIGSEGV (invalid memory access)" }] },
  tags: { kind: "crash" },
};

// The update on offer: a release note that would run script if it were drawn as markup.
const hostileNote = `<img src=x onerror="window.__e2eInjected = 1">`;
const archive = makeZip({ lumvik: "#!/bin/sh\necho 0.36.0\n", "share/version.txt": "0.36.0", "share/data.bin": randomBytes(256 * 1024) });

function signed(bytes: Buffer, secretKey: string): string {
  const folder = mkdtempSync(join(tmpdir(), "lumvik-sign-"));
  try {
    writeFileSync(join(folder, "archive.zip"), bytes);
    execFileSync("minisign", ["-S", "-s", secretKey, "-m", join(folder, "archive.zip"), "-x", join(folder, "archive.sig")], { stdio: "ignore" });
    return readFileSync(join(folder, "archive.sig")).toString("base64");
  } finally {
    rmSync(folder, { recursive: true, force: true });
  }
}

// Envelopes: a header line, an item header line, then the event.
const envelopeOf = (request: StandInRequest) => request.body.toString("utf8").split("\n").filter((line) => line !== "").map((line) => JSON.parse(line) as Record<string, unknown>);
const event = (request: StandInRequest) => JSON.parse(request.body.toString("utf8")) as { event: string; distinct_id: string; api_key: string };

describe.skipIf(!services || !reports)("privacy choices, reports and updates in the program", () => {
  let standIn: HttpsStandIn;
  let tree = "";
  const installed = () => join(tree, "lumvik-0.35.0", "lumvik");
  const requestsTo = (path: string) => standIn.requests.filter((request) => request.path === path);
  const captured = () => requestsTo(capturePath()).map(event);
  async function until(done: () => boolean, what: string, timeoutMs = 20_000): Promise<void> {
    for (const deadline = Date.now() + timeoutMs; !done(); await sleep(100)) {
      if (Date.now() > deadline) throw new Error(`timed out waiting for ${what}`);
    }
  }

  beforeAll(async () => {
    const certificates = makeTestCertificates(dirname(services!.caFile));
    standIn = await startHttpsStandIn(certificates, Number(new URL(reports!.analyticsUrl).port));
    standIn.route("POST", capturePath(), () => ({ status: 200, body: `{"status":1}` }));
    standIn.route("POST", envelopePath(), () => ({ status: 200, body: `{"id":"${pendingCrashId}"}` }));
    const archivePath = `${dirname(pathOf(reports!.updateEndpoint))}/lumvik.zip`;
    const manifest = {
      version: "0.36.0",
      notes: hostileNote,
      pub_date: "2026-12-01T00:00:00Z",
      platforms: {
        [`linux-${machine()}`]: {
          url: `${standIn.url}${archivePath}`,
          size: archive.length,
          sha256: createHash("sha256").update(archive).digest("hex"),
          signature: signed(archive, reports!.updateSecretKey),
        },
      },
    };
    standIn.route("GET", pathOf(reports!.updateEndpoint), () => ({
      status: 200,
      headers: { "Content-Type": "application/json" },
      body: JSON.stringify(manifest),
    }));
    standIn.route("GET", archivePath, () => ({
      status: 200,
      headers: { "Content-Type": "application/zip", "Content-Length": String(archive.length) },
      body: archive,
    }));
  });
  afterAll(async () => standIn?.close());

  const program = useProgram(undefined, {
    prepare: (home) => {
      const data = join(home, "data", "app.lumvik");
      mkdirSync(data, { recursive: true });
      writeFileSync(join(data, "crash-report.json"), JSON.stringify(pendingCrash));
    },
    // Updates are on only for a program run from a tree it may write: a copy in the home.
    binary: (home) => {
      tree = join(home, "tree");
      mkdirSync(join(tree, "lumvik-0.35.0"), { recursive: true });
      copyFileSync(programPath(), installed());
      chmodSync(installed(), 0o755);
      symlinkSync("lumvik-0.35.0", join(tree, "current"));
      return installed();
    },
  });
  const dataFile = (name: string) => join(program.home, "data", "app.lumvik", name);
  const copyRuns = () => spawnSync("pgrep", ["-f", "-x", installed()]).status === 0;
  afterAll(async () => {
    // The copy is not the program the shared support ends.
    if (tree && copyRuns()) {
      spawnSync("pkill", ["-KILL", "-f", "-x", installed()]);
      await until(() => !copyRuns(), "the program to end", 10_000).catch(() => undefined);
    }
  });

  it("asks for the privacy choice beside the guide and keeps the answer given there", async () => {
    const { session } = program;
    await session.waitFor(`return !!document.querySelector(".consent-card") && !!document.querySelector(".guide-card");`, 30_000);
    const status = (await invoke(session, "get_status")).ok as { analyticsConsent: unknown; pendingCrash: boolean };
    expect(status).toMatchObject({ analyticsConsent: null, pendingCrash: true });

    // On the first start both cards stand over the stage, apart.
    const boxes = await session.execute<Array<{ left: number; top: number; right: number; bottom: number }>>(
      `return [".consent-card", ".guide-card", ".stage-viewport"].map((s) => document.querySelector(s).getBoundingClientRect().toJSON());`,
    );
    const [consent, guide, stage] = boxes;
    const apart = consent.right <= guide.left || guide.right <= consent.left || consent.bottom <= guide.top || guide.bottom <= consent.top;
    expect(apart, JSON.stringify(boxes)).toBe(true);
    for (const card of [consent, guide]) {
      expect(card.left >= stage.left && card.right <= stage.right && card.top >= stage.top && card.bottom <= stage.bottom, JSON.stringify(boxes)).toBe(true);
    }
    mkdirSync(resultsDir, { recursive: true });
    writeFileSync(join(resultsDir, "e2e-first-start.png"), await session.screenshot());
    expect(requestsTo(capturePath())).toEqual([]); // nothing leaves before the answer

    await session.click(button("Share", "consent-card"));
    await until(() => existsSync(dataFile("stats.json")), "stats.json");
    const stats = JSON.parse(readFileSync(dataFile("stats.json"), "utf8")) as Record<string, unknown>;
    expect(stats).toMatchObject({ consent: true, revision: 1, crashReports: null });
    expect(stats.installId).toMatch(/^[0-9a-f]{32}$/);
    expect((await invoke(session, "get_status")).ok).toMatchObject({ analyticsConsent: true });
  });

  it("sends the usage session's start, then dmx_received once DMX arrives", async () => {
    // The page reports its figures as soon as the user shares them.
    await until(() => captured().some((e) => e.event === "session_start"), "session_start");
    expect(captured().some((e) => e.event === "dmx_received")).toBe(false);
    const sender = setInterval(() => sendArtDmx(0, [255, 128, 0]), 100);
    try {
      await until(() => captured().some((e) => e.event === "dmx_received"), "dmx_received");
    } finally {
      clearInterval(sender);
    }
    const events = captured();
    const names = events.map((e) => e.event);
    expect(names.indexOf("session_start")).toBeLessThan(names.indexOf("dmx_received"));
    expect(names.filter((name) => name === "dmx_received")).toHaveLength(1);
    const installId = (JSON.parse(readFileSync(dataFile("stats.json"), "utf8")) as { installId: string }).installId;
    for (const e of events) expect(e).toMatchObject({ api_key: "phc_lumvik_test", distinct_id: installId });
  });

  it("offers the last run's crash report and sends it when asked", async () => {
    const { session } = program;
    await session.click(button("Send", "consent-card"));
    await until(() => requestsTo(envelopePath()).length === 1, "the crash report");
    const [header, , sent] = envelopeOf(requestsTo(envelopePath())[0]!);
    expect(header).toMatchObject({ event_id: pendingCrashId });
    expect(sent).toMatchObject({ event_id: pendingCrashId, level: "fatal", tags: { kind: "crash" } });
    expect(requestsTo(envelopePath())[0]!.headers["x-sentry-auth"]).toMatch(/^Sentry sentry_key=0123456789abcdef0123456789abcdef, sentry_version=7/);
    await session.waitFor(`return !document.querySelector(".consent-card");`);
    expect(existsSync(dataFile("crash-report.json"))).toBe(false);
    expect((await invoke(session, "get_status")).ok).toMatchObject({ pendingCrash: false });
  });

  it("posts a problem report with the program's diagnostics", async () => {
    const before = requestsTo(envelopePath()).length;
    expect(await invoke(program.session, "send_problem_report", { description: "The beams froze.", email: " dj@example.com " })).toEqual({ ok: null });
    const sent = requestsTo(envelopePath());
    expect(sent).toHaveLength(before + 1);
    const report = envelopeOf(sent.at(-1)!)[2] as { message: unknown; user: unknown; tags: unknown; extra: { diagnostics: string } };
    expect(report).toMatchObject({ user: { email: "dj@example.com" }, tags: { kind: "user_report" } });
    expect(JSON.stringify(report)).toContain("The beams froze.");
    expect(report.extra.diagnostics).toMatch(/^lumvik 0\.35\.0\nSystem: linux .+\nListening: shared port\n/);
  });

  it("finds an update, shows its notes as text, and downloads it with progress", async () => {
    const { session } = program;
    // The page's own check, 4 s after its start, puts the update in the top bar.
    await session.click(".update-capsule");
    await session.waitFor(`return !!document.querySelector(".update-sheet");`);
    const changelog = await session.execute<{ text: string; images: number }>(
      `const log = document.querySelector(".update-sheet .changelog");
       return { text: log.textContent, images: document.querySelectorAll(".update-sheet img").length };`,
    );
    expect(changelog).toEqual({ text: hostileNote, images: 0 });

    await recordEvents(session, "lumvik://update-progress");
    await session.click(button("Update Now", "update-sheet"));
    await session.waitFor(`return document.querySelector("#update-title")?.textContent === "lumvik 0.36.0 is ready";`, 30_000);
    const progress = (await recordedEvents(session, "lumvik://update-progress")) as Array<{ downloaded: number; total: number | null }>;
    expect(progress.length).toBeGreaterThan(0);
    expect(progress.at(-1)).toEqual({ downloaded: archive.length, total: archive.length });
    for (let i = 1; i < progress.length; i++) expect(progress[i]!.downloaded).toBeGreaterThanOrEqual(progress[i - 1]!.downloaded);
    expect(await session.execute(`return window.__e2eInjected === undefined;`)).toBe(true);
    expect(readlinkSync(join(tree, "current"))).toBe("lumvik-0.35.0"); // nothing installed yet
  });

  it("installs the downloaded update when the program quits, and leaves no crash report", async () => {
    spawnSync("pkill", ["-TERM", "-f", "-x", installed()]);
    await until(() => !copyRuns(), "the program to quit");
    expect(readlinkSync(join(tree, "current"))).toBe("lumvik-0.36.0");
    expect(readFileSync(join(tree, "lumvik-0.36.0", "share", "version.txt"), "utf8")).toBe("0.36.0");
    // The old version goes once the new one has started.
    expect(readlinkSync(join(tree, "previous"))).toBe("lumvik-0.35.0");
    expect(existsSync(installed())).toBe(true);
    expect(captured().map((e) => e.event)).toContain("session_end");
    expect(existsSync(dataFile("crash-report.json"))).toBe(false);
  });
});

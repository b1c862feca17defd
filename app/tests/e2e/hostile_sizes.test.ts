import { spawnSync } from "node:child_process";
import {
  copyFileSync,
  existsSync,
  linkSync,
  mkdirSync,
  readFileSync,
  symlinkSync,
  truncateSync,
  utimesSync,
  writeFileSync,
} from "node:fs";
import { loadavg } from "node:os";
import { dirname, join } from "node:path";
import { fileURLToPath } from "node:url";

import { beforeAll, describe, expect, it } from "vitest";

import { invoke, useProgram } from "./support";
import { programPath } from "./support/program";

// The real program fed arguments far past any real one: every text of every listed command
// at 10 kB, 1 MB and 10 MB, every list at a million entries, recordings of 200 MB and 2 GB.
// Each call answers, the request thread stays free, and memory comes back. The times are
// printed (the benchmark's figures); the bounds here only tell an answer from none, since a
// shared machine's load is no fault of the program.

interface ListedArg {
  key: string;
  kind: string;
  optional?: boolean;
}
interface ListedCommand {
  name: string;
  args: ListedArg[];
}

const listed = JSON.parse(
  readFileSync(join(dirname(fileURLToPath(import.meta.url)), "../../../tools/commands/commands.json"), "utf8"),
) as { commands: ListedCommand[] };

// A value each kind takes, for the arguments not under test.
const plainValue: Record<string, unknown> = {
  text: "x",
  bool: false,
  number: 1,
  i32: 0,
  u64: 0,
  json: {},
  channel: "__CHANNEL__:999",
  MenuState: {},
  Usage: {},
  UsageEvent: { event: "renderer_start_failed" },
  "LookToSend[]": [],
  "AutoloopToSend[]": [],
};
const plainArgs = (command: ListedCommand): Record<string, unknown> =>
  Object.fromEntries(command.args.map((arg) => [arg.key, arg.key === "created" ? "2026-01-01T00:00:00Z" : plainValue[arg.kind]]));

const isText = (arg: ListedArg) => arg.kind === "text" || arg.kind === "channel";
const isList = (arg: ListedArg) => arg.kind.endsWith("[]");

interface Timed {
  answered: boolean;
  ms: number;
  statusMs: number;
  err?: unknown;
}

// What the page builds for the argument under test: a text of that many characters, a list
// of that many zeros, or an autoloop of one track with that many intensity points.
type Build = { text: number } | { list: number } | { points: number };

// The call and, right behind it, get_status (which runs on the request thread): the page
// builds the big value itself, so only the program's own handling is timed.
const CALL_IN_PAGE = `const [cmd, args, key, build] = arguments;
  const done = arguments[arguments.length - 1];
  const points = () => new Array(build.points).fill(0).map((_, i) => ({ time: i, level: 1 }));
  args[key] = build.text ? "A".repeat(build.text)
    : build.list ? new Array(build.list).fill(0)
    : [{ venue: "00112233-4455-6677-8899-aabbccddeeff", slot: 1, name: "Loop", bars: 8,
         tracks: [{ node: 1, intensity: [{ start: 0, end: 19200, points: points() }] }] }];
  const started = performance.now();
  const within = (promise) => Promise.race([promise.then(() => performance.now() - started),
    new Promise((resolve) => setTimeout(() => resolve(-1), build.points ? 60000 : 15000))]);
  let err;
  const call = window.__lumvik.invoke(cmd, args).then(() => {}, (error) => { err = error; });
  const status = window.__lumvik.invoke("get_status");
  Promise.all([within(call), within(status)]).then(([ms, statusMs]) => {
    const shortErr = typeof err === "string" ? err.slice(0, 300) : err && JSON.stringify(err).slice(0, 300);
    done({ answered: ms >= 0, ms, statusMs, err: shortErr });
  });`;

function programRss(): { rssKb: number; peakKb: number; pid: number } {
  const pid = Number.parseInt(spawnSync("pgrep", ["-f", "-x", programPath()], { encoding: "utf8" }).stdout.trim().split("\n")[0], 10);
  const status = readFileSync(`/proc/${pid}/status`, "utf8");
  const field = (name: string) => Number.parseInt(new RegExp(`${name}:\\s+(\\d+)`).exec(status)?.[1] ?? "0", 10);
  return { rssKb: field("VmRSS"), peakKb: field("VmHWM"), pid };
}

// The peak resident size starts again from now (Linux: "5" to clear_refs).
function resetPeak(pid: number): void {
  writeFileSync(`/proc/${pid}/clear_refs`, "5");
}

// Planted before this start, an hour old: what a write killed halfway left (beside the file
// it was writing), and what is not the program's to remove: a fixtures folder that is a link
// to a folder elsewhere with old temporaries in it, a user's notes.tmp and a second name of
// an outside file named as a temporary.
const dataDir = (home: string) => join(home, "data", "app.lumvik");
const outsideDir = (home: string) => join(home, "elsewhere");
const ownLeftovers = ["preferences.json.tmp", "soundswitch-backups/path-1/log.json.4242-0.tmp"];
const notOurs = (home: string) => [
  join(outsideDir(home), "old-elsewhere.json"),
  join(outsideDir(home), "old-elsewhere.json.tmp"),
  join(outsideDir(home), "user-doc.tmp"),
  join(outsideDir(home), "shared.txt"),
  join(dataDir(home), "notes.tmp"),
  join(dataDir(home), "shows", "notes.tmp"),
  join(dataDir(home), "soundswitch-backups", "path-1", "log.json.tmp"),
  join(dataDir(home), "preferences.json.4242-0.tmp"),
];
const plantedText = (path: string) => `planted ${path}`;
// Named as the atomic writer names its temporaries, beside the file it would be writing.
const secondName = (home: string) => join(dataDir(home), "soundswitch-backups", "path-1", "log.json.4243-0.tmp");

function plant(home: string): void {
  const hourAgo = new Date(Date.now() - 3_600_000);
  const write = (path: string, text = plantedText(path)) => {
    mkdirSync(dirname(path), { recursive: true });
    writeFileSync(path, text);
    utimesSync(path, hourAgo, hourAgo);
  };
  for (const path of notOurs(home)) write(path);
  symlinkSync(outsideDir(home), join(dataDir(home), "fixtures"));
  linkSync(join(outsideDir(home), "shared.txt"), secondName(home));
  write(join(dataDir(home), "preferences.json"), "{}");
  write(join(dataDir(home), "soundswitch-backups", "path-1", "log.json"), "[]");
  for (const name of ownLeftovers) write(join(dataDir(home), name), "{");
}

describe("hostile sizes in the real program", () => {
  const program = useProgram("lumvik://app/settings.html", { prepare: plant });

  it("removes its own temporaries older than its start and nothing else, following no link", () => {
    for (const name of ownLeftovers) expect(existsSync(join(dataDir(program.home), name)), name).toBe(false);
    for (const path of notOurs(program.home)) expect(readFileSync(path, "utf8"), path).toBe(plantedText(path));
    expect(readFileSync(secondName(program.home), "utf8")).toBe(
      plantedText(join(outsideDir(program.home), "shared.txt")),
    );
  });

  beforeAll(async () => {
    await program.session.waitFor(`return !!window.__lumvik;`);
  });

  it("leaves recordings of 200 MB and 2 GB out as damaged, beside a good one, in little memory", async () => {
    const { session } = program;
    expect((await invoke(session, "start_recording", { name: "Good", created: "2026-01-02T00:00:00Z" })).err).toBeUndefined();
    const good = (await invoke(session, "stop_recording")).ok as { path: string };
    // Copies of the good one grown with zeros: every byte past it reads as an empty frame.
    for (const [name, size] of [["200mb", 200_000_000], ["2gb", 2 * 1024 * 1024 * 1024]] as const) {
      const path = join(dirname(good.path), `${name}.lumvikrec`);
      copyFileSync(good.path, path);
      truncateSync(path, size);
    }
    const { pid } = programRss();
    resetPeak(pid);
    const listing = await session.executeAsync<{ ms: number; files: string[] }>(
      `const done = arguments[arguments.length - 1];
       const started = performance.now();
       window.__lumvik.invoke("list_recordings").then((list) => done({ ms: performance.now() - started, files: list.map((r) => r.file) }));`,
    );
    expect(listing.files).toContain("Good.lumvikrec");
    expect(listing.files.filter((file) => file.startsWith("200mb") || file.startsWith("2gb"))).toEqual([]);
    const { peakKb } = programRss();
    console.log(`list_recordings beside 200 MB and 2 GB recordings: ${Math.round(listing.ms)} ms, resident at most ${Math.round(peakKb / 1024)} MB`);
    expect(peakKb).toBeLessThan(300 * 1024);
  });

  it("answers every command with huge texts and lists, the request thread free, memory back", async () => {
    const before = programRss();
    const slow: string[] = [];
    let slowest = 0;
    let slowestCase = "";
    let slowestStatus = 0;
    const cases: [ListedCommand, ListedArg, string, Build][] = [];
    for (const command of listed.commands) {
      for (const arg of command.args) {
        if (isText(arg)) {
          for (const [label, size] of [["10 kB", 10_000], ["1 MB", 1_000_000], ["10 MB", 10_000_000]] as const) {
            cases.push([command, arg, label, { text: size }]);
          }
        } else if (isList(arg)) {
          cases.push([command, arg, "1,000,000 entries", { list: 1_000_000 }]);
        }
      }
    }
    expect(cases.length).toBeGreaterThan(100);
    for (const [command, arg, label, build] of cases) {
      const timed = await program.session.executeAsync<Timed>(CALL_IN_PAGE, command.name, plainArgs(command), arg.key, build);
      if (timed.ms > slowest) [slowest, slowestCase] = [timed.ms, `${command.name} ${arg.key} ${label}`];
      slowestStatus = Math.max(slowestStatus, timed.statusMs);
      if (!timed.answered || timed.statusMs < 0) slow.push(`${command.name} ${arg.key} ${label}: ${JSON.stringify(timed)}`);
      // An error quotes at most a cut of what it was given.
      if (typeof timed.err === "string") expect(timed.err.includes("A".repeat(5000))).toBe(false);
    }
    await invoke(program.session, "stop_recording");
    expect(slow).toEqual([]);
    console.log(`${cases.length} calls, the slowest ${Math.round(slowest)} ms (${slowestCase}), get_status behind each at most ${Math.round(slowestStatus)} ms`);
    const after = programRss();
    console.log(`resident ${Math.round(before.rssKb / 1024)} MB before the calls, ${Math.round(after.rssKb / 1024)} MB after`);
    // Measured at about 31 MB: the script engine's copies of the last 10 MB requests, freed
    // when it next collects (8 MB stay ten seconds later); 106 MB while the allocator's heaps
    // kept the big freed blocks.
    expect(after.rssKb - before.rssKb, `resident ${before.rssKb} kB before, ${after.rssKb} kB after`).toBeLessThan(100 * 1024);
  }, 300_000);

  // The message path's figures in the real program (the benchmark bench/page_message_bench
  // gives them for the program's own part): a request under the length bound made of tens of
  // millions of tiny values, sent as the bridge sends it. It is refused, get_status right
  // behind it answers, and memory stays near what the web view's own copies of the text take
  // (its transfer and its script string, both in this process). The times include the web
  // view's own sending and receiving of the text, which hold up the page and the transfer
  // behind it. Figures printed; the bounds here only tell a steady program from one that
  // stalls or balloons.
  it("refuses 10, 60 and 80 MB requests of tiny values with the status event and memory steady", async () => {
    const { session } = program;
    const { pid } = programRss();
    for (const [value, megabytes] of [["{}", 10], ["{}", 60], ["{}", 80], ["0", 80], ['""', 80], ["[]", 80]] as const) {
      const rest = programRss().rssKb;
      resetPeak(pid);
      const result = await session.executeAsync<{ err: string; ms: number; statusMs: number; longestGapMs: number; sendMs: number }>(
        `const [value, megabytes] = arguments;
         const done = arguments[arguments.length - 1];
         const ipc = window.webkit.messageHandlers.ipc;
         const count = Math.floor((megabytes * 1e6) / (value.length + 1));
         const text = '{"cmd":"save_show","args":{"id":"x","show":[' + (value + ",").repeat(count) + value + "]}}";
         let last = performance.now();
         let longestGapMs = 0;
         const stop = window.__lumvik.listen("lumvik://status", () => {
           const now = performance.now();
           longestGapMs = Math.max(longestGapMs, now - last);
           last = now;
         });
         const started = performance.now();
         const call = ipc.postMessage(text).then((reply) => JSON.parse(reply).err, (error) => String(error));
         const sendMs = performance.now() - started;  // the web view's own sending, which holds up the page
         const status = window.__lumvik.invoke("get_status").then(() => performance.now() - started);
         Promise.all([call, status]).then(([err, statusMs]) => {
           const ms = performance.now() - started;
           setTimeout(() => { stop(); done({ err, ms, statusMs, longestGapMs, sendMs }); }, 1200);
         });`,
        value,
        megabytes,
      );
      const peakMb = Math.round((programRss().peakKb - rest) / 1024);
      console.log(
        `${megabytes} MB of ${value}: refused after ${Math.round(result.ms)} ms, get_status behind it ${Math.round(result.statusMs)} ms, ` +
          `longest status gap ${Math.round(result.longestGapMs)} ms (the page's own sending ${Math.round(result.sendMs)} ms of it), ` +
          `native peak ${peakMb} MB above rest ` +
          `(the web view holds ${megabytes} MB of text itself; load ${loadavg().map((l) => l.toFixed(1)).join(" ")})`,
      );
      expect(result.err).toBe("malformed request: holds too many values");
      expect(result.statusMs).toBeLessThan(60_000);
      expect(peakMb).toBeLessThan(1000);
    }
  });

  it("refuses an autoloop of a million intensity points at once, and a channel never opened", async () => {
    const build: Build = { points: 1_000_000 };
    const timed = await program.session.executeAsync<Timed>(CALL_IN_PAGE, "soundswitch_send_autoloops", { path: "/tmp" }, "autoloops", build);
    // The page itself takes seconds to build and write out a million points; the program
    // refuses the message once what it holds passes its bound, before building the rest.
    expect(timed.err).toBe("malformed request: holds too many values");

    const neverOpened = await invoke(program.session, "subscribe_dmx", { onFrames: "__CHANNEL__:424242" });
    expect(neverOpened.err).toBe(
      "invalid args `onFrames` for command `subscribe_dmx`: invalid channel value `__CHANNEL__:424242`, expected a string in the `__CHANNEL__:ID` format",
    );
    const opened = await program.session.executeAsync(
      `const done = arguments[arguments.length - 1];
       const channel = window.__lumvik.openChannel(() => {});
       window.__lumvik.invoke("subscribe_dmx", { onFrames: channel }).then((ok) => done({ ok }), (err) => done({ err }));`,
    );
    expect(opened).toEqual({ ok: null });
  });

});

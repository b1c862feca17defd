import { execFileSync } from "node:child_process";
import { mkdirSync, readdirSync, writeFileSync } from "node:fs";
import { join } from "node:path";

import { describe, expect, it } from "vitest";

import { invoke, useProgram } from "./support";

// The real program over a home someone else has tampered with: a user fixture nested far
// past any real one, a named pipe where a recording should be, and a damaged shows index.
// It starts, keeps its shows' names and answers; a hostile argument gets an error at once.

const dataDir = (home: string) => join(home, "data", "app.lumvik");

function plant(home: string): void {
  const shows = join(dataDir(home), "shows");
  for (const id of ["club", "gala"]) mkdirSync(join(shows, id), { recursive: true });
  // One entry the program would never write (an id leaving the folder): the index is damaged.
  writeFileSync(
    join(shows, "index.json"),
    JSON.stringify({ active: "gala", shows: [{ id: "club", name: "Club night" }, { id: "gala", name: "Gala" }, { id: "../x", name: "X" }] }),
  );
  mkdirSync(join(dataDir(home), "fixtures"), { recursive: true });
  writeFileSync(join(dataDir(home), "fixtures", "deep.json"), "[".repeat(100_000) + "]".repeat(100_000));
  const recordings = join(home, "Documents", "lumvik", "Recordings", "gala");
  mkdirSync(recordings, { recursive: true });
  execFileSync("mkfifo", [join(recordings, "stuck.lumvikrec")]);
}

interface Status {
  shows: { id: string; name: string }[];
  activeShow: string;
}

describe("hostile input in the real program", () => {
  const program = useProgram(undefined, { prepare: plant });

  it("starts over a deep fixture, a pipe for a recording and a damaged index, keeping the shows' names", async () => {
    const status = (await invoke(program.session, "get_status")).ok as Status;
    expect(status.shows).toEqual([
      { id: "club", name: "Club night" },
      { id: "gala", name: "Gala" },
    ]);
    expect(status.activeShow).toBe("gala");
    expect(readdirSync(join(dataDir(program.home), "shows")).filter((name) => name.startsWith("index.broken-"))).toHaveLength(1);

    const fixtures = (await invoke(program.session, "list_user_fixtures")).ok as { broken: { file: string; reason: string }[] };
    expect(fixtures.broken).toEqual([{ file: "deep.json", reason: "nested deeper than 512 levels" }]);
    expect(await invoke(program.session, "list_recordings")).toEqual({ ok: [] });
  });

  it("refuses an ipc message nested 150,000 deep and goes on answering", async () => {
    const reply = await program.session.executeAsync<string>(
      `const done = arguments[arguments.length - 1];
       const text = "[".repeat(150000) + "]".repeat(150000);
       window.webkit.messageHandlers.ipc.postMessage(text).then(done, (error) => done("rejected: " + error));`,
    );
    expect(JSON.parse(reply)).toEqual({ err: "malformed request: nested deeper than 512 levels" });
    expect((await invoke(program.session, "get_status")).ok).toBeTruthy();
  });

  // Reading /dev/zero to its end would never answer; a software-drawn page on a shared
  // machine can take seconds for any answer, so the bound tells "answers" from "hangs".
  it("answers import_capture of /dev/zero with an error while get_status still answers", async () => {
    const timings = await program.session.executeAsync<{ imported: unknown; importMs: number; statusMs: number }>(
      `const done = arguments[arguments.length - 1];
       const started = performance.now();
       const within = (promise) => Promise.race([promise.then(() => performance.now() - started),
         new Promise((resolve) => setTimeout(() => resolve(-1), 15000))]);
       let imported = "no answer";
       const call = window.__lumvik.invoke("import_capture", { path: "/dev/zero", created: "2026-01-01T00:00:00Z" })
         .then((ok) => { imported = { ok }; }, (err) => { imported = { err }; });
       Promise.all([within(call), within(window.__lumvik.invoke("get_status"))]).then(([importMs, statusMs]) =>
         done({ imported, importMs, statusMs }));`,
    );
    console.log(`import_capture of /dev/zero answered in ${Math.round(timings.importMs)} ms, get_status in ${Math.round(timings.statusMs)} ms`);
    expect(timings.imported).toEqual({ err: "not a regular file" });
    expect(timings.importMs).toBeGreaterThanOrEqual(0);
    expect(timings.statusMs).toBeGreaterThanOrEqual(0);
    expect((await invoke(program.session, "get_status")).ok).toBeTruthy();
  });
});

import { afterAll, beforeAll, describe, expect, it } from "vitest";
import { readFileSync } from "node:fs";
import { join } from "node:path";

import { invoke, isolateHome, startProgram, type RunningProgram } from "./support";

type Status = Record<string, unknown>;

describe("the status through the real shell", () => {
  let home: ReturnType<typeof isolateHome>;
  let program: RunningProgram;

  beforeAll(async () => {
    home = isolateHome();
    program = await startProgram();
  });

  afterAll(async () => {
    await program?.close();
    home?.remove();
  });

  it("answers get_status with the whole snapshot, keys in order", async () => {
    // The keys as the page sees them (the WebDriver transport does not keep their order).
    const keys = await program.session.executeAsync<string[]>(
      `const done = arguments[arguments.length - 1];
       window.__lumvik.invoke("get_status", {}).then((status) => done(Object.keys(status)), () => done([]));`,
    );
    const status = (await invoke(program.session, "get_status")).ok as Status;
    expect(keys[0]).toBe("node");
    expect(keys.at(-1)).toBe("musicOffsetMs");
    expect(keys).toHaveLength(23);
    expect(status.platform).toBe("linux");
  });

  it("saves a preference and the guide, answering with the new status", async () => {
    const kept = (await invoke(program.session, "set_keep_in_menu_bar", { keep: false })).ok as Status;
    expect(kept.keepInMenuBar).toBe(false);
    const opened = (await invoke(program.session, "set_guide", { action: "open" })).ok as Status;
    const done = (await invoke(program.session, "set_guide", { action: "done", item: "move" })).ok as Status;
    expect(opened.guide).toEqual({ dismissed: false, done: [] });
    expect(done.guide).toEqual({ dismissed: false, done: ["move"] });
    expect(await invoke(program.session, "set_guide", { action: "done" })).toEqual({
      err: "unknown guide change done None",
    });

    const saved = JSON.parse(readFileSync(join(process.env.XDG_DATA_HOME!, "app.lumvik", "preferences.json"), "utf8"));
    expect(saved).toEqual({ keepInMenuBar: false, seenLive: false, guide: { dismissed: false, done: ["move"] }, recordMusic: false, musicOffsetMs: 0 });
  });

  // The pump that sends it starts with the live DMX side: this check turns on when it lands.
  it.todo("receives lumvik://status about twice a second");
});

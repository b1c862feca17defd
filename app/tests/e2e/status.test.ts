import { describe, expect, it } from "vitest";
import { readFileSync } from "node:fs";
import { join } from "node:path";

import { invoke, useProgram } from "./support";

type Status = Record<string, unknown>;

const expectedKeys = [
  "node", "nodeError", "config", "platform", "source", "recording", "playback", "recordingsDir", "shows",
  "activeShow", "showsRev", "appVersion", "analyticsConsent", "crashReportsConsent", "reportsEnabled",
  "pendingCrash", "keepInMenuBar", "seenLive", "guide", "miniPinned", "musicSupported", "recordMusic", "musicOffsetMs",
];

describe("the status through the real shell", () => {
  const program = useProgram();

  it("answers get_status with the whole snapshot, keys in order", async () => {
    // The keys as the page sees them (the WebDriver transport does not keep their order).
    const keys = await program.session.executeAsync<string[]>(
      `const done = arguments[arguments.length - 1];
       window.__lumvik.invoke("get_status", {}).then((status) => done(Object.keys(status)), () => done([]));`,
    );
    const status = (await invoke(program.session, "get_status")).ok as Status;
    expect(keys).toEqual(expectedKeys);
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

  it("receives lumvik://status about twice a second, each a whole snapshot", async () => {
    // Keys are taken in the page: the WebDriver transport does not keep their order.
    await program.session.execute(
      `window.__e2eStatus = [];
       window.__lumvik.listen("lumvik://status", (status) => window.__e2eStatus.push({ keys: Object.keys(status), status }));`,
    );
    await new Promise((resolve) => setTimeout(resolve, 3000));
    const events = await program.session.execute<Array<{ keys: string[]; status: Status }>>(`return window.__e2eStatus;`);

    // Every 500 ms or a little later: about 6 in 3 s, with room for a loaded machine.
    expect(events.length).toBeGreaterThanOrEqual(4);
    expect(events.length).toBeLessThanOrEqual(9);
    const first = (await invoke(program.session, "get_status")).ok as Status;
    for (const { keys, status } of events) {
      expect(keys).toEqual(expectedKeys);
      expect(status).toMatchObject({ platform: "linux", appVersion: first.appVersion, keepInMenuBar: false, showsRev: first.showsRev });
    }
  });
});

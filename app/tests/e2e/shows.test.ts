import { existsSync, readFileSync } from "node:fs";
import { join } from "node:path";

import { describe, expect, it } from "vitest";

import { invoke, miniWindow, recordEvents, recordedEvents, useProgram } from "./support";

interface Status {
  shows: { id: string; name: string }[];
  activeShow: string;
  showsRev: number;
}

// Shows kept by the real program: created, saved and switched from the page, on disk in
// the program's own data folder.
describe("shows through the real shell", () => {
  const program = useProgram();

  it("creates a show, saves its document and switches back and forth", async () => {
    const showsDir = join(program.home, "data", "app.lumvik", "shows");
    const start = (await invoke(program.session, "get_status")).ok as Status;
    expect(start.shows).toEqual([{ id: "my-venue", name: "My venue" }]);

    const created = await invoke(program.session, "create_show", { name: "  Gala night ", stage: null });
    const afterCreate = created.ok as Status;
    expect(afterCreate.activeShow).toBe("gala-night");
    expect(afterCreate.showsRev).toBeGreaterThan(start.showsRev);

    // The hidden mini window's page listens as well.
    const { session } = program;
    const editor = await session.windowHandle();
    const mini = await miniWindow(session, editor);
    await session.switchToWindow(mini);
    expect(await invoke(session, "get_stage_visible")).toEqual({ ok: false });  // made hidden
    await recordEvents(session, "lumvik://show-saved");
    await session.switchToWindow(editor);

    await recordEvents(program.session, "lumvik://show-saved");
    const document = { version: 9, fixtures: [{ id: "f1", name: "Wash 1" }] };
    expect(await invoke(program.session, "save_show", { id: "gala-night", show: document })).toEqual({ ok: null });
    expect(JSON.parse(readFileSync(join(showsDir, "gala-night", "show.json"), "utf8"))).toEqual(document);
    // The event goes to the mini window only, never to the editor that saved.
    expect(await recordedEvents(program.session, "lumvik://show-saved")).toEqual([]);
    await session.switchToWindow(mini);
    expect(await session.waitFor(`return (window.__e2eEvents["lumvik://show-saved"] || []).length > 0;`)).toBe(true);
    expect(await recordedEvents(session, "lumvik://show-saved")).toEqual(["gala-night"]);
    await session.switchToWindow(editor);

    expect(((await invoke(program.session, "switch_show", { id: "my-venue" })).ok as Status).activeShow).toBe("my-venue");
    const back = (await invoke(program.session, "switch_show", { id: "gala-night" })).ok as Status;
    expect(back.activeShow).toBe("gala-night");
    expect(await invoke(program.session, "load_show", { id: "gala-night" })).toEqual({ ok: document });
    expect(JSON.parse(readFileSync(join(showsDir, "index.json"), "utf8")).active).toBe("gala-night");

    expect(await invoke(program.session, "switch_show", { id: "../my-venue" })).toEqual({
      err: "There is no show \u201C../my-venue\u201D.",
    });
    expect(existsSync(join(showsDir, "my-venue"))).toBe(true);
  });
});

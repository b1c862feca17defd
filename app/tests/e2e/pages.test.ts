import { beforeAll, describe, expect, it } from "vitest";

import { invoke, useProgram } from "./support";

// The pages' common start-up inside the real shell: the editor's bridge reaches the native
// side (get_status), follows lumvik://status, and the page marks follow the Linux paths.
describe("the editor page in the real shell", () => {
  const program = useProgram();

  beforeAll(async () => {
    await program.session.waitFor(`return document.getElementById("root")?.childElementCount > 0;`);
  });

  it("shows the active show that its bridge's get_status answered", async () => {
    const status = (await invoke(program.session, "get_status")).ok as {
      shows: Array<{ id: string; name: string }>;
      activeShow: string;
    };
    // The top bar's show menu names the active show once the page holds a status.
    const shown = await program.session.waitFor<string>(`return document.querySelector(".show-button .show-name")?.textContent;`);
    const active = status.shows.find((show) => show.id === status.activeShow);
    expect(shown).toBe(active?.name);
  });

  it("follows lumvik://status through its own bridge: a show renamed elsewhere shows without reload", async () => {
    const status = (await invoke(program.session, "get_status")).ok as { activeShow: string };
    await program.session.execute(`window.__e2eLoaded = true;`);
    // Called past the page's bridge, so only the status event can carry the new name to it.
    expect(await invoke(program.session, "rename_show", { id: status.activeShow, name: "Status tick check" })).toMatchObject({
      ok: { activeShow: status.activeShow },
    });
    const shown = await program.session.waitFor<{ text: string; sameLoad: boolean }>(
      `const name = document.querySelector(".show-button .show-name");
       return name?.textContent === "Status tick check" && { text: name.textContent, sameLoad: window.__e2eLoaded === true };`,
    );
    expect(shown).toEqual({ text: "Status tick check", sameLoad: true });
  });

  it("marks the root for Linux: no Mac menu bar or title bar, the defaults of appearance and zoom", async () => {
    const marks = await program.session.execute<Record<string, string | null>>(
      `const root = document.documentElement;
       return {
         platform: root.dataset.platform ?? null,
         menuBar: root.dataset.menuBar ?? null,
         titlebar: root.dataset.titlebar ?? null,
         settings: root.dataset.settings ?? null,
         glass: root.dataset.glass ?? null,
         zoom: root.style.getPropertyValue("--ui-zoom"),
         lang: root.lang,
         font: getComputedStyle(document.querySelector(".app")).fontFamily,
       };`,
    );
    expect(marks).toMatchObject({ platform: "other", menuBar: null, titlebar: null, settings: null, glass: "tinted", zoom: "1" });
    expect(marks.lang).toMatch(/^(de|en|es|fr|it|pt-BR)$/);
    expect(marks.font).toContain("Inter Variable");
  });
});

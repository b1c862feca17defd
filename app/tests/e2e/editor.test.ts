import { mkdirSync, writeFileSync } from "node:fs";
import { join } from "node:path";
import { fileURLToPath } from "node:url";

import { afterAll, describe, expect, it } from "vitest";

import { invoke, sendArtDmx, useProgram } from "./support";

// The editor window as a new user meets it in the real program: the top bar, both panels
// and the stage; shows kept from the show menu; the connection capsule following Art-Net;
// the DMX monitor opened from the connection details; a short recording.

const resultsDir = fileURLToPath(new URL("../../test-results", import.meta.url));
const button = (text: string) => `//button[normalize-space(.)='${text}']`;
const showEntry = (name: string) => `//div[contains(@class,'show-list')]//button[.//span[contains(@class,'show-name') and normalize-space(.)='${name}']]`;

describe("the editor window in the real program", () => {
  const program = useProgram();
  let sender: NodeJS.Timeout | null = null;
  afterAll(() => {
    if (sender) clearInterval(sender);
  });

  const text = (selector: string) => program.session.execute<string | null>(`return document.querySelector(arguments[0])?.textContent ?? null;`, selector);
  const waitForText = async (selector: string, expected: string | RegExp, timeoutMs = 15_000) => {
    try {
      return await program.session.waitFor<string>(
        `const t = document.querySelector(arguments[0])?.textContent ?? null;
         const [source, flags] = arguments[1];
         return t !== null && new RegExp(source, flags).test(t) && t;`,
        timeoutMs,
        selector,
        typeof expected === "string" ? [`^${expected.replace(/[.*+?^${}()|[\]\\]/g, "\\$&")}$`, ""] : [expected.source, expected.flags],
      );
    } catch (error) {
      // Say what the window showed instead.
      const seen = await text(selector);
      const sheet = await text(".sheet");
      throw new Error(`${selector} never read ${expected}: it reads ${JSON.stringify(seen)}; open sheet: ${JSON.stringify(sheet)}`, { cause: error });
    }
  };
  const activeShow = (name: string) => waitForText(".show-button .show-name", name);
  const sheetGone = () => program.session.waitFor(`return !document.querySelector(".sheet");`);
  const typeName = async (name: string) => {
    await program.session.type("#show-name", name);
    await program.session.waitFor(`return document.querySelector("#show-name")?.value === arguments[0];`, 10_000, name);
  };

  it("shows the top bar, both panels and the stage to a new user", async () => {
    const shown = await program.session.waitFor<Record<string, boolean>>(
      `const has = (s) => !!document.querySelector(s);
       return has(".top-bar .show-button") && has(".editor-stage canvas") &&
         { sidebar: has(".workspace > .sidebar"), inspector: has(".workspace > .inspector"), capsule: has(".conn-capsule"), record: has(".record-button") };`,
      30_000,
    );
    expect(shown).toEqual({ sidebar: true, inspector: true, capsule: true, record: true });
    expect(await text(".show-button .show-name")).toBe("My venue");
  });

  it("creates, duplicates, renames, switches and deletes shows from the show menu", async () => {
    const { session } = program;
    await session.click(".show-button");
    await session.click(button("New Show…"));
    await typeName("Gig");
    await session.click(button("Create"));
    await activeShow("Gig");
    await sheetGone();

    await session.click(".show-button");
    await session.click(button("Duplicate…"));
    expect(await session.execute(`return document.querySelector("#show-name").value;`)).toBe("Gig 2");
    await session.click(button("Duplicate"));
    await activeShow("Gig 2");
    await sheetGone();

    await session.click(".show-button");
    await session.click(button("Rename…"));
    await typeName("Gig copy");
    await session.click(button("Rename"));
    await activeShow("Gig copy");
    await sheetGone();

    await session.click(".show-button");
    await session.click(showEntry("Gig"));
    await activeShow("Gig");

    await session.click(".show-button");
    await session.click(showEntry("Gig copy"));
    await activeShow("Gig copy");
    await session.click(".show-button");
    await session.click(button("Delete…"));
    await waitForText(".sheet h2", "Delete “Gig copy”?");
    await session.click(button("Delete Show"));
    await sheetGone();
    const status = (await invoke(session, "get_status")).ok as { shows: Array<{ name: string }> };
    expect(status.shows.map((s) => s.name)).toEqual(["My venue", "Gig"]);
    await program.session.waitFor(`return !!document.querySelector(".show-button .show-name") && document.querySelector(".show-button .show-name").textContent !== "Gig copy";`);
  });

  it("reads No Signal until ArtDmx arrives, then Live, and shows the sent values in the DMX monitor", async () => {
    const { session } = program;
    await waitForText(".conn-capsule", "No Signal");
    let step = 0;
    sender = setInterval(() => sendArtDmx(0, [255, 128, 0, step++ % 200]), 50);
    await waitForText(".conn-capsule", "Live");

    await session.click(".conn-capsule");
    await session.click(button("DMX Monitor"));
    // ArtDmx goes out every 50 ms: once the node has a second of it, about 20 fps.
    await waitForText(".dock .dock-status", /^Art-Net 0:0:0 · [1-9]\d+ fps · 3 channels on$/);
    expect(await session.execute(`return document.querySelector(".dmx-universe select").selectedOptions[0].textContent;`)).toBe("Universe 1");

    // Point at channel 1: its tooltip reads the value sent.
    const grid = await session.execute<{ width: number; height: number }>(`const r = document.querySelector(".dmx-grid").getBoundingClientRect(); return { width: r.width, height: r.height };`);
    const cell = { width: (grid.width - 40) / 32, height: grid.height / 16 };
    await session.hover(".dmx-grid", Math.round(40 + cell.width / 2 - grid.width / 2), Math.round(cell.height / 2 - grid.height / 2));
    const tooltip = await waitForText(".dmx-tooltip", /Ch 1.*255 \(100%\)/);
    expect(tooltip).toContain("255 (100%)");
  });

  it("records two seconds from the record popover and says how many frames it saved", async () => {
    const { session } = program;
    await session.click(".record-button");
    await session.type(".record-form input", "Warm-up");
    await session.click(button("Start Recording"));
    await session.waitFor(`return !!document.querySelector(".record-button.recording");`);
    await new Promise((done) => setTimeout(done, 2000));
    await session.click(".record-button");
    await session.click(button("Stop"));
    const toast = await waitForText(".toast", /^Saved “Warm-up” \([\d,.  ]+ frames\)\.$/);
    expect(Number(/\(([\d,.  ]+) frames/.exec(toast)![1].replace(/\D/g, ""))).toBeGreaterThan(10);

    // The window for the eye: top bar, panels, the dock's DMX tab, the stage and the toast.
    mkdirSync(resultsDir, { recursive: true });
    writeFileSync(join(resultsDir, "e2e-editor-window.png"), await session.screenshot());
  });
});

import { mkdirSync, writeFileSync } from "node:fs";
import { join } from "node:path";
import { fileURLToPath } from "node:url";
import { afterAll, describe, expect, it } from "vitest";

import { sendArtDmx, useProgram } from "./support";

// The stage's gizmo and the top bar in the real program. A light chosen in the lights panel
// gets the gizmo's handles, in the move tool and the turn tool (screenshots to look at). While
// live DMX arrives, opening a new scene from the Scenes tab makes the top bar's capsule read
// "Previewing · Scene 1"; a ready-made autoloop adds the bar it plays; show mode shows no preview.

const resultsDir = fileURLToPath(new URL("../../test-results", import.meta.url));

function plant(home: string): void {
  const shows = join(home, "data", "app.lumvik", "shows");
  mkdirSync(join(shows, "club"), { recursive: true });
  writeFileSync(join(shows, "index.json"), JSON.stringify({ active: "club", shows: [{ id: "club", name: "Club" }] }));
  const light = (id: string, fixtureId: string, modeId: string, address: number, x: number) => ({
    id, name: id, fixtureId, modeId, universe: 0, address, position: [x, 3.2, -1.5], rotation: [0, 0, 0], placement: "hanging",
  });
  const show = {
    version: 15,
    haze: 0.5,
    updatedAt: "2026-01-01T00:00:00.000Z",
    fixtures: [
      light("Wash", "generic/wash-rgbw", "9ch", 1, -1),
      light("Spot", "generic/spot", "11ch", 20, 1),
      { id: "Par", name: "Par", fixtureId: "generic/par-rgb", modeId: "3ch", universe: 0, address: 40, position: [0, 0, 1], rotation: [0, 0, 0] },
    ],
  };
  writeFileSync(join(shows, "club", "show.json"), JSON.stringify(show));
}

describe("the gizmo and the top bar in the real program", () => {
  const program = useProgram(undefined, { prepare: plant });
  let sender: ReturnType<typeof setInterval> | undefined;
  afterAll(() => clearInterval(sender));
  const capsule = () => program.session.execute<string | null>(`return document.querySelector(".top-bar .conn-capsule")?.textContent ?? null;`);
  const failing = async (error: unknown) => {
    mkdirSync(resultsDir, { recursive: true });
    writeFileSync(join(resultsDir, "e2e-previewing-failure.png"), await program.session.screenshot());
    throw error;
  };

  it("draws the gizmo's own handles on a light chosen in the lights panel, to move and to turn", async () => {
    const { session } = program;
    try {
      await session.waitFor(`return document.querySelector(".editor-stage")?.dataset.fixtures === "3";`, 30_000);
      await session.click(`.light-row[data-id='Par']`);
      await session.waitFor(`const h = window.__lumvikStage?.view.editor.editing.gizmoHandles(); return !!h && h.x && h.z;`, 10_000);
      await new Promise((done) => setTimeout(done, 1500));
      mkdirSync(resultsDir, { recursive: true });
      writeFileSync(join(resultsDir, "e2e-gizmo-move.png"), await session.screenshot());
      await session.execute(`document.activeElement?.blur();`);
      await session.press("e");
      await session.waitFor(`const h = window.__lumvikStage?.view.editor.editing.gizmoHandles(); return !!h && h.x && h.y && !h.z;`, 10_000);
      await new Promise((done) => setTimeout(done, 1500));
      writeFileSync(join(resultsDir, "e2e-gizmo-turn.png"), await session.screenshot());
      await session.press("w");
      await session.press("\uE00C");
      await session.waitFor(`return !window.__lumvikStage?.view.editor.editing.gizmoHandles();`, 10_000);
    } catch (error) {
      await failing(error);
    }
  }, 240_000);

  it("names the open scene, then an autoloop with its bar, and nothing in show mode", async () => {
    const { session } = program;
    try {
      let step = 0;
      sender = setInterval(() => sendArtDmx(0, [255, 128, 0, step++ % 200]), 50);
      await session.waitFor(`return document.querySelector(".top-bar .conn-capsule")?.getAttribute("aria-label")?.startsWith("Connected to");`, 20_000);

      await session.click(`//button[@role='tab' and normalize-space(.)='Scenes']`);
      await session.click(`button[aria-label='New Scene']`);
      await session.waitFor(`return document.querySelector(".top-bar .conn-preview")?.getAttribute("aria-label") === "Previewing · Scene 1";`, 10_000);
      expect(await capsule()).toBe("Previewing · Scene 1");

      await session.click(`//*[contains(@class,'scenes-kind')]//button[normalize-space(.)='Autoloops']`);
      const name = await session.waitFor<string>(`return document.querySelector(".scene-row .scene-row-name")?.textContent || null;`, 10_000);
      await session.click(`//li[contains(@class,'scene-row')][1]`);
      const shown = await session.waitFor<string>(
        `const t = document.querySelector(".top-bar .conn-preview")?.textContent ?? ""; return / · bar \\d+ of \\d+$/.test(t) ? t : null;`,
        15_000,
      );
      expect(shown.startsWith(`Previewing · ${name} · bar `)).toBe(true);
      mkdirSync(resultsDir, { recursive: true });
      writeFileSync(join(resultsDir, "e2e-previewing-autoloop.png"), await session.screenshot());

      // Show mode: the stage alone, no preview named.
      await session.execute(`document.activeElement?.blur();`);
      await session.press("s");
      await session.waitFor(`return document.documentElement.dataset.showMode === "true";`, 10_000);
      expect(await session.execute(`return !!document.querySelector(".conn-preview");`)).toBe(false);
      await session.press("\uE00C");
      await session.waitFor(`return document.documentElement.dataset.showMode !== "true";`, 10_000);
      expect(await session.execute(`return !!document.querySelector(".conn-preview");`)).toBe(true);
    } catch (error) {
      await failing(error);
    }
  }, 240_000);
});

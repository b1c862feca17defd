import { execFileSync } from "node:child_process";
import { existsSync, mkdirSync, writeFileSync } from "node:fs";
import { join } from "node:path";
import { fileURLToPath } from "node:url";

import { afterAll, beforeAll, describe, expect, it } from "vitest";

import { startFileChooserPortal, useProgram, type FileChooserPortal } from "./support";

// The floor plan in the real program: a show with a few lights opened, the plan shown, its PDF
// exported through the native save dialog (answered by the stand-in portal) and the file on
// disk read back with poppler.

const resultsDir = fileURLToPath(new URL("../../test-results", import.meta.url));
const dataDir = (home: string) => join(home, "data", "app.lumvik");
const names = ["Front wash L", "Front wash R", "Café (1)", "Spot ✓"];

function plant(home: string): void {
  const folder = join(dataDir(home), "shows", "bar-club");
  mkdirSync(folder, { recursive: true });
  writeFileSync(join(dataDir(home), "shows", "index.json"), JSON.stringify({ active: "bar-club", shows: [{ id: "bar-club", name: "Bar/Club: Main" }] }));
  const fixtures = names.map((name, i) => ({
    id: `f${i}`,
    name,
    fixtureId: "test/unknown",
    modeId: "8ch",
    universe: 0,
    address: 1 + 8 * i,
    position: [-3 + 2 * i, 0, 1],
    rotation: [0, 0, 0],
  }));
  const show = {
    version: 15,
    fixtures,
    haze: 0.35,
    updatedAt: "2026-01-01T00:00:00.000Z",
    objects: [{ id: "booth-main", kind: "booth", ref: "generic", name: "DJ booth", position: [0, 0, -2.55], rotation: [0, 0, 0], params: { model: "generic/wedding-booth", color: "black" } }],
  };
  writeFileSync(join(folder, "show.json"), JSON.stringify(show));
}

describe("the floor plan in the real program", () => {
  let portal: FileChooserPortal;
  beforeAll(async () => {
    portal = await startFileChooserPortal();
  });
  const program = useProgram(undefined, {
    prepare: (home) => {
      process.env.GTK_USE_PORTAL = "1";
      plant(home);
    },
  });
  afterAll(() => {
    delete process.env.GTK_USE_PORTAL;
    portal?.stop();
  });

  it("shows the plan and exports its PDF to the chosen file, which poppler reads back", async () => {
    const { session } = program;
    await session.waitFor(`return document.querySelector(".editor-stage")?.dataset.fixtures === "4";`, 30_000);
    // The camera bar's "2D" button, or its P key where a narrow bar offers a list instead.
    const button = await session.execute<boolean>(`return [...document.querySelectorAll("button")].some((b) => b.textContent.trim() === "2D" && b.offsetParent !== null);`);
    if (button) await session.click(`//button[normalize-space(.)='2D']`);
    else await session.press("p");
    await session.waitFor(`return !!document.querySelector(".floor-plan-canvas[data-zoom]");`, 15_000);

    const target = join(program.home, "Documents", "Bar-Club- Main floor plan.pdf");
    mkdirSync(join(program.home, "Documents"), { recursive: true });
    portal.choose(target);
    // The toast lasts 6 s, and the driver's click can return later than that while the native
    // chooser is up: every toast shown from here on is kept for the test to read.
    await session.execute(
      `window.toastsSeen = [];
       new MutationObserver(() => {
         const text = document.querySelector(".toast")?.textContent;
         if (text && window.toastsSeen.at(-1) !== text) window.toastsSeen.push(text);
       }).observe(document.body, { subtree: true, childList: true, characterData: true });`,
    );
    await session.click(`button[aria-label='Export Floor Plan as PDF…']`);
    const toast = await session.waitFor<string>(`return window.toastsSeen[0] || null;`, 15_000);
    expect(toast).toBe(`Saved the floor plan to ${target}`);
    expect(portal.asked.at(-1)).toMatch(/^SaveFile /);
    expect(existsSync(target)).toBe(true);

    const text = execFileSync("pdftotext", ["-layout", target, "-"], { encoding: "utf8" });
    expect(text).toContain("Bar/Club: Main");
    expect(text).toMatch(/Scale 1:\d+/);
    expect(text).toContain("Fixtures (4)");
    for (const [i, name] of names.entries()) {
      expect(text).toContain(name.replace("✓", "?"));
      expect(text).toContain(`U1 · ${1 + 8 * i}`);
    }
    mkdirSync(resultsDir, { recursive: true });
    writeFileSync(join(resultsDir, "e2e-floor-plan.png"), await session.screenshot());
  });
});

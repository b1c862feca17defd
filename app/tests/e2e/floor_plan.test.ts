import { execFileSync } from "node:child_process";
import { existsSync, mkdirSync, writeFileSync } from "node:fs";
import { join } from "node:path";
import { fileURLToPath } from "node:url";

import { afterAll, beforeAll, describe, expect, it } from "vitest";

import { clickStageToPlace, openAddFixtures, startFileChooserPortal, useProgram, waitForJsonFile, type FileChooserPortal } from "./support";

// The floor plan in the real program: a show with a few lights opened, the plan shown, its PDF
// exported through the native save dialog (answered by the stand-in portal) and the file on
// disk read back with poppler; then the selection distributed along a line dragged on the plan
// and around the booth clicked there, and a new light placed by a click on the plan, each as a
// user does it with the pointer and the keys, and found in show.json.

const resultsDir = fileURLToPath(new URL("../../test-results", import.meta.url));
const dataDir = (home: string) => join(home, "data", "app.lumvik");
const showFile = (home: string) => join(dataDir(home), "shows", "bar-club", "show.json");
type Saved = { fixtures: { id: string; fixtureId: string; position: number[]; rotation: number[] }[] };
const menuItem = (text: string) => `//button[@role='menuitem' and normalize-space(.)='${text}']`;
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

  it("distributes the selection along a dragged line and around the booth, and places a new light by a click", async () => {
    const { session } = program;
    const fail = async (error: unknown) => {
      writeFileSync(join(resultsDir, "e2e-floor-plan-arrange-failure.png"), await session.screenshot());
      throw error;
    };
    try {
      await session.waitFor(`return !!document.querySelector(".floor-plan-canvas[data-zoom]");`, 15_000);
      // Page point of a floor point, from the plan's own view.
      const at = (x: number, z: number) =>
        session.execute<{ x: number; y: number }>(
          `const c = document.querySelector(".floor-plan-canvas"), r = c.getBoundingClientRect(), v = c.dataset;
           return { x: r.left + r.width / 2 + (arguments[0] - Number(v.x)) * Number(v.zoom), y: r.top + r.height / 2 + (arguments[1] - Number(v.z)) * Number(v.zoom) };`,
          x,
          z,
        );
      // The same, as an offset from the plan's middle (where the driver's clicks aim from).
      const fromMiddle = async (x: number, z: number): Promise<[number, number]> => {
        const p = await at(x, z);
        const m = await session.execute<{ x: number; y: number }>(`const r = document.querySelector(".floor-plan-canvas").getBoundingClientRect(); return { x: r.left + r.width / 2, y: r.top + r.height / 2 };`);
        return [Math.round(p.x - m.x), Math.round(p.y - m.y)];
      };
      const saved = (ready: (show: Saved) => boolean) => waitForJsonFile(showFile(program.home), ready, 15_000) as Promise<Saved>;
      const xz = (show: Saved, id: string) => {
        const f = show.fixtures.find((g) => g.id === id)!;
        return [f.position[0], f.position[2]];
      };
      const arrange = async (item: string) => {
        await session.click("button[aria-label='Arrange']");
        await session.click(menuItem(item));
        await session.waitFor(`return !!document.querySelector(".plan-pick-bar");`);
      };

      // The first three lights, in a box dragged from an empty spot.
      await session.drag(await at(-3.6, 0.5), [await at(1.6, 1.6)]);
      await session.waitFor(`return document.querySelector(".floor-plan-canvas").dataset.selected === "3";`);

      await arrange("Distribute Along a Line");
      expect(await session.execute(`return document.querySelector(".plan-pick-bar span").textContent;`)).toBe("Drag a line where they go");
      writeFileSync(join(resultsDir, "e2e-floor-plan-pick-line.png"), await session.screenshot());
      await session.drag(await at(-4, 3), [await at(4, 3)]);
      const alongLine = await saved((show) => Math.abs(xz(show, "f2")[0] - 4) < 0.05);
      [[-4, 3], [0, 3], [4, 3]].forEach((p, i) => xz(alongLine, `f${i}`).forEach((v, k) => expect(v).toBeCloseTo(p[k], 1)));
      await session.waitFor(`return !document.querySelector(".plan-pick-bar");`);

      await arrange("Distribute Around an Object");
      // The booth, clicked a little in front of its middle.
      await session.clickAt(".floor-plan-canvas", ...(await fromMiddle(-0.3, -2.25)));
      const around = await saved((show) => xz(show, "f0")[1] < 0);
      for (const id of ["f0", "f1", "f2"]) {
        const f = around.fixtures.find((g) => g.id === id)!;
        const facing = (Math.atan2(0 - f.position[0], -2.55 - f.position[2]) * 180) / Math.PI;
        expect(Math.abs(((f.rotation[1] - facing + 540) % 360) - 180)).toBeLessThan(0.6);
      }

      // Escape ends the picking and keeps the selection.
      await arrange("Distribute Along a Line");
      await session.press("\uE00C");
      await session.waitFor(`return !document.querySelector(".plan-pick-bar");`);
      expect(await session.execute(`return document.querySelector(".floor-plan-canvas").dataset.selected;`)).toBe("3");

      // A new par, placed by a click on the plan.
      await openAddFixtures(session);
      await session.type("input[aria-label='Search fixtures']", "rgb par");
      await session.click(`.model-row[data-id='generic/par-rgb']`);
      await session.click("//button[normalize-space(.)='Add fixture']");
      await clickStageToPlace(session, await fromMiddle(2, 2.5), ".floor-plan-canvas");
      const placed = await saved((show) => show.fixtures.length === 5);
      expect(placed.fixtures.at(-1)).toMatchObject({ fixtureId: "generic/par-rgb", position: [2, 0, 2.5] });
      writeFileSync(join(resultsDir, "e2e-floor-plan-arranged.png"), await session.screenshot());
    } catch (error) {
      await fail(error);
    }
  }, 300_000);
});

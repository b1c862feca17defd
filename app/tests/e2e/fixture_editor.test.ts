import { existsSync, mkdirSync, readdirSync, readFileSync, writeFileSync } from "node:fs";
import { join } from "node:path";
import { fileURLToPath } from "node:url";

import { afterAll, describe, expect, it } from "vitest";

import { clickStageToPlace, measureScreenshot, openAddFixtures, sendArtDmx, setField, useProgram, type ProgramInTest } from "./support";

// The fixture editor and the channel tester in the real program: a par made from the generic
// template, saved among the user fixtures and saved again as its next revision; then added to
// the show and driven by hand while Art-Net sends zeros, until it goes back to live.

const resultsDir = fileURLToPath(new URL("../../test-results", import.meta.url));
const button = (text: string) => `//button[normalize-space(.)='${text}']`;
const within = (scope: string, text: string) => `//*[contains(@class,'${scope}')]${button(text)}`;

/** The saved user fixture of that model, once its file holds the revision (the first save
 * also makes the folder: until then there is nothing to read). */
async function savedFixture(dir: string, model: string, revision: number): Promise<Record<string, any>> {
  for (let tries = 0; tries < 100; tries++) {
    const entries = existsSync(dir) ? readdirSync(dir, { withFileTypes: true }) : [];
    for (const name of entries.filter((e) => e.isFile() && e.name.endsWith(".json") && !e.name.endsWith(".prev.json"))) {
      try {
        const def = JSON.parse(readFileSync(join(dir, name.name), "utf8"));
        if (def.model === model && def.user?.revision === revision) return def;
      } catch {
        // mid-write: read again
      }
    }
    await new Promise((resolve) => setTimeout(resolve, 100));
  }
  throw new Error(`no saved ${model} at revision ${revision}`);
}

/** Strongly red and strongly green pixels on the stage, below its tool bar. */
async function stageColours(program: ProgramInTest): Promise<{ red: number; green: number }> {
  const box = await program.session.execute<{ x: number; y: number; w: number; h: number }>(
    `const r = document.querySelector(".viewport-canvas").getBoundingClientRect();
     return { x: Math.round(r.left), y: Math.round(r.top + 100), w: Math.round(r.width), h: Math.round(r.height - 100) };`,
  );
  return measureScreenshot(
    program,
    `(() => {
       const d = g.getImageData(${box.x}, ${box.y}, ${box.w}, ${box.h}).data;
       let red = 0, green = 0;
       for (let i = 0; i < d.length; i += 4) {
         if (d[i] > 150 && d[i] > 2.5 * d[i + 1] && d[i] > 2.5 * d[i + 2]) red++;
         if (d[i + 1] > 150 && d[i + 1] > 2.5 * d[i] && d[i + 1] > 2.5 * d[i + 2]) green++;
       }
       return { red, green };
     })()`,
  );
}

async function waitForStage(program: ProgramInTest, ready: (c: { red: number; green: number }) => boolean, what: string) {
  let last = { red: 0, green: 0 };
  for (let tries = 0; tries < 40; tries++) {
    last = await stageColours(program);
    if (ready(last)) return last;
    await new Promise((resolve) => setTimeout(resolve, 250));
  }
  throw new Error(`the stage never turned ${what}: ${JSON.stringify(last)}`);
}

describe("making a fixture and testing its channels in the real program", () => {
  const program = useProgram();
  let sender: NodeJS.Timeout | null = null;
  afterAll(() => sender && clearInterval(sender));

  it("saves a 5-channel par as revision 1 and 2, and drives it red by hand while Art-Net sends zeros", async () => {
    const { session } = program;
    const fixturesDir = join(program.home, "data", "app.lumvik", "fixtures");
    const failing = async (e: unknown) => {
      mkdirSync(resultsDir, { recursive: true });
      writeFileSync(join(resultsDir, "e2e-fixture-editor-failure.png"), await session.screenshot());
      return Promise.reject(e);
    };
    try {
      await openAddFixtures(session);
      await session.click(button("Create a Fixture"));
      await session.click(`//*[contains(@class,'new-fixture')]${button("Par / uplight")}`);
      await setField(program.session, "//label[span[normalize-space(.)='Channels']]/input", "5");
      await session.waitFor(`return document.querySelectorAll(".new-fixture .match-row").length > 0;`);
      await session.click(`//*[contains(@class,'new-fixture')]${button("Edit a Copy")}`);
      await session.waitFor(`return !!document.querySelector(".fixture-editor");`);
      await setField(program.session, "//input[@data-target='manufacturer']", "Acme");
      await setField(program.session, "//input[@data-target='model']", "Party Par");
      await session.click(within("fixture-editor", "Save Fixture"));
      const first = await savedFixture(fixturesDir, "Party Par", 1);
      expect(first.modes.map((m: { id: string }) => m.id)).toEqual(["5ch"]);
      await session.waitFor(`return !document.querySelector(".fixture-editor");`, 20_000);

      // Again, from the library: the same fixture, the next revision.
      await session.type(`input[aria-label='Search fixtures']`, "Party Par");
      await session.waitFor(`return !!document.querySelector('.model-row[data-id="${first.id}"]');`, 15_000);
      await session.click(`.model-row[data-id='${first.id}']`);
      await session.click(within("fixture-details", "Edit Fixture"));
      await session.waitFor(`return !!document.querySelector(".fixture-editor");`);
      await setField(program.session, "//input[@data-target='model']", "Party Par");
      await session.execute(`document.querySelector(".notes-fold").open = true;`);
      await session.execute(
        `const area = document.querySelector(".notes-fold textarea[placeholder]");
         Object.getOwnPropertyDescriptor(HTMLTextAreaElement.prototype, "value").set.call(area, "Bought in 2026");
         area.dispatchEvent(new Event("input", { bubbles: true }));`,
      );
      await session.click(within("fixture-editor", "Save Changes"));
      const second = await savedFixture(fixturesDir, "Party Par", 2);
      expect(second.id).toBe(first.id);
      await session.waitFor(`return !document.querySelector(".fixture-editor");`, 20_000);

      // Into the show, then off the live DMX.
      await session.click(button("Add fixture"));
      await clickStageToPlace(session);
      await session.waitFor(`return document.querySelectorAll(".light-row").length === 1;`, 15_000);
      let live = new Array(512).fill(0);
      sender = setInterval(() => sendArtDmx(0, live), 50);
      const dark = await stageColours(program);
      await session.click(".light-row");
      // "Added … Drag it into place." sits over the inspector's foot for a while: a click hides it.
      await session.execute(`document.querySelector(".toast")?.click();`);
      await session.click(button("Test Channels"));
      await session.waitFor(`return !!document.querySelector(".tester-panel");`);
      await session.click(`//button[contains(@class,'tester-section-toggle') and contains(., 'Color')]`);
      await session.click(`//button[contains(@class,'tester-section-toggle') and contains(., 'General')]`);
      for (const name of ["Red", "Dimmer"]) {
        const field = `//*[contains(@class,'tester-panel')]//input[contains(@class,'tester-value') and substring(@aria-label, string-length(@aria-label) - ${name.length - 1}) = '${name}']`;
        await session.element(field);
        await setField(program.session, field, "255");
        await session.waitFor(`return document.evaluate(arguments[0], document, null, XPathResult.FIRST_ORDERED_NODE_TYPE, null).singleNodeValue.value === "255";`, 10_000, field);
      }
      // Red on the stage while Art-Net keeps sending zeros.
      const red = await waitForStage(program, (c) => c.red > Math.max(400, dark.red * 4), "red");
      expect(red.green).toBeLessThan(red.red / 4);
      mkdirSync(resultsDir, { recursive: true });
      writeFileSync(join(resultsDir, "e2e-fixture-tester.png"), await session.screenshot());

      // Back to live: dark with the zeros, then green when Art-Net says so.
      await session.click(within("tester-panel", "Back to Live"));
      await waitForStage(program, (c) => c.red < Math.max(100, dark.red * 2), "dark again");
      live = [255, 0, 255, 0, 0, ...new Array(507).fill(0)];
      const green = await waitForStage(program, (c) => c.green > Math.max(400, dark.green * 4), "green");
      expect(green.red).toBeLessThan(green.green / 4);
    } catch (error) {
      await failing(error);
    }
  }, 300_000);
});

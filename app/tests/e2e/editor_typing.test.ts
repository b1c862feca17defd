import { mkdirSync, writeFileSync } from "node:fs";
import { join } from "node:path";
import { fileURLToPath } from "node:url";

import { afterEach, describe, expect, it } from "vitest";

import { useProgram, xScreen, type XScreen } from "./support";

// What a new user typing and clicking meets in the editor, driven with the X server's own
// pointer and keys: a search typed in Add Fixtures lands whole and lists the generic moving
// heads first; a model name typed and the next field clicked at once keeps every key in the
// model; the fixture chooser can be left, and a fixture saved from Add Fixtures comes back
// chosen there; every head of a fixture of two heads gets its aiming pad in the tester; the
// Describe sentence of a new show survives the box closing while offline, and the box says
// why it can't plan.

const resultsDir = fileURLToPath(new URL("../../test-results", import.meta.url));
const SENTENCE = "8 uplights along the back wall";

// A bar of two moving heads, each with its own pan and tilt, as the show's own fixture.
const twinHeads = {
  id: "user/twin-heads",
  manufacturer: "Test",
  model: "Twin heads",
  category: "multi",
  mount: "floor",
  physical: {},
  user: { revision: 1, updated: "2026-01-01T00:00:00.000Z" },
  units: [
    { id: "a", name: "Left", kind: "moving-head-spot", positionMm: [-150, 0, 0] },
    { id: "b", name: "Right", kind: "moving-head-spot", positionMm: [150, 0, 0] },
  ],
  modes: [{ id: "6ch", name: "6 channels", blocks: ["a", "b"].map((unit) => ({ part: "head", channels: ["pan", "tilt", "dimmer"], unit })) }],
};

function plant(home: string): void {
  const folder = join(home, "data", "app.lumvik", "shows", "club");
  mkdirSync(folder, { recursive: true });
  writeFileSync(join(home, "data", "app.lumvik", "shows", "index.json"), JSON.stringify({ active: "club", shows: [{ id: "club", name: "Club" }] }));
  const show = {
    version: 15,
    fixtures: [{ id: "twin", name: "Twin 1", fixtureId: twinHeads.id, modeId: "6ch", universe: 0, address: 1, position: [0, 0, 0], rotation: [0, 0, 0] }],
    haze: 0.2,
    updatedAt: "2026-01-01T00:00:00.000Z",
    customFixtures: [twinHeads],
  };
  writeFileSync(join(folder, "show.json"), JSON.stringify(show));
}

const value = (selector: string) => `return document.querySelector(${JSON.stringify(selector)})?.value ?? null;`;
const button = (text: string, within = "") => `${within}//button[normalize-space(.)='${text}']`;

describe("typing and clicking in the editor", () => {
  const program = useProgram(undefined, { prepare: plant });
  let screen: XScreen;
  const shot = (name: string) => {
    mkdirSync(resultsDir, { recursive: true });
    writeFileSync(join(resultsDir, `${name}.png`), screen.screenshot());
  };
  const settle = () => new Promise((resolve) => setTimeout(resolve, 1500));
  // What a test before left open is closed with Escape, as a person would.
  const closeDialogs = async () => {
    for (let i = 0; i < 6 && (await program.session.execute<boolean>(`return !!document.querySelector(".modal-backdrop");`)); i++) {
      // The fixture editor asks before it drops a changed draft.
      const asked = await program.session.execute<boolean>(`return [...document.querySelectorAll("button")].some((b) => b.textContent.trim() === "Discard");`);
      if (asked) await screen.click(button("Discard"));
      else screen.key("Escape");
      await new Promise((resolve) => setTimeout(resolve, 700));
    }
  };
  // A failed step leaves the display's picture behind to look at.
  afterEach((context) => {
    if (context.task.result?.state === "fail" && screen) shot(`failed-${context.task.name.slice(0, 40).replace(/[^a-z0-9]+/gi, "-")}`);
  });

  it("keeps a search typed in Add Fixtures whole, and lists the generic moving heads first", async () => {
    const { session } = program;
    // A first start on a busy machine (six programs drawing without a GPU) is slow.
    await session.waitFor(`return document.querySelector(".editor-stage")?.dataset.fixtures === "1";`, 120_000);
    screen = await xScreen(session);
    await screen.clickUntil(`//button[@aria-haspopup='menu' and @title='Add fixtures or objects']`, `return !!document.querySelector("[role=menuitem]");`);
    await screen.clickUntil(`//*[@role='menuitem' and normalize-space(.)='Add Fixtures…']`, `return !!document.querySelector(".add-fixtures .library-search");`);
    await screen.click(".add-fixtures .library-search");
    screen.type("moving head", 0);
    await session.waitFor(`return document.querySelector(".add-fixtures .library-search").value === "moving head";`, 10_000);
    // The list follows: the first rows of each kind of moving head are the generic ones.
    const firstRows = await session.waitFor<Record<string, string[]>>(
      `const groups = [...document.querySelectorAll(".add-fixtures .library-group")];
       if (!groups.some((g) => g.querySelector(".library-group-name")?.textContent === "Moving heads · wash")) return null;
       return Object.fromEntries(groups.map((g) => [g.querySelector(".library-group-name").textContent, [...g.querySelectorAll(".model-row-name")].slice(0, 3).map((r) => r.textContent)]));`,
      20_000,
    );
    expect(firstRows["Moving heads · wash"]).toContain("Generic · RGBW moving head wash");
    expect(firstRows["Moving heads · spot"]).toContain("Generic · Spot moving head");
    shot("library-moving-head");
  });

  it("keeps a model name typed just before a click in the model, and chooses the saved fixture in Add Fixtures", async () => {
    const { session } = program;
    await screen.click(button("Create a Fixture"));
    await screen.click(`.new-fixture .kind-tile[data-kind="par"]`);
    await session.waitFor(`return !!document.querySelector(".new-fixture-channels input[inputmode=numeric]");`, 10_000);
    await screen.click(".new-fixture-channels input[inputmode=numeric]");
    screen.type("3");
    await screen.clickUntil(button("Start from 3 empty channels"), `return !!document.querySelector(".fixture-editor .custom-channel");`);

    await screen.click(`.fixture-editor input[data-target="manufacturer"]`);
    screen.type("Acme");
    await screen.click(`.fixture-editor input[data-target="model"]`);
    // Typed at once, and the channel's name clicked straight after, as a quick hand does.
    screen.type("RGB Par 3", 0);
    await screen.click(".fixture-editor .custom-channel");
    // Every key arrives, in the model: the field clicked after them keeps its name.
    await session
      .waitFor(`return document.querySelector('.fixture-editor input[data-target="model"]').value.length >= 9;`, 15_000)
      .catch(() => undefined);
    await settle();
    // All three at once: where a key went astray shows in which field it landed.
    const fields = await session.execute<string[]>(
      `return ['input[data-target="manufacturer"]', 'input[data-target="model"]', ".custom-channel"].map((s) => document.querySelector(".fixture-editor " + s)?.value ?? null);`,
    );
    expect(fields).toEqual(["Acme", "RGB Par 3", "Channel 1"]);

    // Saved, the new fixture is the one chosen in Add Fixtures, among the user's own.
    await screen.click(button("Save Fixture"));
    await session.waitFor(`return !document.querySelector(".fixture-editor");`, 15_000);
    const chosen = await session.waitFor<string>(`return document.querySelector(".add-fixtures .model-row.active .model-row-name")?.textContent;`, 10_000);
    expect(chosen).toContain("RGB Par 3");
    expect(await session.execute(`return document.querySelector(".add-fixtures .library-source.active")?.textContent;`)).toMatch(/^My Fixtures/);
    shot("library-saved-fixture");
  });

  it("leaves the fixture chooser by its Cancel button", async () => {
    const { session } = program;
    await closeDialogs();
    await screen.clickUntil(`//button[@aria-haspopup='menu' and @title='Add fixtures or objects']`, `return !!document.querySelector("[role=menuitem]");`);
    await screen.clickUntil(`//*[@role='menuitem' and normalize-space(.)='Add Fixtures…']`, `return !!document.querySelector(".add-fixtures");`);
    await screen.click(button("Create a Fixture"));
    await session.waitFor(`return document.querySelector(".new-fixture")?.textContent.includes("What kind of fixture is it?");`, 10_000);
    await screen.click(button("Cancel", "//*[contains(@class,'new-fixture')]"));
    await session.waitFor(`return !document.querySelector(".new-fixture") && !!document.querySelector(".add-fixtures");`, 10_000);
    screen.key("Escape");
    await session.waitFor(`return !document.querySelector(".add-fixtures");`, 10_000);
  });

  it("gives each head of a fixture of two heads its own aiming pad in the tester", async () => {
    const { session } = program;
    await closeDialogs();
    await screen.clickUntil(`//button[@role='tab' and normalize-space(.)='Fixtures']`, `return !!document.querySelector('.light-row[data-id="twin"]');`);
    // The light's menu at the pointer: Focus, then Test Channels.
    await screen.click(`.light-row[data-id="twin"] .light-name`, { button: 3 });
    await session.waitFor(`return document.querySelector('.light-row[data-id="twin"]')?.getAttribute("aria-selected") === "true";`, 5_000);
    await settle();
    screen.key("Down", "Down", "Return");
    await session.waitFor(`return !!document.querySelector('.tester-section[data-section="general"]');`, 10_000);
    await screen.click(`.tester-section[data-section="general"] .tester-section-toggle`);
    await session.waitFor(`return document.querySelectorAll(".tester-aim").length > 0;`, 10_000);
    await settle();
    expect(await session.execute(`return document.querySelectorAll(".tester-aim").length;`)).toBe(2);
    // The bar that ends the test lies under the stage's toolbar, never over its controls.
    const [barTop, toolsBottom] = await session.execute<[number, number]>(
      `return [document.querySelector(".tester-bar").getBoundingClientRect().top, document.querySelector(".stage-tools").getBoundingClientRect().bottom];`,
    );
    expect(barTop).toBeGreaterThan(toolsBottom);
    // The light's row says it is under test, and says so no more once it is back to live.
    await session.waitFor(`return !!document.querySelector('.light-row[data-id="twin"] .tag-testing');`, 5_000);
    shot("tester-two-heads");
    await screen.click(button("All Back to Live"));
    await session.waitFor(`return !document.querySelector(".tester-bar");`, 10_000);
    await session.waitFor(`return !document.querySelector('.light-row[data-id="twin"] .tag-testing');`, 5_000);
  });

  it("keeps the Describe sentence of a new show after the box closes offline, and says Describe needs the internet", async () => {
    const { session } = program;
    await closeDialogs();
    await screen.clickUntil(".show-button", `return !!document.evaluate("//button[normalize-space(.)='New Show…']", document, null, XPathResult.FIRST_ORDERED_NODE_TYPE, null).singleNodeValue;`);
    await screen.click(button("New Show…"));
    await screen.click("#show-name");
    screen.key("ctrl+a");
    screen.type("Wedding");
    await screen.click("#show-event");
    screen.type(SENTENCE);
    // As a person does, Create once the sentence shows whole.
    await session.waitFor(`return document.querySelector("#show-event")?.value === arguments[0];`, 20_000, SENTENCE);
    expect(await session.execute(value("#show-name"))).toBe("Wedding");
    await screen.click(button("Create", "//form[contains(@class,'show-sheet')]"));
    const error = await session.waitFor<string>(`return document.querySelector(".describe-box .describe-error")?.textContent;`, 30_000);
    expect(error).toContain("Couldn't reach lumvik's server");
    expect(error).toContain("Describe needs the internet");
    expect(await session.execute(value(".describe-box input"))).toBe(SENTENCE);
    shot("describe-offline");

    // Escape drops the error, a second one closes the box; Ctrl+K opens it with the sentence.
    await screen.click(".describe-box input");
    screen.key("Escape");
    await session.waitFor(`return !document.querySelector(".describe-error");`, 10_000);
    screen.key("Escape");
    await session.waitFor(`return !document.querySelector(".describe-box");`, 10_000);
    screen.key("ctrl+k");
    await session.waitFor(`return !!document.querySelector(".describe-box input");`, 10_000);
    expect(await session.execute(value(".describe-box input"))).toBe(SENTENCE);
  });
});

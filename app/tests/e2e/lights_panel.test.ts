import { mkdirSync, writeFileSync } from "node:fs";
import { join } from "node:path";
import { fileURLToPath } from "node:url";

import { afterAll, beforeAll, describe, expect, it } from "vitest";

import { clickStageToPlace, holdArtNetPort, invoke, openAddFixtures, sendArtDmx, setField, useProgram, waitForJsonFile, type HeldArtNetPort, type ProgramInTest } from "./support";

// The Fixtures tab and the library dialog in the real program: lights of the shipped open
// library added, placed where the stage is clicked, kept in show.json with their definition,
// drawn again after a show switch and lit by Art-Net; and live DMX back in the panel after the
// node could not listen.

const resultsDir = fileURLToPath(new URL("../../test-results", import.meta.url));
const button = (text: string) => `//button[normalize-space(.)='${text}']`;
const kDark = [26, 27, 34];
const openLibraryRow = `.model-row[data-id^="ofl/"], .model-row[data-id^="qlcplus/"]`;

const rowCount = (program: ProgramInTest) => program.session.execute<number>(`return document.querySelectorAll(".light-row").length;`);
// Each swatch's painted colour as [r, g, b].
const swatches = `[...document.querySelectorAll(".light-row .light-swatch")].map((s) =>
  (getComputedStyle(s).backgroundColor.match(/\\d+/g) || []).slice(0, 3).map(Number))`;
const isDark = (rgb: number[]) => rgb.every((v, i) => Math.abs(v - kDark[i]!) <= 2);

/** Searches, chooses the first row the selector finds, and waits for its details. */
async function choose(program: ProgramInTest, search: string, rowSelector: string): Promise<string> {
  await program.session.type(`input[aria-label='Search fixtures']`, search);
  // The list follows the search field a render behind: the first row once the search applies.
  const id = await program.session.waitFor<string>(
    `const row = document.querySelector(arguments[0]); return row && row.textContent.toLowerCase().includes(arguments[1]) ? row.dataset.id : null;`,
    30_000,
    rowSelector,
    search,
  );
  await program.session.click(`.model-row[data-id='${id}']`);
  await program.session.waitFor(`return !!document.querySelector(".fixture-details h3");`, 15_000);
  return id;
}

/** Adds the chosen fixture `quantity` times and places the lights where the stage is clicked. */
async function addAndPlace(program: ProgramInTest, quantity: number): Promise<void> {
  const { session } = program;
  if (quantity > 1) await setField(program.session, `//label[span[normalize-space(.)='Quantity']]/input`, String(quantity));
  await session.click(button(quantity > 1 ? `Add ${quantity} fixtures` : "Add fixture"));
  await session.waitFor(`return !!document.querySelector(".placing-bar");`);
  expect(await rowCount(program)).toBe(0); // nothing is in the show before the click
  await clickStageToPlace(session);
  await session.waitFor(`return document.querySelectorAll(".light-row").length === arguments[0];`, 15_000, quantity);
}

function saveScreenshot(name: string, png: Buffer): void {
  mkdirSync(resultsDir, { recursive: true });
  writeFileSync(join(resultsDir, `${name}.png`), png);
}

// The window's screenshot as a grid of summed brightness, 32 cells across and 18 down,
// decoded by the page itself.
async function brightnessGrid(program: ProgramInTest): Promise<number[][]> {
  const png = (await program.session.screenshot()).toString("base64");
  return program.session.executeAsync(
    `const done = arguments[arguments.length - 1];
     const image = new Image();
     image.onload = () => {
       const c = document.createElement("canvas");
       c.width = 32;
       c.height = 18;
       const g = c.getContext("2d");
       g.drawImage(image, 0, 0, 32, 18);
       const d = g.getImageData(0, 0, 32, 18).data;
       done(Array.from({ length: 18 }, (_, y) => Array.from({ length: 32 }, (_, x) => d[(y * 32 + x) * 4] + d[(y * 32 + x) * 4 + 1] + d[(y * 32 + x) * 4 + 2])));
     };
     image.onerror = () => done(null);
     image.src = "data:image/png;base64," + arguments[0];`,
    png,
  );
}

describe("lights from the open library in the real program", () => {
  const program = useProgram();
  let sender: NodeJS.Timeout | null = null;
  afterAll(() => sender && clearInterval(sender));

  it("adds four where the stage is clicked, keeps them with their definition in show.json, across a show switch, and lights them from Art-Net", async () => {
    const { session } = program;
    const failing = async (e: unknown) => (saveScreenshot("e2e-lights-failure", await session.screenshot()), Promise.reject(e));
    await openAddFixtures(program.session).catch(failing);
    const id = await choose(program, "par", openLibraryRow).catch(failing);
    await addAndPlace(program, 4).catch(failing);
    const patches = await session.execute<string[]>(`return [...document.querySelectorAll(".light-patch")].map((p) => p.textContent);`);
    expect(patches[0]).toMatch(/^1(–\d+)?$/);
    expect(new Set(patches).size).toBe(4);
    saveScreenshot("e2e-lights-placed", await session.screenshot());

    const showFile = join(program.home, "data", "app.lumvik", "shows", "my-venue", "show.json");
    const saved = await waitForJsonFile(showFile, (show) => show.fixtures?.length === 4);
    expect(saved.fixtures.every((f: { fixtureId: string }) => f.fixtureId === id)).toBe(true);
    expect(saved.customFixtures.map((d: { id: string }) => d.id)).toEqual([id]);
    // Side by side where the click was, all at one depth.
    const depths = new Set(saved.fixtures.map((f: { position: number[] }) => f.position[2]));
    expect(depths.size).toBe(1);

    // Away to another show and back: the lights are still known and drawn.
    await invoke(session, "create_show", { name: "Elsewhere", stage: null });
    await session.waitFor(`return document.querySelector(".editor-stage")?.dataset.show === "elsewhere";`, 15_000);
    await invoke(session, "switch_show", { id: "my-venue" });
    await session.waitFor(
      `const s = document.querySelector(".editor-stage");
       return s?.dataset.show === "my-venue" && s.dataset.fixtures === "4" && document.querySelectorAll(".light-row").length === 4;`,
      15_000,
    );
    expect(await session.execute(`return !!document.querySelector(".lights-group[data-group='unknown']");`)).toBe(false);

    expect((await session.execute<number[][]>(`return ${swatches};`)).every(isDark)).toBe(true);
    const dark = await brightnessGrid(program);
    sender = setInterval(() => sendArtDmx(0, new Array(512).fill(255)), 50);
    await session.waitFor(`return (${swatches}).every((rgb) => rgb.some((v, i) => Math.abs(v - arguments[0][i]) > 2));`, 15_000, kDark);
    // The beams light the stage: the picture gets brighter.
    let rise = 0;
    for (let tries = 0; tries < 30 && rise < 2000; tries++) {
      await new Promise((resolve) => setTimeout(resolve, 300));
      const lit = await brightnessGrid(program);
      rise = lit.flatMap((row, y) => row.map((v, x) => Math.max(0, v - dark[y]![x]!))).reduce((a, b) => a + b, 0);
    }
    expect(rise).toBeGreaterThan(2000);
    saveScreenshot("e2e-lights-lit", await session.screenshot());
  });
});

describe("live DMX back in the panel after the node could not listen", () => {
  let holder: HeldArtNetPort | undefined;
  beforeAll(async () => {
    holder = await holdArtNetPort();
  });
  const program = useProgram();
  let sender: NodeJS.Timeout | null = null;
  afterAll(async () => {
    if (sender) clearInterval(sender);
    await holder?.release();
  });

  it("says it can't listen, and after Try Again the swatch follows Art-Net", async () => {
    const { session } = program;
    await session.waitFor(`return document.querySelector(".guide-error h2")?.textContent === "lumvik can't listen for SoundSwitch";`, 30_000);
    await openAddFixtures(program.session);
    await choose(program, "rgb par", `.model-row[data-id="generic/par-rgb"]`);
    await addAndPlace(program, 1);

    await holder!.release();
    await session.click(`//section[contains(@class,'guide-error')]${button("Try Again")}`);
    await session.waitFor(`return !document.querySelector(".guide-error");`, 15_000);
    // Red at full in the 3-channel mode, or a dimmer and red at full in the longer ones.
    sender = setInterval(() => sendArtDmx(0, [255, 255, 0, 0, 0, 0, 0]), 50);
    const red = await session.waitFor<number[]>(
      `const rgb = (${swatches})[0]; return rgb && rgb[0] > 200 && rgb[2] < 60 && rgb;`,
      15_000,
    );
    expect(red[0]).toBeGreaterThan(200);
    expect(await rowCount(program)).toBe(1);
  });
});

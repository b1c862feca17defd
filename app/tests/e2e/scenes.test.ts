import { copyFileSync, mkdirSync, mkdtempSync, rmSync, writeFileSync } from "node:fs";
import { tmpdir } from "node:os";
import { join } from "node:path";
import { fileURLToPath } from "node:url";
import { describe, expect, it } from "vitest";

import { generateProject, invoke, measureScreenshot, useProgram } from "./support";

// A user designs a scene in the real program, with no Art-Net arriving: a show of an RGB wash
// hanging over the middle of the stage and a spot moving head off to the side. The new scene
// turns the wash's beam red, then dimmer; Ctrl+Z and "Done" take it back. The home's SoundSwitch
// project (written by the project generator) gives the head its Positions, and a new Position
// saved into the venue file shows up while the scene stays open.

const resultsDir = fileURLToPath(new URL("../../test-results", import.meta.url));

const show = {
  version: 15,
  haze: 1,
  updatedAt: "2026-01-01T00:00:00.000Z",
  roomLight: 0,
  fixtures: [
    { id: "wash", name: "Wash", fixtureId: "generic/wash-rgbw", modeId: "9ch", universe: 0, address: 1, position: [0, 3.2, -1.5], rotation: [0, 0, 0], placement: "hanging" },
    { id: "spot", name: "Spot", fixtureId: "generic/spot", modeId: "11ch", universe: 0, address: 20, position: [3, 3.2, -1.5], rotation: [0, 0, 0], placement: "hanging" },
  ],
};

const MOVER = "8c2f5e30-4d6f-4a01-9c3d-4e5f6a7b8c9d";
const VENUE = "c0ffee00-1234-4abc-9def-0123456789ab";
const position = (n: number, name: string) => ({
  id: `d1d2d3d4-0000-4000-8000-00000000000${n}`,
  name,
  colour: 4294934528,
  venues: { [VENUE]: [{ node: 40, pan: 2147483648, tilt: 1073741824 }] },
});
const project = (positions: ReturnType<typeof position>[]) => ({
  ssproj: { id: "e2e-scenes", version: { major: 2, minor: 11 } },
  venueFile: {
    profiles: [
      {
        id: MOVER,
        name: "Spot",
        manufacturer: "Generic",
        modes: [{ name: "11 Channel", channels: 11, cells: [{ name: "Head", attributes: [{ id: 3, name: "Pan", channel: 0, fine: 1, from: 0, to: 65535 }, { id: 4, name: "Tilt", channel: 2, fine: 3, from: 0, to: 65535 }] }] }],
      },
    ],
    venues: [{ id: VENUE, name: "Ballroom", lights: [{ name: "Spot", node: 40, profile: MOVER, mode: 0, channel: 19, category: 15 }] }],
    positions,
  },
});

type Rgb = [number, number, number];

describe("designing a scene in the real program", () => {
  const projectFolder = (home: string) => join(home, "Music", "SoundSwitch", "default.ssproj");
  const program = useProgram(undefined, {
    prepare: (home) => generateProject(projectFolder(home), project([position(1, "Home"), position(2, "Crowd")])),
  });
  const session = () => program.session;

  // Mean colour of the middle of the window's screenshot, where the wash's beam falls.
  const beam = () =>
    measureScreenshot<Rgb>(
      program,
      `(() => {
        const d = g.getImageData(Math.round(0.485 * c.width), Math.round(0.35 * c.height), Math.round(0.03 * c.width), Math.round(0.2 * c.height)).data;
        const s = [0, 0, 0];
        for (let i = 0; i < d.length; i += 4) for (let j = 0; j < 3; j++) s[j] += d[i + j];
        return s.map((v) => v / (d.length / 4));
      })()`,
    );
  async function settledBeam(accept: (b: Rgb) => boolean): Promise<Rgb> {
    const until = Date.now() + 20_000;
    let last = await beam();
    while (!accept(last) && Date.now() < until) {
      await new Promise((done) => setTimeout(done, 300));
      last = await beam();
    }
    return last;
  }
  const shot = async (name: string) => {
    mkdirSync(resultsDir, { recursive: true });
    writeFileSync(join(resultsDir, `e2e-scenes-${name}.png`), await session().screenshot());
  };
  // Key presses where the focus is; held keys ("\uE009" is Control) wrap the ones after them.
  const keys = (pressed: string[], held: string[] = []) =>
    program.driver.request("POST", `/session/${session().id}/actions`, {
      actions: [
        {
          type: "key",
          id: "keyboard",
          actions: [
            ...held.map((value) => ({ type: "keyDown", value })),
            ...pressed.flatMap((value) => [{ type: "keyDown", value }, { type: "keyUp", value }]),
            ...held.map((value) => ({ type: "keyUp", value })),
          ],
        },
      ],
    });
  // The looks are compared with each other: one quality rung for all of them. On a loaded
  // machine the ladder would step down between the dark look and the live one at the end.
  // Checked and held in one script: the page may mount its stage view again meanwhile.
  const holdLadderAtTop = () =>
    session().waitFor(
      `const view = window.__lumvikStage?.view;
       if (!view) return false;
       view.frames.budget = null;
       view.frames.applyRung(view.passes.topRung());
       return true;`,
      30_000,
    );
  const undo = async () => {
    await session().execute(`document.activeElement?.blur();`);
    await keys(["z"], ["\uE009"]);
  };
  // Picks a light by its chip, as a user would: clicks, and clicks again if the chip did not
  // come up pressed (a pick made while the new scene was still opening is cleared with it).
  const pick = async (fixture: string) => {
    const chip = `.chip-pick[data-fixture='${fixture}']`;
    for (let attempt = 1; ; attempt++) {
      await session().click(chip);
      try {
        await session().waitFor(`return document.querySelector(arguments[0])?.getAttribute("aria-pressed") === "true";`, 5_000, chip);
        return;
      } catch (error) {
        if (attempt === 3) throw error;
      }
    }
  };
  const positionNames = () => session().execute<string[]>(`return [...document.querySelectorAll(".position-list button")].map((b) => b.textContent).sort();`);

  it("previews a new scene on the stage, undoes its edits and returns the stage to live when done", async () => {
    await session().waitFor(`return document.getElementById("root")?.childElementCount > 0;`, 20_000);
    const created = await invoke(session(), "create_show", { name: "Scenes check", stage: null });
    expect((created.ok as { activeShow: string }).activeShow).toBe("scenes-check");
    expect(await invoke(session(), "save_show", { id: "scenes-check", show })).toEqual({ ok: null });
    await session().reload();
    await session().waitFor(
      `const s = document.querySelector(".editor-stage"); return s && s.dataset.show === "scenes-check" && s.dataset.visible === "true" && s.dataset.fixtures === "2";`,
      30_000,
    );
    await holdLadderAtTop();
    await new Promise((done) => setTimeout(done, 1500));
    const dark = await beam();

    await session().click(`//button[@role='tab' and normalize-space(.)='Scenes']`);
    await session().click(`button[aria-label='New Scene']`);
    await session().waitFor(`return [...document.querySelectorAll(".scene-row-name")].some((n) => n.textContent === "Scene 1");`, 10_000);
    await pick("wash");
    await session().click(`.color-card .swatch[aria-label='Red']`);
    const red = await settledBeam((b) => b[0] > dark[0] + 25);
    await shot("red");
    expect(red[0]).toBeGreaterThan(dark[0] + 25);
    expect(red[0]).toBeGreaterThan(2 * red[2]);

    // The field opens with its text selected: typing replaces it.
    await session().click(`.intensity-card .card-head .value-field`);
    await session().waitFor(`return document.activeElement?.matches("input.value-field") === true;`, 5_000);
    await keys(["3", "0", "\uE007"]);
    await session().waitFor(`return document.querySelector(".intensity-card .card-head .value-field")?.textContent === "30 %";`, 5_000);
    const dimmed = await settledBeam((b) => b[0] < red[0] - 10);
    await shot("dimmed");
    expect(dimmed[0]).toBeLessThan(red[0] - 10);
    expect(dimmed[0]).toBeGreaterThan(dark[0] + 5);

    await undo();
    await session().waitFor(`return document.querySelector(".intensity-card .card-head .value-field")?.textContent === "100 %";`, 5_000);
    const again = await settledBeam((b) => b[0] > dimmed[0] + 10);
    expect(again[0]).toBeGreaterThan(dimmed[0] + 10);

    await session().click(`//footer[contains(@class,'scene-editor-foot')]//button[normalize-space(.)='Done']`);
    await holdLadderAtTop();
    const live = await settledBeam((b) => Math.abs(b[0] - dark[0]) < 8);
    expect(Math.abs(live[0] - dark[0])).toBeLessThan(8);
  });

  it("lists the SoundSwitch Positions for the picked head, and one saved into the venue file within 3 s", async () => {
    await session().click(`//li[contains(@class,'scene-row')][.//span[normalize-space(.)='Scene 1']]`);
    await pick("spot");
    await session().waitFor(`return document.querySelectorAll(".position-list button").length === 2;`, 20_000);
    expect(await positionNames()).toEqual(["Crowd", "Home"]);

    // SoundSwitch saves the venue file with a third Position.
    const work = mkdtempSync(join(tmpdir(), "lumvik-e2e-scenes-"));
    try {
      generateProject(join(work, "saved.ssproj"), project([position(1, "Home"), position(2, "Crowd"), position(3, "Stage")]));
      copyFileSync(join(work, "saved.ssproj", "SoundSwitchVenues.bin"), join(projectFolder(program.home), "SoundSwitchVenues.bin"));
    } finally {
      rmSync(work, { recursive: true, force: true });
    }
    await session().waitFor(`return document.querySelectorAll(".position-list button").length === 3;`, 3_000);
    expect(await positionNames()).toEqual(["Crowd", "Home", "Stage"]);
    await shot("positions");
  });
});

import { mkdirSync, writeFileSync } from "node:fs";
import { join } from "node:path";
import { fileURLToPath } from "node:url";
import { afterAll, describe, expect, it } from "vitest";

import { generateProject, invoke, measureScreenshot, sendArtDmx, useProgram } from "./support";

// A new user brings the lights they patched in SoundSwitch into lumvik: the home's default
// SoundSwitch project (written by the project generator) holds a venue of three RGB pars
// whose SoundSwitch profile names a built-in fixture. The user opens "Import from
// SoundSwitch…", reviews, adds them, and the stage lights one from Art-Net.

const resultsDir = fileURLToPath(new URL("../../test-results", import.meta.url));
const inDialog = (text: string) => `//div[contains(@class,'ss-import')]//button[normalize-space(.)='${text}']`;

const PAR = "5e1d0c2b-7a4f-4b3e-9c8d-1a2b3c4d5e6f";
const rgb = (channel: number) => ({ id: 1, name: "Red", channel, ranges: [{ from: 0, to: 255, action: 1, name: "Red" }] });
const description = {
  ssproj: { id: "e2e-import", version: { major: 2, minor: 11 } },
  venueFile: {
    profiles: [{ id: PAR, name: "RGB par", manufacturer: "Generic", modes: [{ name: "3 Channel", channels: 3, cells: [{ name: "Par", attributes: [rgb(0)] }] }] }],
    venues: [
      {
        id: "c0ffee00-1234-4abc-9def-0123456789ab",
        name: "Ballroom",
        lights: ["Par left", "Par middle", "Par right"].map((name, i) => ({ name, node: 10 + i, profile: PAR, mode: 0, channel: 3 * i, category: 2 })),
      },
    ],
  },
};

type Rgb = [number, number, number];

describe("importing a SoundSwitch venue in the real program", () => {
  const program = useProgram(undefined, {
    prepare: (home) => generateProject(join(home, "Music", "SoundSwitch", "default.ssproj"), description),
  });
  let sender: NodeJS.Timeout | null = null;
  afterAll(() => {
    if (sender) clearInterval(sender);
  });

  // Sends the values over and over (UDP may drop one).
  function send(values: number[]): void {
    if (sender) clearInterval(sender);
    sendArtDmx(0x0000, values);
    sender = setInterval(() => sendArtDmx(0x0000, values), 100);
  }

  const textOf = (selector: string) => program.session.execute<string | null>(`return document.querySelector(arguments[0])?.textContent ?? null;`, selector);
  const waitForText = (selector: string, part: string, timeoutMs = 20_000) =>
    program.session.waitFor<string>(
      `const t = document.querySelector(arguments[0])?.textContent ?? ""; return t.includes(arguments[1]) && t;`,
      timeoutMs,
      selector,
      part,
    );

  // Mean colour of the back wall just above the booth, where the middle par shines up it.
  const wall = () =>
    measureScreenshot<Rgb>(
      program,
      `(() => {
        const d = g.getImageData(Math.round(0.455 * c.width), Math.round(0.38 * c.height), Math.round(0.05 * c.width), Math.round(0.14 * c.height)).data;
        const s = [0, 0, 0];
        for (let i = 0; i < d.length; i += 4) for (let j = 0; j < 3; j++) s[j] += d[i + j];
        return s.map((v) => v / (d.length / 4));
      })()`,
    );

  it("imports the venue's three lights, patched as in SoundSwitch, and lights them from Art-Net", async () => {
    const session = program.session;
    await session.waitFor(`return !!document.querySelector(".top-bar .show-button") && !!document.querySelector(".editor-stage canvas");`, 30_000);
    const status = (await invoke(session, "get_status")).ok as { activeShow: string };

    // The guide card a new user meets offers the import (the sidebar's add menu opens under
    // the stage, out of the pointer's reach).
    await session.click(`//div[contains(@class,'guide-actions')]//button[normalize-space(.)='Import from SoundSwitch…']`);
    await waitForText(".ss-import", "Ballroom");
    await waitForText(".ss-import", "3 fixtures");
    mkdirSync(resultsDir, { recursive: true });
    writeFileSync(join(resultsDir, "e2e-soundswitch-import-projects.png"), await session.screenshot());
    await session.click(inDialog("Next"));
    await waitForText(".ss-import h3", "Import “Ballroom”");

    // Channel 100 gets DMX, and neither the show nor the import has a light there.
    send(Array.from({ length: 100 }, (_, i) => (i === 99 ? 255 : 0)));
    await waitForText(".live-badge", "Channel 100 gets DMX, and no fixture here uses it");
    writeFileSync(join(resultsDir, "e2e-soundswitch-import-review.png"), await session.screenshot());

    await session.click(inDialog("Add 3 fixtures"));
    await waitForText(".toast", "Added 3 fixtures from SoundSwitch.");
    expect(await textOf(".ss-import")).toBeNull();

    const stored = async () => ((await invoke(session, "load_show", { id: status.activeShow })).ok as { fixtures: Array<Record<string, unknown>> } | null)?.fixtures ?? [];
    const deadline = Date.now() + 20_000;
    let fixtures = await stored();
    while (fixtures.length < 3 && Date.now() < deadline) {
      await new Promise((done) => setTimeout(done, 300));
      fixtures = await stored();
    }
    expect(fixtures.map((f) => [f.name, f.fixtureId, f.modeId, f.universe, f.address])).toEqual([
      ["Par left", "generic/par-rgb", "3ch", 0, 1],
      ["Par middle", "generic/par-rgb", "3ch", 0, 4],
      ["Par right", "generic/par-rgb", "3ch", 0, 7],
    ]);

    // The middle par (channels 4–6) goes red on the wall behind the booth. The quality ladder
    // is held at the chosen rung: the start's compiles can step it down to a rung whose room
    // lighting leaves the fixtures out, and what the wall shows there is not this test's.
    await session.waitFor(`return window.__lumvikStage?.view.passes.warmup.programs.pending === 0;`, 60_000);
    await session.execute(`const view = window.__lumvikStage.view; view.frames.budget = null; view.frames.applyRung(view.passes.topRung());`);
    send([0, 0, 0, 0, 0, 0]);
    await new Promise((done) => setTimeout(done, 1500));
    const before = await wall();
    send([0, 0, 0, 255, 0, 0]);
    const until = Date.now() + 20_000;
    let lit = await wall();
    while (lit[0] < before[0] + 10 && Date.now() < until) {
      await new Promise((done) => setTimeout(done, 300));
      lit = await wall();
    }
    writeFileSync(join(resultsDir, "e2e-soundswitch-import-lit.png"), await session.screenshot());
    expect(lit[0]).toBeGreaterThan(before[0] + 10);
    expect(lit[0]).toBeGreaterThan(1.5 * lit[2]);
  });
});

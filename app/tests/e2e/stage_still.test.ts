import { mkdirSync } from "node:fs";
import { join } from "node:path";
import { fileURLToPath } from "node:url";
import { describe, expect, it } from "vitest";

import { invoke, useProgram } from "./support";
import { difference, readScreen, saveScreenPng, xdotool, type ScreenImage } from "./support/xScreen";

// Changes made while nothing on the stage moves (no DMX, no haze drifting), each made with the
// X server's own pointer and keys and each looked for on the X display itself: WebKit painting
// the page with the CPU shows a frame only once another follows it, so a lone frame drawn for
// a change stays off screen.

const fixture = (id: string, x: number) => ({
  id,
  name: id,
  fixtureId: "generic/wash-rgbw",
  modeId: "9ch",
  universe: 0,
  address: id === "left" ? 1 : 20,
  position: [x, 2.2, 0],
  rotation: [0, 0, 0],
  placement: "hanging",
});
const show = { version: 15, haze: 0, updatedAt: "2026-01-01T00:00:00.000Z", roomLight: 0.5, fixtures: [fixture("left", -2.2), fixture("right", 2.2)] };

type Box = { x: number; y: number; width: number; height: number };
// The box the gizmo of a fixture selected at (x, y) on the screen is drawn in.
const around = ([x, y]: [number, number]): Box => ({ x: Math.round(x) - 70, y: Math.round(y) - 70, width: 140, height: 140 });
// Below this mean difference a box is the same picture, above CHANGED it changed.
const SAME = 1;
const CHANGED = 3;

const sleep = (ms: number) => new Promise((done) => setTimeout(done, ms));
const resultsDir = fileURLToPath(new URL("../../test-results/stage-still", import.meta.url));

describe("the stage shows every change made while it rests", () => {
  const program = useProgram();

  // The page's place on the screen, from a pointer move it sees.
  async function pageOffset(): Promise<[number, number]> {
    await program.session.execute(`window.addEventListener("mousemove", (e) => (window.__offset = [e.screenX - e.clientX, e.screenY - e.clientY]), { once: true });`);
    xdotool("mousemove", "400", "300");
    xdotool("mousemove", "420", "320");
    return program.session.waitFor<[number, number]>(`return window.__offset;`, 10_000);
  }

  // A point on the screen where a click picks the fixture: the middle of the points near its
  // root that pick it, so a pixel either way still does.
  async function screenPointOf(id: string, offset: [number, number]): Promise<[number, number]> {
    const at = await program.session.execute<[number, number] | null>(
      `const view = window.__lumvikStage.view;
       const root = view.entries.get(arguments[0]).visual.root;
       const p = root.position.clone();
       root.getWorldPosition(p).project(view.camera);
       const r = view.canvas.getBoundingClientRect();
       const x0 = r.left + ((p.x + 1) / 2) * r.width, y0 = r.top + ((1 - p.y) / 2) * r.height;
       const hits = [];
       for (let dy = -40; dy <= 40; dy += 2)
         for (let dx = -40; dx <= 40; dx += 2)
           if (view.editor.editing.pickAt({ clientX: x0 + dx, clientY: y0 + dy }) === arguments[0]) hits.push([x0 + dx, y0 + dy]);
       if (hits.length === 0) return null;
       const middle = (i) => hits.map((h) => h[i]).sort((a, b) => a - b)[hits.length >> 1];
       return [middle(0), middle(1)];`,
      id,
    );
    if (!at) throw new Error(`no point of the stage picks ${id}`);
    return [at[0] + offset[0], at[1] + offset[1]];
  }

  async function clickAt([x, y]: [number, number]): Promise<void> {
    xdotool("mousemove", String(Math.round(x)), String(Math.round(y)));
    await sleep(300);
    xdotool("click", "1");
  }

  // The screen once the page has had time for the change (and nothing else draws after it),
  // kept in test-results to look at.
  async function settled(name: string): Promise<ScreenImage> {
    await sleep(2500);
    const image = readScreen();
    mkdirSync(resultsDir, { recursive: true });
    saveScreenPng(join(resultsDir, `${name}.png`), image);
    return image;
  }

  async function clickElement(selector: string, offset: [number, number]): Promise<void> {
    const at = await program.session.waitFor<[number, number]>(
      `const e = document.evaluate(arguments[0], document, null, XPathResult.FIRST_ORDERED_NODE_TYPE, null).singleNodeValue;
       if (!e) return null; const r = e.getBoundingClientRect(); return [r.left + r.width / 2, r.top + r.height / 2];`,
      10_000,
      selector,
    );
    await clickAt([at[0] + offset[0], at[1] + offset[1]]);
  }

  it("shows the gizmo on each fixture selected, the rotate tool, and a new show without the old", async () => {
    const { session } = program;
    await session.waitFor(`return document.getElementById("root")?.childElementCount > 0;`, 30_000);
    await invoke(session, "create_show", { name: "Still", stage: null });
    await session.waitFor(`return document.querySelector(".editor-stage")?.dataset.show === "still";`, 30_000);
    await sleep(1000);
    expect(await invoke(session, "save_show", { id: "still", show })).toEqual({ ok: null });
    await session.reload();
    await session.waitFor(`const s = document.querySelector(".editor-stage"); return s?.dataset.show === "still" && s.dataset.fixtures === "2" && !!window.__lumvikStage;`, 30_000);
    // One rung held for every look, the chosen quality's: a rung changed between two looks
    // would change the whole picture (the ladder also tries the rung above while the stage
    // rests), and below the top a selection's marks bring the canvas to full resolution.
    await sleep(4000);
    await session.execute(`const view = window.__lumvikStage.view; view.frames.budget = null; view.frames.applyRung(view.passes.topRung());`);
    // Every program the held rung needs compiled: on a cold shader cache the room is still
    // left out of the first frames while its programs wait their turn.
    await session.waitFor(`return window.__lumvikStage.view.passes.warmup.programs.pending === 0;`, 60_000);
    await sleep(1000);

    const offset = await pageOffset();
    const left = await screenPointOf("left", offset);
    const right = await screenPointOf("right", offset);
    const start = await settled("1-start");

    await clickAt(left);
    const leftChosen = await settled("2-left");
    expect(difference(leftChosen, start, around(left)), "the gizmo at the fixture clicked first").toBeGreaterThan(CHANGED);

    await clickAt(right);
    const rightChosen = await settled("3-right");
    expect(difference(rightChosen, leftChosen, around(right)), "the gizmo at the fixture clicked next").toBeGreaterThan(CHANGED);
    expect(difference(rightChosen, start, around(left)), "no gizmo left at the fixture clicked first").toBeLessThan(SAME);

    // The rotate tool, by its key, with the pointer resting away from the stage.
    xdotool("mousemove", String(Math.round(offset[0] + 5)), String(Math.round(offset[1] + 5)));
    xdotool("key", "e");
    const rotating = await settled("4-rotate");
    expect(await session.execute(`return document.querySelector('.stage-tools button[aria-label="Rotate"]').getAttribute("aria-pressed");`)).toBe("true");
    expect(difference(rotating, rightChosen, around(right)), "the rotate gizmo in place of the move gizmo").toBeGreaterThan(CHANGED);

    // A new show from the show menu: the old fixtures and the gizmo leave the stage.
    await clickElement(`//*[contains(@class,'show-button')]`, offset);
    await clickElement(`//button[normalize-space(.)='New Show…']`, offset);
    await session.waitFor(`return !!document.querySelector("#show-name");`, 10_000);
    xdotool("key", "Return");
    await session.waitFor(`const s = document.querySelector(".editor-stage"); return s?.dataset.fixtures === "0" && !document.querySelector(".sheet");`, 30_000);
    const replaced = await settled("5-new-show");
    expect(difference(replaced, rotating, around(right)), "the old show's fixture and gizmo gone").toBeGreaterThan(CHANGED);
    expect(difference(replaced, rotating, around(left)), "the old show's other fixture gone").toBeGreaterThan(SAME);
  });
});

import { existsSync, mkdirSync, readdirSync, writeFileSync } from "node:fs";
import { join } from "node:path";
import { fileURLToPath } from "node:url";
import { afterAll, describe, expect, it } from "vitest";

import { invoke, measureScreenshot, useProgram, sendArtDmx } from "./support";

// The editor's stage inside the real program: a show with one moving head in the generic
// stage, lit by ArtDmx sent to 127.0.0.1:6454; the window's own screenshots show its beam.

// The generic RGBW wash in its 9-channel mode, hanging above the stage, aimed straight down.
const show = {
  version: 15,
  haze: 1,
  updatedAt: "2026-01-01T00:00:00.000Z",
  roomLight: 0,
  fixtures: [
    {
      id: "wash",
      name: "Wash",
      fixtureId: "generic/wash-rgbw",
      modeId: "9ch",
      universe: 0,
      address: 1,
      position: [0, 3.2, -1.5],
      rotation: [0, 0, 0],
      placement: "hanging",
    },
  ],
};
// pan, tilt, speed, dimmer, shutter (open), red, green, blue, white
const dark = [128, 128, 0, 0, 255, 0, 0, 0, 0];
const red = [128, 128, 0, 255, 255, 255, 0, 0, 0];
const blue = [128, 128, 0, 255, 255, 0, 0, 255, 0];

type Rgb = [number, number, number];

const resultsDir = fileURLToPath(new URL("../../test-results", import.meta.url));

describe("the stage in the real program", () => {
  const program = useProgram();
  let sender: NodeJS.Timeout | null = null;

  afterAll(async () => {
    if (sender) clearInterval(sender);
  });

  // Sends the values over and over (UDP may drop one), each time from a new source port.
  function send(values: number[]): void {
    if (sender) clearInterval(sender);
    const once = () => {
      sendArtDmx(0x0000, values);
    };
    once();
    sender = setInterval(once, 100);
  }

  const measure = <T,>(script: string, width = 0, height = 0): Promise<T> => measureScreenshot<T>(program, script, width, height);

  // Mean colour of the middle of the window's screenshot (the beam falls through it) and of
  // its left edge (far from the beam), decoded by the page itself.
  function look(): Promise<{ beam: Rgb; edge: Rgb }> {
    return measure(`(() => {
      const mean = (x0, y0, x1, y1) => {
        const d = g.getImageData(Math.round(x0 * c.width), Math.round(y0 * c.height),
          Math.round((x1 - x0) * c.width), Math.round((y1 - y0) * c.height)).data;
        const s = [0, 0, 0];
        for (let i = 0; i < d.length; i += 4) for (let j = 0; j < 3; j++) s[j] += d[i + j];
        return s.map((v) => v / (d.length / 4));
      };
      return { beam: mean(0.485, 0.35, 0.515, 0.55), edge: mean(0.02, 0.35, 0.08, 0.55) };
    })()`);
  }

  async function settledLook(accept: (l: { beam: Rgb; edge: Rgb }) => boolean): Promise<{ beam: Rgb; edge: Rgb }> {
    const until = Date.now() + 20_000;
    let last = await look();
    while (!accept(last) && Date.now() < until) {
      await new Promise((done) => setTimeout(done, 300));
      last = await look();
    }
    return last;
  }

  it("draws the fixture's beam when Art-Net raises its dimmer, in the colour its channels set", async () => {
    await program.session.waitFor(`return document.getElementById("root")?.childElementCount > 0;`, 20_000);
    const created = await invoke(program.session, "create_show", { name: "Stage check", stage: null });
    expect((created.ok as { activeShow: string }).activeShow).toBe("stage-check");
    // Let the page finish opening the new, empty show first: what it still had to save of it
    // would otherwise land after this save.
    await program.session.waitFor(`return document.querySelector(".editor-stage")?.dataset.show === "stage-check";`, 30_000);
    await new Promise((done) => setTimeout(done, 1000));
    // The editor read the new show before it was saved: start the page again to read it. On a
    // loaded machine the page's own save of the empty show has landed after this one: once more.
    let stage: { fixtures: string; visible: string; canvas: boolean; failed: string | null } | null = null;
    for (let attempt = 0; attempt < 2 && stage?.fixtures !== "1"; attempt++) {
      expect(await invoke(program.session, "save_show", { id: "stage-check", show })).toEqual({ ok: null });
      await program.session.reload();
      stage = await program.session.waitFor<{ fixtures: string; visible: string; canvas: boolean; failed: string | null }>(
        `const s = document.querySelector(".editor-stage");
         if (!s || s.dataset.show !== "stage-check" || s.dataset.visible !== "true") return null;
         // The view is made over a few tasks: it is ready (or has failed) a little later.
         if (!window.__lumvikStage && !s.querySelector(".stage-failure")) return null;
         return { fixtures: s.dataset.fixtures, visible: s.dataset.visible, canvas: !!s.querySelector("canvas"),
                  failed: s.querySelector(".stage-failure")?.textContent ?? null };`,
        30_000,
      );
    }
    expect(stage).toEqual({ fixtures: "1", visible: "true", canvas: true, failed: null });

    send(dark);
    await new Promise((done) => setTimeout(done, 1500));
    const before = await look();

    send(red);
    // A colour change passes through mixed frames: wait for the settled colour, not the first change.
    const lit = await settledLook((l) => l.beam[0] > before.beam[0] + 15 && l.beam[0] > 2 * l.beam[2]);
    expect(lit.beam[0]).toBeGreaterThan(before.beam[0] + 15);
    expect(lit.beam[0]).toBeGreaterThan(2 * lit.beam[2]);
    // The beam is in the middle, not a wash over the whole picture.
    expect(lit.beam[0] - before.beam[0]).toBeGreaterThan(3 * (lit.edge[0] - before.edge[0]));

    send(blue);
    const turned = await settledLook((l) => l.beam[2] > before.beam[2] + 15 && l.beam[2] > 2 * l.beam[0]);
    expect(turned.beam[2]).toBeGreaterThan(before.beam[2] + 15);
    expect(turned.beam[2]).toBeGreaterThan(2 * turned.beam[0]);
  });

  // A stage at rest draws only what changes. Here WebKit paints the page with the CPU, and the
  // first frame drawn after the drawing buffer changed size reaches the screen only once
  // another follows it: alone, it left the stage blank.
  it("still shows the beam after its drawing buffer changes size while nothing moves", async () => {
    if (sender) clearInterval(sender);
    sender = null;
    // The lowest rung, held: its air is flat, so no drifting haze keeps frames coming.
    await program.session.execute(
      `const view = window.__lumvikStage.view; view.frames.budget = null;
       const rungs = view.passes.ladder().rungs; view.frames.applyRung(rungs[rungs.length - 1]);`,
    );
    await new Promise((done) => setTimeout(done, 1500));
    const resting = await look();
    expect(resting.beam[2]).toBeGreaterThan(2 * resting.beam[0]);
    for (const ratio of [0.35, 0.25]) {
      await program.session.execute(`window.__lumvikStage.view.passes.setPixelRatio(arguments[0]);`, ratio);
      await new Promise((done) => setTimeout(done, 1500));
      const resized = await look();
      expect(resized.beam[2], `the beam at a pixel ratio of ${ratio}`).toBeGreaterThan(0.6 * resting.beam[2]);
      expect(resized.beam[2]).toBeGreaterThan(2 * resized.beam[0]);
    }
    // The ladder afresh from its top (a start begins at the level the last one kept).
    await program.session.execute(`const f = window.__lumvikStage.view.frames; f.budget = window.__lumvikStage.view.passes.ladder(); f.applyRung(f.budget.rung);`);
  });

  // WebKit masks the renderer's name from the page; the shell tells it. This machine has no
  // GPU, so the program must say software, and slow frames must then take the drawing buffer
  // below the window's size (a step adaptive resolution has only without a GPU).
  it("tells the page it draws in software here, and lowers the stage's resolution within 10 s of slow frames", async () => {
    const gpu = existsSync("/dev/dri") && readdirSync("/dev/dri").some((name) => name.startsWith("renderD"));
    const renderer = await program.session.execute<string | null>(`return window.__lumvik.renderer;`);
    if (!gpu) expect(renderer).toMatch(/llvmpipe|softpipe|software/i);

    // The wash turns all the time, so every frame is drawn; up to 40 ms of the page's own work
    // per frame, less as the resolution drops, makes the frames slow on any machine.
    let pan = 0;
    if (sender) clearInterval(sender);
    sender = setInterval(() => sendArtDmx(0x0000, [pan++ % 256, 128, 0, 255, 255, 255, 0, 0, 0]), 20);
    await program.session.execute(
      `const passes = window.__lumvikStage.view.passes;
       const busy = () => { const until = performance.now() + 40 * passes.pixelRatio ** 2; while (performance.now() < until); requestAnimationFrame(busy); };
       requestAnimationFrame(busy);`,
    );
    const start = Date.now();
    const lowered = await program.session.waitFor<number>(`const ratio = window.__lumvikStage.view.passes.pixelRatio; return ratio < 1 ? ratio : null;`, 10_000);
    expect(Date.now() - start).toBeLessThan(10_500);
    expect(lowered).toBeLessThan(1);
  });

  // The window's screenshot as a grid of mean colours, 32 cells across and 18 down.
  function grid(): Promise<Rgb[][]> {
    return measure(
      `(() => {
        const d = g.getImageData(0, 0, 32, 18).data;
        return Array.from({ length: 18 }, (_, y) => Array.from({ length: 32 }, (_, x) => [d[(y * 32 + x) * 4], d[(y * 32 + x) * 4 + 1], d[(y * 32 + x) * 4 + 2]]));
      })()`,
      32,
      18,
    );
  }

  // Where a picture got brighter than a dark one: the centre across (0..1) and the total rise.
  function rise(lit: Rgb[][], dark: Rgb[][], channel?: number): { x: number; total: number } {
    let total = 0;
    let moment = 0;
    lit.forEach((row, y) =>
      row.forEach((c, x) => {
        const up = channel === undefined ? Math.max(0, c[0] + c[1] + c[2] - dark[y][x][0] - dark[y][x][1] - dark[y][x][2]) : Math.max(0, c[channel] - dark[y][x][channel]);
        total += up;
        moment += up * (x + 0.5);
      }),
    );
    return { x: total > 0 ? moment / total / 32 : 0.5, total };
  }

  // Looks compared with each other or with the chosen quality's picture are taken at the top
  // rung, held there; the ladder's own stepping has tests of its own.
  async function holdLadderAtTop() {
    await program.session.waitFor(`return !!window.__lumvikStage?.view;`, 30_000);
    await program.session.execute(`const view = window.__lumvikStage.view; view.frames.budget = null; view.frames.applyRung(view.passes.topRung());`);
  }

  it("swings a spot on a truss with its pan and glows a white totem in the colour of the uplight inside", async () => {
    const rig = {
      ...show,
      objects: [
        { id: "truss", kind: "truss", ref: "truss", position: [0, 0, -2.9], rotation: [0, 0, 0] },
        { id: "totem", kind: "totem", ref: "totem", position: [-2.5, 0, -1], rotation: [0, 0, 0], params: { height: 1.5, cover: "white" } },
      ],
      fixtures: [
        { id: "spot", name: "Spot", fixtureId: "generic/spot", modeId: "11ch", universe: 0, address: 1, position: [0, 2.805, -2.9], rotation: [0, 0, 0], placement: "hanging", attach: { to: "truss", mount: "under" } },
        { id: "derby", name: "Derby", fixtureId: "generic/derby-rgbw", modeId: "6ch", universe: 0, address: 20, position: [2.5, 0, -1], rotation: [0, 0, 0] },
        { id: "par", name: "Uplight", fixtureId: "generic/par-rgb", modeId: "3ch", universe: 0, address: 30, position: [-2.5, 0.012, -1], rotation: [0, 0, 0], attach: { to: "totem", mount: "inside" } },
      ],
    };
    expect(await invoke(program.session, "save_show", { id: "stage-check", show: rig })).toEqual({ ok: null });
    await program.session.reload();
    await program.session.waitFor(
      `const s = document.querySelector(".editor-stage");
       return s && s.dataset.show === "stage-check" && s.dataset.fixtures === "3" && s.dataset.visible === "true" && !!s.querySelector("canvas") && !!window.__lumvikStage;`,
      30_000,
    );
    // The dark picture and the lit ones are compared pixel by pixel: one rung for all of them.
    await holdLadderAtTop();
    const universe = (spot: number[], par: number[]) => {
      const v = new Array(40).fill(0);
      spot.forEach((x, i) => (v[i] = x));
      par.forEach((x, i) => (v[29 + i] = x));
      return v;
    };
    // pan, tilt, speed, dimmer, shutter open, colour, gobo, prism...
    const spotAt = (pan: number) => [pan, 200, 0, 255, 8, 0, 0, 0];
    send(universe([], []));
    await new Promise((done) => setTimeout(done, 2000));
    const dark = await grid();

    send(universe(spotAt(90), []));
    await new Promise((done) => setTimeout(done, 3500));
    const left = rise(await grid(), dark);
    send(universe(spotAt(166), []));
    await new Promise((done) => setTimeout(done, 3500));
    const right = rise(await grid(), dark);
    expect(left.total).toBeGreaterThan(500);
    expect(right.total).toBeGreaterThan(500);
    // The beam swung across the picture.
    expect(Math.abs(right.x - left.x)).toBeGreaterThan(0.05);

    send(universe([], [255, 0, 0]));
    await new Promise((done) => setTimeout(done, 2500));
    const lit = await grid();
    mkdirSync(resultsDir, { recursive: true });
    writeFileSync(join(resultsDir, "e2e-stage-rig.png"), await program.session.screenshot());
    const red = rise(lit, dark, 0);
    const green = rise(lit, dark, 1);
    // The totem stands left of the middle and glows red.
    expect(red.total).toBeGreaterThan(200);
    expect(red.total).toBeGreaterThan(3 * green.total);
    expect(red.x).toBeLessThan(0.45);
  });

  // The glow of a beam in haze fades into the dark over many levels; kept in 8-bit linear
  // targets it fell in steps of 5 to 8 levels, squares where small targets were scaled up.
  it("fades the glow around a beam in haze into the dark without steps", async () => {
    expect(await invoke(program.session, "save_show", { id: "stage-check", show })).toEqual({ ok: null });
    await program.session.reload();
    await program.session.waitFor(
      `const s = document.querySelector(".editor-stage");
       return s && s.dataset.show === "stage-check" && s.dataset.fixtures === "1" && s.dataset.visible === "true" && !!s.querySelector("canvas") && !!window.__lumvikStage;`,
      30_000,
    );
    // The glow is the chosen quality's picture: on this machine the ladder would soon take
    // bloom away to keep up.
    await holdLadderAtTop();
    send(dark);
    await new Promise((done) => setTimeout(done, 1500));
    const before = await look();
    send([128, 128, 0, 255, 255, 255, 255, 255, 255]);
    await settledLook((l) => l.beam[1] > before.beam[1] + 40);
    await new Promise((done) => setTimeout(done, 1500));
    // One row across the haze left of the beam, in the screenshot's pixels.
    const row = await measure<number[]>(`(() => {
      const r = document.querySelector(".editor-stage canvas").getBoundingClientRect();
      const k = c.width / window.innerWidth;
      const y = Math.round((r.top + 0.3 * r.height) * k);
      const x0 = Math.round((r.left + 0.05 * r.width) * k);
      const x1 = Math.round((r.left + 0.42 * r.width) * k);
      const d = g.getImageData(x0, y, x1 - x0, 1).data;
      return Array.from({ length: x1 - x0 }, (_, i) => (d[4 * i] + d[4 * i + 1] + d[4 * i + 2]) / 3);
    })()`);
    mkdirSync(resultsDir, { recursive: true });
    writeFileSync(join(resultsDir, "e2e-stage-haze-glow.png"), await program.session.screenshot());
    const steps = row.slice(1).map((v, i) => Math.abs(v - row[i]));
    expect(Math.max(...row) - Math.min(...row)).toBeGreaterThan(8);
    expect(Math.max(...steps)).toBeLessThanOrEqual(3);
  });

  it("films the show from the toolbar's show mode, and a key puts the camera back where it was", async () => {
    await program.session.waitFor(`return !!document.querySelector(".stage-tools .stage-show-mode");`, 30_000);
    const pose = () => program.session.execute<{ position: number[]; target: number[] }>(`return window.__lumvikStage.view.cam.cameraPose();`);
    const before = await pose();
    const moved = (p: { position: number[] }) => Math.hypot(...p.position.map((v, i) => v - before.position[i]));

    await program.session.click(".stage-tools .stage-show-mode");
    await program.session.waitFor(`return document.documentElement.dataset.showMode === "true";`, 10_000);
    const until = Date.now() + 15_000;
    let filming = await pose();
    while (moved(filming) < 0.05 && Date.now() < until) {
      await new Promise((done) => setTimeout(done, 300));
      filming = await pose();
    }
    expect(moved(filming)).toBeGreaterThan(0.05);
    mkdirSync(resultsDir, { recursive: true });
    writeFileSync(join(resultsDir, "e2e-show-mode.png"), await program.session.screenshot());

    await program.session.press("x");
    await program.session.waitFor(`return document.documentElement.dataset.showMode === undefined;`, 10_000);
    await program.session.waitFor(
      `const p = window.__lumvikStage.view.cam.cameraPose();
       return Math.hypot(...p.position.map((v, i) => v - arguments[0][i])) < 0.01;`,
      15_000,
      before.position,
    );
  });
});

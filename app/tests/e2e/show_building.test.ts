import { mkdirSync, writeFileSync } from "node:fs";
import { join } from "node:path";
import { fileURLToPath } from "node:url";

import { afterAll, describe, expect, it } from "vitest";

import { clickStageToPlace, invoke, measureScreenshot, openAddObject, sendArtDmx, useProgram, waitForJsonFile } from "./support";

// Building a show by hand in the real program: two washes patched over each other, which the
// stage's Check reports; a truss added from Add Objects where the stage is clicked and its width
// typed in the inspector; one wash hung under it, slid along it with the gizmo and repatched;
// then Art-Net lights it and not the other, through Undo and Redo of the patch, and show.json
// keeps what was built.

type Point = { x: number; y: number };
type V3 = [number, number, number];

const resultsDir = fileURLToPath(new URL("../../test-results", import.meta.url));

// The generic RGBW wash in its 9-channel mode, twice, standing on the floor; the second starts
// at channel 5, inside the first one's 1–9.
const wash = (id: string, name: string, address: number, position: V3) => ({
  id,
  name,
  fixtureId: "generic/wash-rgbw",
  modeId: "9ch",
  universe: 0,
  address,
  position,
  rotation: [0, 0, 0],
  placement: "floor",
});
const show = {
  version: 15,
  haze: 1,
  roomLight: 0,
  updatedAt: "2026-01-01T00:00:00.000Z",
  fixtures: [wash("left", "Left wash", 1, [-1, 0, 0.5]), wash("right", "Right wash", 5, [2.5, 0, 0.5])],
};
// Pan and tilt centred (straight down when hung), dimmer and shutter open, full white.
const washOn = [128, 128, 0, 255, 255, 255, 255, 255, 255];
const trussZ = -2;

const button = (text: string) => `//button[normalize-space(.)='${text}']`;
const inspectorInput = (label: string, element = "input") =>
  `//div[contains(@class,'inspector-body')]//div[contains(@class,'inspector-field')][label[normalize-space(.)='${label}']]/${element}`;
const toolbarButton = (label: string) => `//div[@role='toolbar']//button[@aria-label='${label}']`;

describe("building a show by hand in the real program", () => {
  const program = useProgram();
  let sender: NodeJS.Timeout | null = null;
  afterAll(() => sender && clearInterval(sender));

  const showFile = () => join(program.home, "data", "app.lumvik", "shows", "my-venue", "show.json");
  const saved = async (ready: (show: any) => boolean) => {
    try {
      return await waitForJsonFile(showFile(), ready, 15_000);
    } catch (error) {
      // Say what the file held instead, and keep the window's picture.
      saveScreenshot("e2e-show-building-failure", await program.session.screenshot());
      const held = await waitForJsonFile(showFile(), () => true, 1000).catch(() => null);
      throw new Error(`${(error as Error).message}: it holds ${JSON.stringify({ fixtures: held?.fixtures, objects: held?.objects })}`, { cause: error });
    }
  };
  const fixtureIn = (doc: any, id: string) => doc.fixtures.find((f: { id: string }) => f.id === id);

  /** Port address 1 only, over and over (UDP may drop one): the wash's nine channels at 101. */
  function sendUniverse2(values: number[]): void {
    if (sender) clearInterval(sender);
    const frame = new Array(512).fill(0);
    values.forEach((v, i) => (frame[100 + i] = v));
    const once = () => sendArtDmx(1, frame);
    once();
    sender = setInterval(once, 100);
  }

  const stage = (script: string, ...args: unknown[]) => program.session.execute<any>(`const view = window.__lumvikStage.view; ${script}`, ...args);
  /** The page point of a stage point. */
  const pagePoint = (p: V3): Promise<Point> =>
    stage(
      `const [x, y] = view.editor.ndcOf(...arguments[0]); const r = view.canvas.getBoundingClientRect();
       return { x: r.left + ((x + 1) / 2) * r.width, y: r.top + ((1 - y) / 2) * r.height };`,
      p,
    );

  /**
   * Waits until what the stage shows holds still: no camera move running, and over frames
   * drawn one after another the same pose, projection (the framing around the panels) and
   * canvas box, at the size the view last drew at. Sampling by time alone can fall between
   * frames on a loaded machine, before a move or a new framing has begun.
   */
  async function cameraAtRest(): Promise<void> {
    let last = "";
    for (let tries = 0; tries < 100; tries++) {
      const now = await program.session.executeAsync<string>(
        `const done = arguments[arguments.length - 1];
         requestAnimationFrame(() => requestAnimationFrame(() => {
           const view = window.__lumvikStage.view;
           const r = view.canvas.getBoundingClientRect();
           const host = view.canvas.parentElement;
           done(JSON.stringify({
             moving: view.cam.animating || view.cam.userMoving,
             sized: Math.floor(host.clientWidth) === view.passes.cssSize.width && Math.floor(host.clientHeight) === view.passes.cssSize.height,
             pose: view.cam.cameraPose(),
             projection: Array.from(view.camera.projectionMatrix.elements),
             box: [r.left, r.top, r.width, r.height, window.innerWidth, window.innerHeight],
           }));
         }));`,
      );
      const sample = JSON.parse(now) as { moving: boolean; sized: boolean };
      if (!sample.moving && sample.sized && now === last) return;
      last = now;
      await new Promise((done) => setTimeout(done, 100));
    }
    throw new Error("the stage never came to rest");
  }

  /** Waits for the placing state (Add Objects closed, the placing bar shown), then a still stage. */
  async function placingReady(): Promise<void> {
    await program.session.waitFor(`return !document.querySelector(".add-fixtures, .add-objects") && !!document.querySelector(".placing-bar");`, 15_000);
    await cameraAtRest();
  }

  /** Mean brightness (r + g + b) of page rectangles in the window's screenshot. */
  const brightness = (boxes: { left: number; top: number; right: number; bottom: number }[]): Promise<number[]> =>
    measureScreenshot<number[]>(
      program,
      `${JSON.stringify(boxes)}.map((b) => {
        const s = c.width / window.innerWidth;
        const x = Math.max(0, Math.round(b.left * s)), y = Math.max(0, Math.round(b.top * s));
        const w = Math.max(1, Math.min(c.width - x, Math.round((b.right - b.left) * s)));
        const h = Math.max(1, Math.min(c.height - y, Math.round((b.bottom - b.top) * s)));
        const d = g.getImageData(x, y, w, h).data;
        let sum = 0;
        for (let i = 0; i < d.length; i += 4) sum += d[i] + d[i + 1] + d[i + 2];
        return sum / (d.length / 4);
      })`,
    );

  /**
   * Where each wash's light would show: for the hung one the column from its lens down to the
   * floor below it, for the one on the floor the column above it.
   */
  async function beamBoxes(hungX: number, hungZ: number): Promise<{ left: number; top: number; right: number; bottom: number }[]> {
    const column = async (from: V3, to: V3) => {
      const [a, b] = [await pagePoint(from), await pagePoint(to)];
      return { left: Math.min(a.x, b.x) - 30, right: Math.max(a.x, b.x) + 30, top: Math.min(a.y, b.y), bottom: Math.max(a.y, b.y) + 20 };
    };
    return [await column([hungX, 2.7, hungZ], [hungX, 0, hungZ]), await column([2.5, 2.5, 0.5], [2.5, 0.2, 0.5])];
  }

  /** The two beams' brightness once it has settled on what `accept` wants (or after 20 s). */
  async function settledBeams(boxes: Awaited<ReturnType<typeof beamBoxes>>, accept: (b: number[]) => boolean): Promise<number[]> {
    const until = Date.now() + 20_000;
    let last = await brightness(boxes);
    while (!accept(last) && Date.now() < until) {
      await new Promise((done) => setTimeout(done, 300));
      last = await brightness(boxes);
    }
    return last;
  }

  function saveScreenshot(name: string, png: Buffer): void {
    mkdirSync(resultsDir, { recursive: true });
    writeFileSync(join(resultsDir, `${name}.png`), png);
  }

  /** Replaces a field's text as a user does: click, select all, type, Enter. */
  async function retype(xpath: string, text: string): Promise<void> {
    await program.session.click(xpath);
    await program.session.keys(xpath, "\uE009a");
    await program.session.keys(xpath, `${text}\uE007`);
  }

  /** Back to the stage's own summary: the focus out of any field, then Escape drops the selection. */
  async function selectNothing(): Promise<void> {
    await program.session.execute(`document.activeElement?.blur?.();`);
    await program.session.press("\uE00C");
    await program.session.waitFor(`return !!document.querySelector(".inspector-body .stage-inspector");`, 10_000);
  }

  it("builds a rig of a truss and a repatched wash through the editor, lit by Art-Net and kept through Undo and Redo", async () => {
    const { session } = program;
    const failing = async (e: unknown) => (saveScreenshot("e2e-show-building-failure", await session.screenshot()), Promise.reject(e));

    // The show, saved as a file the program reads when the editor starts again.
    await session.waitFor(`return document.getElementById("root")?.childElementCount > 0;`, 30_000);
    expect(await invoke(session, "save_show", { id: "my-venue", show })).toEqual({ ok: null });
    await session.reload();
    await session.waitFor(
      `const s = document.querySelector(".editor-stage");
       return s && s.dataset.show === "my-venue" && s.dataset.fixtures === "2" && s.dataset.visible === "true" && !!s.querySelector("canvas") && !!window.__lumvikStage;`,
      30_000,
    );

    // The stage's Check names both washes, each sharing channels with the other.
    const lines = await session
      .waitFor<string[]>(
        `const lines = [...document.querySelectorAll(".inspector-check-list li")].map((li) => li.textContent.replace(/\\s+/g, " ").trim());
         return lines.length === 2 ? lines : null;`,
        15_000,
      )
      .catch(failing);
    expect(lines).toEqual(["Left wash Shares channels with Right wash", "Right wash Shares channels with Left wash"]);

    // A truss from Add Objects, put where the stage's floor is clicked behind the washes.
    await openAddObject(session);
    await session.type(".add-objects-search", "goalpost");
    await session.click(`.add-objects [data-entry="truss"]`);
    await session.click(`//*[contains(concat(' ', normalize-space(@class), ' '), ' add-objects ')]${button("Add")}`);
    // Measured once the stage shows what the click will meet: the panels' framing settled
    // after Add Objects closed, and the camera still.
    await placingReady();
    const spot = await pagePoint([0, 0, trussZ]);
    // From the centre of the canvas's part inside the window, where the driver's offsets start.
    const fromCentre = await session.execute<[number, number]>(
      `const r = document.querySelector(".viewport-canvas").getBoundingClientRect();
       const left = Math.max(0, r.left), right = Math.min(window.innerWidth, r.right);
       const top = Math.max(0, r.top), bottom = Math.min(window.innerHeight, r.bottom);
       return [Math.round(arguments[0] - (left + right) / 2), Math.round(arguments[1] - (top + bottom) / 2)];`,
      spot.x,
      spot.y,
    );
    await clickStageToPlace(session, fromCentre).catch(failing);
    const withTruss = await saved((doc) => (doc.objects ?? []).some((o: { kind: string }) => o.kind === "truss"));
    const truss = withTruss.objects.find((o: { kind: string }) => o.kind === "truss");
    // Where the click was, on the placing grid of 5 cm.
    expect(Math.abs(truss.position[0])).toBeLessThanOrEqual(0.1);
    expect(Math.abs(truss.position[2] - trussZ)).toBeLessThanOrEqual(0.1);
    const [trussX, , z] = truss.position as V3;

    // The new truss is selected: its width typed in the inspector.
    await session.waitFor(`return !!document.evaluate(arguments[0], document, null, XPathResult.FIRST_ORDERED_NODE_TYPE, null).singleNodeValue;`, 10_000, inspectorInput("Width"));
    await retype(inspectorInput("Width"), "4 m");
    await saved((doc) => doc.objects.find((o: { id: string }) => o.id === truss.id)?.params?.width === 4);

    // The left wash, chosen from the Check, hung under the truss: the light on the truss
    // slides along it, so its gizmo has no z handle.
    await selectNothing();
    await session.click(`//ul[contains(@class,'inspector-check-list')]${button("Left wash")}`);
    await session.waitFor(`return document.evaluate(arguments[0], document, null, XPathResult.FIRST_ORDERED_NODE_TYPE, null).singleNodeValue?.value === "Left wash";`, 10_000, inspectorInput("Name"));
    await session.click(`${inspectorInput("Placement", "select")}/option[normalize-space(.)='Hanging under the truss']`);
    const hung = fixtureIn(await saved((doc) => fixtureIn(doc, "left").attach?.to === truss.id), "left");
    // Hung where it stood across the stage, under the beam of a truss 2.95 m high.
    expect(hung).toMatchObject({ placement: "hanging", attach: { to: truss.id, mount: "under" } });
    const t0 = hung.attach.t;
    expect(t0).toBeCloseTo(-1 - trussX, 4);
    expect(hung.position).toEqual([-1, 2.805, z].map((v) => expect.closeTo(v, 4)));
    await session.waitFor(`const h = window.__lumvikStage.view.editor.editing.gizmoHandles(); return !!h && h.x && !h.y && !h.z;`, 10_000);

    // Slid along the truss with the gizmo's x handle, towards the truss's middle.
    await cameraAtRest();
    const { handle, centre, middle } = await stage(
      `return { handle: view.editor.editing.gizmoHandlePoint("X"), centre: view.editor.screenPosition("left"), middle: view.editor.objectScreenPosition(arguments[0]) };`,
      truss.id,
    );
    const along = { x: handle.x - centre.x, y: handle.y - centre.y };
    const length = Math.hypot(along.x, along.y);
    const towards = Math.sign(along.x * (middle.x - centre.x) + along.y * (middle.y - centre.y)) || 1;
    const reach = (towards * 110) / length;
    await session.drag(handle, [{ x: handle.x + along.x * reach, y: handle.y + along.y * reach }]);
    const slid = fixtureIn(await saved((doc) => Math.abs(fixtureIn(doc, "left").attach.t - t0) > 0.2), "left");
    expect(slid.attach).toMatchObject({ to: truss.id, mount: "under" });
    expect(slid.attach.t).toBeGreaterThan(t0);
    // Within the 4 m truss's usable half length, still under its beam.
    expect(slid.attach.t).toBeLessThanOrEqual(1.75);
    expect(slid.position[1]).toBeCloseTo(2.805, 4);
    expect(slid.position[2]).toBeCloseTo(z, 4);
    saveScreenshot("e2e-show-building-slid", await session.screenshot());

    // Repatched to universe 2, address 101: the Check has nothing left to say.
    await retype(inspectorInput("Universe"), "2");
    await retype(inspectorInput("Address"), "101");
    await saved((doc) => fixtureIn(doc, "left").universe === 1 && fixtureIn(doc, "left").address === 101);
    await selectNothing();
    expect(await session.execute(`return document.querySelector(".inspector-check-list");`)).toBeNull();

    // Art-Net on port address 1 lights the hung wash, and only it.
    const hungX = slid.position[0];
    await cameraAtRest();
    const boxes = await beamBoxes(hungX, z);
    // The dark and lit looks are compared pixel by pixel: the quality ladder stays on the rung
    // it has reached, so no step between them changes the whole picture.
    await session.execute(`window.__lumvikStage.view.frames.budget = null;`);
    await session.waitFor(`return window.__lumvikStage.view.passes.warmup.programs.pending === 0;`, 60_000);
    sendUniverse2([]);
    await new Promise((done) => setTimeout(done, 2000));
    const dark = await brightness(boxes);
    sendUniverse2(washOn);
    const lit = await settledBeams(boxes, (b) => b[0] > dark[0] + 20);
    saveScreenshot("e2e-show-building-lit", await session.screenshot());
    expect(lit[0]).toBeGreaterThan(dark[0] + 20);
    expect(Math.abs(lit[1] - dark[1])).toBeLessThan((lit[0] - dark[0]) / 3);

    // Undo twice (address, then universe) puts it back on port address 0: dark again, still
    // hung where it was slid. Redo twice lights it.
    for (let i = 0; i < 2; i++) await session.click(toolbarButton("Undo"));
    const undone = fixtureIn(await saved((doc) => fixtureIn(doc, "left").universe === 0), "left");
    expect(undone).toMatchObject({ universe: 0, address: 1, attach: { to: truss.id, mount: "under", t: slid.attach.t } });
    const unlit = await settledBeams(boxes, (b) => b[0] < dark[0] + 8);
    expect(unlit[0]).toBeLessThan(dark[0] + 8);
    for (let i = 0; i < 2; i++) await session.click(toolbarButton("Redo"));
    const relit = await settledBeams(boxes, (b) => b[0] > dark[0] + 20);
    expect(relit[0]).toBeGreaterThan(dark[0] + 20);

    // show.json holds the final document.
    const final = await saved((doc) => fixtureIn(doc, "left").universe === 1 && fixtureIn(doc, "left").address === 101);
    expect(final.objects.filter((o: { kind: string }) => o.kind === "truss")).toEqual([
      expect.objectContaining({ id: truss.id, params: expect.objectContaining({ width: 4 }) }),
    ]);
    expect(fixtureIn(final, "left")).toMatchObject({ universe: 1, address: 101, placement: "hanging", attach: { to: truss.id, mount: "under", t: slid.attach.t } });
    expect(fixtureIn(final, "right")).toMatchObject({ universe: 0, address: 5, position: [2.5, 0, 0.5], placement: "floor" });
    // A long walk through the editor: on a loaded machine it outlasts the files' 90 s.
  }, 300_000);
});

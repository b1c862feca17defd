import { beforeAll, beforeEach, describe, expect, it } from "vitest";
import type { Page } from "playwright-core";
import { screenshot } from "../support";
import { useStagePage } from "./stagePage";

type V3 = [number, number, number];

// Editing on the stage page in Chromium: clicks, boxes and gizmo drags with a real pointer,
// placing and aiming, point spots and the point tag. The stage's callbacks are recorded in
// the page; the show never changes (nothing applies the edits here).
const fixture = (id: string, fixtureId: string, modeId: string, position: V3, extra: Record<string, unknown> = {}) => ({
  id, name: id, fixtureId, modeId, universe: 0, address: 1, position, rotation: [0, 0, 0], ...extra,
});
const object = (id: string, kind: string, position: V3, params: Record<string, unknown> = {}) => ({ id, kind, ref: "", position, rotation: [0, 0, 0], params });

const editShow = {
  version: 15,
  haze: 0.2,
  roomLight: 0.6,
  updatedAt: "2026-01-01T00:00:00.000Z",
  fixtures: [
    fixture("par", "generic/par-rgb", "4ch", [-3, 0, 1]),
    fixture("hung", "generic/spot", "3ch", [0, 2.8, -2], { placement: "hanging", attach: { to: "truss", mount: "under", t: 0.5 } }),
    fixture("upright", "generic/spot", "3ch", [4, 3, -3]),
  ],
  objects: [
    object("truss", "truss", [0, 0, -2], { width: 6, height: 3 }),
    object("box-a", "box", [2, 0, 1.5], { w: 1, h: 1, d: 1 }),
    object("box-b", "box", [2, 0, 4], { w: 1, h: 0.5, d: 1 }),
  ],
};

describe("editing on the stage", () => {
  const stage = useStagePage(editShow);
  let page: Page;
  beforeAll(() => {
    page = stage.page;
  });

  // A fixed camera, the show's selection cleared and every callback recorded in `__events`.
  beforeEach(async () => {
    await page.evaluate(() => {
      const view = window.__stage!.view;
      view.cam.setCamera([0, 5, 11], [0, 1, 0]);
      view.editor.editing.setPlacing(null);
      view.editor.editing.setTool("translate");
      view.editor.editing.setSelected(null);
      view.editor.aiming.setPointSpots([]);
      view.editor.aiming.setPointThrows([]);
      const events: unknown[][] = [];
      (window as unknown as { __events: unknown[][] }).__events = events;
      const record = (name: string) => (...args: unknown[]) => events.push([name, ...args]);
      Object.assign(view.editor.editing.callbacks, {
        onSelect: record("select"),
        onToggleSelect: record("toggle"),
        onBoxSelect: record("box"),
        onTransform: record("transform"),
        onPlace: record("place"),
        onPointAt: record("pointAt"),
        onDragPreview: record("preview"),
      });
      view.frames.step(performance.now());
    });
  });

  const events = () => page.evaluate(() => (window as unknown as { __events: unknown[][] }).__events);
  const project = (p: V3) => page.evaluate((q) => window.__stage!.project(q[0], q[1], q[2]), p);
  const step = () => page.evaluate(() => window.__stage!.view.frames.step(performance.now()));

  async function drag(from: { x: number; y: number }, path: { x: number; y: number }[], during?: () => Promise<void>): Promise<void> {
    await page.mouse.move(from.x, from.y);
    await page.mouse.down();
    for (const p of path) await page.mouse.move(p.x, p.y, { steps: 4 });
    await during?.();
    await page.mouse.up();
  }

  it("deselects on a press and release 3 pixels apart on the empty stage", async () => {
    await page.evaluate(() => window.__stage!.view.editor.editing.setSelected("box-a"));
    const empty = await project([-5, 0, 4]);
    await drag(empty, [{ x: empty.x + 3, y: empty.y }]);
    expect(await events()).toContainEqual(["select", null]);
  });

  it("box-selects a light only when the box covers all of it", async () => {
    const par = await project([-3, 0.15, 1]);
    await page.keyboard.down("Shift");
    await drag({ x: par.x - 60, y: par.y - 60 }, [{ x: par.x + 60, y: par.y + 60 }]);
    await drag({ x: par.x - 60, y: par.y - 60 }, [{ x: par.x, y: par.y + 60 }]);
    await page.keyboard.up("Shift");
    const boxes = (await events()).filter((e) => e[0] === "box").map((e) => e[1] as string[]);
    expect(boxes).toHaveLength(2);
    expect(boxes[0]).toContain("par");
    expect(boxes[1]).not.toContain("par");
  });

  it("gives a light on a truss no z handle, a light on the floor both", async () => {
    const handles = await page.evaluate(() => {
      const view = window.__stage!.view;
      view.editor.editing.setSelected("hung");
      const hung = view.editor.editing.gizmoHandles();
      view.editor.editing.setSelected("par");
      const par = view.editor.editing.gizmoHandles();
      view.editor.editing.setTool("rotate");
      const rotate = view.editor.editing.gizmoHandles();
      return { hung, par, rotate };
    });
    expect(handles.hung).toEqual({ x: true, y: false, z: false });
    expect(handles.par).toEqual({ x: true, y: false, z: true });
    // An uplight tilts as well as turns.
    expect(handles.rotate).toEqual({ x: true, y: true, z: false });
  });

  it("redraws an object dragged back to where it started, still selected", async () => {
    await page.evaluate(() => window.__stage!.view.editor.editing.setSelected("box-a"));
    await step();
    const handle = (await page.evaluate(() => window.__stage!.view.editor.editing.gizmoHandlePoint("X")))!;
    expect(handle).not.toBeNull();
    let midway: number | null = null;
    await drag(handle, [{ x: handle.x + 80, y: handle.y }], async () => {
      midway = await page.evaluate(() => window.__stage!.objects.objectRoot("box-a")!.position.x);
    });
    await page.evaluate(() => window.__stage!.view.editor.editing.setSelected("box-a"));
    await step();
    const back = (await page.evaluate(() => window.__stage!.view.editor.editing.gizmoHandlePoint("X")))!;
    await drag(back, [{ x: back.x + 80, y: back.y }, { x: back.x, y: back.y }]);
    const after = await page.evaluate(() => {
      const view = window.__stage!.view;
      return { x: window.__stage!.objects.objectRoot("box-a")!.position.x, selected: view.editor.editing.selection.id, handles: view.editor.editing.gizmoHandles() };
    });
    expect(midway).toBeGreaterThan(2.2);
    const transforms = (await events()).filter((e) => e[0] === "transform");
    expect(transforms).toHaveLength(2);
    expect((transforms[0][2] as V3)[0]).toBeGreaterThan(2.2);
    expect(transforms[1].slice(1, 4)).toEqual(["box-a", [2, 0, 1.5], [0, 0, 0]]);
    // The first drag was never applied: the object is drawn where the show has it.
    expect(after).toEqual({ x: 2, selected: "box-a", handles: { x: true, y: true, z: true } });
    expect((await events()).at(-1)).toEqual(["preview", null]);
  });

  it("takes a handle a few pixels off its shaft, never one seen end-on, and a knob before the arc under it", async () => {
    const axisUnder = async (p: { x: number; y: number }) => {
      await page.mouse.move(p.x, p.y);
      return page.evaluate(() => window.__stage!.view.editor.editing.gizmoAxis);
    };
    await page.evaluate(() => window.__stage!.view.editor.editing.setSelected("box-a"));
    await step();
    await screenshot(page, "stage-gizmo-translate");
    // Halfway along the x shaft, 5 pixels off it: still the x handle, and a drag moves along x.
    const centre = await project([2, 0, 1.5]);
    const button = (await page.evaluate(() => window.__stage!.view.editor.editing.gizmoHandlePoint("X")))!;
    const along = { x: button.x - centre.x, y: button.y - centre.y };
    const length = Math.hypot(along.x, along.y);
    const off = { x: centre.x + along.x * 0.55 - (along.y / length) * 5, y: centre.y + along.y * 0.55 + (along.x / length) * 5 };
    expect(await axisUnder(off)).toBe("X");
    await drag(off, [{ x: off.x + along.x, y: off.y + along.y }]);
    const [, , position] = (await events()).find((e) => e[0] === "transform")! as [string, string, V3];
    expect(position[0]).toBeGreaterThan(2.2);
    expect(position[2]).toBe(1.5);

    // Looking along x: the x arrow is hidden, and where its button would be takes no x handle.
    await page.evaluate(() => {
      const view = window.__stage!.view;
      view.cam.setCamera([9, 0.4, 1.5], [2, 0.4, 1.5]);
      view.editor.editing.setSelected("box-a");
      view.frames.step(performance.now());
    });
    expect(await page.evaluate(() => window.__stage!.view.editor.editing.gizmoHandlePoint("X"))).toBeNull();
    expect(await axisUnder(await project([2.3, 0, 1.5]))).not.toBe("X");
    expect(await page.evaluate(() => window.__stage!.view.editor.editing.gizmoHandlePoint("Z"))).not.toBeNull();

    // From above in rotate mode, the tilt knob lies just inside the turn circle: a pointer on
    // the knob's outer edge, over the circle too, takes the knob.
    await page.evaluate(() => {
      const view = window.__stage!.view;
      view.cam.setCamera([-3, 9, 1.05], [-3, 0, 1]);
      view.editor.editing.setTool("rotate");
      view.editor.editing.setSelected("par");
      view.frames.step(performance.now());
    });
    await screenshot(page, "stage-gizmo-rotate");
    const middle = await project([-3, 0, 1]);
    const knob = (await page.evaluate(() => window.__stage!.view.editor.editing.gizmoHandlePoint("X")))!;
    // The knob's centre lies 0.38 out from the middle, the circle 0.5: aim at 0.46.
    const edge = { x: middle.x + ((knob.x - middle.x) * 0.46) / 0.38, y: middle.y + ((knob.y - middle.y) * 0.46) / 0.38 };
    expect(await axisUnder(edge)).toBe("X");
    const turnKnob = (await page.evaluate(() => window.__stage!.view.editor.editing.gizmoHandlePoint("Y")))!;
    expect(await axisUnder(turnKnob)).toBe("Y");
    await page.mouse.move(0, 0);
  });

  it("carries the rest of the selection with a dragged object and reports the group", async () => {
    await page.evaluate(() => window.__stage!.view.editor.editing.setSelected("box-a", ["par", "box-b"]));
    await step();
    const handle = (await page.evaluate(() => window.__stage!.view.editor.editing.gizmoHandlePoint("X")))!;
    let moved: { par: number; boxB: number } | null = null;
    await drag(handle, [{ x: handle.x + 80, y: handle.y }], async () => {
      moved = await page.evaluate(() => ({
        par: window.__stage!.view.editor.editing.host.light("par")!.visual.root.position.x,
        boxB: window.__stage!.objects.objectRoot("box-b")!.position.x,
      }));
    });
    const transform = (await events()).find((e) => e[0] === "transform")!;
    const group = transform[4] as { ids: string[]; shift: V3; turnDeg: number };
    const shift = (transform[2] as V3)[0] - 2;
    expect(group.ids.sort()).toEqual(["box-b", "par"]);
    expect(group.shift[0]).toBeCloseTo(shift, 5);
    expect(group.turnDeg).toBe(0);
    expect(moved!.par).toBeCloseTo(-3 + shift, 1);
    expect(moved!.boxB).toBeCloseTo(2 + shift, 1);
    // Nothing applied the move: the next show puts everything back.
    await page.evaluate(() => {
      const s = window.__stage!;
      s.setObjects([...s.objects.shown]);
      s.view.editor.editing.host.light("par")!.visual.root.position.set(-3, 0, 1);
    });
  });

  it("snaps a dragged object to its neighbours with guides, and not with Alt held", async () => {
    await page.evaluate(() => window.__stage!.view.editor.editing.setSelected("box-a"));
    await step();
    // A few centimetres along x: well within snapping distance of box-b's edges.
    const [a, b] = [await project([2, 0, 1.5]), await project([2.04, 0, 1.5])];
    const nudge = b.x - a.x;
    const guidesWhileDragging = async (alt: boolean) => {
      const handle = (await page.evaluate(() => window.__stage!.view.editor.editing.gizmoHandlePoint("X")))!;
      if (alt) await page.keyboard.down("Alt");
      let guides = -1;
      await drag(handle, [{ x: handle.x + nudge, y: handle.y }], async () => {
        guides = await page.evaluate(() => window.__stage!.view.editor.editing.guidesShown);
      });
      if (alt) await page.keyboard.up("Alt");
      return guides;
    };
    // box-b lines up with box-a on x: any small drag along x snaps back onto it.
    expect(await guidesWhileDragging(false)).toBeGreaterThan(0);
    expect(await guidesWhileDragging(true)).toBe(0);
    expect(await page.evaluate(() => window.__stage!.view.editor.editing.guidesShown)).toBe(0);
  });

  it("aims at a wall with the wall's normal, and places on the floor plane through it", async () => {
    const wall = await project([1, 1, -4]);
    await page.evaluate(() => window.__stage!.view.editor.editing.setPlacing("aim"));
    await page.mouse.click(wall.x, wall.y);
    await page.evaluate(() => window.__stage!.view.editor.editing.setPlacing("place"));
    await page.mouse.click(wall.x, wall.y);
    const [aim, place] = (await events()).filter((e) => e[0] === "pointAt" || e[0] === "place");
    expect(aim[0]).toBe("pointAt");
    const point = aim[1] as V3;
    const normal = aim[2] as V3;
    expect(point[2]).toBeCloseTo(-4, 1);
    expect(normal[2]).toBeGreaterThan(0.99);
    expect(place[0]).toBe("place");
    const [, x, z, objectId, y] = place as [string, number, number, string | null, number];
    expect([objectId, y]).toEqual([null, 0]);
    expect(z).toBeLessThan(-4);
    expect(Math.abs(x)).toBeLessThan(3);
  });

  it("places on a truss beam with the truss as the carrier", async () => {
    const beam = await project([1, 3, -2]);
    await page.evaluate(() => window.__stage!.view.editor.editing.setPlacing("place"));
    await page.mouse.click(beam.x, beam.y);
    const place = (await events()).find((e) => e[0] === "place")!;
    // On the beam (its middle line, or the face of the beam the ray meets first).
    expect(place[3]).toBe("truss");
    expect(Math.abs((place[4] as number) - 3)).toBeLessThan(0.15);
  });

  it("draws an unreachable spot in the warning colour and one past a wall flat", async () => {
    const shown = await page.evaluate(() => {
      const view = window.__stage!.view;
      view.editor.aiming.setPointSpots([
        { id: "hung", point: [1, 0, 1], selected: true, mark: false },
        { id: "upright", point: [4.3, 0, -2.8], selected: false, mark: false },
        { id: "hung", point: [0, 1, -6], selected: false, mark: false },
      ]);
      view.frames.step(performance.now());
      return view.editor.aiming.pointSpotsShown();
    });
    await screenshot(page, "stage-edit-spots");
    expect(shown.map((s) => [s.color, s.flat])).toEqual([
      ["selected", false],
      ["warning", false],
      ["other", true],
    ]);
  });

  it("aims heads at a point and lands their beams on the first surface on the way", async () => {
    const result = await page.evaluate(() => {
      const view = window.__stage!.view;
      const aims = view.editor.aimsToward([4.3, 0, -2.8], ["hung", "upright", "par"]);
      const behindWall = view.editor.landings([{ id: "hung", point: [0, 1, -6] }]).get("hung")!;
      const onFloor = view.editor.landings([{ id: "hung", point: [1, 0, 1] }]).get("hung")!;
      return { aimed: [...aims.keys()], landings: [behindWall, onFloor] };
    });
    // The upright head cannot tip that far down; the par does not aim at all.
    expect(result.aimed).toEqual(["hung"]);
    expect(result.landings[0][2]).toBeCloseTo(-4, 3);
    result.landings[1].forEach((v, i) => expect(v).toBeCloseTo([1, 0, 1][i], 6));
  });

  it("flips the point tag to the outline's left near the right edge", async () => {
    const sideAt = async (fx: number) =>
      page.evaluate((fraction) => {
        const view = window.__stage!.view;
        view.editor.aiming.callbacks.pointTagText = (info) => ({ first: ["", `${info.distance.toFixed(1)} m`, ""], surface: info.surface?.kind ?? null, title: "" });
        const rect = view.canvas.getBoundingClientRect();
        const hit = view.editor.editing.surfaceUnder(rect.left + rect.width * fraction, rect.top + rect.height * 0.75)!;
        view.editor.aiming.setPointThrows([{ id: "hung", point: hit.point }]);
        const tag = document.querySelector<HTMLElement>(".stage-tag")!;
        return { side: tag.dataset.side, text: view.editor.aiming.pointTagShown(), outlines: view.editor.aiming.pointOutlines().length };
      }, fx);
    const middle = await sideAt(0.6);
    const edge = await sideAt(0.97);
    await screenshot(page, "stage-edit-tag");
    expect(middle).toMatchObject({ side: "right", outlines: 1 });
    expect(middle.text).toMatch(/ m\nfloor$/);
    expect(edge.side).toBe("left");
  });
});

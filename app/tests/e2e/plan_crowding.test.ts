import { describe, expect, it } from "vitest";

import { clickElement, openAddObject, plantShow, saveWindowLook, useProgram } from "./support";

// A crowded floor plan as a new user meets it, the guide still open: six heads with long names
// side by side, whose labels must not run into each other; the plan's zoom buttons and the
// placing bar, which nothing of the guide may cover.

const button = (text: string) => `//button[normalize-space(.)='${text}']`;

function plant(home: string, count: number): void {
  const fixtures = Array.from({ length: count }, (_, i) => ({
    id: `h${i}`,
    name: `RGBW moving head wash ${i + 1}`,
    fixtureId: "test/unknown",
    modeId: "8ch",
    universe: 0,
    address: 1 + 16 * i,
    position: [-1.5 + 0.6 * i, 2.5, -1],
    rotation: [0, 0, 0],
  }));
  plantShow(home, "club", "Club", { fixtures });
}

// The rectangles two selectors' shown elements cover that overlap, as text.
const OVERLAPS = `
  const boxes = (s) => [...document.querySelectorAll(s)].filter((e) => e.getClientRects().length > 0).map((e) => [e, e.getBoundingClientRect()]);
  const out = [];
  for (const [a, r] of boxes(arguments[0])) for (const [b, q] of boxes(arguments[1])) {
    if (r.left < q.right && q.left < r.right && r.top < q.bottom && q.top < r.bottom) out.push((a.getAttribute("aria-label") || a.className) + " under " + (b.className || b.tagName));
  }
  return out;`;

describe("a crowded floor plan with the guide open", () => {
  const program = useProgram(undefined, { prepare: (home) => plant(home, 6) });

  it("keeps the heads' labels apart and the plan's zoom buttons clear of the guide", async () => {
    const { session } = program;
    await session.waitFor(`return document.querySelector(".editor-stage")?.dataset.fixtures === "6";`, 60_000);
    // The guide, opened again from the More menu as a new user who wants it back does.
    await clickElement(session, ".top-bar button[aria-label='More']");
    await clickElement(session, "[role='menuitem']", "Get Started");
    await session.waitFor(`return !!document.querySelector(".guide-card");`, 30_000);
    await clickElement(session, ".top-bar .camera-buttons button:last-child");
    await session.waitFor(`return !!document.querySelector(".floor-plan-canvas[data-zoom]");`, 15_000);
    // Zoomed in by the plan's own button, clicked by the X pointer, until the names are drawn.
    for (let i = 0; i < 12; i++) {
      const zoom = await session.execute<number>(`return Number(document.querySelector(".floor-plan-canvas").dataset.zoom);`);
      if (zoom >= 90) break;
      await clickElement(session, `.floor-plan-zoom button[aria-label='Zoom in']`);
      await session.waitFor(`return Number(document.querySelector(".floor-plan-canvas").dataset.zoom) > arguments[0];`, 5_000, zoom);
    }
    saveWindowLook("plan-labels");
    // The labels' boxes as the plan lays them out, and their texts as it draws them.
    const labels = await session.execute<{ x: number; y: number; w: number; h: number; lines: string[]; drawn: number }[]>(
      `const g = document.createElement("canvas").getContext("2d");
       g.font = "11px Inter Variable, Inter, sans-serif";
       return JSON.parse(document.querySelector(".floor-plan-canvas").dataset.labels)
         .map((l) => ({ ...l, drawn: Math.max(...(l.lines ?? [""]).map((t) => g.measureText(t).width)) }));`,
    );
    expect(labels.length).toBeGreaterThan(2);
    expect(labels.filter((l) => l.drawn > l.w), "labels drawn wider than their boxes").toEqual([]);
    const clashes = labels.flatMap((a, i) => labels.slice(i + 1).filter((b) => a.x < b.x + b.w && b.x < a.x + a.w && a.y < b.y + b.h && b.y < a.y + a.h));
    expect(clashes).toEqual([]);
    // Zoom buttons: none lies under the guide's card, and the X pointer's click reaches them.
    expect(await session.execute<string[]>(OVERLAPS, ".floor-plan-zoom button", ".guide-card")).toEqual([]);
    const zoom = await session.execute<number>(`return Number(document.querySelector(".floor-plan-canvas").dataset.zoom);`);
    await clickElement(session, `.floor-plan-zoom button[aria-label='Zoom out']`);
    await session.waitFor(`return Number(document.querySelector(".floor-plan-canvas").dataset.zoom) < arguments[0];`, 5_000, zoom);
  });

});

describe("placing on the first start, the guide open in the middle of the stage", () => {
  const program = useProgram();

  it("keeps the placing bar clear of the guide's stepper", async () => {
    const { session } = program;
    await session.waitFor(`return !!document.querySelector(".guide-card .guide-stepper");`, 60_000);
    await openAddObject(session);
    await session.type(".add-objects-search", "goalpost");
    await session.click(`.add-objects [data-entry="truss"]`);
    await session.click(`//*[contains(concat(' ', normalize-space(@class), ' '), ' add-objects ')]${button("Add")}`);
    await session.waitFor(`return !!document.querySelector(".placing-bar");`, 15_000);
    saveWindowLook("placing-bar-and-guide");
    expect(await session.execute<string[]>(OVERLAPS, ".placing-bar", ".guide-card")).toEqual([]);
    // Its way out takes the X pointer's click.
    await clickElement(session, ".placing-bar button");
    await session.waitFor(`return !document.querySelector(".placing-bar");`, 10_000);
  });
});

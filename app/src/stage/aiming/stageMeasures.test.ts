import { describe, expect, it } from "vitest";
import type { DragPreview } from "../../render/editing/editCallbacks";
import type { ShowFixture, ShowObject } from "../../show/showDocument";
import { genericStage } from "../../show/space";
import type { PointTagInfo } from "../../render/aiming/pointThrows";
import { pointTagText } from "./pointTag";
import { measureItems, roomChip, stageMeasure, surfaceObjects } from "./stageMeasures";

const fixture = (id: string, position: [number, number, number], extra: Partial<ShowFixture> = {}): ShowFixture => ({
  id, name: id, fixtureId: "unknown/light", modeId: "1ch", universe: 0, address: 1, position, rotation: [0, 0, 0], ...extra,
});
const object = (id: string, kind: string, position: [number, number, number], params: ShowObject["params"] = {}, extra: Partial<ShowObject> = {}): ShowObject => ({
  id, kind, ref: "", position, rotation: [0, 0, 0], params, ...extra,
});

describe("the stage's measures", () => {
  const objects = [
    object("table", "table", [3, 0, 2], { chairs: 8 }),
    object("festoon", "festoon", [0, 0, 0], { length: 6, height: 3 }),
    object("box", "box", [-3, 0.5, 0], { w: 1, h: 1, d: 1 }),
    object("gone", "box", [0, 0, 0], { w: 1, h: 1, d: 1 }, { hidden: true }),
  ];

  it("measures a table with chairs by its top, and the chairs as its outer diameter", () => {
    const table = measureItems([], objects, () => undefined).find((i) => i.id === "table")!;
    expect(table).toMatchObject({ round: true, halfW: 0.9, outerDiameter: 3, top: 0.76 });
    const { chip } = stageMeasure(measureItems([], objects, () => undefined), genericStage, { selected: ["table"], hovered: null, spot: null, pointing: false }, "metric");
    expect(chip).toMatchObject({ name: "Round table", detail: "⌀ 1.8 m · 3 m with chairs" });
  });

  it("follows a gizmo drag: the dragged item and the group it carries", () => {
    const preview: DragPreview = {
      id: "a", position: [1, 0, 0], rotation: [0, 0, 0],
      group: { ids: ["b"], pivot: [0, 0, 0], shift: [1, 0, 0], turnDeg: 90 },
    };
    const items = measureItems([fixture("a", [0, 0, 0]), fixture("b", [1, 0, 0]), fixture("c", [2, 0, 0])], [], () => undefined, preview);
    const at = (id: string) => items.find((i) => i.id === id)!;
    expect([at("a").x, at("a").z]).toEqual([1, 0]);
    // Turned a quarter about the dragged item's start, then shifted with it.
    expect(at("b").x).toBeCloseTo(1, 9);
    expect(at("b").z).toBeCloseTo(-1, 9);
    expect([at("c").x, at("c").z]).toEqual([2, 0]);
  });

  it("lands beams on visible objects with a footprint, never on a festoon", () => {
    const surfaces = surfaceObjects(objects);
    expect(surfaces.map((s) => s.id)).toEqual(["table", "box"]);
    expect(surfaces[1]).toMatchObject({ y0: 0.5, y1: 1.5, round: false });
  });

  it("measures the spot being aimed while pointing, and nothing of the selection then", () => {
    const items = measureItems([fixture("a", [0, 0, 0])], objects, () => undefined);
    const focus = { selected: ["a"], hovered: null, spot: { point: [0, 2, -4] as [number, number, number], normal: [0, 0, 1] as [number, number, number] }, pointing: true };
    const { marks, chip } = stageMeasure(items, genericStage, focus, "metric");
    expect(chip).toBeNull();
    // The room's width and height, and the spot's drop to the floor.
    expect(marks.map((m) => m.label)).toEqual(["14 m", "5 m", "2 m"]);
  });

  it("names the room with its size, in the user's units", () => {
    expect(roomChip(genericStage, "metric")).toEqual({ name: "Generic stage", detail: "14 × 12 m" });
    expect(roomChip({ ...genericStage, roof: "pitched", heightM: 4, ridgeM: 7 }, "imperial").detail).toBe("46' × 39' · 22' 11.5\" high");
  });
});

describe("the point tag", () => {
  const pointTag = (info: Omit<PointTagInfo, "id" | "size"> & { size: { short: number; long: number } | null }) =>
    pointTagText({ id: "head", ...info, size: info.size && { ...info.size, longEnds: [[0, 0, 0], [0, 0, 0]], shortEnds: [[0, 0, 0], [0, 0, 0]] } }, "metric", (id) => (id === "box" ? "Riser" : null));
  it.each<[string, Parameters<typeof pointTag>[0], { first: string[]; surface: string | null }]>([
    ["a spot on the floor", { distance: 6.25, size: { short: 1.1, long: 1.6 }, surface: { kind: "floor" } }, { first: ["", "6.25 m", " · spot 1.1 × 1.6 m"], surface: "Floor" }],
    ["a beam on the back wall, size unknown", { distance: 8, size: null, surface: { kind: "wall", wall: "back", height: 2.5 } }, { first: ["", "8 m", ""], surface: "Back wall · 2.5 m up" }],
    ["a box's side", { distance: 3, size: null, surface: { kind: "side", id: "box", height: 0.4 } }, { first: ["", "3 m", ""], surface: "Riser · 0.4 m up" }],
    ["nothing known under it", { distance: 3, size: null, surface: null }, { first: ["", "3 m", ""], surface: null }],
  ])("tells %s", (_, info, expected) => {
    expect(pointTag(info)).toMatchObject(expected);
  });
});

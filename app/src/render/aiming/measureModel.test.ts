import { describe, expect, it } from "vitest";
import { roomOf, genericStage } from "../../show/space";
import { roomMarks, selectionMeasure, spotMeasure, type Formatters, type MeasureItem } from "./measureModel";

const fmt: Formatters = {
  length: (m) => `${m.toFixed(2)} m`,
  size: (w, d) => `${w.toFixed(1)} × ${d.toFixed(1)}`,
  items: (n) => `${n} items`,
  up: (h) => `${h} up`,
  withChairs: (d) => `${d} with chairs`,
  high: (h) => `${h} high`,
};
const item = (id: string, x: number, z: number, half: number, extra: Partial<MeasureItem> = {}): MeasureItem => ({
  id, name: id, light: false, x, z, halfW: half, halfD: half, footprint: true, foot: 0, top: 1, hidden: false, truss: false, hangsFrom: null, round: false, outerDiameter: null, ...extra,
});
const room = roomOf(genericStage);

describe("measures", () => {
  it("measures from a light to the light beside it, then past it to the table", () => {
    const items = [item("a", 0, 0, 0.1, { light: true }), item("b", 1, 0, 0.1, { light: true }), item("table", 3, 0, 0.9, { round: true })];
    const right = selectionMeasure(["a"], items, room, fmt).marks.filter((m) => m.to[0] > m.from[0]);
    expect(right.map((m) => m.label)).toEqual(["0.80 m", "2.00 m"]);
    // The second measuring point is moved clear of the first.
    expect(Math.abs(right[1].from[2] - right[0].from[2])).toBeCloseTo(0.3, 9);
  });

  it("measures to the walls where nothing stands, and leaves out what the item hangs from", () => {
    const items = [item("box", 0, 0, 0.5), item("truss", 0, -2, 3, { truss: true }), item("riser", 0, 2, 1, { foot: 0 }), item("on", 0, 2, 0.2, { hangsFrom: "riser" })];
    const marks = selectionMeasure(["on"], items, room, fmt).marks;
    const labels = new Map(marks.map((m) => [m.to[0] < m.from[0] ? "left" : m.to[0] > m.from[0] ? "right" : m.to[2] < m.from[2] ? "back" : "front", m.label]));
    // Not to the riser it stands on: to the box behind it and to the room's edges.
    expect(labels.get("back")).toBe("1.30 m");
    expect(labels.get("left")).toBe("6.80 m");
  });

  it("gives the chip of one item, several items, and a drop line from a raised one", () => {
    const table = item("table", 0, 0, 0.9, { round: true, outerDiameter: 3 });
    expect(selectionMeasure(["table"], [table], room, fmt).chip).toMatchObject({ name: "table", detail: "⌀ 1.80 m · 3.00 m with chairs" });
    const raised = item("head", 1, 1, 0.1, { light: true, foot: 2.5, top: 2.9 });
    const one = selectionMeasure(["head"], [raised], room, fmt);
    expect(one.chip?.detail).toBe("2.50 m up");
    expect(one.marks.at(-1)).toEqual({ from: [1, 2.5, 1], to: [1, 0, 1], label: "2.50 m" });
    expect(selectionMeasure(["table", "head"], [table, raised], room, fmt).chip).toMatchObject({ name: "2 items", detail: "2.0 × 2.0" });
  });

  it("measures a spot's gaps on the floor and its drop when raised", () => {
    expect(spotMeasure([0, 0, 0], [0, 1, 0], [], room, fmt)).toHaveLength(4);
    expect(spotMeasure([0, 1, -4], [0, 0, 1], [], room, fmt)).toEqual([{ from: [0, 1, -4], to: [0, 0, -4], label: "1.00 m" }]);
  });

  it("marks the room's width and height on its back wall", () => {
    expect(roomMarks(room, fmt).map((m) => m.label)).toEqual(["14.00 m", "5.00 m"]);
    expect(roomMarks(roomOf({ ...genericStage, backWall: false }), fmt)).toEqual([]);
  });
});

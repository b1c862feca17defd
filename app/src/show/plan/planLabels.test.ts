import { describe, expect, it } from "vitest";
import { boxesOverlap, boxInside, type Box } from "./planGeometry";
import { placeLabel } from "./planLabels";

const area: Box = { x: 0, y: 0, w: 400, h: 300 };
const symbolBox = (x: number, y: number, s: number): Box => ({ x: x - s, y: y - s, w: 2 * s, h: 2 * s });

describe("fixture labels on the paper plan", () => {
  it("puts a lone label just below its symbol, without a leader", () => {
    const taken = [symbolBox(100, 100, 3)];
    const { box, leader } = placeLabel({ x: 100, y: 100, size: 3, width: 30 }, area, taken);
    expect(box).toEqual({ x: 85, y: 104.5, w: 30, h: 13.5 });
    expect(leader).toBeNull();
  });

  it("gives a crowd of fixtures labels that overlap neither each other nor any symbol", () => {
    const symbols = Array.from({ length: 16 }, (_, i) => ({ x: 150 + (i % 4) * 6, y: 120 + Math.floor(i / 4) * 6 }));
    const taken = symbols.map(({ x, y }) => symbolBox(x, y, 2.5));
    const labels = symbols.map(({ x, y }) => placeLabel({ x, y, size: 2.5, width: 28 }, area, taken));
    const boxes = labels.map((l) => l.box);
    boxes.forEach((a, i) => {
      expect(boxInside(a, area)).toBe(true);
      boxes.slice(i + 1).forEach((b) => expect(boxesOverlap(a, b)).toBe(false));
      symbols.forEach(({ x, y }) => expect(boxesOverlap(a, symbolBox(x, y, 2.5))).toBe(false));
    });
    expect(labels.filter((l) => l.leader !== null).length).toBeGreaterThan(0);
  });

  it("moves a label inside the area when every candidate falls outside", () => {
    const small: Box = { x: 0, y: 0, w: 40, h: 16 };
    const { box } = placeLabel({ x: 20, y: 8, size: 3, width: 30 }, small, []);
    expect(boxInside(box, small)).toBe(true);
  });

  it("takes the first candidate inside the area when none is free", () => {
    const taken: Box[] = [{ x: 0, y: 0, w: 400, h: 300 }];
    const { box } = placeLabel({ x: 200, y: 150, size: 3, width: 30 }, area, taken);
    expect(box.y).toBe(154.5);
  });
});

import { describe, expect, it } from "vitest";
import { applySnap, type SnapBox } from "./snap";

const box = (x0: number, x1: number, z0 = 0, z1 = 1): SnapBox => ({ min: [x0, 0, z0], max: [x1, 1, z1] });

describe("snapping to neighbours", () => {
  it.each<[string, SnapBox, number]>([
    ["left edge onto a right edge 0.08 m away", box(2.08, 3.08, 5, 6), -0.08],
    ["centre onto a centre", box(0.55, 1.55, 5, 6), -0.05],
    ["nothing past 0.1 m", box(2.15, 3.15, 5, 6), 0],
  ])("moves the %s", (_, moved, shift) => {
    const result = applySnap(moved, [0], [box(0, 2, -3, -2)]);
    expect(result.shift[0]).toBeCloseTo(shift, 9);
    expect(result.guides.length).toBe(shift === 0 ? 0 : 1);
  });

  it("takes the closest pair on each moved axis and draws a guide at the matched coordinate", () => {
    const result = applySnap(box(2.05, 3.05, 0.97, 1.97), [0, 2], [box(0, 2, -3, -2), box(10, 11, 2, 3)]);
    expect(result.shift[0]).toBeCloseTo(-0.05, 9);
    expect(result.shift[2]).toBeCloseTo(0.03, 9);
    expect(result.guides[0].from[0]).toBe(2);
    expect(result.guides[0].to).toEqual([2, 0.5, -2.5]);
    expect(result.guides[1].from[2]).toBe(2);
  });

  it("leaves axes the gizmo does not move alone", () => {
    expect(applySnap(box(2.05, 3.05), [2], [box(0, 2, 5, 6)]).shift).toEqual([0, 0, 0]);
  });
});

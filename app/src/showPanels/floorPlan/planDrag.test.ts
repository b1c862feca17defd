import { describe, expect, it } from "vitest";
import { dragSelection, turnTowards } from "./planDrag";

const item = (id: string, x: number, z: number, half = 0.5) => ({ id, x, z, halfW: half, halfD: half });

describe("dragging on the plan", () => {
  it("snaps the leader to the step, then lines the selection up with a neighbour's edge", () => {
    const leader = item("a", 0, 0);
    // Wanted at 1.03: the step puts it at 1.05, its right edge 1.55 then meets the neighbour's left edge 1.5.
    const drag = dragSelection(leader, [leader], [item("n", 2, 3)], 1.03, 0, false);
    expect(drag.dx).toBeCloseTo(1);
    expect(drag.dz).toBeCloseTo(0);
    expect(drag.guides).toHaveLength(1);
    expect(dragSelection(leader, [leader], [], 1.03, 0.011, true)).toMatchObject({ dx: 1.03, dz: 0.011 });
  });

  it.each([
    [0, 1, false, 0],
    [1, 0, false, 90],
    [0, -1, false, 180],
    [-1, -0.0001, false, -90],
    [1, 1.03, false, 45],
    [1, 1.03, true, 44],
  ])("turns towards (%d, %d) (free %s) by %d°", (x, z, free, turn) => {
    expect(turnTowards({ x: 0, z: 0 }, x, z, free)).toBe(turn);
  });
});

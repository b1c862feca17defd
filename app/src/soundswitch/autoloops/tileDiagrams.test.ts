import { describe, expect, it } from "vitest";
import { defaultsOf, effectMenu } from "../../show/sceneRecords/effectCatalogue";
import { diagramGrid, orderDots, shapePath } from "./tileDiagrams";

const UNLIT = "rgba(255, 255, 255, 0.1)";
const FULL = "rgba(244, 241, 232, 1)";

describe("tile diagrams", () => {
  it("draws a forward chase as one lit cell walking left to right, the same every time", () => {
    const grid = diagramGrid({ kind: "forward-chase", ...defaultsOf("forward-chase") })!;
    // Quarter-bar pulses: each light lights in turn, one beat each, four beats a round.
    expect(grid.map((row) => row.map((cell) => (cell === UNLIT ? "." : "#")).join(""))).toEqual(["#...#...", ".#...#..", "..#...#.", "...#...#"]);
    expect(grid[0][0]).toBe(FULL);
    expect(diagramGrid({ kind: "forward-chase", ...defaultsOf("forward-chase") })).toEqual(grid);
  });

  it("draws random kinds from the seeded engine, so a tile never changes", () => {
    const options = { kind: "random-intensity" as const };
    const first = diagramGrid(options)!;
    expect(diagramGrid(options)).toEqual(first);
    // Sixteenth levels differ within a beat: drawn as four bands.
    expect(first[0][0]).toMatch(/^linear-gradient\(to right, rgba\(244, 241, 232, [0-9.]+\) 0% 25%, /);
  });

  it("colours cells with the effect's colour, and one cell per beat for strobes", () => {
    const drop = diagramGrid({ kind: "color-drop", color: [0, 60, 255] })!;
    expect(drop[0]).toEqual(Array(8).fill("rgba(0, 60, 255, 1)"));
    const periodic = diagramGrid({ kind: "periodic-strobe" })!;
    expect(periodic[2]).toEqual([FULL, UNLIT, UNLIT, UNLIT, FULL, UNLIT, UNLIT, UNLIT]);
  });

  it("has no grid for palettes, Positions and movements, whose tiles draw otherwise", () => {
    const kinds = effectMenu()
      .filter((c) => diagramGrid(c.entries[0].options) === null)
      .map((c) => c.category);
    expect(kinds).toEqual(["Palettes", "Position", "Movement"]);
  });

  it("draws a shape's path in 97 points of its box, and order dots brightest first", () => {
    const points = shapePath(0).split(" ");
    expect(points).toHaveLength(97);
    expect([points[0], points[24]]).toEqual(["80,17", "50,30"]);
    expect(shapePath(12)).toBe("");
    expect(orderDots("left-to-right")).toEqual([1, 0.84, 0.68, 0.52, 0.36, 0.2]);
    expect(orderDots("center-out")).toEqual([0.2, 0.6, 1, 1, 0.6, 0.2]);
  });
});

import { describe, expect, it } from "vitest";
import { boxesOverlap } from "../../show/plan/planGeometry";
import { cutInMiddle, screenLabels, type LabelledSymbol } from "./screenLabels";

const head = (id: string, x: number, y: number, name = `RGBW moving head wash ${id}`): LabelledSymbol => ({ id, x, y, r: 8, lines: [name, `U1 · ${id}`] });
const overlaps = (boxes: { x: number; y: number; w: number; h: number }[]) =>
  boxes.flatMap((a, i) => boxes.slice(i + 1).filter((b) => boxesOverlap(a, b)).map((b) => [a, b]));

describe("the on-screen plan's labels", () => {
  it("puts a lone label under its symbol, whole", () => {
    const [label] = screenLabels([head("1", 200, 200)], 40);
    expect(label.lines).toEqual(["RGBW moving head wash 1", "U1 · 1"]);
    expect(label.y).toBeGreaterThan(208);
    expect(label.x + label.w / 2).toBeCloseTo(200);
  });

  it("moves a label that would run into its neighbour's, so both stay whole and apart", () => {
    const labels = screenLabels([head("1", 200, 200), head("5", 300, 200)], 40);
    expect(labels.map((l) => l.lines[0])).toEqual(["RGBW moving head wash 1", "RGBW moving head wash 5"]);
    expect(labels[1].y).toBeLessThan(200);
    expect(overlaps(labels)).toEqual([]);
  });

  it("shortens names in a crowded row, keeping their different ends, and never overlaps", () => {
    // Heads 60 px apart in a row: whole names fit for every other one, above and below.
    const symbols = [1, 2, 3, 4, 5, 6].map((n) => head(String(n), 140 + 60 * n, 200));
    const labels = screenLabels(symbols, 40);
    const symbolBoxes = symbols.map((s) => ({ x: s.x - s.r, y: s.y - s.r, w: 2 * s.r, h: 2 * s.r }));
    expect(overlaps([...labels, ...symbolBoxes])).toEqual([]);
    const cut = labels.filter((l) => l.lines[0].includes("…"));
    expect(cut.length).toBeGreaterThan(0);
    for (const l of cut) expect(l.lines[0]).toMatch(new RegExp(`${l.id}$`));
  });

  it("always gives previewed items theirs, and none below 16 pixels a metre", () => {
    const previewed = { ...head("9", 200, 200), preview: true, r: 1 };
    expect(screenLabels([head("1", 200, 200), previewed], 40).map((l) => l.id)).toContain("9");
    expect(screenLabels([head("1", 200, 200)], 15)).toEqual([]);
  });

  it("measures with the plan's own measure when given one", () => {
    const [label] = screenLabels([head("1", 200, 200)], 40, (text) => text.length * 10);
    expect(label.w).toBe(230);
  });
});

describe("cutting a name in its middle", () => {
  it.each([
    ["RGBW moving head wash 1", 12, "RGBW…wash 1"],
    ["Par 1", 12, "Par 1"],
    ["abcdefgh", 6, "ab…fgh"],
  ])("%s to %i characters gives %s", (text, length, cut) => {
    expect(cutInMiddle(text, length)).toBe(cut);
    expect(cutInMiddle(text, length).length).toBeLessThanOrEqual(length);
  });
});

import { describe, expect, it } from "vitest";
import { readField, steppedValue } from "./fieldValues";

describe("typed inspector fields", () => {
  it.each([
    // text, kind, units, min, max, while typing, when left
    ["1.25", "length", "metric", -20, 20, 1.25, 1.25],
    ["125 cm", "length", "metric", -20, 20, 1.25, 1.25],
    ["-3", "length", "metric", -20, 20, -3, -3],
    ["5'6", "length", "imperial", 0, 10, 1.6764, 1.6764],
    ["5' 6\"x", "length", "imperial", 0, 10, null, null],
    ["5''6'", "length", "imperial", 0, 10, null, null],
    ["abc", "length", "metric", 0, 10, null, null],
    ["", "length", "metric", 0, 10, null, null],
    ["   ", "angle", "metric", -360, 360, null, null],
    ["25", "length", "metric", -20, 20, null, 20],
    ["-25", "length", "metric", -20, 20, null, -20],
    ["45°", "angle", "metric", -360, 360, 45, 45],
    ["−90", "angle", "metric", -90, 90, -90, -90],
    ["12.7", "whole", "metric", 1, 512, 13, 13],
    ["0", "whole", "metric", 1, 512, null, 1],
    ["1e3", "whole", "metric", 1, 512, null, null],
  ] as const)("reads %j as a %s: %s typing, %s when left", (text, kind, units, min, max, typing, left) => {
    const typed = readField(text, kind, units, min, max, false);
    const final = readField(text, kind, units, min, max, true);
    if (typing === null) expect(typed).toBeNull();
    else expect(typed).toBeCloseTo(typing, 4);
    if (left === null) expect(final).toBeNull();
    else expect(final).toBeCloseTo(left, 4);
  });

  it("steps a dragged value by whole steps within the limits", () => {
    expect(steppedValue(1.02, 3, 0.05, 0, 10)).toBe(1.15);
    expect(steppedValue(355, 4, 5, -360, 360)).toBe(360);
    expect(steppedValue(0.1, -9, 0.05, 0, 10)).toBe(0);
  });
});

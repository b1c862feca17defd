import { afterEach, describe, expect, it, vi } from "vitest";
import {
  clampLength,
  defaultUnits,
  formatFeetInches,
  formatLength,
  formatPoint,
  formatRoomSize,
  formatSizes,
  nudgeSteps,
  parseLength,
  trimNumber,
} from "./units";

describe("feet and inches", () => {
  it.each<[number, boolean, string]>([
    [1, false, `3' 3.5"`],
    [0.3048, false, `1'`],
    [-0.5, false, `-1' 7.5"`],
    [0.006, false, `0"`],
    [-0.006, false, `0"`],
    [0.0127, false, `0.5"`],
    [0.0127, true, `1"`],
    [1, true, `3'3"`],
    [1.8288, false, `6'`],
    [0.2, false, `8"`],
  ])("%d m (whole inches: %s) reads %s", (metres, whole, text) => {
    expect(formatFeetInches(metres, whole)).toBe(text);
  });
});

describe("formatting lengths", () => {
  it.each<[string, string, string]>([
    ["trimNumber 2.50", trimNumber(2.5), "2.5"],
    ["trimNumber 3.00", trimNumber(3), "3"],
    ["trimNumber of a tiny negative", trimNumber(-0.001), "0"],
    ["metric length", formatLength(2.345, "metric"), "2.35 m"],
    ["metric length, 1 decimal", formatLength(2, "metric", 1), "2 m"],
    ["imperial length", formatLength(1, "imperial"), `3' 3.5"`],
    ["small sizes in cm", formatSizes([0.3, 0.45], "metric"), "30 × 45 cm"],
    ["large sizes in m", formatSizes([12.4, 3.25], "metric"), "12 × 3.3 m"],
    ["99.5 cm rounds to a metre", formatSizes([0.995], "metric"), "1 m"],
    ["imperial sizes in whole inches", formatSizes([1, 0.3048], "imperial"), `3'3" × 1'`],
    ["metric point", formatPoint(1.25, -3, "metric"), "1.3, -3.0 m"],
    ["imperial point", formatPoint(0.3048, 1, "imperial"), `1', 3' 3.5"`],
    ["metric room", formatRoomSize([12, 8.5, 4.25], "metric"), "12 × 8.5 × 4.25 m"],
    ["imperial room", formatRoomSize([12, 8.5], "imperial"), `39' × 28'`],
  ])("%s", (_, actual, expected) => {
    expect(actual).toBe(expected);
  });
});

describe("parsing typed lengths", () => {
  const feet56 = 5 * 0.3048 + 6 * 0.0254;
  it.each<[string, "metric" | "imperial", number | null]>([
    [`5'6`, "imperial", feet56],
    [`5' 6"`, "metric", feet56],
    ["5 ft 6 in", "imperial", feet56],
    ["5ft6", "metric", feet56],
    ["5’ 6”", "imperial", feet56],
    ["66in", "imperial", feet56],
    ["66''", "metric", feet56],
    ["66 inches", "metric", feet56],
    ["2 feet", "metric", 0.6096],
    ["1 foot", "metric", 0.3048],
    ["2", "metric", 2],
    ["2", "imperial", 0.6096],
    [".5", "metric", 0.5],
    ["  1.5 M ", "metric", 1.5],
    ["120 cm", "imperial", 1.2],
    ["35mm", "metric", 0.035],
    ["-2 m", "metric", -2],
    ["\u22121'", "imperial", -0.3048],
    ["- 3", "metric", -3],
    ["1,5", "metric", null],
    ["2 yd", "imperial", null],
    ["", "metric", null],
    ["   ", "imperial", null],
    ["5'6'7", "imperial", null],
    ["1.2.3", "metric", null],
    ["abc", "metric", null],
    ["1e3", "metric", null],
  ])("%j in %s units", (text, units, metres) => {
    const parsed = parseLength(text, units);
    if (metres === null) expect(parsed).toBeNull();
    else expect(parsed).toBeCloseTo(metres, 9);
  });

  it("gives null for a number too large to be finite", () => {
    expect(parseLength("9".repeat(400), "metric")).toBeNull();
  });
});

describe("clamping and nudging", () => {
  it.each<[number, number, number, number | null]>([
    [5, 0, 10, 5],
    [10.01, 0, 10, 10],
    [-0.0127, 0, 10, 0],
    [10.02, 0, 10, null],
    [-0.013, 0, 10, null],
  ])("%d into [%d, %d]", (value, min, max, expected) => {
    expect(clampLength(value, min, max)).toBe(expected);
  });

  it("nudges by an inch and a foot, or 5 and 50 cm", () => {
    expect(nudgeSteps("imperial")).toEqual({ small: 0.0254, large: 0.3048 });
    expect(nudgeSteps("metric")).toEqual({ small: 0.05, large: 0.5 });
  });
});

describe("default units", () => {
  it.each<[string, string[], string]>([
    ["American English", ["en-US"], "imperial"],
    ["English alone (likely the US)", ["en"], "imperial"],
    ["British English", ["en-GB"], "metric"],
    ["Burmese of Myanmar", ["my-MM"], "imperial"],
    ["German", ["de"], "metric"],
    ["no language", [], "metric"],
    ["an unreadable language", ["not a locale!"], "metric"],
  ])("%s", (_, languages, units) => {
    expect(defaultUnits(languages)).toBe(units);
  });
});

describe("the stored units", () => {
  afterEach(() => {
    vi.unstubAllGlobals();
    vi.resetModules();
  });

  it("reads only valid values and keeps a fallback when storage refuses a write", async () => {
    const store = new Map<string, string>([["lumvik-units", "furlongs"]]);
    let refuse = false;
    vi.stubGlobal("localStorage", {
      getItem: (key: string) => store.get(key) ?? null,
      setItem: (key: string, value: string) => {
        if (refuse) throw new Error("quota");
        store.set(key, value);
      },
      removeItem: (key: string) => store.delete(key),
    });
    vi.stubGlobal("navigator", { languages: ["de-DE"] });
    vi.resetModules();
    const { currentUnits, setUnits } = await import("./units");
    expect(currentUnits()).toBe("metric");
    setUnits("imperial");
    expect(store.get("lumvik-units")).toBe("imperial");
    refuse = true;
    setUnits("metric");
    expect(currentUnits()).toBe("metric");
    expect(store.get("lumvik-units")).toBe("imperial");
  });
});

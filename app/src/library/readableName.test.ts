import { describe, expect, it } from "vitest";
import { readableName } from "./readableName";

describe("readable names", () => {
  it.each([
    ["warmWhite", "Warm white"],
    ["derbyColor2", "Derby color 2"],
    ["redFine", "Red fine"],
    ["colorTemperature", "Color temperature"],
    ["gobo2", "Gobo 2"],
    ["uv", "UV"],
    ["rgb", "RGB"],
    ["uvIntensity", "UV intensity"],
    ["colorUv", "Color UV"],
    ["rgbFine", "RGB fine"],
    ["uv2", "UV 2"],
    // Only whole words: longer words that begin the same way keep their own spelling.
    ["rgbw", "Rgbw"],
    ["uvw", "Uvw"],
    ["ultraviolet", "Ultraviolet"],
    ["", ""],
  ])("%s reads %s", (name, words) => {
    expect(readableName(name)).toBe(words);
  });
});

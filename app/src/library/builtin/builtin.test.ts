import { describe, expect, it } from "vitest";
import { runCheck } from "../checks";
import { compileMode } from "../compile";
import type { Check, FixtureProfile } from "../profile";
import { validateProfile } from "../validate";
import { BUILT_IN_PROFILES, GENERIC_PROFILES } from "./index";

// The generic templates: id, category and each mode's channel count.
const TABLE: [string, string, number[]][] = [
  ["generic/par-rgb", "uplight", [3, 4, 5, 7]],
  ["generic/par-rgbw", "uplight", [4, 5, 6, 8]],
  ["generic/uplight-rgbwa-uv", "uplight", [6, 7, 8, 10]],
  ["generic/pixel-tube-rgb", "pixel-tube", [3, 5, 24, 26, 48]],
  ["generic/pixel-tube-rgbw", "pixel-tube", [4, 6, 32, 34, 64]],
  ["generic/wash-rgbw", "moving-head-wash", [9, 13]],
  ["generic/spot", "moving-head-spot", [11, 14]],
  ["generic/derby-rgbw", "derby", [6, 8]],
  ["generic/strobe", "flash", [2, 6]],
  ["generic/laser-rg", "laser", [3, 5]],
  ["generic/par-bar-4", "multi", [3, 5, 12, 14]],
  ["generic/effect-bar", "multi", [13]],
];

const vectors = BUILT_IN_PROFILES.flatMap((p) => (p.checks ?? []).map((c, i): [string, FixtureProfile, Check] => [`${p.id} #${i + 1} (${c.mode})`, p, c]));

function run(p: FixtureProfile, c: Check): string[] {
  const mode = p.modes.find((m) => m.id === c.mode);
  return runCheck(p, mode && compileMode(mode, p), c);
}

describe("built-in profiles", () => {
  it("are the twelve generic templates with their modes", () => {
    expect(GENERIC_PROFILES.map((p) => [p.id, p.category, p.modes.map((m) => compileMode(m, p).footprint)])).toEqual(TABLE);
    expect(GENERIC_PROFILES.every((p) => p.manufacturer === "Generic")).toBe(true);
  });

  it.each(BUILT_IN_PROFILES.map((p) => [p.id, p]))("%s passes the validator", (_id, p) => {
    expect(validateProfile(p)).toEqual([]);
  });

  it.each(vectors)("check %s", (_name, p, c) => {
    const mismatches = run(p, c);
    if (c.pending) expect(mismatches, `pending check now passes: ${c.pending}`).not.toEqual([]);
    else expect(mismatches).toEqual([]);
  });

  it("reports a failing or pending vector as mismatches, naming the field", () => {
    const p = GENERIC_PROFILES[0];
    expect(run(p, { mode: "3ch", dmx: { 1: 255 }, expect: { color: [0, 1, 0] }, pending: "a known gap" })).toEqual([
      "expect.color[0]: expected 0, got 1",
      "expect.color[1]: expected 1, got 0",
    ]);
    expect(run(p, { mode: "9ch", dmx: {}, expect: {} })).toEqual(["mode 9ch: no such mode"]);
  });
});

import { describe, expect, it } from "vitest";
import { parBar4 } from "../../library/builtin/bars";
import { head } from "../../library/builtin/common";
import { spot } from "../../library/builtin/heads";
import { parRgb } from "../../library/builtin/pars";
import { pixelTubeRgb } from "../../library/builtin/tubes";
import { compileMode } from "../../library/compile";
import type { FixtureProfile, Mode } from "../../library/profile";
import { compiledModeOf } from "./compiledModes";
import { visualKey } from "./preview/visualKey";
import { editorProblems } from "./problems";

// What the editor keeps from one edit to the next must change exactly when its inputs do:
// a kept preview visual or compiled mode that missed a change would show the old fixture.

const keyOf = (profile: FixtureProfile, mode = 0): string => visualKey(profile, compileMode(profile.modes[mode], profile));
const withMode = (profile: FixtureProfile, change: (mode: Mode) => Mode): FixtureProfile => ({ ...profile, modes: profile.modes.map((m, i) => (i === 0 ? change(m) : m)) });

describe("the preview's visual key", () => {
  const tube: FixtureProfile = { ...pixelTubeRgb, modes: pixelTubeRgb.modes.filter((m) => m.id === "24ch") };
  const cases: [string, FixtureProfile, (p: FixtureProfile) => FixtureProfile, boolean][] = [
    ["the model renamed", tube, (p) => ({ ...p, manufacturer: "Acme", model: "Long tube", notes: "n", description: "d" }), false],
    ["the mode renamed", tube, (p) => withMode(p, (m) => ({ ...m, name: "Other" })), false],
    ["a wheel slot renamed", spot, (p) => ({ ...p, wheels: { ...p.wheels, colorWheel: { ...p.wheels!.colorWheel, slots: p.wheels!.colorWheel.slots.map((s, i) => (i === 1 ? { ...s, name: "Crimson" } : s)) } } }), false],
    ["a light of the bar renamed", parBar4, (p) => ({ ...p, units: p.units!.map((u, i) => (i === 0 ? { ...u, name: "Left" } : u)) }), false],
    ["a pixel's channel given another function", tube, (p) => withMode(p, (m) => ({ ...m, blocks: m.blocks.map((b) => (b.part === "cells" ? { ...b, channels: ["white", ...b.channels.slice(1)] } : b)) })), true],
    ["pixels added", tube, (p) => withMode(p, (m) => ({ ...m, blocks: m.blocks.map((b) => (b.part === "cells" ? { ...b, repeat: (b.repeat ?? 1) + 1 } : b)) })), true],
    ["the body made longer", tube, (p) => ({ ...p, physical: { ...p.physical, lengthMm: 2000 } }), true],
    ["a wheel slot recoloured", spot, (p) => ({ ...p, wheels: { ...p.wheels, colorWheel: { ...p.wheels!.colorWheel, slots: p.wheels!.colorWheel.slots.map((s, i) => (i === 1 ? { ...s, hex: "#00ff00" } : s)) } } }), true],
    ["a light of the bar moved", parBar4, (p) => ({ ...p, units: p.units!.map((u, i) => (i === 0 ? { ...u, positionMm: [0, 100, 0] as [number, number, number] } : u)) }), true],
  ];
  it.each(cases.map(([what, profile, change, rebuilt]) => ({ what: `${what}: ${rebuilt ? "built again" : "kept"}`, profile, change, rebuilt })))(
    "$what",
    ({ profile, change, rebuilt }) => expect(keyOf(change(profile)) !== keyOf(profile)).toBe(rebuilt),
  );
});

describe("compiled modes kept per mode", () => {
  it("keeps the compiled mode while the mode and what it reads are the same, and compiles it again when they change", () => {
    const draft: FixtureProfile = { ...spot, modes: spot.modes.map((m) => ({ ...m })) };
    const first = compiledModeOf(draft, draft.modes[1]);
    expect(first).not.toBeNull();
    expect(compiledModeOf({ ...draft, description: "edited" }, draft.modes[1])).toBe(first);
    expect(compiledModeOf(withMode(draft, (m) => ({ ...m, name: "edited" })), draft.modes[1])).toBe(first);

    const unitsChanged = { ...parBar4, units: parBar4.units!.map((u) => ({ ...u, kind: "flash" as const })) };
    const bar = compiledModeOf(parBar4, parBar4.modes[1]);
    const again = compiledModeOf(unitsChanged, parBar4.modes[1]);
    expect(again).not.toBe(bar);
    expect(again?.units.map((u) => u.fixture.category)).toEqual(["flash", "flash", "flash", "flash"]);

    const edited = { ...draft.modes[1], blocks: [head("dimmer", "red")] };
    expect(compiledModeOf(draft, edited)?.slots.map((s) => s.attr)).toEqual(["dimmer", "red"]);
  });

  it("reads a mode's same channels again when the kind of fixture changes", () => {
    const mode: Mode = { id: "m", name: "", blocks: [head("dimmer", "red", "dimmer")] };
    const par: FixtureProfile = { ...parRgb, modes: [mode] };
    const same = (profile: FixtureProfile) => editorProblems(profile).filter((p) => p.code === "same-channel").length;
    expect(same(par)).toBe(1);
    // A laser has no dimmer channel: the two are channels it doesn't draw.
    expect(same({ ...par, category: "laser" })).toBe(0);
    expect(same(par)).toBe(1);
  });
});

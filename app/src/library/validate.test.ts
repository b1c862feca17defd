import { describe, expect, it } from "vitest";
import { validateProfile } from "./validate";

type Json = Record<string, unknown>;

/** A small profile that passes; each case below damages one thing. */
function par(): Json {
  return {
    id: "user/test-par",
    manufacturer: "Test",
    model: "Par",
    category: "uplight",
    mount: "floor",
    physical: { sizeMm: [180, 180, 140], beamAngleDeg: 25 },
    modes: [{ id: "4ch", name: "4 channels", blocks: [{ part: "head", channels: ["dimmer", "red", "green", "blue"] }] }],
  };
}

function bar(): Json {
  return {
    ...par(),
    category: "multi",
    units: [
      { id: "par1", name: "Par 1", kind: "uplight", positionMm: [-200, 0, 0] },
      { id: "par2", name: "Par 2", kind: "uplight", positionMm: [200, 0, 0] },
    ],
    modes: [{ id: "6ch", name: "6 channels", blocks: [
      { part: "head", channels: ["red", "green", "blue"], unit: "par1" },
      { part: "head", channels: ["red", "green", "blue"], unit: ["par2"] },
    ] }],
  };
}

const mode = (extra: Json): Json[] => [{ id: "m", name: "M", blocks: [{ part: "head", channels: ["red"] }], ...extra }];
const blocks = (...b: unknown[]): Json[] => [{ id: "m", name: "M", blocks: b }];
const cells = (extra: Json): Json[] => blocks({ part: "cells", channels: ["red"], ...extra });
const wheel = (w: unknown): Json => ({ wheels: { gobo: w } });
const slots2 = [{ name: "open" }, { name: "dots", pattern: "dotCloud" }];
const ranges = (...r: Json[]): Json => ({ slots: slots2, ranges: r });
const full = (kind: string, extra: Json = {}): Json => ({ from: 0, to: 255, kind, ...extra });

// [what is wrong, the change to a good profile, the exact problems]
const cases: [string, (p: Json) => Json, string[]][] = [
  ["no id, manufacturer or model", (p) => ({ ...p, id: " ", manufacturer: undefined, model: 5 }), ["no id", "no manufacturer", "no model"]],
  ["description not text", (p) => ({ ...p, description: 3 }), ["description is not text"]],
  ["unknown category and mount", (p) => ({ ...p, category: "fogger", mount: "ceiling" }), ['unknown category "fogger"', 'unknown mount "ceiling"']],
  ["placements not a list", (p) => ({ ...p, placements: "floor" }), ["placements is not a list"]],
  ["unknown placement", (p) => ({ ...p, placements: ["floor", "roof"] }), ['unknown placement "roof"']],
  ["no physical data", (p) => ({ ...p, physical: [] }), ["no physical data"]],
  ["physical out of rule", (p) => ({ ...p, physical: {
    lengthMm: 0, diameterMm: 20001, lensMm: "5", standHeightMm: NaN, baseHeightMm: -1, tiltAxisMm: Infinity,
    sizeMm: [1, 2], beamAngleDeg: 181, zoomDeg: [0, 10], panDeg: 0, tiltDeg: 1081, panHomeDeg: 360, ledCount: 1.5,
  } }), [
    "lengthMm must be 1–20000 mm", "diameterMm must be 1–20000 mm", "lensMm must be 1–20000 mm",
    "standHeightMm must be 1–20000 mm", "baseHeightMm must be 1–20000 mm", "tiltAxisMm must be 1–20000 mm",
    "sizeMm must be [width, height, depth] in mm", "beamAngleDeg must be above 0 and at most 180",
    "zoomDeg must be two beam angles", "panDeg must be 1–1080°", "tiltDeg must be 1–1080°",
    "panHomeDeg must be between −360° and 360°", "ledCount must be a whole number from 1",
  ]],
  ["physical at its limits", (p) => ({ ...p, physical: { sizeMm: [0.001, 20000, 1], panHomeDeg: -359.9, ledCount: 2000, zoomDeg: [0.001, 180], panDeg: 1080 } }), []],
  ["housings empty", (p) => ({ ...p, housings: [] }), ["housings must list at least one color"]],
  ["housing faults", (p) => ({ ...p, housings: [
    { id: "black", label: "Black", hex: "#1b1c20" }, { label: "x", hex: "#000000" },
    { id: "black", label: " ", hex: "#12345" },
  ] }), ["a housing has no id", "housing black: listed twice", "housing black: no label", "housing black: hex must be like #1b1c20"]],
  ["shutter not a table", (p) => ({ ...p, shutter: [] }), ["shutter is not a table"]],
  ["rotations with no ranges", (p) => ({ ...p, rotations: { "head.rotation": [] } }), ["rotations head.rotation: no ranges"]],
  ["wheels not a table", (p) => ({ ...p, wheels: "x" }), ["wheels is not a table"]],
  ["a gap in a range table", (p) => ({ ...p, ...wheel(ranges({ from: 0, to: 15, kind: "slot", slot: 0 }, { from: 17, to: 255, kind: "slot", slot: 1 })) }),
    ["wheel gobo: nothing covers 16–16"]],
  ["an overlap", (p) => ({ ...p, ...wheel(ranges({ from: 0, to: 15, kind: "slot", slot: 0 }, { from: 15, to: 255, kind: "slot", slot: 1 })) }),
    ["wheel gobo, 15–255: overlaps"]],
  ["a short table", (p) => ({ ...p, ...wheel(ranges({ from: 0, to: 200, kind: "slot", slot: 0 })) }), ["wheel gobo: nothing covers 201–255"]],
  ["a backwards range stops the walk", (p) => ({ ...p, shutter: { "head.strobe": [{ from: 10, to: 5, kind: "open" }, { from: 3, to: 1, kind: "x" }] } }),
    ["shutter head.strobe: a range must go from one DMX value (0–255) up to another"]],
  ["range kinds and their fields", (p) => ({ ...p,
    shutter: { "head.strobe": [{ from: 0, to: 9, kind: "flicker" }, { from: 10, to: 255, kind: "strobe", hz: [1, 1001] }] },
    rotations: { "head.prism": [{ from: 0, to: 99, kind: "spin", rpm: [1] }, { from: 100, to: 255, kind: "index" }] },
  }), [
    'shutter head.strobe, 0–9: unknown kind "flicker"', "shutter head.strobe, 10–255: hz must be two rates, from 0",
    "rotations head.prism, 0–99: rpm must be two speeds", "rotations head.prism, 100–255: deg must be two angles",
  ]],
  ["wheel without slots", (p) => ({ ...p, ...wheel({ slots: [], ranges: [] }) }), ["wheel gobo: no slots"]],
  ["wheel slots and ranges", (p) => ({ ...p, ...wheel({ slots: [{ name: "" }, { name: "red", hex: "red" }], ranges: [
    { from: 0, to: 9, kind: "slot", slot: 2 }, { from: 10, to: 99, kind: "slots", width: 0 },
    { from: 100, to: 199, kind: "shakes", width: 8, first: 5 }, full("spin", { from: 200, rpm: [1, 2] }),
  ] }) }), [
    "wheel gobo, slot 0: no name", "wheel gobo, slot 1: hex must be like #ff8800",
    "wheel gobo, 0–9: no slot 2", "wheel gobo, 10–99: width must be above 0", "wheel gobo, 100–199: no slot 5",
  ]],
  ["no modes", (p) => ({ ...p, modes: [], units: [1] }), ["no modes"]],
  ["mode faults", (p) => ({ ...p, modes: [7, { id: "4ch", name: "a", blocks: [{ part: "head", channels: ["red"] }] },
    { id: "4ch", name: "", blocks: [{ part: "head", channels: ["red"] }] }, { name: "n" }] }),
    ["mode 1: not a mode", "mode 4ch: listed twice", "mode 4ch: no name", "mode 4: no id", "mode 4: no channels"]],
  ["block faults", (p) => ({ ...p, modes: blocks(null, { part: "lens", channels: [] }, { part: "head", channels: ["red", ""], repeat: 2, cellStart: 0 }) }), [
    "mode m, block 1: not a block", 'mode m, block 2: unknown part "lens"', "mode m, block 2: no channels",
    "mode m, block 3: a channel has no name", "mode m, block 3: only cells repeat", "mode m, block 3: only cells have a cellStart",
  ]],
  ["cells repeat not whole", (p) => ({ ...p, modes: cells({ repeat: 1.5 }) }), ["mode m, block 1: repeat must be a whole number from 1"]],
  ["cellStart 510 with repeat 2 fits", (p) => ({ ...p, modes: cells({ repeat: 2, cellStart: 510 }) }), []],
  ["cellStart 510 with repeat 3 does not", (p) => ({ ...p, modes: cells({ repeat: 3, cellStart: 510 }) }),
    ["mode m, block 1: cellStart and repeat must address cells within 0–511"]],
  ["block shutter table", (p) => ({ ...p, modes: blocks({ part: "head", channels: ["strobe"], shutter: { strobe: [full("wobble")] } }) }),
    ['mode m, block 1, shutter strobe, 0–255: unknown kind "wobble"']],
  ["512 channels fit", (p) => ({ ...p, modes: blocks({ part: "cells", channels: ["red", "green", "blue", "white", "amber", "uv", "lime", "dimmer"], repeat: 64 }) }), []],
  ["513 channels do not", (p) => ({ ...p, modes: blocks({ part: "cells", channels: ["red"], repeat: 512 }, { part: "head", channels: ["dimmer"] }) }),
    ["mode m: 513 channels, more than a universe (512)"]],
  ["a huge repeat", (p) => ({ ...p, modes: cells({ repeat: 1e9 }) }),
    ["mode m: 1000000000 channels, more than a universe (512)"]],
  ["mode numbers out of rule", (p) => ({ ...p, modes: mode({ strobeOffMax: 255, programOffMax: -1, mirrorZoomMin: 256, strobeHz: [20, 0], unverified: " " }) }), [
    "mode m: strobeOffMax must be a DMX value from -1 to 254", "mode m: programOffMax must be a DMX value from 0 to 255",
    "mode m: mirrorZoomMin must be a DMX value from 0 to 255", "mode m: strobeHz must be [slowest, fastest], from 0", "mode m: unverified must say why",
  ]],
  ["strobeOffMax -2 and strobeHz [0, 0]", (p) => ({ ...p, modes: mode({ strobeOffMax: -2, strobeHz: [0, 0] }) }),
    ["mode m: strobeOffMax must be a DMX value from -1 to 254", "mode m: strobeHz must be [slowest, fastest], from 0"]],
  ["strobeOffMax -1 and strobeHz [0, 20]", (p) => ({ ...p, modes: mode({ strobeOffMax: -1, strobeHz: [0, 20] }) }), []],
  ["retired modes", (p) => ({ ...p, retiredModes: { old: "gone", "4ch": "4ch" } }),
    ['retired mode old: replaced by unknown mode "gone"', "retired mode 4ch: is still a mode"]],
  ["units on a non-multi", (p) => ({ ...p, units: "whatever" }), [`has units but its category isn't "multi"`]],
];

const multiCases: [string, (p: Json) => Json, string[]][] = [
  ["units not a list", (p) => ({ ...p, units: {}, modes: mode({}) }),
    ["units must be a list", 'a "multi" fixture needs units', "mode m, block 1: names no unit"]],
  ["a unit listed twice", (p) => ({ ...p, units: [...(p.units as Json[]), (p.units as Json[])[0], (p.units as Json[])[0]] }), ['unit "par1" is listed twice']],
  ["a block naming an unknown unit", (p) => ({ ...p, modes: blocks({ part: "head", channels: ["red"], unit: "bar" }) }),
    ['mode m, block 1: unknown unit "bar"']],
  ["unit faults", (p) => ({ ...p, units: [...(p.units as Json[]), 4, {
    kind: "multi", positionMm: [0, 0], rotationDeg: [0, 0, 400], physical: 3, strobeOffMax: 300, strobeHz: [1],
    wheels: [],
  }, { id: "p3", name: "P3", kind: "derby", positionMm: [0, 0, 0], physical: { beamAngleDeg: 0 } }] }), [
    "a unit is not an object", "unit ?: no id", "unit ?: no name", 'unit ?: unknown kind "multi"',
    "unit ?: positionMm must be [right, up, front] in mm", "unit ?: rotationDeg must be three angles",
    "unit ?: physical is not an object", "unit ?: strobeOffMax must be a DMX value from -1 to 254",
    "unit ?: strobeHz must be [slowest, fastest], from 0", "unit ?: wheels is not a table",
    "unit p3: beamAngleDeg must be above 0 and at most 180",
  ]],
];

describe("validateProfile", () => {
  it("accepts a good profile and a good multi profile", () => {
    expect(validateProfile(par())).toEqual([]);
    expect(validateProfile(bar())).toEqual([]);
  });

  it.each([null, [], 5, "profile", undefined])("refuses %j as not a fixture profile", (value) => {
    expect(validateProfile(value)).toEqual(["not a fixture profile"]);
  });

  it.each(cases)("reports %s", (_what, change, problems) => {
    expect(validateProfile(change(par()))).toEqual(problems);
  });

  it.each(multiCases)("reports on a multi profile: %s", (_what, change, problems) => {
    expect(validateProfile(change(bar()))).toEqual(problems);
  });

  it("never changes the profile it checks", () => {
    const profile = bar();
    profile.housings = [{ id: "x", label: "", hex: "no" }];
    const before = structuredClone(profile);
    validateProfile(profile);
    expect(profile).toEqual(before);
  });

  it("turns hostile input into problems, never an exception", () => {
    const cyclic: Json = { ...par() };
    cyclic.category = cyclic; // a cycle inside a problem text
    expect(validateProfile(cyclic)[0]).toMatch(/^unknown category "\[object Object\]"$/);
    const throwing = new Proxy(par(), { get: () => { throw new Error("boom"); } });
    expect(validateProfile(throwing)).toEqual(["not a fixture profile"]);
    const huge = { ...par(), modes: [{ id: "m", name: "M", blocks: [{ part: "head", channels: new Array(100_000).fill("red") }] }] };
    expect(validateProfile(huge)).toEqual(["mode m: 100000 channels, more than a universe (512)"]);
    const nan = { ...par(), physical: { panDeg: NaN }, modes: mode({ strobeOffMax: NaN, strobeHz: [NaN, 20] }) };
    expect(validateProfile(nan)).toEqual([
      "panDeg must be 1–1080°", "mode m: strobeOffMax must be a DMX value from -1 to 254", "mode m: strobeHz must be [slowest, fastest], from 0",
    ]);
  });
});

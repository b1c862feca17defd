import { describe, expect, it, vi } from "vitest";
import { head, mode } from "../../../library/builtin/common";
import { spot } from "../../../library/builtin/heads";
import { compileMode } from "../../../library/compile";
import type { FixtureProfile, RangeTable, Wheel } from "../../../library/profile";
import { HOME, aimBytes, aimStep, aimValue, aimsOf, padAim } from "../aimPad";
import { FixtureTester } from "./fixtureTester";
import { jumpTargets, rateText, valueMeaning } from "../valueMeaning";
import { channelRuns, channelSection } from "./testerSections";
import { limitTable } from "./TablePicker";
import { openedValue } from "./openChannel";
import { modeValue, slotValueIn, spinScale, spinValueFor, wheelPickModes, wheelPlace } from "../wheelPicker";

const sixteen = mode([
  head("pan", "tilt", "panTiltSpeed", "dimmer", "strobe", "colorWheel", "gobo", "rotatingGobo", "goboRotation", "prism", "focus"),
  head("program", "reset", "fan", "lamp", "extra"),
]);
const compiled = compileMode(sixteen, { ...spot, modes: [sixteen] });

describe("the tester store", () => {
  it("copies the universe from the light's address and zeroes what lies past 512", () => {
    const universe = Uint8Array.from({ length: 512 }, (_, i) => (i % 200) + 1);
    const tester = new FixtureTester();
    tester.start("a", compiled, universe, 500);
    const held = tester.get("a")!;
    expect(held).toHaveLength(16);
    expect(held.slice(0, 13)).toEqual(Array.from(universe.slice(499, 512)));
    expect(held.slice(13)).toEqual([0, 0, 0]);
  });

  it("without DMX starts pan and tilt at 128 and everything else at 0", () => {
    const tester = new FixtureTester();
    tester.start("a", compiled, null);
    expect(tester.get("a")!.slice(0, 4)).toEqual([128, 128, 0, 0]);
    expect(tester.get("a")!.filter((v) => v !== 0)).toHaveLength(2);
  });

  it("holds set values as bytes, grows for far offsets and tells subscribers", () => {
    const tester = new FixtureTester();
    const heard = vi.fn();
    tester.subscribe(heard);
    tester.start("a", compiled, null);
    tester.set("a", [0, 20], 300.4);
    tester.set("a", 1, -3);
    tester.setEach("a", new Map());
    const held = tester.get("a")!;
    expect([held[0], held[1], held[20], held.length]).toEqual([255, 0, 255, 21]);
    expect(heard).toHaveBeenCalledTimes(3);
  });

  it("lets removed lights go back to live", () => {
    const tester = new FixtureTester();
    for (const id of ["a", "b", "c"]) tester.start(id, compiled, null);
    tester.retain(new Set(["c", "a"]));
    expect(tester.testing()).toEqual(["a", "c"]);
    tester.stopAll();
    expect(tester.held.size).toBe(0);
  });
});

describe("the aiming pad", () => {
  it("steps a coarse-only pan by one whole DMX step for one degree of 540", () => {
    const pan = aimValue(100);
    const moved = aimStep(pan, 1, 540, false);
    expect(moved - pan).toBe(257);
    expect(aimBytes(moved, false).coarse).toBe(101);
    expect(aimStep(aimValue(100, 0), 1, 540, true) - aimValue(100, 0)).toBe(121);
    expect(aimStep(0, -10, 540, true)).toBe(0);
  });

  it("sends Home to the middle: 128 and 0 with fine channels", () => {
    expect(aimBytes(HOME, true)).toEqual({ coarse: 128, fine: 0 });
    expect(aimBytes(HOME, false).coarse).toBe(128);
  });

  it("gives every head of a fixture of heads a pad of its own channels", () => {
    const twoHeads = mode([
      { part: "head", channels: ["pan", "tilt", "dimmer"], unit: "a" },
      { part: "head", channels: ["pan", "panFine", "tilt", "tiltFine"], unit: "b" },
    ]);
    const units = (["a", "b"] as const).map((id) => ({ id, name: id.toUpperCase(), kind: "moving-head-spot" as const, positionMm: [0, 0, 0] as [number, number, number] }));
    const profile: FixtureProfile = { ...spot, id: "user/two-heads", category: "multi", units, modes: [twoHeads] };
    expect([...aimsOf(compileMode(twoHeads, profile)).values()]).toEqual([
      { pan: 0, panFine: undefined, tilt: 1, tiltFine: undefined },
      { pan: 3, panFine: 4, tilt: 5, tiltFine: 6 },
    ]);
  });

  it("maps the pad's corners onto pan and tilt", () => {
    expect(padAim(0, 0)).toEqual({ pan: 0, tilt: 65535 });
    expect(padAim(1, 1)).toEqual({ pan: 65535, tilt: 0 });
  });
});

describe("what a value does", () => {
  const at = (attr: string, value: number): string | undefined => valueMeaning(spot, compiled, "head", attr, value);

  it.each([
    ["strobe", 3, "Closed"],
    ["strobe", 16, "Strobe 1.0 Hz"],
    ["strobe", 239, "Strobe 20 Hz"],
    ["goboRotation", 0, "At 0°"],
    ["goboRotation", 191, "Stopped"],
    ["goboRotation", 255, "Spinning counterclockwise, 60 rpm"],
    ["prism", 5, "Out"],
    ["gobo", 9, "Dot cloud"],
    ["dimmer", 40, undefined],
  ])("%s at %d → %s", (attr, value, expected) => {
    expect(at(attr, value)).toBe(expected);
  });

  it("reads a strobe limit without a table", () => {
    const par = { ...spot, category: "uplight", shutter: undefined } as FixtureProfile;
    const m = compileMode(mode([head("dimmer", "strobe")], { strobeOffMax: 9 }), par);
    expect(valueMeaning(par, m, "head", "strobe", 9)).toBe("No strobe");
    expect(jumpTargets(par, m, "head", "strobe")).toEqual([
      { value: 0, meaning: "No strobe" },
      { value: 10, meaning: "Strobe 1.0 Hz" },
    ]);
  });

  it("lists each slot of a band of slots to jump to", () => {
    const targets = jumpTargets(spot, compiled, "head", "gobo");
    expect(targets.slice(0, 3)).toEqual([
      { value: 0, meaning: "Open" },
      { value: 8, meaning: "Dot cloud" },
      { value: 16, meaning: "Pebbles" },
    ]);
  });

  it.each([
    [20, "20 Hz"],
    [2.5, "2.5 Hz"],
    [0.05, "every 20 s"],
    [1 / 90, "every 1.5 min"],
    [1 / 7200, "every 2.0 h"],
  ])("rate %d Hz reads %s", (hz, text) => {
    expect(rateText(hz)).toBe(text);
  });
});

describe("the wheel picker", () => {
  const slots = [{ name: "Open" }, { name: "Red" }];
  const wheel: Wheel = {
    slots,
    ranges: [
      { from: 0, to: 127, kind: "slots", width: 64 },
      { from: 128, to: 255, kind: "spin", rpm: [1, 30] },
    ],
  };

  it("offers Color and Rainbow on a colour wheel with slots and a spin", () => {
    expect(wheelPickModes(wheel, "colorWheel")).toEqual([
      { mode: "slot", label: "Color" },
      { mode: "scroll", label: "Rainbow" },
    ]);
    expect(wheelPickModes(wheel, "gobo").map((m) => m.label)).toEqual(["Gobo", "Scroll"]);
  });

  // The generic spot's gobo wheel: 8 slots of 8 from 0, slots 1–7 shaking in bands of 9 from 64,
  // spinning 2–60 rpm from 128, stopped 190–193, spinning back from 194.
  const gobo = spot.wheels!.gobo;

  it.each([
    ["slot", 2, undefined, 19],
    ["shake", 0, undefined, undefined],
    ["shake", 1, undefined, 68],
    ["shake", 2, 1, 81],
    ["shake", 2, 0, 73],
    ["split", 1, undefined, undefined],
    ["scroll", 1, undefined, undefined],
  ] as const)("puts slot %s %i at %s of its band: %s", (pick, slot, within, value) => {
    expect(slotValueIn(gobo, pick, slot, within)).toBe(value);
  });

  it("reads where a value puts the wheel, and moves to the current slot (or the next one that has the mode)", () => {
    expect(wheelPlace(gobo, 70)).toEqual({ mode: "shake", slot: 1, within: 0.75 });
    expect(wheelPlace(gobo, 200).mode).toBe("scroll");
    // Slot 0 doesn't shake: the next slot that does.
    expect(modeValue(gobo, "shake", 3)).toBe(68);
    expect(modeValue(gobo, "slot", 75)).toBe(19);
    expect(modeValue(gobo, "scroll", 0)).toBe(225);
  });

  it.each([
    [0, 192],
    [1, 192],
    [60, 189],
    [31, 159],
    [-60, 255],
    [100, 189],
  ])("writes the value spinning closest to %s rpm, the stop between the two ways: %i", (rpm, value) => {
    expect(spinValueFor(gobo.ranges, rpm)).toBe(value);
  });

  it("scales the spin speed between its ends, both ways only when the spins run both ways", () => {
    expect(spinScale(gobo.ranges)).toMatchObject({ min: -60, max: 60, bothWays: true, stop: { from: 190 } });
    expect(spinScale(wheel.ranges)).toMatchObject({ min: 1, max: 30, bothWays: false, stop: undefined });
    expect(spinScale([{ from: 0, to: 255, kind: "slots", width: 8 }])).toBeUndefined();
  });
});

describe("a strobe limit as the tester's table", () => {
  it("is open up to the limit and strobes above it at the mode's rates; a limit of -1 strobes from 0", () => {
    expect(limitTable(9, [2, 15])).toEqual([
      { from: 0, to: 9, kind: "open" },
      { from: 10, to: 255, kind: "strobe", hz: [2, 15] },
    ]);
    expect(limitTable(-1)).toEqual([{ from: 0, to: 255, kind: "strobe", hz: [1, 20] }]);
  });
});

describe("opening a closed channel for a picked colour", () => {
  const shutter = spot.shutter!["head.strobe"]; // 0–7 closed, 8–15 open, strobing, 240–255 open
  const dimmed: RangeTable = [
    { from: 0, to: 127, kind: "dim" },
    { from: 128, to: 255, kind: "strobe" },
  ];
  it.each([
    ["a closed shutter, to the start of its open group", shutter, "strobe", 3, 8],
    ["a strobing shutter, left alone", shutter, "strobe", 100, undefined],
    ["a dim range at its bottom without an open range, to the top of the dim group", dimmed, "dimmer", 0, 127],
    ["a dim range above its bottom, left alone", dimmed, "dimmer", 5, undefined],
    ["a dimmer at 0 without a table, full", undefined, "dimmer", 0, 255],
    ["a dimmer above 0 without a table, left alone", undefined, "dimmer", 10, undefined],
    ["a strobe channel without a table, left alone", undefined, "strobe", 0, undefined],
  ] as const)("%s", (_, table, attr, value, opened) => {
    expect(openedValue(table as RangeTable | undefined, attr, value)).toBe(opened);
  });
});

describe("tester sections", () => {
  it.each([
    ["head", "panFine", "general"],
    ["head", "bgRed", "color"],
    ["head", "derbyColor2", "color"],
    ["head", "warmWhite", "color"],
    ["head", "rotation", "beam"],
    ["ring", "pan", "ring"],
    ["cells", "dimmer", "cells"],
    ["head", "fog", "other"],
  ] as const)("%s %s → %s", (part, attr, section) => {
    expect(channelSection(part, attr)).toBe(section);
  });

  it("writes channel numbers as runs", () => {
    expect(channelRuns([7, 1, 2, 3, 4, 9, 10])).toBe("1–4, 7, 9–10");
    expect(channelRuns([])).toBe("");
  });
});

import { describe, expect, it } from "vitest";
import { FixtureLibrary } from "../../library/library";
import type { FixtureProfile, Wheel } from "../../library/profile";
import { fixture, profile } from "../fixtures/profiles";
import { attributeHeads, goboSetValues, oneModelAndMode, pickedColorWheel, prismInValue, sharedWheelSlot, wheelSwatches, withAttributes } from "./cardFixtures";

const slots = (n: number) => Array.from({ length: n }, (_, slot) => ({ from: slot * 10, to: slot * 10 + 9, kind: "slot", slot }));
const colorWheel: Wheel = {
  slots: [{ name: "Open" }, { name: "Red", hex: "#ff0000" }, { name: "Half", hex: "#ff00ff", mix: ["red", "blue"] }, { name: "Blue", hex: "#0000ff" }],
  ranges: slots(4),
};
const goboWheel: Wheel = { slots: [{ name: "Open" }, { name: "Dots" }, { name: "Star" }], ranges: slots(3) };
const prism = [{ from: 0, to: 9, kind: "out" }, { from: 10, to: 99, kind: "index" }, { from: 100, to: 255, kind: "spin" }];
const head = (...channels: string[]) => [{ part: "head" as const, channels }];

const wheelSpot = profile("t/wheel-spot", "moving-head-spot", head("pan", "tilt", "dimmer", "colorWheel", "gobo", "rotatingGobo", "prism"), {
  wheels: { colorWheel, gobo: goboWheel, rotatingGobo: goboWheel },
  rotations: { "head.prism": prism },
});
const otherSpot: FixtureProfile = { ...wheelSpot, id: "t/other-spot", model: "t/other-spot" };
// Only a rotating gobo wheel, and a prism with one range (nothing to choose).
const rotatingOnly = profile("t/rotating-only", "moving-head-spot", head("pan", "tilt", "rotatingGobo", "prism"), {
  wheels: { rotatingGobo: goboWheel },
  rotations: { "head.prism": [{ from: 0, to: 255, kind: "index" }] },
});
const rgbWheel = profile("t/rgb-wheel", "moving-head-wash", head("pan", "tilt", "red", "green", "blue", "colorWheel"), { wheels: { colorWheel } });
const goboPar = profile("t/gobo-par", "uplight", head("dimmer", "gobo"), { wheels: { gobo: goboWheel } });
const library = new FixtureLibrary([wheelSpot, otherSpot, rotatingOnly, rgbWheel, goboPar]);

const show = [
  fixture("s1", wheelSpot), fixture("s2", wheelSpot), fixture("o1", otherSpot),
  fixture("r1", rotatingOnly), fixture("rgb", rgbWheel), fixture("par", goboPar),
];

describe("the fixtures the wheel cards concern", () => {
  it.each([
    { picked: ["s1", "s2"], wheel: true },
    // Two models, even with the same wheel: the named colours.
    { picked: ["s1", "o1"], wheel: false },
    // Red, green and blue beside the wheel: the wheel isn't its only colour.
    { picked: ["rgb"], wheel: false },
    { picked: [], wheel: false },
  ])("offers the colour wheel for $picked: $wheel", ({ picked, wheel }) => {
    expect(pickedColorWheel(library, show, picked) === colorWheel).toBe(wheel);
  });

  it("offers the wheel's coloured, unmixed slots, and the slot all colours map to", () => {
    expect(wheelSwatches(colorWheel).map((s) => [s.slot, s.name])).toEqual([[1, "Red"], [3, "Blue"]]);
    expect(sharedWheelSlot(colorWheel, [[255, 0, 0], [230, 20, 10]])).toBe(1);
    expect(sharedWheelSlot(colorWheel, [[255, 0, 0], [0, 0, 250]])).toBeUndefined();
    // A light without a colour maps to no slot.
    expect(sharedWheelSlot(colorWheel, [[255, 0, 0], null])).toBeUndefined();
  });

  it("finds the picked heads with gobo wheels or a prism to choose, and what Set on gives each", () => {
    const heads = attributeHeads(library, show, ["s1", "r1", "rgb", "par"]);
    expect(heads.map((h) => [h.fixture.id, h.gobos, h.prism !== null])).toEqual([
      ["s1", ["gobo", "rotatingGobo"], true],
      ["r1", ["rotatingGobo"], false],
    ]);
    // The fixed wheel's slot 1 (the middle of its range, as the wheel picker gives it); without a fixed wheel, the rotating one's.
    expect(heads.map(goboSetValues)).toEqual([{ gobo: 15 }, { rotatingGobo: 15 }]);
    expect(prismInValue(prism)).toBe(55);
    expect(oneModelAndMode(heads)).toBe(false);
    expect(oneModelAndMode(attributeHeads(library, show, ["s1", "s2"]))).toBe(true);
  });

  it("keeps only the attribute values set", () => {
    expect(withAttributes({ gobo: 3, prism: 50 }, { gobo: null, rotatingGobo: null })).toEqual({ prism: 50 });
    expect(withAttributes({ gobo: 3 }, { gobo: null, rotatingGobo: null })).toBeNull();
    expect(withAttributes(null, { rotatingGobo: 0 })).toEqual({ rotatingGobo: 0 });
  });
});

import { describe, expect, it } from "vitest";
import type { Category, Part, RangeDef, Wheel } from "../../library/profile";
import { withFastestStrobe } from "./limits";
import { readFieldNumber, shortLabels, stepFieldNumber } from "./numberText";
import { tableKinds, tableTitle } from "./rangeKinds";
import { parseChannelList, readChannelLine } from "./parseChannelList";
import { changeRangeKind, edgeValueAt, evenSlotRanges, moveRangeEdge, removeWheelSlot } from "./ranges";

describe("pasting a channel list", () => {
  it.each<[string, string, Part, Category, { name: string; known: boolean }[]]>([
    ["a numbered line with its values", "Ch 1: Master Dimmer 0-255", "head", "uplight", [{ name: "dimmer", known: true }]],
    ["a table header", "DMX channel function value", "head", "uplight", []],
    ["a fine channel on a wash", "Pan fine", "head", "moving-head-wash", [{ name: "panFine", known: true }]],
    ["a colour wheel on a laser", "Color wheel", "head", "laser", [{ name: "laserColor", known: true }]],
    ["the same unknown twice", "Fog\nFog", "head", "uplight", [{ name: "fog", known: false }, { name: "fog2", known: false }]],
    ["a value line without a tab", "0-10 closed", "head", "uplight", []],
    ["a known word the block can't draw", "Gobo", "head", "uplight", [{ name: "gobo", known: false }]],
    [
      "table rows copied with tabs",
      "1\tRed\t0-255\n2\t\tGreen intensity\n10-20\tstrobe slow\nCh 3\tBlue",
      "head",
      "uplight",
      [{ name: "red", known: true }, { name: "green", known: true }, { name: "blue", known: true }],
    ],
    ["a name cut before its range and dash", "5. Strobe (0-9 off) -", "head", "uplight", [{ name: "strobe", known: true }]],
  ])("%s", (_, text, part, category, expected) => {
    expect(parseChannelList(text, part, category).map(({ name, known }) => ({ name, known }))).toEqual(expected);
  });

  it("keeps the text each row was read from", () => {
    expect(readChannelLine("  Channel 12 - Prism rotation [0-255]")).toBe("Prism rotation");
    expect(parseChannelList("Prism rotation", "head", "moving-head-spot")).toEqual([{ text: "Prism rotation", name: "prismRotation", known: false }]);
  });
});

describe("range bar edits", () => {
  const halves: RangeDef[] = [
    { from: 0, to: 127, kind: "open" },
    { from: 128, to: 255, kind: "strobe", hz: [1, 20] },
  ];
  const spans = (ranges: RangeDef[]): string[] => ranges.map((r) => `${r.from}–${r.to}`);

  it.each([
    [200, ["0–200", "201–255"]],
    [255, ["0–254", "255–255"]],
    [-5, ["0–0", "1–255"]],
  ])("the edge dragged to %d", (value, expected) => {
    expect(spans(moveRangeEdge(halves, 0, value))).toEqual(expected);
  });

  it("maps the pointer onto the 256-value bar", () => {
    expect(edgeValueAt(0.5)).toBe(127);
    expect(edgeValueAt(1)).toBe(255);
  });

  it("gives a range the settings of its new kind", () => {
    const strobe: RangeDef = { from: 16, to: 239, kind: "strobe", hz: [2, 15] };
    const spin = changeRangeKind(strobe, "spin");
    expect(spin).toEqual({ from: 16, to: 239, kind: "spin", rpm: [1, 30] });
    expect(changeRangeKind(spin, "strobe")).toEqual({ from: 16, to: 239, kind: "strobe", hz: [1, 20] });
    expect(changeRangeKind({ from: 0, to: 9, kind: "slot", slot: 7 }, "slot", 3).slot).toBe(2);
    expect(changeRangeKind({ from: 0, to: 9, kind: "slot" }, "shakes")).toEqual({ from: 0, to: 9, kind: "shakes", width: 16, first: 0 });
  });

  it("keeps the slowest strobe at most the fastest", () => {
    expect(withFastestStrobe([5, 20], 30)).toEqual([5, 30]);
    expect(withFastestStrobe([5, 20], 3)).toEqual([3, 3]);
  });
});

describe("removing a wheel slot", () => {
  const slots = ["Open", "Red", "Green", "Blue"].map((name) => ({ name }));

  it("points hand-set ranges of the removed slot at slot 0 and later slots one lower", () => {
    const wheel: Wheel = {
      slots,
      ranges: [
        { from: 0, to: 9, kind: "slot", slot: 0 },
        { from: 10, to: 99, kind: "slot", slot: 2 },
        { from: 100, to: 199, kind: "slot", slot: 3 },
        { from: 200, to: 255, kind: "slot", slot: 1 },
      ],
    };
    const removed = removeWheelSlot(wheel, 2);
    expect(removed.slots.map((s) => s.name)).toEqual(["Open", "Red", "Blue"]);
    expect(removed.ranges.map((r) => r.slot)).toEqual([0, 0, 2, 1]);
  });

  it("lays an even wheel out again", () => {
    const removed = removeWheelSlot({ slots, ranges: evenSlotRanges(4, 32) }, 1);
    expect(removed.ranges).toEqual(evenSlotRanges(3, 32));
  });
});

describe("range tables' kinds and titles", () => {
  it.each([
    ["shutter", "head.strobe", undefined, ["open", "closed", "strobe", "pulse", "burst", "random"]],
    ["shutter", "ring.strobe", "dim", ["open", "closed", "strobe", "pulse", "burst", "random", "dim"]],
    ["rotations", "head.prism", undefined, ["out", "index", "spin", "stop"]],
    ["rotations", "head.rotation", undefined, ["spin", "stop"]],
    ["rotations", "head.mirror", undefined, ["index", "spin", "stop"]],
    ["wheels", "gobo", undefined, ["slot", "slots", "splits", "shakes", "spin", "stop"]],
  ] as const)("%s %s", (group, key, own, kinds) => {
    expect(tableKinds(group, key, own)).toEqual(kinds);
  });

  it("titles known tables and reads other keys", () => {
    expect(tableTitle("head.rotation")).toBe("Derby / laser rotation");
    expect(tableTitle("head.frostSpin")).toBe("Frost spin");
  });
});

describe("number fields", () => {
  it.each<[string, number, number, number, boolean, ReturnType<typeof readFieldNumber>]>([
    ["12", 0, 255, 0, false, { ok: true, value: 12 }],
    ["12.6", 0, 255, 0, false, { ok: true, value: 13 }],
    ["12x", 0, 255, 0, false, { ok: false }],
    ["256", 0, 255, 0, false, { ok: false }],
    ["", 0, 255, 0, false, { ok: false }],
    ["", 0, 255, 0, true, { ok: true, value: null }],
    ["0.25", 0, 1, 2, false, { ok: true, value: 0.25 }],
  ])("%j in %d–%d", (text, min, max, decimals, mixed, expected) => {
    expect(readFieldNumber(text, min, max, decimals, mixed)).toEqual(expected);
  });

  it("steps without float noise and within the bounds", () => {
    expect(stepFieldNumber(0.1, 0.05, 1, 0, 10, 2)).toBe(0.15);
    expect(stepFieldNumber(9.98, 0.05, 1, 0, 10, 2)).toBe(10);
    expect(stepFieldNumber(0, 1, -1, 0, 10)).toBe(0);
  });

  it.each([
    [["Right", "Up", "Front"], ["R", "U", "F"]],
    [["Width", "Weight"], ["Wi", "We"]],
    [["Zoom", "zoom"], ["Zoom", "zoom"]],
  ])("initials of %j", (labels, expected) => {
    expect(shortLabels(labels)).toEqual(expected);
  });
});

import { describe, expect, it } from "vitest";
import { compileMode } from "../../library/compile";
import type { FixtureProfile } from "../../library/profile";
import type { ShowFixture } from "../../show/showDocument";
import { lightGroups, patchText } from "./lightRows";
import { kDarkSwatch, swatchPaint } from "./swatchColour";
import { SwatchTicker } from "./swatchTicker";
import { universeChannelNames } from "./universeChannelNames";

const light = (id: string, fixtureId: string, universe: number, address: number, name = id): ShowFixture => ({
  id, name, fixtureId, modeId: "m", universe, address, position: [0, 0, 0], rotation: [0, 0, 0],
});

describe("the lights panel's rows", () => {
  const categories: Record<string, string> = { par: "uplight", spot: "moving-head-spot", bar: "multi" };
  const lights = [
    light("c", "par", 0, 20, "Par 2"),
    light("x", "gone", 0, 40, "Lost"),
    light("a", "spot", 0, 1, "Spot 1"),
    light("b", "par", 0, 7, "Par 1"),
    light("d", "bar", 1, 1, "Bar"),
  ];
  it("groups by kind in the panel's order, unknown fixtures last, sorted by patch", () => {
    expect(lightGroups(lights, "", (id) => categories[id]).map((g) => [g.label, g.lights.map((l) => l.id)])).toEqual([
      ["Uplights", ["b", "c"]],
      ["Moving heads · spot", ["a"]],
      ["Multi", ["d"]],
      ["Not in the library", ["x"]],
    ]);
  });
  it("filters by name in any case", () => {
    expect(lightGroups(lights, " PAR ", (id) => categories[id]).flatMap((g) => g.lights.map((l) => l.id))).toEqual(["b", "c"]);
  });
  it.each<[string, number, boolean, string]>([
    ["a range with its universe", 6, true, "U1 · 1–6"],
    ["a range in a show of one universe", 6, false, "1–6"],
    ["one channel", 1, true, "U1 · 1"],
  ])("writes the patch: %s", (_, footprint, showUniverse, expected) => {
    expect(patchText({ universe: 0, address: 1 }, footprint, showUniverse)).toBe(expected);
  });
});

describe("the swatch ticker", () => {
  it("paints only rows in sight, and a row coming into sight at the next tick", () => {
    // A model that knows no fixture paints every swatch dark.
    const model = { resolve: () => null } as never;
    const ticker = new SwatchTicker(model, () => 1);
    const shown = { style: { background: "" } };
    const hidden = { style: { background: "" } };
    ticker.register(light("a", "f", 0, 1), shown);
    ticker.register(light("b", "f", 0, 9), hidden);
    ticker.setVisible("b", false);
    ticker.tick(0);
    expect([shown.style.background, hidden.style.background]).toEqual([kDarkSwatch, ""]);
    ticker.setVisible("b", true);
    ticker.tick(16);
    expect(hidden.style.background).toBe(kDarkSwatch);
  });
});

describe("swatch colours", () => {
  const rgb = (r: number, g: number, b: number): [number, number, number] => [r, g, b];
  it.each([
    ["a black uplight", { kind: "uplight", color: rgb(0.001, 0.003, 0), zones: [], program: false }, kDarkSwatch],
    ["a red uplight", { kind: "uplight", color: rgb(1, 0, 0), zones: [], program: false }, "rgb(255, 0, 0)"],
    [
      "a tube bottom to top in equal bands",
      { kind: "pixel-tube", cells: [rgb(1, 0, 0), rgb(0, 0, 1)], program: false },
      "linear-gradient(to top, rgb(255, 0, 0) 0% 50%, rgb(0, 0, 255) 50% 100%)",
    ],
    ["a derby's mean colour", { kind: "derby", colors: [rgb(1, 0, 0), rgb(0, 0, 0)], spin: {} }, "rgb(188, 0, 0)"],
  ] as const)("%s", (_, drawn, expected) => {
    expect(swatchPaint(drawn as never)).toBe(expected);
  });
});

describe("universeChannelNames", () => {
  const bar: FixtureProfile = {
    id: "bar", manufacturer: "Acme", model: "Bar", category: "multi", mount: "floor", physical: {},
    units: [
      { id: "l", name: "Left", kind: "uplight", positionMm: [0, 0, 0] },
      { id: "r", name: "Right", kind: "uplight", positionMm: [0, 0, 0] },
    ],
    modes: [{ id: "m", name: "m", blocks: [{ part: "head", channels: ["dimmer"] }, { part: "cells", channels: ["red", "green"], repeat: 2, unit: "l" }, { part: "head", channels: ["red"], unit: "r" }] }],
  };
  const par: FixtureProfile = {
    id: "par", manufacturer: "Acme", model: "Par", category: "uplight", mount: "floor", physical: {},
    modes: [{ id: "m", name: "m", blocks: [{ part: "head", channels: ["dimmer", "redFine"] }] }],
  };
  const profiles = new Map([bar, par].map((p) => [p.id, compileMode(p.modes[0]!, p)]));
  const lookup = { mode: (id: string) => profiles.get(id), currentModeId: (_: string, m: string) => m };

  it("names each channel by light, unit, cell and function; the first light keeps a shared address", () => {
    const names = universeChannelNames(
      [light("1", "bar", 0, 1, "Bar 1"), light("2", "par", 0, 6, "Par 1"), light("3", "par", 0, 7, "Par 2"), light("4", "par", 1, 1, "Elsewhere"), light("5", "par", 0, 512, "Edge")],
      0,
      lookup,
    );
    expect(Object.fromEntries(names)).toEqual({
      1: "Bar 1 · Dimmer",
      2: "Bar 1 · Left · Cell 1 · Red",
      3: "Bar 1 · Left · Cell 1 · Green",
      4: "Bar 1 · Left · Cell 2 · Red",
      5: "Bar 1 · Left · Cell 2 · Green",
      6: "Bar 1 · Right · Red",
      7: "Par 1 · Red fine",
      8: "Par 2 · Red fine",
      512: "Edge · Dimmer",
    });
  });
});

describe("swatch colour text", () => {
  it("reads as linearToCss does for every byte and between them", async () => {
    const { linearToCss } = await import("../../library/colour");
    for (let i = 0; i <= 2000; i++) {
      const x = (i / 2000) ** 2.2 * 1.2;
      const drawn = { kind: "uplight", color: [x, x / 2, 0.9], zones: [], program: false } as never;
      expect(swatchPaint(drawn)).toBe(linearToCss([x, x / 2, 0.9]));
    }
  });
});

import { describe, expect, it } from "vitest";
import { editStepLights, moveStep, newEffect, playList, setStepBeats, stepFromScene, updateEffect } from "./autoloopOps";
import { colorDistance, firstTwoColors, hueColor, namedColorOf, pushRecentColor, spreadColors } from "../../show/sceneLooks/colours";
import { effectDisplayName, effectMenu, isHeadsOnlyKind } from "../../show/sceneRecords/effectCatalogue";
import { categoryChoices, toggleCategory } from "../../show/sceneRecords/lightCategories";
import { paletteColors } from "../../show/sceneRecords/palettes";
import { emptyLight, type Step } from "../../show/sceneRecords/records";
import { editSceneLights, newScene, setScenePoints } from "./sceneOps";

const step = (id: string, beats: number): Step => ({ id, name: id, lights: [], beats, effects: [] });

describe("the play list", () => {
  it.each([
    ["24 + 20 beats in 16 bars repeat the first step, cut at the end", 16, [24, 20], [[0, 0, 24], [1, 24, 44], [0, 44, 64]]],
    ["one 16-beat step fills 8 bars twice", 8, [16], [[0, 0, 16], [0, 16, 32]]],
    ["a step longer than the loop is cut", 8, [512], [[0, 0, 32]]],
    ["no steps, nothing", 8, [], []],
  ])("%s", (_name, bars, beats, expected) => {
    const list = playList({ bars, steps: beats.map((b, i) => step(`s${i}`, b)) });
    expect(list.map((p) => [p.index, p.start, p.end])).toEqual(expected);
  });

  it("skips a step of no beats and is empty when all are", () => {
    expect(playList({ bars: 8, steps: [step("a", 0), step("b", 16)] }).map((p) => p.index)).toEqual([1, 1]);
    expect(playList({ bars: 8, steps: [step("a", 0)] })).toEqual([]);
  });
});

describe("editing scenes and steps", () => {
  const scene = newScene("s", "S", ["a"]);

  it("adds a light at full for a colour alone, removes a light set all to null", () => {
    const coloured = editSceneLights(scene, ["b"], () => ({ color: [255, 0, 0] }));
    expect(coloured.lights[1]).toEqual({ ...emptyLight("b"), intensity: 1, color: [255, 0, 0] });
    const cleared = editSceneLights(coloured, ["a"], () => ({ intensity: null, color: null }));
    expect(cleared.lights.map((l) => l.fixtureId)).toEqual(["b"]);
    expect(editSceneLights(coloured, ["a"], () => ({ intensity: null, color: null }), true).lights).toHaveLength(2);
    expect(scene.lights).toHaveLength(1);
  });

  it("rounds points to centimetres and drops the Position", () => {
    const aimed = setScenePoints(scene, new Map([["a", [1.234, 0.005, -2.0049] as [number, number, number]]]));
    expect(aimed.lights[0]).toMatchObject({ point: [1.23, 0.01, -2], position: null });
  });

  it("keeps a step's lights in place when an edit removes one, and appends added ones", () => {
    const s = stepFromScene("x", newScene("s", "S", ["a", "b"]));
    const edited = editStepLights(s, (sc) => editSceneLights(editSceneLights(sc, ["a"], () => ({ intensity: null, color: null })), ["c"], () => ({ strobe: 0.5 })));
    expect(edited.lights.map((l) => [l.fixtureId, l.intensity])).toEqual([["a", null], ["b", 1], ["c", 1]]);
    expect(s.from).toBe("S");
  });

  it.each([[600, 512], [0.4, 1], [15.5, 16]])("setStepBeats(%s) gives %s", (beats, expected) => {
    expect(setStepBeats(step("a", 16), beats).beats).toBe(expected);
  });

  it("moves a step to a clamped place and leaves an unknown id alone", () => {
    const loop = { bars: 8, steps: [step("a", 1), step("b", 1), step("c", 1)] };
    expect(moveStep(loop, "a", 9).steps.map((s) => s.id)).toEqual(["b", "c", "a"]);
    expect(moveStep(loop, "zz", 0)).toBe(loop);
  });

  it("makes effects from menu entries and ignores an update that reads as invalid", () => {
    const menu = effectMenu();
    expect(menu.map((m) => m.category)).toEqual(["Intensity", "Color", "Chase", "Palettes", "Strobe", "Position", "Drops", "Build Ups", "Break Downs", "Movement"]);
    const pulsing = menu.find((m) => m.category === "Break Downs")!.entries[1];
    const effect = newEffect("e", pulsing.options);
    expect(effect).toEqual({ id: "e", kind: "break-down", fixtureIds: null, palette: "blue-purple", pulsing: true });
    expect(effectDisplayName(effect)).toBe("Pulsing Break Down");
    const withEffect = { ...step("a", 4), effects: [effect] };
    expect(updateEffect(withEffect, "e", { kind: "nope" as never }).effects[0]).toBe(effect);
    expect(updateEffect(withEffect, "e", { palette: "sea" }).effects[0]).toMatchObject({ palette: "sea", pulsing: true });
    // A value outside its list leaves the option as it was, not at the kind's default.
    const chase = newEffect("c", { kind: "forward-chase", beatLength: 1 / 8 });
    const withChase = { ...step("b", 4), effects: [chase] };
    expect(updateEffect(withChase, "c", { beatLength: 0.3 }).effects[0]).toBe(chase);
    expect(updateEffect(withChase, "c", { order: "sideways" as never, pulse: 0.5 }).effects[0]).toBe(chase);
    expect(updateEffect(withChase, "c", { beatLength: 1 / 2 }).effects[0]).toMatchObject({ beatLength: 1 / 2, order: "left-to-right" });
    expect([isHeadsOnlyKind("movement"), isHeadsOnlyKind("color-drop")]).toEqual([true, false]);
  });
});

describe("colour helpers", () => {
  it("spreads hues, alternates and blends across lights from left to right", () => {
    const lights = [{ id: "r", position: [2, 0, 0] }, { id: "l", position: [-2, 0, 0] }, { id: "m", position: [0, 0, 0] }];
    expect([...spreadColors(lights, { kind: "rainbow" })]).toEqual([["l", [255, 0, 0]], ["m", [0, 255, 0]], ["r", [0, 0, 255]]]);
    expect(spreadColors(lights, { kind: "gradient", colors: [[0, 0, 0], [255, 255, 255]] }).get("m")).toEqual([128, 128, 128]);
    expect(spreadColors(lights, { kind: "alternate", colors: [[1, 1, 1], [2, 2, 2]] }).get("r")).toEqual([1, 1, 1]);
  });

  it("keeps the palette colours, hues and recent colours", () => {
    expect(hueColor(45)).toEqual([255, 191, 0]);
    expect(hueColor(-90)).toEqual(hueColor(270));
    expect(paletteColors("random")).toEqual([]);
    expect(paletteColors("nope")).toEqual(paletteColors("rainbow"));
    expect(namedColorOf([150, 0, 255])?.name).toBe("Purple");
    expect(colorDistance([255, 0, 0], [255, 0, 0])).toBe(0);
    expect(pushRecentColor([[1, 1, 1], [2, 2, 2]], [1, 1, 1])).toEqual([[2, 2, 2], [1, 1, 1]]);
    expect(firstTwoColors([null, [1, 1, 1], [1, 1, 1], [3, 3, 3]])).toEqual([[1, 1, 1], [3, 3, 3]]);
  });

  it("offers the categories present, then default when a fixture has none", () => {
    const categories = new Map([["a", "strobe" as const], ["b", "wash-primary" as const]]);
    expect(categoryChoices(categories, [{ id: "a" }, { id: "b" }, { id: "c" }])).toEqual(["wash-primary", "strobe", "default"]);
    expect(categoryChoices(new Map(), [{ id: "a" }])).toBeNull();
    expect(toggleCategory(["strobe"], "default")).toEqual(["default", "strobe"]);
  });
});

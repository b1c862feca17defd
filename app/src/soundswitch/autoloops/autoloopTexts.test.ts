import { describe, expect, it } from "vitest";
import { newEffect } from "../effects/autoloopOps";
import { targetSets } from "../effects/effectTargets";
import { emptyLight, type AutoloopBody, type Step } from "../../show/sceneRecords/records";
import { effectReach, newEffectFixtures } from "./effectReach";
import { effectName, effectSentence, effectSubLine, fractionText } from "./effectTexts";
import { barNumbers, dialogWhereText, fillText, lengthText, stepBarsText, stepLabel, stepSubLine } from "./loopTexts";
import { dropPlace, moveTarget } from "./stepDrag";

const step = (id: string, beats: number, name = ""): Step => ({ id, name, lights: [], beats, effects: [] });
const loop = (bars: number, ...beats: number[]): AutoloopBody => ({ bars, steps: beats.map((b, i) => step(`s${i}`, b)) });

describe("lengths and how the steps fill the loop", () => {
  it.each([
    [6, "6 beats"],
    [8, "2 bars"],
    [4, "1 bar"],
    [1, "1 beat"],
    [2.5, "2.5 beats"],
    [1 / 3, "0.33 beats"],
  ])("words %d beats as %j", (beats, text) => {
    expect(lengthText(beats)).toBe(text);
  });

  it.each([
    [loop(8, 16, 8), "6 of 8 bars · they repeat", false],
    [loop(8, 32, 16), "12 of 8 bars · cut at the end", false],
    [loop(8, 16, 16), "8 of 8 bars", true],
    [loop(8), "0 of 8 bars", false],
    [loop(16, 6), "1.5 of 16 bars · they repeat", false],
  ])("fill of %j", (body, text, exact) => {
    expect(fillText(body)).toEqual({ text, exact });
  });

  it("places each step in the bars it first plays, and says when the loop never reaches one", () => {
    const body = loop(8, 16, 12, 8, 4);
    expect([0, 1, 2, 3].map((i) => stepBarsText(body, i))).toEqual(["Bars 1–4", "Bars 5–7", "Bar 8", "Past the end of the loop"]);
    expect(dialogWhereText(body, 2)).toBe("Step 3 · bar 8");
    expect(dialogWhereText(body, 3)).toBe("Step 4");
    // A step of 0 beats is skipped, so it is never played either.
    expect(stepBarsText(loop(8, 0, 4), 0)).toBe("Past the end of the loop");
  });

  it("labels steps by name or number and lists their effects", () => {
    const named = { ...step("a", 6, "  Drop "), effects: [newEffect("e", { kind: "forward-chase" }), newEffect("m", { kind: "movement", shape: 7 })] };
    expect([stepLabel(named, 2), stepLabel(step("b", 4, "  "), 0)]).toEqual(["3 · Drop", "Step 1"]);
    expect(stepSubLine(named)).toBe("6 beats · Forward Chase, Square");
  });

  it("numbers the track at span starts an eighth of the loop apart, and ends with the loop's bars", () => {
    expect(barNumbers(loop(8, 16, 2, 14))).toEqual([
      { at: 0, text: "1" },
      { at: 16, text: "5" },
      { at: 32, text: "8" },
    ]);
    // The loop's end is not named again when the last number is its last bar.
    expect(barNumbers(loop(8, 28, 4)).map((n) => n.text)).toEqual(["1", "8"]);
  });
});

describe("dragging a step", () => {
  const middles = [10, 30, 50, 70];
  it.each([
    // [pointer y, dragged row, drop place]
    [28, 1, null], // onto its own place
    [45, 1, null], // just after it
    [5, 1, 0],
    [65, 1, 3],
    [90, 1, 4],
    [90, 3, null],
  ])("with the pointer at %d, row %d drops at %j", (y, from, place) => {
    expect(dropPlace(middles, y, from)).toBe(place);
  });

  it("moves to one less past its own place, since it left the list", () => {
    expect([moveTarget(4, 1), moveTarget(0, 2)]).toEqual([3, 0]);
  });
});

describe("effect texts", () => {
  const sets = targetSets([{ id: "w1" }, { id: "w2" }, { id: "h1" }, { id: "h2" }], (id) => id.startsWith("h"));
  const withLights = (...ids: string[]): Step => ({ ...step("s", 16), lights: ids.map(emptyLight) });

  it("names who an effect acts on in its sentence", () => {
    const chase = newEffect("c", { kind: "forward-chase" });
    const move = newEffect("m", { kind: "movement" });
    const cases: [Parameters<typeof effectSentence>[0], Parameters<typeof effectReach>[0], Step, string][] = [
      ["forward-chase", chase, withLights("w1", "w2", "h1"), "A pulse runs across the step’s 3 fixtures."],
      ["movement", move, withLights("w1", "h1"), "Moves the step’s head along the shape."],
      ["forward-chase", { ...chase, fixtureIds: ["w1"] }, withLights("w1", "w2"), "A pulse runs across 1 fixture."],
      ["movement", { ...move, fixtureIds: ["h1", "h2", "w1"] }, withLights(), "Moves 2 heads along the shape."],
      ["forward-chase", chase, withLights(), "This step has no fixtures."],
      ["position-chase", newEffect("p", { kind: "position-chase" }), withLights("w1"), "This step has no moving heads."],
    ];
    for (const [kind, effect, s, sentence] of cases) expect(effectSentence(kind, effectReach(effect, s, new Map(), sets))).toBe(sentence);
  });

  it("gives a new effect of a step without show lights every show fixture", () => {
    expect(newEffectFixtures(withLights("gone"), sets)).toEqual(["w1", "w2", "h1", "h2"]);
    expect(newEffectFixtures(withLights("w2", "gone"), sets)).toBeNull();
  });

  it("sums an effect up in its row", () => {
    const whole = { count: 2, wholeStep: true };
    expect(effectSubLine(newEffect("a", { kind: "forward-chase", beatLength: 1 / 8, order: "center-out" }), whole, lengthText)).toBe("Chase · 1/8 · center out");
    expect(effectSubLine(newEffect("b", { kind: "strobe-generator", spacing: 1 / 2 }), { count: 1, wholeStep: false }, lengthText)).toBe("Strobe · 1/4 · every 2 beats · 1 fixture");
    expect(effectSubLine(newEffect("c", { kind: "build-up", palette: "random" }), whole, lengthText)).toBe("Build Ups · Random Colors");
    expect(effectSubLine(newEffect("d", { kind: "position-chase", beatLength: 2 }), { count: 3, wholeStep: true }, lengthText)).toBe("Position · 2 · the 3 heads");
    expect([fractionText(0.125), fractionText(1), fractionText(4)]).toEqual(["1/8", "1", "4"]);
    expect(effectName(newEffect("m", { kind: "movement", shape: 5 }))).toBe("Figure 8 Horizontal");
  });
});

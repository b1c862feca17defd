import { afterEach, describe, expect, it, vi } from "vitest";
import { emptyLight, type SceneLight } from "../../show/sceneRecords/records";
import { copyName } from "./copyName";
import { combined, pickAfterClick } from "./picks";
import { readScenesKind, writeScenesKind } from "./scenesKind";
import { lookSlotLabel, rememberedSent, sentAutoloopLabel } from "../send/sentLabels";
import { parseValue, steppedValue } from "../autoloops/valueText";

describe("copyName", () => {
  const long = "x".repeat(58);
  const smile = "\u{1F600}"; // two UTF-16 units
  it.each([
    ["a ready-made name, first copy", "Party: Rainbow", ["Party: Rainbow"], "Party: Rainbow 2"],
    ["a ready-made name, second copy", "Party: Rainbow", ["Party: Rainbow", "Party: Rainbow 2"], "Party: Rainbow 3"],
    ["a numbered name whose plain form exists", "Scene 2", ["Scene", "Scene 2"], "Scene 3"],
    ["the next free number", "Scene 2", ["Scene", "Scene 2", "Scene 3"], "Scene 4"],
    ["a numbered name without its plain form", "Scene 2", ["Scene 2"], "Scene 2 2"],
    ["a number below 2 is part of the name", "Take 1", ["Take", "Take 1"], "Take 1 2"],
    ["a long name is cut to 60 units", "y".repeat(70), [], "y".repeat(60)],
    ["the cut name and its number stay within 60", "y".repeat(70), ["y".repeat(60)], "y".repeat(58) + " 2"],
    ["a surrogate pair at the 60th unit is dropped whole", long + "a" + smile, [], long + "a"],
    ["a pair across the number's cut is dropped whole", "x".repeat(57) + smile + "zz", ["x".repeat(57) + smile + "z"], "x".repeat(57) + " 2"],
  ])("%s", (_case, name, taken, expected) => {
    const made = copyName(name, taken);
    expect(made).toBe(expected);
    expect(made.length).toBeLessThanOrEqual(Math.max(60, name.length + 4));
    expect(/[\uD800-\uDBFF](?![\uDC00-\uDFFF])/.test(made)).toBe(false);
  });
});

describe("typed values", () => {
  const percent = { min: 0, max: 100, decimals: 0 };
  const fade = { min: 0, max: 30, decimals: 1 };
  it.each([
    ["45,5%", percent, 46],
    [" 45.4% ", percent, 45],
    ["40", fade, 30],
    [",5s", fade, 0.5],
    ["2.25S", fade, 2.3],
    ["-3", percent, 0],
    ["+12", percent, 12],
    ["abc", percent, null],
    ["", percent, null],
    [".", percent, null],
    ["4 5", percent, null],
    ["5%s", percent, null],
  ])("%j reads as %s", (text, range, expected) => {
    expect(parseValue(text, range)).toBe(expected);
  });

  it.each([
    ["up one from the typed value", "40", 50, 1, 1, 41],
    ["down ten with Shift", "40", 50, 1, -10, 30],
    ["clamped at the top", "98", 50, 1, 10, 100],
    ["junk steps from the current value", "junk", 50, 1, 1, 51],
    ["nothing typed and no value steps from the minimum", "", null, 1, -1, 0],
  ])("arrow keys: %s", (_case, text, current, step, steps, expected) => {
    expect(steppedValue(text, current, { min: 0, max: 100, decimals: 0 }, step, steps)).toBe(expected);
  });

  it("steps a fade by tenths without float noise", () => {
    expect(steppedValue("0.2", 0, { min: 0, max: 30, decimals: 1 }, 0.1, 1)).toBe(0.3);
  });
});

describe("the pick rule", () => {
  const everything = { show: ["a", "b", "c"], lights: ["a", "b"] };
  const plain = { alt: false, shift: false, command: false };
  it.each([
    ["every fixture picked: a plain click picks only that one", ["a", "b", "c"], ["b"], plain, ["b"]],
    ["every fixture picked: Shift takes it out", ["a", "b", "c"], ["b"], { ...plain, shift: true }, ["a", "c"]],
    ["the scene's fixtures picked: a plain click picks only that one", ["a", "b"], ["c"], plain, ["c"]],
    ["Alt picks only those", ["a"], ["b", "c"], { ...plain, alt: true }, ["b", "c"]],
    ["a click adds a fixture not picked", ["a"], ["c"], plain, ["a", "c"]],
    ["a click takes out a picked one", ["a", "c"], ["c"], plain, ["a"]],
    ["a group partly picked gets its missing ones", ["a"], ["a", "c"], plain, ["a", "c"]],
    ["nothing picked: a click adds", [], ["a"], plain, ["a"]],
  ])("%s", (_case, picked, targets, click, expected) => {
    expect(pickAfterClick(picked, targets, everything, click)).toEqual(expected);
  });

  it("combines picked lights: equal values, mixed values, a fixture without a light as Thru", () => {
    const lights: SceneLight[] = [
      { ...emptyLight("a"), intensity: 0.5, color: [255, 0, 0] },
      { ...emptyLight("b"), intensity: 0.5, color: [255, 0, 1] },
    ];
    const same = (x: number[], y: number[]) => x.every((v, i) => v === y[i]);
    expect(combined(lights, ["a", "b"], (l) => l.intensity)).toEqual({ mixed: false, value: 0.5 });
    expect(combined(lights, ["a", "b"], (l) => l.color, same)).toEqual({ mixed: true, value: null });
    expect(combined(lights, ["a", "c"], (l) => l.intensity)).toEqual({ mixed: true, value: null });
    expect(combined(lights, ["c"], (l) => l.intensity)).toEqual({ mixed: false, value: null });
  });
});

describe("the list's kind in local storage", () => {
  afterEach(() => vi.unstubAllGlobals());
  const storage = (held: Record<string, string>, refuse = false) => ({
    getItem: (k: string) => held[k] ?? null,
    setItem: (k: string, v: string) => {
      if (refuse) throw new Error("quota");
      held[k] = v;
    },
    removeItem: (k: string) => delete held[k],
  });

  it.each([
    ["autoloops", "autoloops"],
    ["scenes", "scenes"],
    ["junk", "scenes"],
    [undefined, "scenes"],
  ])("reads %j as %s", (stored, kind) => {
    vi.stubGlobal("localStorage", storage(stored === undefined ? {} : { "lumvik-scenes-kind": stored }));
    expect(readScenesKind()).toBe(kind);
  });

  it("keeps a change, ignores a refused write, and reads storage that throws as scenes", () => {
    const held: Record<string, string> = {};
    vi.stubGlobal("localStorage", storage(held));
    writeScenesKind("autoloops");
    expect(readScenesKind()).toBe("autoloops");
    vi.stubGlobal("localStorage", storage(held, true));
    expect(() => writeScenesKind("scenes")).not.toThrow();
    vi.stubGlobal("localStorage", { getItem: () => { throw new Error("denied"); } });
    expect(readScenesKind()).toBe("scenes");
  });
});

describe("sent labels", () => {
  it.each([
    [1, null, "Bank 1 · 1"],
    [33, null, "Bank 2 · 1"],
    [128, "Finale", "Finale · 32"],
  ])("look slot %i in bank %j reads %s", (slot, bank, text) => {
    expect(lookSlotLabel(slot, bank)).toBe(text);
  });

  it("names an autoloop's slot only with its bank number and place", () => {
    expect(sentAutoloopLabel({ project: "p", venue: "v", slot: 3, bankNumber: 1, place: 3 })).toBe("Bank 1 · 3");
    expect(sentAutoloopLabel({ project: "p", venue: "v", slot: 3, bank: "Party", bankNumber: 1, place: 3 })).toBe("Party · 3");
    expect(sentAutoloopLabel({ project: "p", venue: "v", slot: 3 })).toBeNull();
  });

  it("remembers the item's own record, else the first in the list, undone or not", () => {
    const a = { project: "A", venue: "v", slot: 1, undone: true as const };
    const b = { project: "B", venue: "v", slot: 2 };
    const items = [{ id: "x" }, { id: "y", sent: a }, { id: "z", sent: b }];
    expect(rememberedSent(items, "z")).toBe(b);
    expect(rememberedSent(items, "x")).toBe(a);
    expect(rememberedSent([{ id: "x" }], "x")).toBeNull();
  });
});

import { describe, expect, it } from "vitest";
import { parBar4 } from "../../library/builtin/bars";
import { cells, head } from "../../library/builtin/common";
import { parRgb } from "../../library/builtin/pars";
import { spot, washRgbw } from "../../library/builtin/heads";
import type { Block, FixtureProfile, Mode, RangeDef } from "../../library/profile";
import { validateProfile } from "../../library/validate";
import { customChannelName, channelChoices } from "./channelChoices";
import { completeProfile, pruneTables } from "./completeProfile";
import { copyForEditing, finishForSaving } from "./copyAndSave";
import { patchMode, uniqueModeName } from "./modeNames";
import { blocksSave, editorProblems } from "./problems";
import { evenSlotRanges, evenSlotWidth, removeRange, setWheelSlots, splitRange, tileRanges } from "./ranges";
import { moveBlock, moveRow, moveRowTo } from "./rowEditing";
import { channelKind, rowNumber, rowOffsets } from "./rows";
import { newUnit, removeUnit } from "./units";

const range = (from: number, to: number, kind = "open"): RangeDef => ({ from, to, kind });
const spans = (ranges: readonly RangeDef[]): string[] => ranges.map((r) => `${r.from}–${r.to}`);
const draftOf = (modes: Mode[], extra: Partial<FixtureProfile> = {}): FixtureProfile => ({
  ...copyForEditing(parRgb),
  manufacturer: "Acme",
  model: "Par",
  modes,
  ...extra,
});
const modeOf = (blocks: Block[], id = "m", name = ""): Mode => ({ id, name, blocks });
const channels = (blocks: readonly Block[]): string[][] => blocks.map((b) => [b.part, ...b.channels]);

describe("range tables", () => {
  it.each<[string, RangeDef[], string[]]>([
    ["overlaps and an end past 255", [range(0, 100), range(50, 80), range(90, 300)], ["0–100", "101–101", "102–255"]],
    ["a gap closes, the last reaches 255", [range(0, 10), range(40, 60)], ["0–10", "11–255"]],
    ["ranges past 255 are dropped", [range(0, 255), range(0, 10)], ["0–255"]],
  ])("tiles %s", (_, input, expected) => {
    expect(spans(tileRanges(input))).toEqual(expected);
  });

  it("splits in the middle, but never a one-value range", () => {
    expect(spans(splitRange([range(0, 9), range(10, 255)], 0))).toEqual(["0–4", "5–9", "10–255"]);
    const single = [range(0, 0), range(1, 255)];
    expect(splitRange(single, 0)).toEqual(single);
  });

  it("removing the first range hands its values to the next; a lone range stays", () => {
    expect(spans(removeRange([range(0, 9, "closed"), range(10, 99), range(100, 255)], 0))).toEqual(["0–99", "100–255"]);
    expect(spans(removeRange([range(0, 99), range(100, 199, "closed"), range(200, 255)], 1))).toEqual(["0–199", "200–255"]);
    expect(removeRange([range(0, 255)], 0)).toHaveLength(1);
  });

  it("lays slots out evenly, spinning over what is left", () => {
    const eight = evenSlotRanges(8, 16);
    expect(spans(eight)).toEqual([...Array.from({ length: 8 }, (_, i) => `${i * 16}–${i * 16 + 15}`), "128–255"]);
    expect(eight[8]).toMatchObject({ kind: "spin", rpm: [1, 30] });
    const twenty = evenSlotRanges(20, 16);
    expect(twenty).toHaveLength(16);
    expect(twenty.every((r) => r.kind === "slot")).toBe(true);
    expect(twenty[15].to).toBe(255);
  });

  it("knows an even wheel and keeps it even when slots change", () => {
    const slots = Array.from({ length: 8 }, (_, i) => ({ name: `Color ${i}` }));
    const wheel = { slots, ranges: evenSlotRanges(8, 16) };
    expect(evenSlotWidth(wheel)).toBe(16);
    expect(evenSlotWidth({ ...wheel, ranges: tileRanges([{ ...wheel.ranges[0], to: 20 }, ...wheel.ranges.slice(1)]) })).toBe(0);
    // 10 slots fit 12 values each under 128.
    const more = setWheelSlots(wheel, [...slots, { name: "A" }, { name: "B" }]);
    expect(evenSlotWidth(more)).toBe(12);
    // Hand-set ranges keep their values; a slot that is gone becomes slot 0.
    const byHand = { slots, ranges: [{ from: 0, to: 100, kind: "slot", slot: 1 }, { from: 101, to: 255, kind: "slot", slot: 7 }] };
    expect(setWheelSlots(byHand, slots.slice(0, 4)).ranges.map((r) => r.slot)).toEqual([1, 0]);
  });
});

describe("channel names", () => {
  it.each([
    ["Dimmer", "dimmerOther"],
    ["Lamp on/off", "lampOnOff"],
    ["  ", "other"],
    ["Fog machine 2", "fogMachine2"],
  ])("%j on a head block → %s", (text, name) => {
    expect(customChannelName(text, "head", "uplight")).toBe(name);
  });

  it("offers the derby's numbered presets already in the block, and a ring its own dimmer", () => {
    const derby = channelChoices("head", "derby", ["derbyColor2"]);
    expect(derby.find((c) => c.name === "derbyColor2")).toEqual({ name: "derbyColor2", label: "Color presets", index: 2 });
    expect(channelChoices("ring", "derby")[0].label).toBe("Ring dimmer");
    expect(channelChoices("ring", "moving-head-spot").map((c) => c.name)).not.toContain("pan");
  });

  it("renames an automatic mode name to its new count, keeping a typed one", () => {
    const others = [modeOf([head("red")], "a", "5 channels")];
    const auto = modeOf([head("red", "green", "blue", "white")], "b", "4 channels");
    expect(patchMode(auto, { blocks: [head("r", "g", "b", "w", "x")] }, others).name).toBe("5 channels 2");
    const typed = { ...auto, name: "Basic" };
    expect(patchMode(typed, { blocks: [head("r")] }, others).name).toBe("Basic");
    expect(uniqueModeName("basic", [modeOf([], "x", "Basic"), modeOf([], "y", "basic 2")])).toBe("basic 3");
  });
});

describe("rows and moves", () => {
  const mode = modeOf([head("dimmer", "strobe"), cells(8, "red", "green", "blue"), head("program")]);

  it("numbers pixel rows within a pixel and others by DMX channel", () => {
    expect(rowOffsets(mode, { block: 1, index: 1 })).toEqual([3, 6, 9, 12, 15, 18, 21, 24]);
    expect(rowNumber(mode, { block: 1, index: 1 })).toBe(2);
    expect(rowNumber(mode, { block: 2, index: 0 })).toBe(27);
  });

  it("moves a channel past the pixels into a block of its own, and back", () => {
    const down = moveRow(mode, { block: 0, index: 1 }, 1, false);
    expect(down && channels(down.blocks)).toEqual([["head", "dimmer"], ["cells", "red", "green", "blue"], ["head", "strobe", "program"]]);
    expect(down?.at).toEqual({ block: 2, index: 0 });
    const alone = moveRow(modeOf([head("dimmer"), cells(8, "red")]), { block: 0, index: 0 }, 1, false);
    expect(alone && channels(alone.blocks)).toEqual([["cells", "red"], ["head", "dimmer"]]);
    const up = moveRow(modeOf([head("a"), cells(8, "red"), head("b", "c")]), { block: 2, index: 0 }, -1, false);
    expect(up && [channels(up.blocks), up.at]).toEqual([[["head", "a", "b"], ["cells", "red"], ["head", "c"]], { block: 0, index: 1 }]);
    const first = moveRow(modeOf([cells(8, "red"), head("b")]), { block: 1, index: 0 }, -1, false);
    expect(first && [channels(first.blocks), first.at]).toEqual([[["head", "b"], ["cells", "red"]], { block: 0, index: 0 }]);
    expect(moveRow(mode, { block: 0, index: 0 }, -1, false)).toBeUndefined();
    expect(moveRow(mode, { block: 0, index: 1 }, 1, true)).toBeUndefined();
    expect(moveRow(mode, { block: 1, index: 2 }, 1, false)).toBeUndefined();
  });

  it("takes a block's own shutter entry along", () => {
    const owned = modeOf([head("dimmer", "strobe"), head("red")]);
    owned.blocks[0].shutter = { strobe: [range(0, 255)] };
    const moved = moveRow(owned, { block: 0, index: 1 }, 1, false);
    expect(moved?.blocks[0].shutter).toBeUndefined();
    expect(moved?.blocks[1]).toMatchObject({ channels: ["strobe", "red"], shutter: { strobe: [range(0, 255)] } });
  });

  it("drags a row to a position step by step", () => {
    const plain = modeOf([head("a", "b", "c", "d")]);
    expect(moveRowTo(plain, { block: 0, index: 0 }, 2, false)?.blocks[0].channels).toEqual(["b", "c", "a", "d"]);
    expect(moveRowTo(plain, { block: 0, index: 3 }, 0, false)?.blocks[0].channels).toEqual(["d", "a", "b", "c"]);
  });

  it("merges plain blocks of one part after a block move", () => {
    const blocks = [head("dimmer"), cells(8, "red"), head("strobe")];
    expect(channels(moveBlock(blocks, 1, 1))).toEqual([["head", "dimmer", "strobe"], ["cells", "red"]]);
  });

  it("explains a channel by its table, its light's own strobe limit, or as not drawn", () => {
    const bar = structuredClone(parBar4);
    bar.units![0].strobeOffMax = 20;
    expect(channelKind(bar, { part: "head", channels: [], unit: "par1" }, "strobe")).toEqual({ kind: "strobe", own: { strobeOffMax: 20 } });
    expect(channelKind(spot, spot.modes[0].blocks[0], "colorWheel")).toEqual({ kind: "table", table: { group: "wheels", key: "colorWheel" } });
    expect(channelKind(spot, spot.modes[0].blocks[0], "reset")).toEqual({ kind: "not-drawn" });
  });
});

describe("lights of a bar", () => {
  it("numbers a new light after the rightmost one", () => {
    const bar = copyForEditing(parBar4);
    const par = newUnit(bar, "uplight");
    expect(par).toMatchObject({ id: "par5", name: "Par 5", positionMm: [Math.max(...bar.units!.map((u) => u.positionMm[0])) + 250, 0, 0] });
    expect(newUnit({ units: [] }, "derby")).toMatchObject({ id: "derby1", positionMm: [0, 0, 0], rotationDeg: [-90, 180, 0] });
  });

  it("removing a block's only light deletes the block; a shared block keeps the others", () => {
    const bar = draftOf([modeOf([{ part: "head", channels: ["red"], unit: "par1" }, { part: "head", channels: ["dimmer"], unit: ["par1", "par2"] }])], {
      category: "multi",
      units: parBar4.units!.slice(0, 2),
    });
    const without = removeUnit(bar, "par1");
    expect(without.modes[0].blocks).toEqual([{ part: "head", channels: ["dimmer"], unit: "par2" }]);
    expect(without.units!.map((u) => u.id)).toEqual(["par2"]);
  });
});

describe("completing and pruning tables", () => {
  it("adds the tables a moving head's channels need, and a strobe limit elsewhere", () => {
    const draft = draftOf([modeOf([head("pan", "strobe", "colorWheel", "prism")])], { category: "moving-head-spot", shutter: undefined, wheels: undefined });
    const done = completeProfile(draft);
    expect(done.shutter?.["head.strobe"]?.[2]).toMatchObject({ kind: "strobe", hz: [1, 20] });
    expect(done.wheels?.colorWheel.slots).toEqual([{ name: "Open", hex: "#ffffff" }]);
    expect(done.rotations?.["head.prism"]).toEqual([range(0, 127, "out"), { from: 128, to: 255, kind: "spin", rpm: [1, 20] }]);
    expect(done.modes[0].strobeOffMax).toBeUndefined();
    const par = completeProfile(draftOf([modeOf([head("dimmer", "strobe")])]));
    expect(par.shutter).toBeUndefined();
    expect(par.modes[0].strobeOffMax).toBe(9);
  });

  it("drops tables no channel uses", () => {
    const pruned = pruneTables({ ...copyForEditing(spot), modes: [modeOf([head("pan", "colorWheel")])] });
    expect(Object.keys(pruned.wheels ?? {})).toEqual(["colorWheel"]);
    expect(pruned.shutter).toBeUndefined();
    expect(pruned.rotations).toBeUndefined();
  });
});

describe("editor problems", () => {
  const codes = (draft: FixtureProfile): string[] => editorProblems(draft).map((p) => p.code);

  it("warns of two reds on one light without stopping a save; pixels each have their own", () => {
    const twice = editorProblems(draftOf([modeOf([head("red", "green", "red")])]));
    expect(twice).toEqual([{ code: "same-channel", mode: 0, attr: "red", rows: [{ block: 0, index: 0 }, { block: 0, index: 2 }] }]);
    expect(twice.some(blocksSave)).toBe(false);
    expect(codes(draftOf([modeOf([cells(8, "red")])], { category: "pixel-tube" }))).toEqual([]);
  });

  it.each<[string, FixtureProfile, string[]]>([
    [
      "a bar's block that drives no light",
      draftOf([modeOf([{ part: "head", channels: ["red"] }])], { category: "multi", units: parBar4.units!.slice(0, 1) }),
      ["no-light"],
    ],
    ["a mode of 513 channels", draftOf([modeOf([head(...Array.from({ length: 513 }, (_, i) => `c${i}`))])]), ["too-many-channels"]],
    ["a mode without blocks", draftOf([modeOf([])]), ["no-channels"]],
    ["an empty block", draftOf([modeOf([head("red"), head()])]), ["no-channels"]],
    ["two modes named alike", draftOf([modeOf([head("red")], "a", "Basic"), modeOf([head("red")], "b", "BASIC")]), ["same-mode-name"]],
    ["blank names", { ...draftOf([modeOf([head("red")])]), manufacturer: " ", model: "" }, ["no-manufacturer", "no-model"]],
  ])("%s stops a save", (_, draft, expected) => {
    const problems = editorProblems(draft);
    expect(problems.map((p) => p.code)).toEqual(expected);
    expect(problems.every(blocksSave)).toBe(true);
  });

  it("counts the channels of a too-large mode", () => {
    const big = draftOf([modeOf([head("dimmer"), cells(128, "red", "green", "blue", "white")])], { category: "pixel-tube" });
    expect(editorProblems(big)).toEqual([{ code: "too-many-channels", mode: 0, count: 513 }]);
  });

  it("passes other validator problems through", () => {
    const draft = draftOf([modeOf([head("red")])]);
    draft.physical = { beamAngleDeg: 400 };
    expect(editorProblems(draft)).toEqual([{ code: "other", text: "beamAngleDeg must be above 0 and at most 180" }]);
  });
});

describe("copying and saving", () => {
  const now = new Date("2026-03-01T12:00:00Z");

  it("copies a Generic template's one mode with empty names and no checks", () => {
    const copy = copyForEditing(parRgb, "5ch");
    expect(copy).toMatchObject({ id: "user/draft", manufacturer: "", model: "", description: "RGB par", notes: "", user: { template: "generic/par-rgb", revision: 0 } });
    expect(copy.modes.map((m) => m.id)).toEqual(["5ch"]);
    expect(copy.checks).toBeUndefined();
    expect(copyForEditing(parRgb, "none").modes).toHaveLength(4);
    const named = copyForEditing({ ...washRgbw, manufacturer: "Acme", source: { library: "ofl", revision: "x", declined: "y", key: "k" } });
    expect(named.model).toBe(`${washRgbw.model} (my copy)`);
    expect(named.source).toEqual({ library: "ofl", key: "k" });
  });

  it("numbers a new fixture's modes by channel count and counts revisions", () => {
    const draft = draftOf([modeOf([head("dimmer", "red", "green", "blue")], "a", " "), modeOf([head("red", "green", "blue", "white")], "b", " Mine ")], {
      manufacturer: " Acme ",
      model: " Par 4 ",
      notes: "  ",
    });
    const first = finishForSaving(draft, [], now);
    expect(first.modes.map((m) => [m.id, m.name])).toEqual([["4ch", "4 channels"], ["4ch-2", "Mine"]]);
    expect(first.id).toMatch(/^user\/acme-par-4-[0-9a-z]{4}$/);
    expect(first).toMatchObject({ manufacturer: "Acme", model: "Par 4", user: { revision: 1, updated: "2026-03-01T12:00:00.000Z" } });
    expect("notes" in first).toBe(false);
    expect(validateProfile(first)).toEqual([]);

    const again = finishForSaving({ ...first, user: { ...first.user!, declinedRevision: 1 } }, [first], now);
    expect(again.id).toBe(first.id);
    expect(again.modes.map((m) => m.id)).toEqual(["4ch", "4ch-2"]);
    expect(again.user).toEqual({ template: "generic/par-rgb", revision: 2, updated: "2026-03-01T12:00:00.000Z" });
  });
});

import { describe, expect, it } from "vitest";
import { parBar4 } from "../../library/builtin/bars";
import { cells, head } from "../../library/builtin/common";
import { spot } from "../../library/builtin/heads";
import { parRgb } from "../../library/builtin/pars";
import { compileMode } from "../../library/compile";
import type { Block, FixtureProfile, Mode } from "../../library/profile";
import { problemsForDialog, problemTarget, rowKey } from "./dialogProblems";
import { bodySummary, facingLabel } from "./bodyText";
import { changeDraft, closeAsks, openDraft } from "./dialogStart";
import { showUseNote, thingsToFix } from "./footerText";
import { saveDraft } from "./saveDraft";
import { newShow, type CustomFixture, type ShowDocument } from "../../show/showDocument";
import { type HelpNote, mapByKeys, noteRow, remapNotes } from "./helpNotes";
import { patchMode } from "./modeNames";
import { addMode, deleteMode, restoreMode, tabForKey } from "./modeTabs";
import { editorProblems, type EditorProblem } from "./problems";
import { carryValues, channelValueKeys, focusValues, lookChangesWithTime, quickTestValues } from "./quickTest";
import { moveRowTo, removeChannel } from "./rowEditing";

const modeOf = (blocks: Block[], id = "m", name = ""): Mode => ({ id, name, blocks });
const draftOf = (modes: Mode[], extra: Partial<FixtureProfile> = {}): FixtureProfile => ({
  ...structuredClone(parRgb),
  id: "user/acme-par",
  manufacturer: "Acme",
  model: "Par",
  modes,
  ...extra,
});
const texts = (list: { text: string }[] | undefined): string[] => (list ?? []).map((t) => t.text);
const withBlocks = (draft: FixtureProfile, m: number, blocks: Block[]): FixtureProfile => ({
  ...draft,
  modes: draft.modes.map((mode, i) => (i === m ? patchMode(mode, { blocks }, draft.modes) : mode)),
});

describe("problems placed in the dialog", () => {
  const twoReds = draftOf([modeOf([head("dimmer", "red", "green", "red")], "a", "Six"), modeOf([], "b", "six")]);

  it("puts texts on the active mode only and counts every mode", () => {
    const problems = editorProblems(twoReds);
    const first = problemsForDialog(twoReds, problems, 0, []);
    expect(texts(first.rows.get("0:1"))).toEqual(["Channel 4 is also Red: lumvik reads only channel 4."]);
    expect(texts(first.rows.get("0:3"))).toEqual(["Channel 2 is also Red: lumvik reads only channel 4."]);
    expect(first.rows.get("0:1")?.[0].warning).toBe(true);
    expect(first.mode).toEqual([]);
    // Two reds only warn; the empty, same-named second mode stops the save.
    expect(first.counts).toEqual([
      { count: 1, stops: false },
      { count: 2, stops: true },
    ]);

    const second = problemsForDialog(twoReds, problems, 1, []);
    expect(texts(second.mode)).toEqual(["This mode has no channels.", "Another mode has this name."]);
    expect(second.rows.size).toBe(0);
  });

  it("names the fields, the lights, an empty block and a block without lights", () => {
    const bar = {
      ...structuredClone(parBar4),
      manufacturer: " ",
      model: "",
      units: parBar4.units?.map((u, i) => (i === 1 ? { ...u, name: "" } : u)),
      modes: [modeOf([{ part: "head", channels: ["red"] }, { part: "head", channels: [], unit: "par1" }])],
    } as FixtureProfile;
    const shown = problemsForDialog(bar, editorProblems(bar), 0, []);
    expect(shown.fields).toEqual({ manufacturer: "Give it a manufacturer", model: "Give it a model name" });
    expect(texts(shown.units)).toEqual(["Give each light on the bar a name."]);
    expect(texts(shown.blocks.get(0))).toEqual(["Choose the lights these channels drive."]);
    expect(texts(shown.blocks.get(1))).toEqual(["No channels here."]);
  });

  it("shows an unnamed wheel slot on the rows that use the wheel, else in the footer", () => {
    const wheels = { ...spot.wheels, colorWheel: { ...spot.wheels!.colorWheel, slots: spot.wheels!.colorWheel.slots.map((s, i) => (i === 3 ? { ...s, name: "" } : s)) } };
    const used = { ...structuredClone(spot), manufacturer: "Acme", model: "Spot", wheels } as FixtureProfile;
    const shown = problemsForDialog(used, editorProblems(used), 1, []);
    const text = "Slot 3 of Color wheel has no name.";
    expect(texts(shown.rows.get(rowKey({ block: 0, index: 7 })))).toEqual([text]);
    expect(shown.counts.map((c) => c.count)).toEqual([1, 1]);
    expect(shown.footer).toEqual([]);

    const unused = { ...used, modes: [modeOf([head("pan", "tilt", "dimmer")])] };
    expect(texts(problemsForDialog(unused, editorProblems(unused), 0, []).footer)).toEqual([text]);
  });

  it("adds a help-wanted note to its row once, and only while the row keeps its function", () => {
    const draft = draftOf([modeOf([head("dimmer", "red", "green", "blue")], "4ch")]);
    const note: HelpNote = { modeId: "4ch", channel: 2, attr: "red", why: "Could be amber" };
    const shown = problemsForDialog(draft, [], 0, [note, note]);
    expect(shown.rows.get("0:1")).toEqual([{ text: "Check: Could be amber", warning: true }]);
    expect(shown.counts).toEqual([{ count: 1, stops: false }]);
    const moved = problemsForDialog(draft, [], 0, [{ ...note, attr: "amber" }]);
    expect(moved.rows.size).toBe(0);
  });

  it("takes each problem to the place that fixes it", () => {
    const draft = { ...structuredClone(spot), manufacturer: "Acme", model: "Spot" } as FixtureProfile;
    const cases: [EditorProblem, ReturnType<typeof problemTarget>][] = [
      [{ code: "no-model" }, { kind: "field", field: "model" }],
      [{ code: "no-channels", mode: 1 }, { kind: "tab", mode: 1 }],
      [{ code: "no-channels", mode: 1, block: 2 }, { kind: "block", mode: 1, block: 2 }],
      [{ code: "too-many-channels", mode: 0, count: 600 }, { kind: "tab", mode: 0 }],
      [{ code: "same-channel", mode: 1, attr: "red", rows: [{ block: 0, index: 4 }, { block: 1, index: 0 }] }, { kind: "row", mode: 1, row: { block: 0, index: 4 } }],
      [{ code: "no-light", mode: 0, block: 1 }, { kind: "block", mode: 0, block: 1 }],
      [{ code: "no-unit-name", unit: "par1" }, { kind: "units" }],
      // The rotating gobo wheel is only in the second mode, at its tenth channel.
      [{ code: "no-slot-name", wheel: "rotatingGobo", slot: 2 }, { kind: "row", mode: 1, row: { block: 0, index: 9 } }],
      [{ code: "no-slot-name", wheel: "nowhere", slot: 2 }, { kind: "footer" }],
      [{ code: "other", text: "odd" }, { kind: "footer" }],
      // A check that names a mode (by id, or by place when it has none) and a block leads there.
      [{ code: "other", text: "mode 14ch: strobeHz must be [slowest, fastest], from 0" }, { kind: "tab", mode: 1 }],
      [{ code: "other", text: "mode 2: no id" }, { kind: "tab", mode: 1 }],
      [{ code: "other", text: "mode 11ch, block 1: only cells repeat" }, { kind: "block", mode: 0, block: 0 }],
      [{ code: "other", text: "mode 11ch, block 7: only cells repeat" }, { kind: "tab", mode: 0 }],
      [{ code: "other", text: "mode 9ch: no name" }, { kind: "footer" }],
    ];
    for (const [problem, target] of cases) expect(problemTarget(draft, problem), problem.code).toEqual(target);
  });
});

describe("help-wanted notes follow their channels", () => {
  const start = draftOf([modeOf([head("dimmer", "red", "green", "blue", "strobe")], "5ch"), modeOf([head("red")], "1ch")]);
  const noteOn = (channel: number, attr: string, modeId = "5ch"): HelpNote => ({ modeId, channel, attr, why: "?" });
  const mode0 = (draft: FixtureProfile): Mode => draft.modes[0];

  it.each<[string, (m: Mode) => Block[], HelpNote, number | undefined, boolean]>([
    ["a row moved down two", (m) => moveRowTo(m, { block: 0, index: 1 }, 3, false)!.blocks, noteOn(2, "red"), 4, true],
    ["a row moved up one", (m) => moveRowTo(m, { block: 0, index: 3 }, 2, false)!.blocks, noteOn(4, "blue"), 3, true],
    ["a row removed before it", (m) => removeChannel(m.blocks, { block: 0, index: 0 }), noteOn(3, "green"), 2, true],
    ["its own row removed", (m) => removeChannel(m.blocks, { block: 0, index: 2 }), noteOn(3, "green"), undefined, false],
    ["a row added before it", (m) => [head("pan", ...m.blocks[0].channels)], noteOn(5, "strobe"), 6, true],
    ["its function changed", (m) => [head("dimmer", "amber", "green", "blue", "strobe")], noteOn(2, "red"), 2, false],
    ["two rows swapped and one added", (m) => [head("red", "dimmer", "green", "uv", "blue", "strobe")], noteOn(4, "blue"), 5, true],
  ])("%s", (_, edit, note, channel, shows) => {
    const next = withBlocks(start, 0, edit(mode0(start)));
    const [moved] = remapNotes(start, next, [note]);
    expect(moved?.channel).toBe(channel);
    expect(moved ? noteRow(mode0(next), moved) !== undefined : false).toBe(shows);
  });

  it("follows the channel table's own account of an edit over the rows' names", () => {
    // Two greens: by names alone the note could land on either.
    const twins = draftOf([modeOf([head("green", "red", "green")], "3ch")]);
    const moved = moveRowTo(twins.modes[0], { block: 0, index: 0 }, 2, false)!;
    const next = withBlocks(twins, 0, moved.blocks);
    const note = noteOn(1, "green", "3ch");
    expect(remapNotes(twins, next, [note], { modeId: "3ch", kind: "moved", from: 0, to: 2 })[0].channel).toBe(3);
  });

  it("keeps a note of a deleted mode and one of an untouched mode", () => {
    const other = noteOn(1, "red", "1ch");
    const withoutFirst = { ...start, modes: [start.modes[1]] };
    expect(remapNotes(start, withoutFirst, [noteOn(2, "red"), other])).toEqual([noteOn(2, "red"), other]);
    const renamedFirst = { ...start, modes: [{ ...start.modes[0], name: "Five" }, start.modes[1]] };
    expect(remapNotes(start, renamedFirst, [other, noteOn(9, "red", "1ch")])).toEqual([other]);
  });

  it("keeps a note on its pixel when a cells row moves", () => {
    const tube = draftOf([modeOf([head("dimmer"), cells(4, "red", "green", "blue")], "px")]);
    // Green of pixel 3: 1 + 2 × 3 + 2.
    const note = noteOn(9, "green", "px");
    const next = withBlocks(tube, 0, [head("dimmer"), cells(4, "green", "red", "blue")]);
    expect(remapNotes(tube, next, [note])[0].channel).toBe(8);
  });

  it.each<[string, string[], string[], number[]]>([
    ["unchanged", ["a", "b"], ["a", "b"], [0, 1]],
    ["one removed", ["a", "b", "c"], ["a", "c"], [0, -1, 1]],
    ["one changed", ["a", "b", "c"], ["a", "x", "c"], [0, 1, 2]],
    ["first moved back", ["a", "b", "c", "d"], ["b", "c", "a", "d"], [2, 0, 1, 3]],
    ["last moved forward", ["a", "b", "c"], ["c", "a", "b"], [1, 2, 0]],
    ["a light's row matched without its light", ["head|p1|red", "head||x", "head||y"], ["head||y", "head|p2|red", "head||z"], [1, -1, 0]],
  ])("maps rows by their names: %s", (_, before, after, map) => {
    expect(mapByKeys(before, after)).toEqual(map);
  });
});

describe("the quick test", () => {
  const spot14 = spot.modes[1];
  const compiled = compileMode(spot14, spot);
  const at = (name: string): number => spot14.blocks[0].channels.indexOf(name);

  it("sets the fixed looks", () => {
    const par = compileMode(parRgb.modes[3], parRgb);
    expect(quickTestValues(parRgb, par, "all")).toEqual([255, 255, 255, 255, 0, 0, 0]);
    expect(quickTestValues(parRgb, par, "green")).toEqual([255, 0, 255, 0, 0, 0, 0]);
    expect(quickTestValues(parRgb, par, "off")).toEqual([0, 0, 0, 0, 0, 0, 0]);

    const all = quickTestValues(spot, compiled, "all");
    const blue = quickTestValues(spot, compiled, "blue");
    expect([all[at("dimmer")], all[at("strobe")], all[at("colorWheel")]]).toEqual([255, 8, 0]);
    // Slots of 8 values from 0: blue is slot 6, picked in its middle.
    expect(blue[at("colorWheel")]).toBe(51);
  });

  it("picks a laser's colour for every look, the brightest for all on", () => {
    const wheel = { slots: [{ name: "Red", hex: "#ff0000" }, { name: "Green", hex: "#00ff00" }, { name: "White", mix: ["#ff0000", "#00ff00", "#0000ff"] }], ranges: [{ from: 0, to: 29, kind: "slots", width: 10 }] };
    const laser = { ...draftOf([modeOf([head("laserColor")])]), category: "laser", wheels: { laserColor: wheel } } as FixtureProfile;
    const c = compileMode(laser.modes[0], laser);
    expect([quickTestValues(laser, c, "green")[0], quickTestValues(laser, c, "all")[0]]).toEqual([14, 24]);
  });

  it.each<[string, string[], Record<string, number>]>([
    ["tilt alone, pan as it was", ["tilt"], { tilt: 191, pan: 0, dimmer: 255 }],
    ["the shutter in the middle of its strobe range", ["strobe"], { strobe: 128 }],
    ["the colour wheel at its first colour", ["colorWheel"], { colorWheel: 8 }],
    ["the rotating gobo wheel at its first gobo", ["rotatingGobo"], { rotatingGobo: 8 }],
    ["gobo rotation in its first spin", ["goboRotation"], { goboRotation: 159 }],
    ["programs above their off values", ["program"], { program: 132 }],
    ["anything else in the middle", ["focus"], { focus: 128 }],
  ])("focuses %s", (_, names, expected) => {
    const shown = quickTestValues(spot, compiled, "all");
    const values = focusValues(spot, compiled, shown, names.map(at));
    for (const [name, value] of Object.entries(expected)) expect(values[at(name)], name).toBe(value);
  });

  it("lights a focused colour alone, and a focused dimmer in white", () => {
    const par = compileMode(parRgb.modes[3], parRgb);
    const off = quickTestValues(parRgb, par, "off");
    expect(focusValues(parRgb, par, off, [2]).slice(0, 5)).toEqual([255, 0, 255, 0, 0]);
    expect(focusValues(parRgb, par, off, [0]).slice(0, 5)).toEqual([255, 255, 255, 255, 0]);
    expect(focusValues(parRgb, par, [0, 0, 0, 90, 0], [0]).slice(0, 5)).toEqual([255, 0, 0, 90, 0]);
  });

  it("tells a moving look from a still one", () => {
    const par = compileMode(parRgb.modes[2], parRgb);
    expect(lookChangesWithTime(parRgb, par, [255, 255, 0, 0, 0])).toBe(false);
    expect(lookChangesWithTime(parRgb, par, [255, 255, 0, 0, 200])).toBe(true);
    const all = quickTestValues(spot, compiled, "all");
    expect(lookChangesWithTime(spot, compiled, all)).toBe(false);
    expect(lookChangesWithTime(spot, compiled, focusValues(spot, compiled, all, [at("colorWheel")]))).toBe(false);
    expect(lookChangesWithTime(spot, compiled, focusValues(spot, compiled, all, [at("strobe")]))).toBe(true);
  });

  it("keeps values with their channels when the mode changes", () => {
    const small = compileMode(spot.modes[0], spot);
    const values = small.slots.map((s) => s.offset * 10);
    const carried = carryValues(channelValueKeys(small), values, channelValueKeys(compiled));
    expect([carried[at("pan")], carried[at("tilt")], carried[at("dimmer")], carried[at("panFine")]]).toEqual([0, 10, 30, 0]);
    const twice = compileMode(modeOf([head("red", "red")]), parRgb);
    expect(channelValueKeys(twice)).toEqual(["head||-1|red|0", "head||-1|red|1"]);
  });
});

describe("closing the editor", () => {
  it("closes an untouched fixture at once and asks after a mode was renamed", () => {
    const opened = openDraft({ kind: "edit", def: structuredClone(spot) });
    expect(closeAsks(opened.opening, opened.draft)).toBe(false);
    const { draft } = changeDraft(opened.draft, { ...opened.draft, modes: [{ ...opened.draft.modes[0], name: "Basic" }, opened.draft.modes[1]] }, []);
    expect(closeAsks(opened.opening, draft)).toBe(true);
  });

  it("closes an untouched copy at once, also after an edit that was undone", () => {
    const opened = openDraft({ kind: "copy", from: parBar4, modeId: "5ch" });
    const changed = changeDraft(opened.draft, withBlocks(opened.draft, 0, [head("red")]), []).draft;
    const back = changeDraft(changed, { ...changed, modes: opened.draft.modes }, []).draft;
    expect([closeAsks(opened.opening, opened.draft), closeAsks(opened.opening, back)]).toEqual([false, false]);
  });

  it("always asks for a draft read from a manual, and keeps its notes on their rows", () => {
    const def = draftOf([modeOf([head("dimmer", "red", "green", "blue")], "4ch")]);
    const opened = openDraft({ kind: "read", def, checks: [{ mode: 0, channel: 3, why: "Green or lime?" }, { mode: 0, channel: 9, why: "lost" }] });
    expect(closeAsks(opened.opening, opened.draft)).toBe(true);
    expect(opened.notes).toEqual([{ modeId: "4ch", channel: 3, attr: "green", why: "Green or lime?" }]);
  });
});

describe("mode tabs", () => {
  const three = draftOf([modeOf([head("red")], "a", "One"), modeOf([head("red", "green")], "b", "Two"), modeOf([head("blue")], "c", "Three")]);

  it("puts a deleted mode back at its place, with a new id when its own was taken", () => {
    const deleted = deleteMode(three, 1)!;
    expect([deleted.draft.modes.map((m) => m.id), deleted.active]).toEqual([["a", "c"], 0]);
    const back = restoreMode(deleted.draft, deleted.deleted);
    expect([back.draft.modes.map((m) => m.name), back.active]).toEqual([["One", "Two", "Three"], 1]);

    const taken = { ...deleted.draft, modes: [...deleted.draft.modes, modeOf([], "b", "New")] };
    expect(restoreMode(taken, deleted.deleted).draft.modes.map((m) => m.id)).toEqual(["a", "b-2", "c", "b"]);
    expect(deleteMode({ ...three, modes: [three.modes[0]] }, 0)).toBeUndefined();
  });

  it("adds a copy of the active mode under a free id and name, selected", () => {
    const added = addMode(three, 1);
    expect(added.active).toBe(3);
    expect(added.draft.modes[3]).toMatchObject({ id: "mode", name: "Two 2", blocks: three.modes[1].blocks });
    expect(added.draft.modes[3].blocks).not.toBe(three.modes[1].blocks);
  });

  it.each<[string, number, number | undefined]>([
    ["ArrowLeft", 0, 2],
    ["ArrowRight", 2, 0],
    ["Home", 1, 0],
    ["End", 0, 2],
    ["a", 1, undefined],
  ])("%s from tab %i goes to %s", (key, from, to) => {
    expect(tabForKey(key, from, 3)).toBe(to);
  });
});

describe("body and lights words", () => {
  it.each<[string, Partial<FixtureProfile>, string]>([
    ["a bar", { category: "multi", units: parBar4.units }, "4 lights on a bar"],
    ["a tube without a length", { category: "pixel-tube" }, "1000 mm tube"],
    ["a spot with its own tilt", { category: "moving-head-spot", physical: { tiltDeg: 200 } }, "540° pan, 200° tilt"],
    ["a strobe", { category: "flash" }, "Strobe, 1 zones"],
    ["a laser", { category: "laser", physical: { beamAngleDeg: 40 } }, "Laser, 40° beam"],
    ["a derby", { category: "derby" }, "Derby, 60° beam"],
    ["a flat uplight", { category: "uplight" }, "Flat box, 25° beam"],
    ["an uplight of a shape copied from elsewhere", { category: "uplight", physical: { shape: "dome", beamAngleDeg: 12 } }, "As copied (dome), 12° beam"],
  ])("sums up %s", (_, body, text) => {
    expect(bodySummary({ physical: {}, ...body } as FixtureProfile)).toBe(text);
  });

  it.each<[number[] | undefined, string]>([
    [[90, 0, 0], "Toward the audience"],
    [undefined, "Up"],
    [[0, 0, 0], "Up"],
    [[-90, 180, 0], "Away from the audience"],
    [[45, 0, 0], "As copied"],
  ])("reads the rotation %j as %s", (rotation, label) => {
    expect(facingLabel(rotation)).toBe(label);
  });
});

describe("the footer", () => {
  it("counts the things to fix", () => {
    expect([thingsToFix(1), thingsToFix(3)]).toEqual(["1 thing to fix", "3 things to fix"]);
  });

  it("says what saving does to the show's lights that use its copy", () => {
    const copy = draftOf([modeOf([head("dimmer", "red", "green", "blue", "strobe")], "5ch", "5 channels")], { user: { revision: 2, updated: "", declinedRevision: 3 } });
    const light = (fixtureId: string) => ({ fixtureId, modeId: "5ch" }) as unknown as ShowDocument["fixtures"][number];
    const show = { ...newShow(0), customFixtures: [copy as unknown as CustomFixture], fixtures: [light(copy.id), light(copy.id), light("other")] };
    const longer = withBlocks(copy, 0, [head("dimmer", "red", "green", "blue", "strobe", "uv")]);
    expect(showUseNote(show, longer)).toBe("2 fixtures in this show use it; mode 5ch is now 6 channels (was 5). Check their addresses after saving.");
    expect(showUseNote({ ...show, fixtures: [light(copy.id)] }, copy)).toBe("1 fixture in this show uses it. Check their addresses after saving.");
    expect(showUseNote({ ...show, fixtures: [light("other")] }, copy)).toBeUndefined();
    expect(showUseNote({ ...show, customFixtures: [] }, copy)).toBeUndefined();
  });
});

describe("saving the draft", () => {
  const draft = openDraft({ kind: "copy", from: parRgb, modeId: "5ch" }).draft;
  const named = { ...draft, manufacturer: " Acme ", model: "Par 5" };

  it("stores a new fixture as its first revision and a re-save as the next", async () => {
    const stored: FixtureProfile[] = [];
    const first = await saveDraft(named, [], new Date(0), async (p) => void stored.push(p));
    expect(first.ok && [first.profile.modes[0].id, first.profile.user?.revision]).toEqual(["5ch", 1]);
    const again = await saveDraft(stored[0], stored, new Date(0), async (p) => void stored.push(p));
    expect(again.ok && [again.profile.id, again.profile.user?.revision]).toEqual([stored[0].id, 2]);
  });

  it("says why it couldn't save, from the checks or the store", async () => {
    const refused = await saveDraft({ ...named, model: "" }, [], new Date(0), async () => {});
    expect(refused).toEqual({ ok: false, error: "Couldn't save it: no model" });
    const failed = await saveDraft(named, [], new Date(0), async () => {
      throw new Error("disk full");
    });
    expect(failed).toEqual({ ok: false, error: "Couldn't save it: disk full" });
  });
});

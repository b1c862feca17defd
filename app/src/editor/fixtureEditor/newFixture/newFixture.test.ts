import { describe, expect, it } from "vitest";
import { BUILT_IN_PROFILES } from "../../../library/builtin";
import { parBar4 } from "../../../library/builtin/bars";
import { cells, head, mode } from "../../../library/builtin/common";
import { strobeWhite } from "../../../library/builtin/effects";
import type { LibraryEntry } from "../../../library/library";
import type { FixtureProfile } from "../../../library/profile";
import { validateProfile } from "../../../library/validate";
import { completeProfile } from "../completeProfile";
import { finishForSaving } from "../copyAndSave";
import { blocksSave, editorProblems } from "../problems";
import { channelCount, draftFromTemplate, emptyStart, fitMode, fittedNote, libraryMatches, modeSummary, templateMatches } from "./newFixture";

describe("template matches", () => {
  // A strobe template with modes of 4 and 6 channels only.
  const strobe: FixtureProfile = {
    ...strobeWhite,
    modes: [mode([head("dimmer", "strobe", "red", "green")]), mode([head("dimmer", "strobe", "red", "green", "blue", "white")])],
  };

  it("pads the closest smaller mode rather than cutting a larger one", () => {
    const [match, ...rest] = templateMatches("strobe", 5, [strobe]);
    expect(rest).toEqual([]);
    expect(match.mode.blocks).toEqual([head("dimmer", "strobe", "red", "green", "channel5")]);
    expect(match).toMatchObject({ channels: 5, fittedFrom: 4 });
    expect(fittedNote(match)).toBe("Closest has 4 channels; 1 that lumvik doesn't draw added at the end.");
  });

  it("offers every mode of exactly the count", () => {
    const matches = templateMatches("par", 4, BUILT_IN_PROFILES);
    expect(matches.map((m) => `${m.template.id}#${m.mode.id}`)).toEqual(["generic/par-rgb#4ch", "generic/par-rgbw#4ch"]);
    expect(matches.every((m) => fittedNote(m) === "")).toBe(true);
  });

  it.each(["0", "513", "abc", "4.5", ""])("count %j matches nothing", (text) => {
    expect(channelCount(text)).toBe(0);
    expect(templateMatches("par", channelCount(text), BUILT_IN_PROFILES)).toEqual([]);
    expect(emptyStart("par", channelCount(text), BUILT_IN_PROFILES)).toBeUndefined();
  });

  it("cuts pixels first, then channels, and pads past pixels in a new block", () => {
    const tube = mode([head("dimmer", "strobe"), cells(8, "red", "green", "blue")]);
    expect(fitMode(tube, 20, "pixel-tube").blocks).toEqual([head("dimmer", "strobe"), cells(6, "red", "green", "blue")]);
    expect(fitMode(tube, 28, "pixel-tube").blocks).toEqual([head("dimmer", "strobe"), cells(8, "red", "green", "blue"), head("channel27", "channel28")]);
    expect(fitMode(mode([head("channel3", "red")]), 3, "uplight").blocks).toEqual([head("channel3", "red", "channel3X")]);
    expect(fittedNote({ template: strobeWhite, mode: tube, channels: 20, fittedFrom: 26 })).toBe("Closest has 26 channels; cut to 20.");
  });
});

describe("starting empty", () => {
  it("gives a strobe one block of numbered channels", () => {
    const draft = emptyStart("strobe", 3, BUILT_IN_PROFILES, { manufacturer: " Acme ", model: "" })!;
    expect(draft.modes).toHaveLength(1);
    expect(draft.modes[0]).toMatchObject({ id: "3ch", name: "3 channels", blocks: [head("channel1", "channel2", "channel3")] });
    expect(draft).toMatchObject({ id: "user/draft", manufacturer: "Acme", model: "", category: "flash" });
  });

  it.each(["par", "tube", "wash", "spot", "bar", "derby", "strobe", "laser"])("a %s started empty or from a fitted template saves as a valid fixture", (kind) => {
    const seed = { manufacturer: "Acme", model: "Test" };
    const drafts = [emptyStart(kind, 5, BUILT_IN_PROFILES, seed)!, ...templateMatches(kind, 5, BUILT_IN_PROFILES).map((m) => draftFromTemplate(m, seed))];
    for (const draft of drafts) {
      const complete = completeProfile(draft);
      expect(editorProblems(complete).filter(blocksSave)).toEqual([]);
      expect(validateProfile(finishForSaving(complete, [], new Date()))).toEqual([]);
    }
  });

  it("drives every light of a bar", () => {
    const draft = emptyStart("bar", 2, BUILT_IN_PROFILES)!;
    expect(draft.modes[0].blocks[0].unit).toEqual(parBar4.units!.map((u) => u.id));
  });
});

describe("library matches", () => {
  const entry = (id: string, manufacturer: string, category: string, modes: [string, number][]): LibraryEntry => ({
    id,
    manufacturer,
    model: id,
    description: "",
    category,
    channels: [0, 0],
    modes,
  });
  const entries = [
    entry("ofl/acme/a", "Acme", "uplight", [["7-channel", 7]]),
    entry("acme/builtin", "Acme", "uplight", [["7 channels", 7], ["3 channels", 3]]),
    entry("generic/par-rgb", "Generic", "uplight", [["7 channels", 7]]),
    entry("user/mine-1234", "Mine", "uplight", [["Seven", 7], ["Broken", 0]]),
    entry("user/head-1234", "Mine", "moving-head-spot", [["7ch", 7]]),
  ];

  it("lists user fixtures, then built-in, then open-library ones, without Generic", () => {
    expect(libraryMatches(entries, "par", 7).map((m) => `${m.id}:${m.modeName}`)).toEqual([
      "user/mine-1234:Seven",
      "acme/builtin:7 channels",
      "ofl/acme/a:7-channel",
    ]);
  });

  it("takes any count at 0, and any kind without one", () => {
    expect(libraryMatches(entries, "par", 0).map((m) => m.modeName)).toEqual(["Seven", "7 channels", "3 channels", "7-channel"]);
    expect(libraryMatches(entries, undefined, 7).map((m) => m.id)).toContain("user/head-1234");
  });
});

describe("mode summaries", () => {
  it.each([
    [mode([head("dimmer", "red", "programSpeed", "channel5")]), "uplight", "Master dimmer · Red · Program speed · Channel 5"],
    [mode([head("dimmer", "strobe"), cells(8, "red", "green")]), "pixel-tube", "Master dimmer · Strobe · (Red · Green) × 8"],
    [mode([cells(1, "white")]), "flash", "White"],
    [mode([head("pan", "strobe")]), "moving-head-spot", "Pan · Shutter / strobe"],
  ] as const)("%#", (m, category, expected) => {
    expect(modeSummary(m, category)).toBe(expected);
  });
});

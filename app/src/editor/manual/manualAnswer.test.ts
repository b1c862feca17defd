import { describe, expect, it } from "vitest";
import { manualErrorText } from "./manualErrorText";
import { manualOutcome } from "./manualOutcome";
import type { OflDefinition } from "../../library/import/oflSchema";
import { draftFromAnswer, readManualAnswer } from "./readAnswer";

const kFallback = "lumvik couldn't make a fixture from what was read. Try a clearer photo, or paste the text.";

const par = (): OflDefinition => ({
  name: "Par 7",
  categories: ["Color Changer"],
  availableChannels: {
    Dimmer: { capability: { type: "Intensity" } },
    Red: { capability: { type: "ColorIntensity", color: "Red", helpWanted: " Is this red or amber? " }, helpWanted: "Check the range." },
    Green: { capability: { type: "ColorIntensity", color: "Green" } },
    Blue: {
      capabilities: [
        { dmxRange: [0, 127], type: "ColorIntensity", color: "Blue", helpWanted: "Half?" },
        { dmxRange: [128, 255], type: "ColorIntensity", color: "Blue", helpWanted: "Half?" },
      ],
    },
  },
  modes: [
    { name: "4ch", channels: ["Red", "Green", "Blue", "Dimmer"] },
    { name: "3ch", channels: ["Dimmer", "Blue", "Red"] },
  ],
});

describe("readManualAnswer and the dialog's outcome", () => {
  it("shows the service's sentence when it made no fixture", () => {
    expect(readManualAnswer({ fixture: null, cannot: "  No DMX table on these pages. " })).toEqual({
      usable: false,
      cannot: "No DMX table on these pages.",
    });
    expect(manualOutcome({ fixture: null, cannot: "No DMX table on these pages." })).toEqual({
      message: "No DMX table on these pages.",
    });
    expect(manualOutcome({ fixture: null, cannot: "  " })).toEqual({ message: kFallback });
  });

  it.each([
    ["no name", { ...par(), name: " " }],
    ["no modes", { ...par(), modes: [] }],
    ["a mode naming an unknown channel", { ...par(), modes: [{ name: "x", channels: ["Dimmer", "Amber"] }] }],
    ["a mode without channels", { ...par(), modes: [{ name: "x", channels: [] }] }],
    ["channels that are not objects", { ...par(), availableChannels: { Dimmer: 5 } }],
    ["nothing lumvik can draw", { name: "Hazer", categories: ["Hazer"], availableChannels: { Fan: {} }, modes: [{ channels: ["Fan"] }] }],
  ])("gives the fallback sentence for a fixture with %s", (_, fixture) => {
    expect(readManualAnswer({ fixture })).toEqual({ usable: false });
    expect(manualOutcome({ fixture })).toEqual({ message: kFallback });
  });

  it("makes a draft with the help-wanted notes on their channels", () => {
    const answer = readManualAnswer({ manufacturer: " Acme ", fixture: par() });
    if (!answer.usable) throw new Error("the answer should be usable");
    expect(answer.manufacturer).toBe("Acme");
    const draft = draftFromAnswer(answer)!;
    expect(draft.def).toMatchObject({ id: "user/draft", manufacturer: "Acme", notes: "", user: { revision: 0 } });
    expect(draft.def.source).toBeUndefined();
    expect(draft.checks).toEqual([
      { mode: 0, channel: 1, why: "Check the range. Is this red or amber?" },
      { mode: 0, channel: 3, why: "Half?" },
      { mode: 1, channel: 2, why: "Half?" },
      { mode: 1, channel: 3, why: "Check the range. Is this red or amber?" },
    ]);
    const fromHint = draftFromAnswer({ manufacturer: "", fixture: par() }, " Hint Co ");
    expect(fromHint?.def.manufacturer).toBe("Hint Co");
  });
});

describe("manualErrorText", () => {
  it.each([
    [{ code: "noFixture", message: "  No table. " }, "No table."],
    [{ code: "noFixture", message: "" }, kFallback],
    [{ code: "offline", message: "x" }, "Couldn't reach lumvik's server. Check the internet connection and try again."],
    [{ code: "quota", message: "You used this month's reads.", resets: "2025-07-01" }, "You used this month's reads. More on 1 July 2025."],
    [{ code: "quota", message: "Used up." }, "Used up."],
    [{ code: "server", message: "" }, "Try again in a moment."],
    ["Command read_manual not found", "Command read_manual not found"],
  ])("%j reads %j", (error, text) => {
    expect(manualErrorText(error)).toBe(text);
  });
});

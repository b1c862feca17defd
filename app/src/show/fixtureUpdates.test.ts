import { describe, expect, it } from "vitest";
import { customFixtureUpdates, declineFixtureUpdate, takeFixtureUpdate } from "./fixtureUpdates";
import { newShow, type ShowDocument } from "./showDocument";
import type { FixtureProfile } from "../library/profile";

const par = (revision: number, channels: string[], extra: Partial<FixtureProfile> = {}): FixtureProfile => ({
  id: "user/par", manufacturer: "Me", model: "Par", category: "uplight", mount: "floor", physical: {},
  modes: [{ id: "8ch", name: "8 channel", blocks: [{ part: "head", channels }] }],
  user: { revision, updated: "2026-01-01" },
  ...extra,
});
const eight = ["dimmer", "red", "green", "blue", "white", "amber", "uv", "strobe"];

function showWith(def: FixtureProfile): ShowDocument {
  return {
    ...newShow(0),
    fixtures: [{ id: "a", name: "A", fixtureId: def.id, modeId: "8ch", universe: 0, address: 1, position: [0, 0, 0], rotation: [0, 0, 0] }],
    customFixtures: [def as never],
  };
}

describe("custom fixture updates", () => {
  it("takes a newer revision silently when the lights read their channels as before", () => {
    const show = showWith(par(3, eight));
    const next = par(4, eight, { notes: "typo fixed" });
    expect(customFixtureUpdates(show, () => next)).toEqual({ silent: [next], ask: [] });
  });

  it("offers a revision whose used mode changed its channel count", () => {
    const show = showWith(par(3, eight));
    const next = par(4, [...eight, "zoom", "focus"]);
    const { silent, ask } = customFixtureUpdates(show, () => next);
    expect(silent).toEqual([]);
    expect(ask).toEqual([{ definition: next, changes: ["mode 8ch is now 10 channels (was 8)"], lights: 1 }]);
  });

  it.each([
    ["a removed mode", { modes: [{ id: "other", name: "Other", blocks: [{ part: "head" as const, channels: ["red"] }] }] }, "mode 8ch was removed"],
    ["a retired mode", { modes: [{ id: "v2", name: "8 channel v2", blocks: [{ part: "head" as const, channels: eight }] }], retiredModes: { "8ch": "v2" } }, "mode 8ch is now 8 channel v2"],
    ["a new category", { category: "moving-head-wash" as const }, "it is now a moving head (wash)"],
  ])("names %s", (_name, extra, text) => {
    const { ask } = customFixtureUpdates(showWith(par(1, eight)), () => par(2, eight, extra));
    expect(ask[0].changes).toContain(text);
  });

  it("does not offer an update again once declined, and moves lights to a retired mode's successor when taken", () => {
    const show = showWith(par(1, eight));
    const next = par(2, [...eight, "zoom"]);
    const declined = declineFixtureUpdate(show, next);
    expect(customFixtureUpdates(declined, () => next)).toEqual({ silent: [], ask: [] });

    const renamed = par(2, eight, { modes: [{ id: "v2", name: "v2", blocks: [{ part: "head", channels: eight }] }], retiredModes: { "8ch": "v2" } });
    const taken = takeFixtureUpdate(show, renamed);
    expect(taken.fixtures[0].modeId).toBe("v2");
    expect(taken.customFixtures).toEqual([renamed]);
  });
});

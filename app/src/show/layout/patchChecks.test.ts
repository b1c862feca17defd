import { describe, expect, it } from "vitest";
import { freeAddress, freePatch, newFixtureNames, patchProblems, universeUse } from "./patchChecks";
import { PROFILES, fixture, testLibrary } from "../testKit";

const library = testLibrary();
const par = (name: string, address: number, modeId = "8ch", universe = 0) => fixture({ id: name, name, fixtureId: PROFILES.uplight.id, modeId, address, universe });
const messages = (problems: ReturnType<typeof patchProblems>, id: string) => (problems.get(id) ?? []).map((p) => `${p.kind}: ${p.message}`);

describe("patch problems", () => {
  it("reports a fixture running past 512 with its first and last channel", () => {
    expect(messages(patchProblems(library, [par("A", 500, "14ch")]), "A")).toEqual(["out-of-range: Uses channels 500–513, past 512"]);
  });

  it("links identical fixtures on one address, and lets fixtures in different modes overlap", () => {
    const linked = patchProblems(library, [par("A", 1), par("B", 1)]);
    expect(messages(linked, "A")).toEqual(["shared-address: Same address as B: follows the same channels"]);
    expect(messages(linked, "B")).toEqual(["shared-address: Same address as A: follows the same channels"]);
    const modes = patchProblems(library, [par("A", 1), par("B", 1, "10ch"), par("C", 20)]);
    expect(messages(modes, "A")).toEqual(["overlap: Shares channels with B"]);
    expect(messages(modes, "B")).toEqual(["overlap: Shares channels with A"]);
    expect(modes.has("C")).toBe(false);
  });

  it("names two others and how many more in a big linked group", () => {
    const five = patchProblems(library, ["A", "B", "C", "D", "E"].map((n) => par(n, 1)));
    expect(messages(five, "A")).toEqual(["shared-address: Same address as B, C and 2 more: follows the same channels"]);
    expect(messages(five, "B")).toEqual(["shared-address: Same address as A, C and 2 more: follows the same channels"]);
  });

  it("counts a fixture without a profile as one channel that never links but can overlap, in list order", () => {
    const ghost = (name: string, address: number) => fixture({ id: name, name, fixtureId: "gone/light", modeId: "8ch", address });
    const problems = patchProblems(library, [par("A", 1), ghost("G", 8), ghost("H", 8), par("B", 9)]);
    expect(messages(problems, "G")).toEqual(["unknown-fixture: Not in the fixture library", "overlap: Shares channels with A", "overlap: Shares channels with H"]);
    expect(messages(problems, "A")).toEqual(["overlap: Shares channels with G", "overlap: Shares channels with H"]);
    expect(problems.has("B")).toBe(false);
  });

  it("keeps universes apart and counts the channels each one uses, past 512 too", () => {
    const fixtures = [par("A", 1), par("B", 1, "8ch", 1), par("C", 5, "10ch"), par("D", 510, "8ch", 2)];
    expect(patchProblems(library, fixtures).get("B")).toBeUndefined();
    expect(universeUse(library, fixtures)).toEqual(new Map([[0, 14], [1, 8], [2, 8]]));
  });
});

describe("free addresses", () => {
  it.each([
    ["an empty universe for 512 channels", [], 512, 1],
    ["an empty universe for 513 channels", [], 513, null],
    ["after a fixture on 1–10", [par("A", 1, "10ch")], 502, 11],
    ["after a fixture on 1–10 for 503 channels", [par("A", 1, "10ch")], 503, null],
    ["in a gap that fits", [par("A", 1, "10ch"), par("B", 21, "10ch")], 10, 11],
    ["past a gap too small", [par("A", 1, "10ch"), par("B", 21, "10ch")], 11, 31],
  ])("gives %s", (_what, fixtures, footprint, expected) => {
    expect(freeAddress(library, fixtures, 0, footprint)).toBe(expected);
  });

  it("tries at most eight universes and none past 32767", () => {
    const full = (universe: number) => par(`U${universe}`, 1, "512ch", universe);
    expect(freePatch(library, [full(32766), full(32767)], 32766, 1)).toBeNull();
    expect(freePatch(library, [full(32766)], 32766, 1)).toEqual({ universe: 32767, address: 1 });
    expect(freePatch(library, [0, 1, 2, 3, 4, 5, 6].map(full), 0, 1)).toEqual({ universe: 7, address: 1 });
    expect(freePatch(library, [0, 1, 2, 3, 4, 5, 6, 7].map(full), 0, 1)).toBeNull();
  });
});

describe("new fixture names", () => {
  it("continues after the fixtures of the model and skips names in use", () => {
    const shown = [fixture({ name: "Par 1", fixtureId: "test/par" }), fixture({ name: "Par 3", fixtureId: "other/x" })];
    expect(newFixtureNames("Par", "test/par", shown, 3)).toEqual(["Par 2", "Par 4", "Par 5"]);
    expect(newFixtureNames("Head", "test/head", [], 1)).toEqual(["Head 1"]);
  });
});

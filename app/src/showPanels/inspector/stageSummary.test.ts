import { describe, expect, it } from "vitest";
import { PROFILES, at, doc, fixture, object, testLibrary } from "../../show/testKit";
import { roomOf } from "../../show/space";
import { spaceById } from "../../show/spaces/spaceCatalogue";
import { applySpaceEdit } from "../../show/spaces/spaceEdit";
import { channelLines, checkLines, modelCounts, roomWarnings, sharedLines } from "./stageSummary";

const library = testLibrary();

describe("the stage's summary", () => {
  const show = doc([
    fixture({ id: "a", name: "A", fixtureId: PROFILES.head.id, modeId: "14ch", address: 500 }),
    fixture({ id: "b", name: "B", address: 1 }),
    fixture({ id: "c", name: "C", address: 1 }),
    fixture({ id: "d", name: "D", address: 5 }),
    fixture({ id: "x", name: "X", fixtureId: "gone/light", universe: 1, address: 1 }),
  ]);

  it("counts fixtures by model, a missing profile by its id", () => {
    expect(modelCounts(library, show)).toEqual([
      { label: "Test Head", count: 1 },
      { label: "Test Par", count: 3 },
      { label: "gone/light", count: 1 },
    ]);
  });

  it("lists each universe's channels from 1, marking one past 512", () => {
    const crowded = doc(Array.from({ length: 65 }, (_, i) => fixture({ address: 1 + i * 8, universe: 2 })));
    expect(channelLines(library, crowded)).toEqual([{ universe: 3, used: 520, over: true }]);
    expect(channelLines(library, show).map((u) => u.universe)).toEqual([1, 2]);
  });

  it("checks everything but shared addresses, and lists the linked groups apart", () => {
    const checks = checkLines(library, show);
    expect(checks.map((c) => c.name)).toEqual(["A", "B", "C", "D", "X"]);
    expect(checks[0].text).toBe("Uses channels 500–513, past 512");
    expect(checks[1].text).toBe("Shares channels with D");
    expect(checks[3].text).toBe("Shares channels with B · Shares channels with C");
    expect(sharedLines(library, show)).toEqual([{ names: "B, C", range: "U1 · 1–8" }]);
  });
});

describe("warnings of a smaller space", () => {
  const stage = spaceById("generic-stage");
  const room = (edit: Parameters<typeof applySpaceEdit>[1]) => roomOf(applySpaceEdit(stage, edit));

  it.each([
    ["a truss under a lower ceiling", [], [object("truss", "Truss", { position: at(0, 0, -2.9) })], { roof: "flat" as const, heightM: 2.5 }, ["Truss is above the ceiling."]],
    ["a box past a narrower room", [], [object("box", "Box 1", { position: at(6, 0, 0) })], { widthM: 8 }, ["Box 1 is outside this space."]],
    ["two boxes and a hidden one", [], [object("box", "a", { position: at(6, 0, 0) }), object("box", "b", { position: at(-6, 0, 0) }), object("box", "c", { position: at(6, 0, 1), hidden: true })], { widthM: 8 }, ["2 objects are outside this space."]],
    ["one light", [fixture({ position: at(0, 0, 7) })], [], { depthM: 8 }, ["1 fixture is outside this space."]],
    ["two lights", [fixture({ position: at(0, 0, 7) }), fixture({ position: at(5, 0, 0) })], [], { depthM: 8, widthM: 8 }, ["2 fixtures are outside this space."]],
    ["nothing outside", [fixture()], [object("box", "b")], { widthM: 8 }, []],
  ])("warns of %s", (_what, fixtures, objects, edit, expected) => {
    expect(roomWarnings(doc(fixtures, objects), room(edit))).toEqual(expected);
  });
});

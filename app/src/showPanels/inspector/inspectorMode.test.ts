import { describe, expect, it } from "vitest";
import { addSeveral } from "../../show/selection";
import { doc, fixture, object } from "../../show/testKit";
import { inspectorMode } from "./inspectorMode";

describe("adding several ids to the selection (a box)", () => {
  it.each([
    ["appends to a primary, skipping chosen ids", { primary: "a", also: ["b"] }, ["b", "c", "a", "d"], undefined, { primary: "a", also: ["b", "c", "d"] }],
    ["makes the preferred id the primary", { primary: null, also: [] }, ["c", "d", "e"], "d", { primary: "d", also: ["c", "e"] }],
    ["makes the first the primary when the preferred one is not among them", { primary: null, also: [] }, ["c", "d"], "z", { primary: "c", also: ["d"] }],
  ])("%s", (_what, held, ids, preferred, expected) => {
    expect(addSeveral(held, ids, preferred)).toEqual(expected);
  });

  it("keeps the same selection when nothing new is added", () => {
    const held = { primary: "a", also: ["b"] };
    expect(addSeveral(held, ["a", "b"])).toBe(held);
  });
});

describe("the inspector's mode", () => {
  const show = doc([fixture({ id: "f" })], [object("box", "o")]);
  it.each([
    [{ primary: null, also: [] }, "stage"],
    [{ primary: "gone", also: [] }, "stage"],
    [{ primary: "f", also: [] }, "fixture"],
    [{ primary: "o", also: ["gone"] }, "object"],
    [{ primary: "f", also: ["o"] }, "several"],
    [{ primary: null, also: ["f", "o"] }, "several"],
  ])("shows %j as %s", (selection, kind) => {
    expect(inspectorMode(show, selection).kind).toBe(kind);
  });
});

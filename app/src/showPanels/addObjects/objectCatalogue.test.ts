import { describe, expect, it } from "vitest";
import { catalogueEntries } from "../../show/layout/catalogueEntries";
import { at, doc, find, object } from "../../show/testKit";
import type { ShowObject } from "../../show/showDocument";
import { categoryCounts, placeObjects, searchEntries } from "./objectCatalogue";

const entries = catalogueEntries();
const ids = (list: readonly { id: string }[]) => list.map((e) => e.id);

describe("the Add Objects catalogue", () => {
  it.each([
    ["a label in any case", "GOALPOST", ["truss"]],
    ["white space runs as one space", "  dance    floor ", ["dance-floor", "preset:dance-floor-truss"]],
    ["words of a description", "stops beams and carries", ["box", "riser"]],
    ["nothing", "zeppelin", []],
  ])("finds %s", (_what, text, expected) => {
    expect(ids(searchEntries(entries, text))).toEqual(expect.arrayContaining(expected));
    if (expected.length === 0) expect(searchEntries(entries, text)).toEqual([]);
  });

  it("finds every entry of the maker's name", () => {
    expect(searchEntries(entries, "generic")).toHaveLength(entries.length);
  });

  it("counts each category's entries, the presets apart as the sets", () => {
    const { categories, sets } = categoryCounts(entries);
    expect(categories.map((c) => c.id)).not.toContain("presets");
    expect(categories.reduce((n, c) => n + c.count, 0) + (sets?.count ?? 0)).toBe(entries.length);
    expect(sets?.count).toBe(entries.filter((e) => e.preset).length);
    expect(categories.find((c) => c.id === "seating")?.count).toBe(3);
  });
});

describe("placing what the dialog chose", () => {
  it("adds a quantity in rows about the point, each settled onto the box under it", () => {
    const show = doc([], [object("box", "b", { position: at(0, 0, 0), params: { w: 4, h: 1, d: 4 } })]);
    const placed = placeObjects(show, { kind: "speaker", params: { model: "generic/column" }, quantity: 3 }, [0, 0]);
    expect(placed.ids).toHaveLength(3);
    const speakers = placed.ids.map((id) => find(placed.show, id) as ShowObject);
    expect(speakers.map((s) => s.name)).toEqual(["Speaker 1", "Speaker 2", "Speaker 3"]);
    expect(speakers.every((s) => s.attach?.to === "b" && s.position[1] === 1)).toBe(true);
  });

  it("adds a preset with its parts carried by one another, in one group", () => {
    const placed = placeObjects(doc(), { preset: "cocktail-area", count: 8 }, [1, 2]);
    expect(placed.ids).toHaveLength(8);
    expect(new Set(placed.show.objects!.map((o) => o.group)).size).toBe(1);
  });
});

import { describe, expect, it } from "vitest";
import { readCollapsedGroups } from "./collapsedGroups";
import { extendedRange } from "./keyboardList";

describe("the stored collapsed groups", () => {
  it.each<[string, string | null, string[]]>([
    ["nothing stored", null, []],
    ["not JSON", "lights:uplight", []],
    ["an object", '{"lights:uplight":true}', []],
    ["a mixed array keeps its texts", '["lights:uplight", 3, null, {"a":1}, "lights:laser"]', ["lights:uplight", "lights:laser"]],
  ])("%s", (_, raw, expected) => {
    expect(readCollapsedGroups(raw)).toEqual(expected);
  });
});

describe("keyboard range", () => {
  it.each<[string, string, string, string[]]>([
    ["down from the anchor", "b", "d", ["b", "c", "d"]],
    ["up from the anchor, in list order", "d", "b", ["d", "b", "c"]],
    ["an anchor not in the list gives just the new row", "z", "c", ["c"]],
  ])("%s", (_, anchor, to, expected) => {
    expect(extendedRange(["a", "b", "c", "d"], anchor, to)).toEqual(expected);
  });
});

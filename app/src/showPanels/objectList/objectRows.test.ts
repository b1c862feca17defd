import { describe, expect, it } from "vitest";
import type { ShowObject } from "../../show/showDocument";
import { objectGroups } from "./objectRows";

const object = (id: string, kind: string, name?: string): ShowObject => ({ id, kind, ref: "generic", name, position: [0, 0, 0], rotation: [0, 0, 0] });

describe("the objects list's rows", () => {
  const objects = [
    object("c1", "chair"),
    object("b", "booth", "Main booth"),
    object("t", "table", "Round table 1"),
    object("x", "spaceship"),
    object("c2", "chair", "Bride's chair"),
  ];
  it("groups by the catalogue's categories in its order, unknown kinds last, each in the show's order", () => {
    expect(objectGroups(objects, "").map((g) => [g.label, g.objects.map((o) => o.id)])).toEqual([
      ["Tables and seating", ["c1", "t", "c2"]],
      ["DJ booths", ["b"]],
      ["Other", ["x"]],
    ]);
  });
  it.each<[string, string, string[]]>([
    ["its own name, in any case", " ROUND ", ["t"]],
    ["the kind's name when it has none", "chair", ["c1", "c2"]],
    ["nothing", "stage", []],
  ])("filters by %s", (_, filter, ids) => {
    expect(objectGroups(objects, filter).flatMap((g) => g.objects.map((o) => o.id))).toEqual(ids);
  });
});

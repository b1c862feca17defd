import { describe, expect, it } from "vitest";
import type { ShowFixture, ShowObject } from "../show/showDocument";
import { emptyStageCard } from "./EmptyStageCard";

const object = (kind: string, group?: string) => ({ id: kind, kind, ref: kind, position: [0, 0, 0], rotation: [0, 0, 0], ...(group ? { group } : {}) }) as ShowObject;
const light = { id: "a" } as ShowFixture;

describe("the empty stage's card", () => {
  it.each([
    ["a booth and a truss", [], [object("booth"), object("truss")], false, "card"],
    ["nothing at all", [], [], false, "card"],
    ["a fixture", [light], [object("booth")], false, null],
    ["a totem", [], [object("totem")], false, null],
    ["a booth and a truss, the corner filling", [], [object("booth"), object("truss")], true, "corner"],
    ["room gear, the corner filling", [], [object("speaker", "room-gear"), object("table", "space:ballroom#0")], true, "corner"],
    ["room gear without the corner", [], [object("speaker", "room-gear")], false, null],
    ["a speaker of the user's, the corner filling", [], [object("speaker")], true, null],
  ] as const)("%s", (_name, fixtures, objects, corner, card) => {
    expect(emptyStageCard({ fixtures, objects }, corner)).toBe(card);
  });
});

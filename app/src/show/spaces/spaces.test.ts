import { describe, expect, it } from "vitest";
import { catalogueEntries } from "../layout/catalogueEntries";
import { presetObjects } from "../layout/presets";
import { changeSpace, chooseSpace, resetSpace } from "./spaceChoice";
import { spaceFurnitureObjects, syncSpaceFurniture } from "./spaceFurniture";
import { spaceSummary } from "./spaceSummary";
import { applyStarter, starterOfSpace, starterShow } from "./starters";
import { updateObject } from "../layout/newObjects";
import { deriveShow } from "../document/readShow";
import { defaultStage, type ShowDocument, type ShowObject } from "../showDocument";
import { SPACES, spaceById } from "./spaceCatalogue";
import { PROFILES, fixture } from "../testKit";

const kinds = (objects: readonly ShowObject[] | undefined) => {
  const count: Record<string, number> = {};
  for (const o of objects ?? []) count[o.kind] = (count[o.kind] ?? 0) + 1;
  return count;
};
const furniture = (show: ShowDocument, spaceId: string) => (show.objects ?? []).filter((o) => o.group?.startsWith(`space:${spaceId}#`));

describe("space furniture", () => {
  it("lays the banquet hall's tables out clear of its dance floor, row by row", () => {
    const items = spaceFurnitureObjects(spaceById("banquet-hall"));
    expect(items[0]).toMatchObject({ kind: "dance-floor", position: [0, 0, 2], params: { w: 6, d: 6, style: "white" } });
    const tables = items.filter((i) => i.kind === "table").map((i) => [i.position[0], i.position[2]]);
    expect(tables.slice(0, 5)).toEqual([[-6.3, 0], [6.3, 0], [-6.3, 4], [6.3, 4], [-6.3, 8]]);
    expect(tables).toHaveLength(16);
  });

  it("turns each festoon along its span and gives every space's furniture valid parameters", () => {
    const tent = spaceFurnitureObjects(spaceById("wedding-tent")).filter((i) => i.kind === "festoon");
    expect(tent).toHaveLength(7);
    expect(tent[0]).toMatchObject({ position: [0, 0, 0], rotation: [0, 0, 0], params: { length: 11.8, height: 2.85, poles: "no" } });
    for (const space of SPACES) expect(() => spaceFurnitureObjects(space)).not.toThrow();
  });

  it("keeps a moved banquet table when the ballroom is chosen; the rest of the hall's furniture gives way to the ballroom's", () => {
    const wedding = starterShow("wedding", 0)!;
    const table = furniture(wedding, "banquet-hall").find((o) => o.kind === "table")!;
    const moved = updateObject(wedding, table.id, { position: [1, 0, 30] });
    const ballroom = chooseSpace(moved, "hotel-ballroom");
    expect(furniture(ballroom, "banquet-hall").map((o) => o.id)).toEqual([table.id]);
    expect(kinds(furniture(ballroom, "hotel-ballroom"))).toMatchObject({ "dance-floor": 1, table: expect.any(Number) });
    expect((ballroom.objects ?? []).filter((o) => o.group === "room-gear")).toHaveLength(5);
    expect(chooseSpace(ballroom, "hotel-ballroom")).toBe(ballroom);
    // Back in the hall the untouched ballroom furniture goes and the hall's own returns, without
    // a second table where the moved one stood.
    const back = chooseSpace(ballroom, "banquet-hall");
    expect(furniture(back, "hotel-ballroom")).toEqual([]);
    expect(furniture(back, "banquet-hall").filter((o) => o.group === table.group)).toHaveLength(1);
  });

  it("refits the furniture when the room is resized and keeps the same document when nothing changes", () => {
    const wedding = starterShow("wedding", 0)!;
    expect(syncSpaceFurniture(wedding, wedding)).toBe(wedding);
    const narrow = changeSpace(wedding, { widthM: 10 });
    expect(narrow.spaceEdit).toEqual({ widthM: 10 });
    expect(furniture(narrow, "banquet-hall").filter((o) => o.kind === "table").length).toBeLessThan(16);
    expect(changeSpace(narrow, { widthM: 10 })).toBe(narrow);
    expect(changeSpace(narrow, { widthM: 60 }).spaceEdit).toEqual({ widthM: 50 });
    const reset = resetSpace(narrow);
    expect(reset.spaceEdit).toBeUndefined();
    expect(furniture(reset, "banquet-hall").filter((o) => o.kind === "table")).toHaveLength(16);
    expect(resetSpace(reset)).toBe(reset);
    expect(changeSpace(reset, { widthM: 16 })).toBe(reset);
  });
});

describe("presets", () => {
  it("sets eight cocktail tables in rows of 3, 3 and 2, the middle row shifted 0.9 m", () => {
    const tables = presetObjects("cocktail-area", 8, [], [0, 0]).map((o) => [o.position[0], o.position[2]]);
    expect(tables).toEqual([[-1.8, -1.6], [0, -1.6], [1.8, -1.6], [-0.9, 0], [0.9, 0], [2.7, 0], [-0.9, 1.6], [0.9, 1.6]]);
    expect(presetObjects("banquet", 99, [], [0, 0])).toHaveLength(30);
  });

  it("stands the DJ set's speakers on its subs, all in one new group, named around what exists", () => {
    const existing = [{ ...defaultStage(0).objects![0] }];
    const set = presetObjects("dj-set", undefined, existing);
    expect(set.map((o) => o.name)).toEqual(["DJ booth 1", "Left sub", "Right sub", "Left speaker", "Right speaker"]);
    expect(new Set(set.map((o) => o.group)).size).toBe(1);
    expect(set[0].group).toMatch(/^preset-.{8}$/);
    expect(set[3].attach).toEqual({ to: set[1].id, mount: "top", at: [0, 0], turn: 0 });
    const derived = deriveShow({ ...defaultStage(0), objects: set });
    expect(derived.objects![3].position).toEqual([-2.4, 0.66, -1.35]);
  });
});

describe("starters", () => {
  it("begins a wedding in the banquet hall with a DJ set and the hall's furniture", () => {
    const show = starterShow("wedding", 0)!;
    expect(show).toMatchObject({ space: "banquet-hall", roomLight: 0.3 });
    expect(kinds(show.objects)).toEqual({ booth: 1, speaker: 4, "dance-floor": 1, table: 16 });
    expect(starterShow("nope")).toBeNull();
    expect(starterOfSpace("hotel-ballroom")).toBe("gala");
    expect(starterOfSpace(undefined)).toBe("empty");
  });

  it("drops the default booth for the starter's gear unless it was changed, and keeps a default truss that carries a light", () => {
    const base = defaultStage(0);
    const plain = applyStarter(base, "gala", 0);
    expect(plain.objects!.some((o) => o.id === "booth-main")).toBe(false);
    expect(kinds(plain.objects)).toMatchObject({ booth: 1, speaker: 4 });
    expect(plain).toMatchObject({ space: "hotel-ballroom", roomLight: 0.3 });

    const movedBooth = { ...base, objects: [{ ...base.objects![0], position: [1, 0, -2.55] as [number, number, number] }] };
    const kept = applyStarter(movedBooth, "gala", 0);
    expect(kept.objects!.filter((o) => o.kind === "booth").map((o) => o.id)).toEqual(["booth-main"]);

    const trussMain: ShowObject = { id: "truss-main", kind: "truss", ref: "generic", name: "Truss", position: [0, 0, -2.9], rotation: [0, 0, 0], params: { width: 5.4, height: 2.95 } };
    const lit = { ...base, objects: [...base.objects!, trussMain], fixtures: [fixture({ fixtureId: PROFILES.head.id, attach: { to: "truss-main", mount: "under", t: 0 } })] };
    expect(applyStarter(lit, "gala", 0).objects!.some((o) => o.id === "truss-main")).toBe(true);
    expect(applyStarter({ ...base, objects: [...base.objects!, trussMain] }, "gala", 0).objects!.some((o) => o.id === "truss-main")).toBe(false);
  });

  it("keeps room gear the user changed and does not add the starter's over it", () => {
    const wedding = deriveShow(starterShow("wedding", 0)!);
    const sub = wedding.objects!.find((o) => o.name === "Left sub")!;
    const edited = updateObject(wedding, sub.id, { position: [-3, 0, -1.35] });
    const gala = applyStarter(edited, "gala", 0);
    expect(kinds(gala.objects)).toMatchObject({ booth: 1, speaker: 4 });
    expect(gala.objects!.some((o) => o.id === sub.id)).toBe(true);
    const untouched = applyStarter(wedding, "gala", 0);
    expect(untouched.objects!.some((o) => o.id === sub.id)).toBe(false);
    expect(kinds(untouched.objects)).toMatchObject({ booth: 1, speaker: 4 });
  });
});

describe("space texts", () => {
  it.each([
    ["generic-stage", "metric", "14 × 12 m, 5 m back wall, open above"],
    ["generic-stage", "imperial", "46' × 39', 16' back wall, open above"],
    ["banquet-hall", "metric", "16 × 22 × 4.5 m, 4.5 m ceiling"],
    ["wedding-tent", "metric", "12 × 24 × 5.5 m, 3 m sides, 5.5 m at the peak"],
    ["outdoor-garden", "metric", "40 × 40 m, open air"],
  ] as const)("sums %s up in %s units", (id, units, text) => {
    expect(spaceSummary(spaceById(id), units)).toBe(text);
  });

  it("lists every space with a description, then the catalogue entries in kind order with the presets last", () => {
    for (const space of SPACES) expect(space.description).toBeTruthy();
    const ids = catalogueEntries().map((e) => e.id);
    expect(ids.slice(0, 6)).toEqual(["booth:generic/wedding-booth", "speaker:generic/column", "speaker:generic/top-12", "speaker:generic/top-15", "speaker:generic/sub-18", "totem"]);
    expect(ids.slice(-4)).toEqual(["preset:dj-set", "preset:dance-floor-truss", "preset:cocktail-area", "preset:banquet"]);
    expect(catalogueEntries().find((e) => e.id === "speaker:generic/sub-18")?.description).toBe("Subwoofer. A bass cabinet that other speakers can stand on.");
  });
});

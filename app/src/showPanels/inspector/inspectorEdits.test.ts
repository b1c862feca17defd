import { describe, expect, it } from "vitest";
import { resolveAttachments } from "../../show/layout/attachments";
import { boothFront } from "../../show/layout/objectGeometry";
import { deriveShow } from "../../show/document/readShow";
import { plainShowServices } from "../../show/showServices";
import type { ShowDocument, ShowFixture, ShowObject } from "../../show/showDocument";
import { PROFILES, at, doc, find, fixture, object, testLibrary } from "../../show/testKit";
import { fixtureCarriers, objectCarriers, placeFixture, placeObject, renameItem, setFixtureFields, setObjectParam, setPlacement, standFixture, standObject } from "./inspectorEdits";

const library = testLibrary();
const services = { ...plainShowServices, profile: (id: string) => library.get(id) };
const head = (fields: Partial<ShowFixture> = {}) => fixture({ id: "head", fixtureId: PROFILES.head.id, modeId: "14ch", ...fields });
const truss = (id = "truss", x = 0) => object("truss", id, { position: at(x, 0, -2.9) });
const booth = object("booth", "booth", { position: at(0, 0, -2.55), params: { model: "generic/wedding-booth" } });
const box = (id: string, fields: Partial<ShowObject> = {}) => object("box", id, { position: at(3, 0, 3), ...fields });

describe("inspector edits that change nothing", () => {
  const show = resolveAttachments(doc([head({ placement: "floor", position: at(1, 0, 2) })], [box("b1"), object("table", "t1", { position: at(-3, 0, 4) })]));
  it.each<[string, (s: ShowDocument) => ShowDocument]>([
    ["a blank name", (s) => renameItem(s, "head", "  ")],
    ["the same name", (s) => renameItem(s, "head", find(s, "head").name!)],
    ["the same address", (s) => setFixtureFields(s, "head", { address: 1 })],
    ["the same x", (s) => placeFixture(library, s, "head", { x: 1 })],
    ["the same placement", (s) => setPlacement(library, s, "head", "floor")],
    ["the floor for a light on the floor", (s) => standFixture(library, s, "head", null)],
    ["a lift of a kind that does not lift", (s) => placeObject(s, "t1", { lift: 1 })],
    ["the same turn of an object", (s) => placeObject(s, "b1", { turn: 0 })],
    ["an unknown id", (s) => renameItem(s, "nobody", "X")],
    ["a flag turned off that was off", (s) => setFixtureFields(s, "head", { locked: false })],
  ])("returns the same document for %s", (_what, edit) => {
    expect(edit(show)).toBe(show);
  });
});

describe("placement through the inspector", () => {
  it("sets a hanging light down 0.8 m in front of the booth's front edge, off its truss", () => {
    const show = deriveShow(doc([head({ placement: "hanging", position: at(1, 0, -2.9) })], [truss(), booth]), services);
    expect(find(show, "head").attach?.mount).toBe("under");
    const floor = setPlacement(library, show, "head", "floor");
    const light = find(floor, "head") as ShowFixture;
    expect(light.attach).toBeUndefined();
    expect(light.placement).toBe("floor");
    expect(light.position[1]).toBe(0);
    expect(light.position[2]).toBeCloseTo(boothFront(booth)! + 0.8, 4);
  });

  it("hangs a floor light under the nearest truss, and turns it over onto the same truss", () => {
    const show = doc([head({ placement: "floor", position: at(4.2, 0, 1) })], [truss("near", 4), truss("far", -4)]);
    const hung = setPlacement(library, show, "head", "hanging");
    expect((find(hung, "head") as ShowFixture).attach).toMatchObject({ to: "near", mount: "under" });
    const onTop = setPlacement(library, hung, "head", "truss-top");
    expect((find(onTop, "head") as ShowFixture).attach).toMatchObject({ to: "near", mount: "on-top" });
    expect(find(onTop, "head").position[1]).toBeGreaterThan(find(hung, "head").position[1]);
  });

  it("puts a light meant for a truss on the old truss line when the show has no truss", () => {
    const moved = setPlacement(library, doc([head({ placement: "floor", position: at(4, 0, 1) })]), "head", "truss-top");
    expect(find(moved, "head").position).toEqual([2.45, 3.095, -2.9]);
  });

  it("drops a light standing on a box to height 0 when it is set on the floor", () => {
    const show = resolveAttachments(doc([fixture({ id: "par", position: at(3, 0, 3), attach: { to: "b1", mount: "top" } })], [box("b1")]));
    expect(find(show, "par").position[1]).toBe(1);
    const down = standFixture(library, show, "par", null);
    expect(find(down, "par").position).toEqual([3, 0, 3]);
    expect((find(down, "par") as ShowFixture).attach).toBeUndefined();
  });

  it("lifts a light nothing carries, and moves one standing on a box along the box's top", () => {
    const free = placeFixture(library, doc([head({ placement: "hanging", position: at(0, 2.8, -2.9) })]), "head", { height: 4 });
    expect(find(free, "head").position[1]).toBe(4);
    const show = resolveAttachments(doc([fixture({ id: "par", position: at(3, 0, 3), attach: { to: "b1", mount: "top" } })], [box("b1", { params: { w: 2, h: 1, d: 2 } })]));
    const slid = placeFixture(library, show, "par", { x: 3.5 });
    expect(find(slid, "par").position).toEqual([3.5, 1, 3]);
  });
});

describe("what an item may stand on", () => {
  it("offers an object every surface but itself and what it carries", () => {
    const show = doc([], [box("a"), box("b", { attach: { to: "a", mount: "top" } }), box("c"), object("table", "t")]);
    expect(objectCarriers(show, find(show, "a") as ShowObject).map((o) => o.id)).toEqual(["c"]);
    expect(objectCarriers(show, find(show, "c") as ShowObject).map((o) => o.id)).toEqual(["a", "b"]);
  });

  it("offers a pixel tube no totem, and an uplight its totem", () => {
    const show = doc([fixture({ id: "tube", fixtureId: PROFILES.tube.id }), fixture({ id: "par" })], [object("totem", "tot"), box("b")]);
    expect(fixtureCarriers(library, show, find(show, "tube") as ShowFixture).map((o) => o.id)).toEqual(["b"]);
    expect(fixtureCarriers(library, show, find(show, "par") as ShowFixture).map((o) => o.id)).toEqual(["tot", "b"]);
  });

  it("stands an object on a box's top and back on the floor; refuses to stand it on what it carries", () => {
    const show = resolveAttachments(doc([], [box("a", { position: at(0, 0, 0) }), box("b", { position: at(0.2, 0, 0) })]));
    const up = standObject(show, "b", "a");
    expect(find(up, "b").position).toEqual([0.2, 1, 0]);
    expect(standObject(up, "a", "b")).toBe(up);
    expect(find(standObject(up, "b", null), "b").position).toEqual([0.2, 0, 0]);
  });
});

describe("object fields", () => {
  it("lifts a liftable box only while nothing carries it", () => {
    const show = resolveAttachments(doc([], [box("a"), box("b", { attach: { to: "a", mount: "top" } })]));
    expect(find(placeObject(show, "a", { lift: 0.5 }), "a").position[1]).toBe(0.5);
    expect(placeObject(show, "b", { lift: 0.5 })).toBe(show);
  });

  it("keeps a parameter within its limits, the stand's height within its model's range", () => {
    const show = doc([], [object("stand", "s", { params: { model: "generic/lighting-stand", height: 1.9 } }), box("b")]);
    const tall = setObjectParam(show, "s", "height", 99);
    expect((find(tall, "s") as ShowObject).params?.height).toBeLessThanOrEqual(4);
    expect((find(setObjectParam(show, "b", "w", -3), "b") as ShowObject).params?.w).toBe(0.1);
  });
});

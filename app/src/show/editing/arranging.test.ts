import { describe, expect, it } from "vitest";
import { alignItems, applyArrangement, arrangeableItems, distributeItems, distributionOrder } from "./arranging";
import { arrayNote, makeArray, type ArraySettings } from "./arrays";
import { canMirrorFixture, duplicateFixture, duplicateSelection, freeDiagonalStep, isOffCentre, mirrorObject } from "./duplicating";
import { resolveAttachments } from "../layout/attachments";
import type { Footprint } from "./planItems";
import { roomOf } from "../space";
import { genericStage } from "../space";
import { PROFILES, at, doc, find, fixture, object, testLibrary, turned } from "../testKit";

const library = testLibrary();
const item = (id: string, x: number, z = 0, halfW = 0.5, halfD = 0.5): Footprint => ({ id, x, z, halfW, halfD });

describe("align and space", () => {
  it.each([
    ["left edges", "left", [item("a", 0, 0, 0.5), item("b", 3, 0, 1)], { a: [0, 0], b: [0.5, 0] }],
    ["right edges", "right", [item("a", 0, 0, 0.5), item("b", 3, 0, 1)], { a: [3.5, 0], b: [3, 0] }],
    ["centres", "center", [item("a", 0, 0, 0.5), item("b", 3, 0, 1)], { a: [1.75, 0], b: [1.75, 0] }],
    ["backs", "back", [item("a", 0, 1), item("b", 3, 4, 0.5, 1)], { a: [0, 1], b: [3, 1.5] }],
    ["across, evenly", "across", [item("c", 5), item("a", 0), item("b", 1)], { a: [0, 0], b: [2.5, 0], c: [5, 0] }],
  ] as const)("aligns %s", (_what, operation, items, expected) => {
    expect(Object.fromEntries(alignItems(items, operation))).toEqual(expected);
  });

  it("does nothing below the operation's minimum", () => {
    expect(alignItems([item("a", 0)], "left").size).toBe(0);
    expect(alignItems([item("a", 0), item("b", 2)], "across").size).toBe(0);
  });
});

describe("distribute", () => {
  it("sets four items along the back wall of a 14 m stage, 0.3 m into the room", () => {
    const places = distributeItems(["a", "b", "c", "d"], { kind: "wall", wall: "back", room: roomOf(genericStage) })!;
    expect([...places.values()].map((p) => [p.x, p.z, p.turn])).toEqual([[-5.25, -3.7, 0], [-1.75, -3.7, 0], [1.75, -3.7, 0], [5.25, -3.7, 0]]);
  });

  it("spreads along a line end to end and around an object facing its centre", () => {
    const line = distributeItems(["a", "b", "c"], { kind: "line", from: [0, 0], to: [2, 4] })!;
    expect([...line.values()]).toEqual([{ x: 0, z: 0 }, { x: 1, z: 2 }, { x: 2, z: 4 }]);
    const around = distributeItems(["a", "b"], { kind: "object", object: object("box", "box", { params: { w: 2, d: 2 } }) })!;
    const rounded = [...around.values()].map((p) => [p.x, p.z, p.turn!].map((v) => Math.round(v * 1000) / 1000 || 0));
    expect(rounded).toEqual([[1.3, 0, -90], [-1.3, 0, 90]]);
    expect(distributeItems(["a"], { kind: "line", from: [0, 0], to: [1, 1] })).toBeNull();
  });

  it("orders fixtures by patch and objects by name, then applies places through the placement rules", () => {
    const show = resolveAttachments(
      doc(
        [fixture({ id: "late", universe: 1, address: 1 }), fixture({ id: "early", universe: 0, address: 9 }), fixture({ id: "hung", fixtureId: PROFILES.head.id, attach: { to: "truss", mount: "under", t: 0 } })],
        [object("box", "b10", { name: "Box 10" }), object("box", "b2", { name: "Box 2", position: at(3, 0, 0) }), object("truss", "truss", { position: at(0, 0, -2.9) })],
      ),
    );
    expect(distributionOrder(show, ["b10", "late", "b2", "early"])).toEqual(["early", "late", "b2", "b10"]);
    const moved = applyArrangement(library, show, [["hung", { x: 1, z: 5 }], ["b2", { x: 0.2, z: 0.2, turn: 190.3 }], ["early", { x: 4, z: 4 }]]);
    expect(find(moved, "hung").position).toEqual([1, 2.805, -2.9]);
    expect(find(moved, "b2").position).toEqual([0.2, 1, 0.2]);
    expect(find(moved, "b2").rotation[1]).toBe(-169.5);
    expect(find(moved, "early").position).toEqual([4, 0, 4]);
    expect(arrangeableItems(show, new Set(["truss", "hung", "b2"]), library).map((f) => f.id)).toEqual(["b2", "truss"]);
  });
});

describe("duplicate and mirror", () => {
  it("puts copies beside a fixture 0.5 and then 1 m diagonally away, each with the next name and a free patch", () => {
    const show = doc([fixture({ id: "p", name: "Par 1", fixtureId: PROFILES.uplight.id, position: at(1, 0, 1) })]);
    const [once, first] = duplicateFixture(library, show, "p", "beside")!;
    const [twice, second] = duplicateFixture(library, once, "p", "beside")!;
    expect(find(twice, first)).toMatchObject({ position: [1.5, 0, 1.5], name: "Par 2", address: 9 });
    expect(find(twice, second)).toMatchObject({ position: [2, 0, 2], name: "Par 3", address: 17 });
    expect(freeDiagonalStep([{ from: [[0, 0]], taken: [[0.5, 0.5], [1.04, 1.04]] }])).toBe(3);
  });

  it("mirrors a fixture only when it stands off the centre line, with the opposite pan turn", () => {
    const near = fixture({ id: "n", position: at(0.1, 0, 1) });
    const far = fixture({ id: "far", position: at(-2, 0, 1), rotation: [10, 30, 5] });
    const show = doc([near, far]);
    expect(canMirrorFixture(near, [])).toBe(false);
    expect(duplicateFixture(library, show, "n", "other-side")).toBeNull();
    const [mirrored, id] = duplicateFixture(library, show, "far", "other-side")!;
    expect(find(mirrored, id)).toMatchObject({ position: [2, 0, 1], rotation: [10, -30, -5] });
    // On a truss the copy needs a truss that carries it across the centre line.
    const wide = object("truss", "wide", { position: at(0, 0, -2.9) });
    const short = object("truss", "short", { position: at(-3, 0, -2.9), params: { width: 2 } });
    const hung = fixture({ id: "hung", fixtureId: PROFILES.head.id, position: at(-2, 2.805, -2.9), attach: { to: "wide", mount: "under", t: -2 } });
    expect(canMirrorFixture(hung, [wide])).toBe(true);
    expect(canMirrorFixture({ ...hung, position: at(-2.5, 2.805, -2.9), attach: { to: "short", mount: "under", t: 0.5 } }, [short])).toBe(false);
    const [across, copyId] = duplicateFixture(library, resolveAttachments(doc([hung], [wide])), "hung", "other-side")!;
    expect(find(across, copyId)).toMatchObject({ position: [2, 2.805, -2.9], attach: { to: "wide", mount: "under", t: 2 } });
  });

  it("shifts a truss light's copy along its truss to the first free place", () => {
    const show = resolveAttachments(
      doc([fixture({ id: "a", fixtureId: PROFILES.head.id, attach: { to: "t", mount: "under", t: 0 } }), fixture({ id: "b", fixtureId: PROFILES.head.id, address: 9, attach: { to: "t", mount: "under", t: 0.5 } })], [object("truss", "t", { position: at(0, 0, -2.9) })]),
    );
    const [copied, id] = duplicateFixture(library, show, "a", "beside")!;
    expect((find(copied, id) as { attach?: { t?: number } }).attach?.t).toBe(1);
  });

  it("duplicates a box with its speaker and the light on it together, or nothing when a light finds no patch", () => {
    const show = resolveAttachments(
      doc([fixture({ id: "l", attach: { to: "box", mount: "top", at: [0.1, 0] } })], [object("box", "box", { params: { w: 0.3, d: 0.3 } }), object("speaker", "spk", { params: { model: "generic/top-12" }, attach: { to: "box", mount: "top", at: [-0.1, 0] } })]),
    );
    const [copied, ids] = duplicateSelection(library, show, ["box", "spk", "l"])!;
    expect(ids).toHaveLength(3);
    const [boxCopy, spkCopy, lightCopy] = ids.map((id) => find(copied, id));
    expect(boxCopy.position).toEqual([0.5, 0, 0.5]);
    expect(spkCopy.position).toEqual([0.4, 1, 0.5]);
    expect(lightCopy.position).toEqual([0.6, 1, 0.5]);
    const full = doc([fixture({ id: "big", modeId: "512ch", universe: 32767 })]);
    expect(duplicateSelection(library, full, ["big"])).toBeNull();
  });

  it("mirrors an object across the centre line, or half a metre aside from it", () => {
    const left = object("box", "l", { position: at(-2, 0, 1), rotation: turned(30) });
    const middle = object("box", "m", { position: at(0.005, 0, 1) });
    expect(mirrorObject([left], "l")).toMatchObject({ position: [2, 0, 1], rotation: [0, -30, 0], name: "Box 1" });
    expect(mirrorObject([middle], "m")?.position).toEqual([0.505, 0, 1]);
    expect([isOffCentre(left), isOffCentre(object("box", "c", { position: at(0.4, 0, 0) }))]).toEqual([true, false]);
  });
});

describe("arrays", () => {
  const grid = (cols: number, rows: number): ArraySettings => ({ mode: "grid", cols, rows, spacingX: 1.3, spacingZ: 1.3 });
  const show = doc([], [object("box", "box", { group: "room-gear" })]);

  it.each([
    ["1 × 1 does nothing", grid(1, 1), 0],
    ["10 × 20 makes 199 copies", grid(10, 20), 199],
    ["15 × 15 is refused", grid(15, 15), 0],
  ])("%s", (_what, settings, copies) => {
    const next = makeArray(show, "box", settings);
    expect(next.objects!.length - 1).toBe(copies);
    if (copies === 0) expect(next).toBe(show);
    else expect(new Set(next.objects!.map((o) => o.group)).size).toBe(1);
  });

  it("runs a line in its direction, turning each copy a step more, in the original's group", () => {
    const line = makeArray({ ...show, objects: [{ ...show.objects![0], group: "mine" }] }, "box", { mode: "line", count: 3, spacing: 2, angle: 90, turnStep: 15 });
    expect(line.objects!.map((o) => [o.position, o.rotation[1], o.group])).toEqual([[[0, 0, 0], 0, "mine"], [[0, 0, 2], 15, "mine"], [[0, 0, 4], 30, "mine"]]);
  });

  it("explains the count in its note", () => {
    expect(arrayNote(grid(1, 1))).toEqual({ text: "Needs at least two objects in all.", ok: false });
    expect(arrayNote(grid(2, 1))).toEqual({ text: "Makes 1 new object, 2 in all with this one.", ok: true });
    expect(arrayNote(grid(15, 15))).toEqual({ text: "At most 200 objects in all; this makes 225.", ok: false });
  });
});

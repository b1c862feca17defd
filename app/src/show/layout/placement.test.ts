import { describe, expect, it } from "vitest";
import { resolveAttachments } from "./attachments";
import { deriveShow, readShow } from "../document/readShow";
import { editorFixtureMover, editorMoveFixture, moveGroup, moveGroupBy, nudgeObject } from "../editing/moveGroup";
import { applyArrangement } from "../editing/arranging";
import { removeObjects, newObjects, updateObject } from "./newObjects";
import { newFixtures, placeFixtures, placeOptions } from "./placeFixtures";
import { placementPosition, drawnPosition } from "./placement";
import { moveObject, settleNewObjects, standFixtureOn, standObjectOn } from "./surfaces";
import { attachToTruss, moveOnTruss, nearestTruss } from "./trusses";
import { clampToRoom, outsideRoom } from "../spaces/roomCheck";
import { plainShowServices } from "../showServices";
import { defaultStage, type ShowDocument, type ShowObject } from "../showDocument";
import { roomOf } from "../space";
import { spaceById } from "../spaces/spaceCatalogue";
import { PROFILES, at, doc, find, fixture, object, testLibrary, turned } from "../testKit";
import { spot, washRgbw } from "../../library/builtin/heads";
import { derbyRgbw, laserRg } from "../../library/builtin/effects";
import { pixelTubeRgb } from "../../library/builtin/tubes";

const library = testLibrary();
const services = { ...plainShowServices, profile: (id: string) => library.get(id) };
const truss = (id = "truss", fields: Partial<ShowObject> = {}) => object("truss", id, { position: at(0, 0, -2.9), ...fields });
const box = (id: string, fields: Partial<ShowObject> = {}) => object("box", id, fields);
const pos = (show: ShowDocument, id: string) => find(show, id).position;

describe("carried items", () => {
  it("keeps a speaker's place on a box that turns by 90°: it moves round the box's centre and turns with it", () => {
    const speaker = object("speaker", "spk", { params: { model: "generic/top-12" }, attach: { to: "box", mount: "top", at: [0.3, 0.2], turn: 0 } });
    const show = resolveAttachments(doc([], [box("box", { position: at(1, 0, 2) }), speaker]));
    expect(pos(show, "spk")).toEqual([1.3, 1, 2.2]);
    const turnedBox = moveObject(show, "box", at(1, 0, 2), 90);
    expect(pos(turnedBox, "spk")).toEqual([1.2, 1, 1.7]);
    expect(find(turnedBox, "spk").rotation).toEqual([0, 90, 0]);
    expect((find(turnedBox, "spk") as ShowObject).attach?.at).toEqual([0.3, 0.2]);
  });

  it.each([
    ["a deleted carrier", [box("spk", { position: at(2, 1, 3), attach: { to: "gone", mount: "top" } })], { spk: [2, 0, 3] }],
    ["a carrier that is no surface", [object("booth", "booth"), box("spk", { position: at(2, 1, 3), attach: { to: "booth", mount: "top" } })], { spk: [2, 0, 3] }],
    ["a carrier of an unknown kind", [object("spaceship", "ship"), box("spk", { position: at(2, 1, 3), attach: { to: "ship", mount: "top" } })], { spk: [2, 0, 3] }],
    // The first one resolved keeps its link; the one that would close the cycle drops.
    ["two boxes on each other", [box("a", { position: at(0, 3, 0), attach: { to: "b", mount: "top" } }), box("b", { position: at(0, 3, 0), attach: { to: "a", mount: "top" } })], { a: [0, 1, 0], b: [0, 0, 0] }],
  ])("drops an object from %s to the floor, losing only its link", (_what, objects, expected) => {
    const show = resolveAttachments(doc([], objects as ShowObject[]));
    for (const [id, p] of Object.entries(expected)) expect(pos(show, id)).toEqual(p);
    const dropped = Object.keys(expected).at(-1)!;
    expect((find(show, dropped) as ShowObject).attach).toBeUndefined();
    expect(show.objects).toHaveLength(objects.length);
  });

  it("stops a chain of carriers six levels down", () => {
    const stack = Array.from({ length: 8 }, (_, i) => box(`b${i}`, { params: { h: 0.5 }, ...(i > 0 ? { attach: { to: `b${i - 1}`, mount: "top" } } : {}) }));
    const show = resolveAttachments(doc([], stack.reverse()));
    const heights = Object.fromEntries(show.objects!.map((o) => [o.id, o.position[1]]));
    // Resolving from the top box, the sixth level down (b1) loses its link.
    expect([heights.b0, heights.b1, heights.b2, heights.b7]).toEqual([0, 0, 0.5, 3]);
    expect(show.objects!.filter((o) => o.attach).map((o) => o.id)).toEqual(["b7", "b6", "b5", "b4", "b3", "b2"]);
  });

  it("leaves the speaker of a deleted box on the floor without its link once derived", () => {
    const speaker = object("speaker", "spk", { params: { model: "generic/top-12" }, attach: { to: "box", mount: "top", at: [0, 0] } });
    const show = deriveShow(doc([], [box("box", { position: at(1, 0, 2) }), speaker]));
    const after = deriveShow(removeObjects(show, ["box"]));
    expect(after.objects).toEqual([expect.objectContaining({ id: "spk", position: [1, 0, 2] })]);
    expect(after.objects![0].attach).toBeUndefined();
  });

  it("holds a light past the end of its truss at the usable end: t 3 on a 5.4 m truss hangs at 2.45", () => {
    const head = fixture({ id: "h", fixtureId: PROFILES.head.id, attach: { to: "truss", mount: "under", t: 3 } });
    const show = resolveAttachments(doc([head], [truss()]));
    expect(pos(show, "h")).toEqual([2.45, 2.805, -2.9]);
    const onTop = resolveAttachments(doc([{ ...head, attach: { to: "truss", mount: "on-top", t: -1 } }], [truss("truss", { rotation: turned(90) })]));
    expect(pos(onTop, "h")).toEqual([0, 3.095, -1.9]);
  });

  it("sets a truss light on the floor when its truss is gone or is no truss", () => {
    const head = fixture({ id: "h", fixtureId: PROFILES.head.id, placement: "hanging", position: at(1, 2.805, -2.9), attach: { to: "box", mount: "under", t: 1 } });
    const show = resolveAttachments(doc([head], [box("box")]));
    expect(show.fixtures[0]).toMatchObject({ placement: "floor", position: [1, 0, -2.9] });
    expect(show.fixtures[0].attach).toBeUndefined();
  });

  it("returns the same document when nothing moves", () => {
    const show = resolveAttachments(doc([fixture({ attach: { to: "truss", mount: "under", t: 1 } })], [truss(), box("b"), box("c", { attach: { to: "b", mount: "top" } })]));
    expect(resolveAttachments(show)).toBe(show);
    expect(deriveShow(show, services)).toBe(show);
    expect(moveObject(show, "b", [...show.objects![1].position], 0)).toBe(show);
  });
});

describe("edits that change nothing", () => {
  // A light on a box, a light on a truss, a box on a box and a locked one: each edit below
  // leaves everything where it is, so the editor must get the same document back (no undo step).
  const show = resolveAttachments(
    doc(
      [
        fixture({ id: "onBox", attach: { to: "low", mount: "top", at: [0.2, 0], turn: 0 } }),
        fixture({ id: "hung", fixtureId: PROFILES.head.id, placement: "hanging", attach: { to: "truss", mount: "under", t: 1, turn: 0 } }),
        fixture({ id: "free", position: at(4, 0, 4) }),
      ],
      [truss(), box("low", { position: at(1, 0, 2) }), box("top", { params: { w: 0.2, d: 0.2 }, attach: { to: "low", mount: "top", at: [-0.3, 0], turn: 0 } }), box("fixed", { position: at(-3, 0, 3), locked: true })],
    ),
  );
  const here = (id: string) => {
    const p = find(show, id).position;
    return { x: p[0], z: p[2] };
  };
  const bare = doc([fixture({ id: "x" })]);
  it.each<[string, ShowDocument, (s: ShowDocument) => ShowDocument]>([
    ["a light set on the box it stands on", show, (s) => standFixtureOn(s, "onBox", "low")],
    ["a box set on the box it stands on", show, (s) => standObjectOn(s, "top", "low")],
    ["a light hung on its own truss again", show, (s) => attachToTruss(s, "hung", "under", "truss")],
    ["a light hung where there is no truss", bare, (s) => attachToTruss(s, "x", "under")],
    ["settling when nothing is new", show, (s) => settleNewObjects(s, s)],
    ["a locked object nudged", show, (s) => nudgeObject(s, "fixed", 1, 0)],
    ["a group moved by nothing", show, (s) => moveGroupBy(s, ["low", "free"], 0, 0)],
    ["items arranged where they are", show, (s) => applyArrangement(library, s, ["onBox", "hung", "free", "low", "top"].map((id) => [id, here(id)] as const))],
  ])("returns the same document for %s", (_what, input, edit) => {
    expect(edit(input)).toBe(input);
  });
});

describe("trusses", () => {
  it("hangs a truss light under the nearest truss when the show is derived, and leaves it where it is without one", () => {
    const head = fixture({ id: "h", fixtureId: PROFILES.head.id, position: at(5, 0, 4) });
    const far = truss("far", { position: at(0, 0, 8) });
    const show = deriveShow(doc([head], [truss(), far]), services);
    expect(show.fixtures[0]).toMatchObject({ placement: "hanging", attach: { to: "far", mount: "under", t: 5 }, position: [2.45, 2.805, 8] });
    const none = doc([head]);
    expect(deriveShow(none, services)).toBe(none);
    // Drawn on the old truss line while no truss carries it.
    expect(drawnPosition(head, PROFILES.head)).toEqual([2.45, 2.805, -2.9]);
  });

  it("measures the distance to a truss from its usable beam", () => {
    const wide = truss("wide", { params: { width: 10 }, position: at(0, 0, 0) });
    const near = truss("near", { position: at(6, 0, 2) });
    expect(nearestTruss([wide, near], 4.7, 0.5)?.id).toBe("wide");
    expect(nearestTruss([wide, { ...near, hidden: true }], 9, 2)?.id).toBe("wide");
  });

  it("attaches to a given truss and slides along it", () => {
    const show = attachToTruss(doc([fixture({ id: "h", position: at(1, 0, 0), rotation: turned(30) })], [truss("t1", { rotation: turned(90) })]), "h", "on-top", "t1");
    expect(show.fixtures[0]).toMatchObject({ placement: "truss-top", attach: { to: "t1", mount: "on-top", t: -2.9, turn: -60 } });
    expect(pos(show, "h")).toEqual([0, 3.095, -0.45]);
    const slid = moveOnTruss(show, "h", at(0, 0, -4), turned(90));
    expect(slid.fixtures[0].attach).toMatchObject({ t: 1.1, turn: 0 });
    expect(pos(slid, "h")).toEqual([0, 3.095, -4]);
    expect(moveOnTruss(slid, "h", at(0, 0, -4), turned(90))).toBe(slid);
  });
});

describe("placing fixtures", () => {
  const withHeads = (n: number, objects: ShowObject[]) =>
    doc(Array.from({ length: n }, (_, i) => fixture({ id: `h${i}`, fixtureId: PROFILES.head.id })), objects);

  it("spreads three hanging fixtures clicked at u 2.4 on a 5.4 m truss from 1.25 to the end", () => {
    const show = withHeads(3, [truss()]);
    const placed = placeFixtures(show, ["h0", "h1", "h2"], [2.4, -2.9], placeOptions(PROFILES.head, "truss", show.objects!));
    expect(placed.fixtures.map((f) => f.attach?.t)).toEqual([1.25, 1.85, 2.45]);
    expect(placed.fixtures.map((f) => f.position[1])).toEqual([2.805, 2.805, 2.805]);
  });

  it.each([
    ["an uplight sits inside the totem on its base plate", PROFILES.uplight, { mount: "inside", y: 0.012 }],
    ["a moving head stands on its top plate", PROFILES.head, { mount: "top", y: 1.5 }],
    ["a pixel tube ignores it and lands on the floor", PROFILES.tube, { mount: undefined, y: 0 }],
    // The built-in heads and effects list the totem among their placements.
    ["the generic spot stands on its top plate", spot, { mount: "top", y: 1.5 }],
    ["the generic wash stands on its top plate", washRgbw, { mount: "top", y: 1.5 }],
    ["the generic derby stands on its top plate", derbyRgbw, { mount: "top", y: 1.5 }],
    ["the generic laser stands on its top plate", laserRg, { mount: "top", y: 1.5 }],
    ["the generic pixel tube lands on the floor", pixelTubeRgb, { mount: undefined, y: 0 }],
  ])("dropped on a totem, %s", (_what, profile, expected) => {
    const show = doc([fixture({ id: "f", fixtureId: profile.id })], [object("totem", "totem", { position: at(1, 0, 1) })]);
    const placed = placeFixtures(show, ["f"], [1, 1], placeOptions(profile, null, show.objects!));
    expect(placed.fixtures[0].attach?.mount).toBe(expected.mount);
    expect(placed.fixtures[0].position).toEqual([1, expected.y, 1]);
  });

  it("lays many fixtures out in centred rows of five and changes nothing without a place", () => {
    const show = doc(Array.from({ length: 7 }, (_, i) => fixture({ id: `p${i}` })));
    const placed = placeFixtures(show, show.fixtures.map((f) => f.id), [0, 1], placeOptions(PROFILES.uplight, null, []));
    expect(placed.fixtures.map((f) => [f.position[0], f.position[2]])).toEqual([[-2.4, 1], [-1.2, 1], [0, 1], [1.2, 1], [2.4, 1], [-0.6, 2.5], [0.6, 2.5]]);
    const trussOnly = { ...PROFILES.head, placements: ["hanging" as const] };
    expect(placeFixtures(show, ["p0"], [0, 1], placeOptions(trussOnly, null, []))).toBe(show);
  });

  it("sets a hanging fixture on the floor 0.8 m in front of the booth", () => {
    expect(placementPosition(at(1, 2.805, -2.9), "floor", "hanging", defaultStage(0).objects)).toEqual([1, 0, -1.35]);
    expect(placementPosition(at(1, 2.805, -2.9), "floor", "hanging", [])).toEqual([1, 0, -2.1]);
    expect(placementPosition(at(4, 0, 3), "truss-top", "floor")).toEqual([2.45, 3.095, -2.9]);
  });

  it("lands an object dragged over a riser on a box on the riser's top, the highest there", () => {
    const riser = object("riser", "riser", { attach: { to: "box", mount: "top", at: [0, 0] } });
    const show = resolveAttachments(doc([], [box("box"), riser, box("small", { params: { w: 0.2, h: 0.2, d: 0.2 }, position: at(3, 0, 3) })]));
    const moved = moveObject(show, "small", at(0.2, 0, 0.2), 0);
    expect(pos(moved, "small")).toEqual([0.2, 1.4, 0.2]);
    expect((find(moved, "small") as ShowObject).attach?.to).toBe("riser");
    expect(standObjectOn(moved, "box", "small")).toBe(moved); // would carry its own carrier
  });

  it("makes new fixtures with the next names, consecutive patches and their grid places", () => {
    const show = doc([fixture({ name: "Head 1", fixtureId: PROFILES.head.id })]);
    const made = newFixtures(library, show, { profile: PROFILES.head, modeId: "14ch", count: 2, universe: 1, address: 101 });
    expect(made.map((f) => [f.name, f.universe, f.address, f.placement])).toEqual([["Head 2", 1, 101, "floor"], ["Head 3", 1, 115, "floor"]]);
    expect(made.map((f) => f.position)).toEqual([[-1.4, 0, 1], [-0.8, 0, 1]]);
    const linked = newFixtures(library, show, { profile: PROFILES.head, modeId: "14ch", count: 2, universe: 0, address: 1, sameAddress: true });
    expect(linked.map((f) => f.address)).toEqual([1, 1]);
  });

  it("names new objects with the next free number on the default grid or in rows", () => {
    const existing = [object("box", "x", { name: "Box 1" }), object("box", "y", { name: "Box 3" })];
    expect(newObjects("box", existing, 2).map((o) => [o.name, o.position])).toEqual([["Box 2", [0, 0, 3]], ["Box 4", [1.2, 0, 3]]]);
    expect(newObjects("box", [], 2, { w: 99 }, [1, 1]).map((o) => [o.position, o.params!.w])).toEqual([[[0.4, 0, 1], 10], [[1.6, 0, 1], 10]]);
    expect(newObjects("spaceship", [], 2)).toEqual([]);
    const show = doc([], existing);
    expect(updateObject(show, "x", { name: "Box 1" })).toBe(show);
  });
});

describe("moving a group", () => {
  const scene = () =>
    resolveAttachments(
      doc(
        [
          fixture({ id: "onTruss", fixtureId: PROFILES.head.id, attach: { to: "truss", mount: "under", t: 0 } }),
          fixture({ id: "floor", position: at(1, 0, 0) }),
          fixture({ id: "carried", attach: { to: "a", mount: "top", at: [0, 0] } }),
        ],
        [truss(), box("a"), box("b", { position: at(2, 0, 0) }), box("c", { position: at(0, 0, 3), locked: true })],
      ),
    );

  it("turns the others about the dragged item's old point and carries what stands on them", () => {
    const show = scene();
    const moved = moveGroup(show, "a", ["a", "b", "floor", "carried", "onTruss"], at(1, 0, 0), turned(90), { fixtureMover: editorFixtureMover(library) });
    expect(pos(moved, "a")).toEqual([1, 0, 0]);
    expect(pos(moved, "b")).toEqual([1, 0, -2]);
    expect(find(moved, "b").rotation[1]).toBe(90);
    expect(pos(moved, "floor")).toEqual([1, 0, -1]);
    expect(pos(moved, "carried")).toEqual([1, 1, 0]);
    // The truss light only slides by the dragged item's offset.
    expect(pos(moved, "onTruss")).toEqual([1, 2.805, -2.9]);
  });

  it("moves nothing for a locked item, and returns the same document for a move to where it is", () => {
    const show = scene();
    expect(moveGroup(show, "c", ["c", "a"], at(5, 0, 5), turned(0))).toBe(show);
    expect(moveGroup(show, "a", ["a", "b"], at(0, 0, 0), turned(0))).toBe(show);
    expect(moveGroupBy(show, ["c"], 1, 1)).toBe(show);
    expect(pos(moveGroupBy(show, ["b", "floor"], 1, 0), "floor")).toEqual([2, 0, 0]);
  });

  it("slides a truss light along its truss when the editor moves it", () => {
    const show = scene();
    const moved = editorMoveFixture(library, show, "onTruss", at(1.5, 0, 0), turned(0));
    expect(moved.fixtures[0].attach?.t).toBe(1.5);
    expect(pos(moved, "onTruss")).toEqual([1.5, 2.805, -2.9]);
    expect(editorMoveFixture(library, moved, "onTruss", at(1.5, 0, 0), turned(0))).toBe(moved);
  });
});

describe("the room check", () => {
  const room = roomOf(spaceById("banquet-hall"));

  it("finds what leaves a smaller room and clamps a point into it", () => {
    const tall = box("tall", { params: { h: 5 } });
    const wide = box("wide", { position: at(7.9, 0, 0), params: { w: 0.5 } });
    const hidden = box("hidden", { position: at(40, 0, 0), hidden: true });
    const high = fixture({ id: "high", position: at(0, 4.6, 0) });
    const out = outsideRoom([high, fixture({ id: "in" })], [tall, wide, hidden, box("fine")], room);
    expect(out.fixtures.map((f) => f.id)).toEqual(["high"]);
    expect(out.objects.map((o) => o.id)).toEqual(["tall", "wide"]);
    expect(clampToRoom([20, -9], room)).toEqual([8, -4]);
  });
});

describe("damaged documents", () => {
  it("reads attachments to missing, cyclic and unsuitable carriers, unknown kinds and parameters, and lights without a profile, losing nothing else", () => {
    const value = {
      version: 15,
      fixtures: [
        { id: "a", name: "A", fixtureId: "nobody/knows", modeId: "x", universe: 0, address: 1, position: [1, 2, 3], rotation: [0, 0, 0], placement: "hanging" },
        { id: "b", name: "B", fixtureId: "test/par", modeId: "8ch", universe: 0, address: 9, position: [0, 1, 0], rotation: [0, 0, 0], attach: { to: "ghost", mount: "inside" } },
        { id: "c", name: "C", fixtureId: "test/head", modeId: "8ch", universe: 0, address: 17, position: [0, 1, 0], rotation: [0, 0, 0], attach: { to: "booth", mount: "under", t: "far" } },
        { id: "d", name: "D", fixtureId: "test/head", modeId: "8ch", universe: 0, address: 25, position: [0, 1, 0], rotation: [0, 0, 0], attach: { to: "ship", mount: "sideways" } },
      ],
      objects: [
        { id: "x", kind: "box", ref: "generic", position: [0, 2, 0], rotation: [0, 0, 0], attach: { to: "y", mount: "top" } },
        { id: "y", kind: "box", ref: "generic", position: [0, 2, 0], rotation: [0, 0, 0], attach: { to: "x", mount: "top" } },
        { id: "ship", kind: "spaceship", ref: "generic", position: [4, 0, 0], rotation: [0, 0, 0], params: { warp: 9, colour: { bad: true } } },
        { id: "booth", kind: "booth", ref: "generic", position: [0, 0, -2.5], rotation: [0, 0, 0], params: { model: "acme/none", color: 7 } },
      ],
    };
    const read = readShow(value, services, 0);
    expect(read.ok).toBe(true);
    if (!read.ok) return;
    const show = read.show;
    expect(show.fixtures.map((f) => f.id)).toEqual(["a", "b", "c", "d"]);
    expect(show.fixtures.map((f) => f.attach)).toEqual([undefined, undefined, undefined, undefined]);
    expect(show.fixtures.map((f) => f.position[1])).toEqual([2, 0, 1, 0]);
    expect(show.objects!.map((o) => [o.id, o.position[1], o.attach === undefined])).toEqual([["x", 1, false], ["y", 0, true], ["ship", 0, true], ["booth", 0, true]]);
    expect(show.objects![2].params).toEqual({ warp: 9 });
    expect(() => placeFixtures(show, ["a", "b"], [0, 0], placeOptions(undefined, "ship", show.objects!))).not.toThrow();
    expect(() => moveGroup(show, "ship", ["ship", "booth", "a", "b", "c", "d"], at(1, 0, 1), turned(45))).not.toThrow();
  });
});

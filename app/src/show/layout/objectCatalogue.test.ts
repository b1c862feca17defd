import { describe, expect, it } from "vitest";
import { OBJECT_KINDS } from "../objectKinds";
import { normaliseParams } from "./objectParams";
import { boothFront, isSurface, objectBounds, speakerParts, stopBoxes, surfaceHalf, trussGeometry } from "./objectGeometry";
import { boothModel, modelDisplayName, speakersInOrder } from "../objectModels";

const object = (kind: string, params: Record<string, unknown> = {}, position: [number, number, number] = [0, 0, 0], turn = 0) => ({
  kind, params: params as Record<string, string | number>, position, rotation: [0, turn, 0] as [number, number, number],
});

describe("object parameters", () => {
  it.each([
    ["a stand's height to its model's range", "stand", { model: "rockville/rlf2", height: 3.5 }, { height: 2.99 }],
    ["the same height on the generic stand", "stand", { model: "generic/lighting-stand", height: 3.5 }, { height: 2.4 }],
    ["a box colour in lower case", "box", { color: "#AbCDEF" }, { color: "#abcdef" }],
    ["a colour name to the default", "box", { color: "red" }, { color: "#2a2a2e" }],
    ["a colour the booth lacks to its default", "booth", { color: "white" }, { color: "black" }],
    ["an unknown model to the default", "speaker", { model: "acme/wall-of-sound" }, { model: "generic/column" }],
    ["a branded model kept, and its colour checked against it", "speaker", { model: "qsc/ks118", color: "white" }, { model: "qsc/ks118", color: "black" }],
    ["NaN and infinities to the default", "truss", { width: Number.NaN, height: Number.POSITIVE_INFINITY }, { width: 5.4, height: 2.95 }],
    ["a text where a number goes to the default", "riser", { h: "tall" }, { h: 0.4 }],
    ["out of range numbers clamped", "festoon", { length: 200, sag: -1 }, { length: 75, sag: 0 }],
    ["a chair count to a whole number", "table", { chairs: 7.6 }, { chairs: 8 }],
  ])("brings %s", (_what, kind, params, expected) => {
    expect(normaliseParams(kind, params)).toMatchObject(expected);
  });

  it("completes every kind from nothing, and keeps an unknown kind's parameters as they are", () => {
    for (const kind of OBJECT_KINDS) {
      const p = normaliseParams(kind.id, undefined);
      expect(Object.keys(p)).toEqual(kind.params.map((s) => s.key));
    }
    expect(normaliseParams("spaceship", { warp: 9 })).toEqual({ warp: 9 });
  });
});

describe("object sizes", () => {
  it.each([
    ["booth", {}, { halfW: 1, halfD: 0.4, height: 1 }],
    ["truss", {}, { halfW: 2.845, halfD: 0.145, height: 3.095 }],
    ["stand", { model: "rockville/rlf2", height: 2 }, { halfW: 0.275, halfD: 0.25, height: 2.02 }],
    ["table", { chairs: 0 }, { halfW: 0.9, halfD: 0.9, height: 0.76 }],
    ["table", {}, { halfW: 1.5, halfD: 1.5, height: 0.76 }],
    ["tree", { height: 12 }, { halfW: 4.2, halfD: 4.2, height: 12 }],
    ["festoon", { length: 10, height: 4 }, { halfW: 5, halfD: 0.1, height: 4.15 }],
  ])("%s %j", (kind, params, expected) => {
    const b = objectBounds(object(kind, params))!;
    for (const [k, v] of Object.entries(expected)) expect(b[k as keyof typeof b]).toBeCloseTo(v, 6);
  });

  it("gives no size to an unknown kind", () => {
    expect(objectBounds(object("spaceship"))).toBeNull();
    expect(stopBoxes(object("spaceship"))).toEqual([]);
  });

  it("builds a column from cabinet, pole and array, and a top on the floor on legs and a pole", () => {
    expect(speakerParts("generic/column", 0).map((p) => [p.kind, +p.bottom.toFixed(3), +p.size[1].toFixed(3)])).toEqual([
      ["cabinet", 0, 0.6], ["pole", 0.6, 0.6], ["array", 1.2, 0.9],
    ]);
    expect(speakerParts("ld-systems/maui-28-g3", 0).map((p) => p.kind)).toEqual(["cabinet", "array"]);
    const onFloor = speakerParts("generic/top-12", 0);
    expect(onFloor.map((p) => [p.kind, +p.bottom.toFixed(3)])).toEqual([["legs", 0], ["pole", 0], ["cabinet", 1.4]]);
    // Standing on an 18-inch sub: no legs, a pole up to where the cabinet hangs.
    const onSub = speakerParts("generic/top-12", 0.66);
    expect(onSub.map((p) => [p.kind, +p.bottom.toFixed(3), +p.size[1].toFixed(3)])).toEqual([["pole", 0.66, 0.74], ["cabinet", 1.4, 0.6]]);
    expect(objectBounds(object("speaker", { model: "generic/top-12" }, [0, 0.66, 0]))!.height).toBeCloseTo(1.34, 6);
  });

  it("stops light with a speaker's parts but not its legs, and with nothing hidden or hollow", () => {
    const top = stopBoxes(object("speaker", { model: "generic/top-12" }, [1, 0, 2], 30));
    expect(top.map((b) => [+b.bottom.toFixed(3), +b.top.toFixed(3), b.turnDeg, b.x, b.z])).toEqual([[0, 1.4, 30, 1, 2], [1.4, 2, 30, 1, 2]]);
    expect(stopBoxes({ ...object("riser", {}, [0, 0.5, 0]) })).toEqual([{ x: 0, z: 0, halfWidth: 1, halfDepth: 1, bottom: 0.5, top: 0.9, turnDeg: 0 }]);
    expect(stopBoxes({ ...object("booth"), hidden: true })).toEqual([]);
    expect(stopBoxes(object("truss"))).toEqual([]);
  });

  it("offers a top only on surfaces: a sub carries, a top speaker does not", () => {
    expect(isSurface(object("speaker", { model: "qsc/ks118" }))).toBe(true);
    expect(isSurface(object("speaker", { model: "generic/top-12" }))).toBe(false);
    expect(surfaceHalf(object("speaker", { model: "generic/top-12" }))).toBeNull();
    expect(surfaceHalf(object("totem"))).toEqual({ halfW: 0.175, halfD: 0.175 });
    expect(surfaceHalf(object("stand", { model: "rockville/rlf2" }))).toEqual({ halfW: 0.14, halfD: 0.2 });
    expect(surfaceHalf(object("riser", { w: 3, d: 1 }))).toEqual({ halfW: 1.5, halfD: 0.5 });
    expect(surfaceHalf(object("booth"))).toBeNull();
  });

  it("places a truss's beam and a booth's front edge", () => {
    expect(trussGeometry(object("truss", {}, [0, 0, -2.9]))).toEqual({ under: 2.805, onTop: 3.095, halfLength: 2.45 });
    expect(trussGeometry(object("box"))).toBeNull();
    expect(boothFront(object("booth", {}, [0, 0, -2.55]))).toBeCloseTo(-2.15, 6);
    // Turned a quarter: its half width faces the audience.
    expect(boothFront(object("booth", {}, [0, 0, -2.55], 90))).toBeCloseTo(-1.55, 6);
    expect(boothFront({ ...object("booth"), hidden: true })).toBeNull();
  });
});

describe("object models", () => {
  it("draws an unknown booth as the generic one and names branded models by their maker", () => {
    expect(boothModel("nobody/nothing").id).toBe("generic/wedding-booth");
    expect(modelDisplayName(boothModel("headliner/indio"))).toBe("Headliner Indio");
    expect(modelDisplayName(boothModel("generic/wedding-booth"))).toBe("DJ booth");
    const order = speakersInOrder().map((m) => m.kind);
    expect(order).toEqual([...order].sort((a, b) => ["column", "top", "sub"].indexOf(a) - ["column", "top", "sub"].indexOf(b)));
    expect(speakersInOrder()[0].id).toBe("generic/column");
  });
});

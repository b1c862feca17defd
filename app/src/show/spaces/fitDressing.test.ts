import { describe, expect, it } from "vitest";
import { fitDressing, stretch } from "./fitDressing";
import type { SpaceDefinition } from "../space";

const hall: SpaceDefinition = {
  id: "hall", widthM: 14, depthM: 20, heightM: 4.5, backWall: true, leftWall: true, rightWall: true, frontWall: true,
  roof: "flat", floor: { color: "#555555", roughness: 0.9 },
  drapes: [
    { wall: "back", fromM: -7, toM: 7, heightM: 4.5, color: "#402020" },
    { wall: "left", fromM: 2, toM: 14, heightM: 3, color: "#402020" },
  ],
  chandeliers: { at: [[-3, 6], [3, 6], [-3, 12], [3, 12]], diameterM: 1.2, dropM: 0.8 },
  furniture: [
    { kind: "dance-floor", sizeM: [6, 6], centerZ: 2, style: "white" },
    { kind: "round-tables", area: [-6.5, -1.5, 6.5, 15], spacingM: 3.3 },
  ],
};

const garden: SpaceDefinition = {
  id: "garden", widthM: 40, depthM: 28, behindM: 12, backWall: false, leftWall: false, rightWall: false, frontWall: false,
  roof: "none", floor: { color: "#335522", roughness: 0.95 },
  sky: { zenith: "#0a1030", horizon: "#203050", stars: 400 },
  treeLine: { offsetM: 2, heightM: [6, 10], color: "#203018" },
  hedges: [{ from: [-19, 10], to: [19, 10], heightM: 1.2, depthM: 0.8, color: "#2a4020" }],
  stringLights: [{ from: [-15, -1], to: [15, -1], heightM: 4, sagM: 0.4, spanM: 6 }],
  furniture: [
    { kind: "trees", at: [[-18, 20, 8], [0, 10, 6]] },
    { kind: "festoons", heightM: 4, sagM: 0.45, poles: true, spans: [[[-6, 6], [6, 6]], [[-6, 10], [-6, 11.2]]] },
  ],
};

describe("stretching positions to a resized room", () => {
  it.each<[string, number, number, number, number]>([
    ["unchanged span", 3, 7, 7, 3],
    ["no old span", 3, 0, 7, 3],
    ["at the anchor", 0, 7, 10, 0],
    ["near the wall keeps its distance", 6, 7, 10, 9],
    ["at the wall", 7, 7, 10, 10],
    ["nearer the centre stretches", 3, 7, 10, 4.8],
    ["beyond the old wall keeps its overhang", 8, 7, 10, 11],
    ["a narrower room squeezes the middle", 2.5, 7, 5, 1.5],
  ])("%s", (_name, s, a, b, expected) => {
    expect(stretch(s, a, b)).toBeCloseTo(expected, 9);
  });
});

describe("fitting dressing to an edited space", () => {
  it("keeps dressing near a side wall at its distance when the room widens, and stretches the middle", () => {
    const wide = fitDressing(hall, { ...hall, widthM: 20 });
    expect(wide.drapes![0]).toMatchObject({ fromM: -10, toM: 10 });
    expect(wide.chandeliers!.at).toEqual([[-4.8, 6], [4.8, 6], [-4.8, 12], [4.8, 12]]);
    const g = fitDressing(garden, { ...garden, widthM: 52 });
    // Hedge ends 1 m from the side walls stay 1 m from them.
    expect(g.hedges?.[0].from).toEqual([-25, 10]);
    expect(g.furniture![0]).toEqual({ kind: "trees", at: [[-24, 20, 8], [0, 10, 6]] });
  });

  it("leaves unchanged entries the same objects and positions on the stage untouched", () => {
    const same = fitDressing(hall, { ...hall });
    expect(same.drapes![0]).toBe(hall.drapes![0]);
    expect(same.chandeliers).toBe(hall.chandeliers);
    expect(same.furniture![1]).toBe(hall.furniture![1]);
    // Between the back wall line and the stage's front edge nothing moves.
    const onStage = { ...hall, drapes: [{ ...hall.drapes![1], fromM: -3.5, toM: -2 }] };
    expect(fitDressing(onStage, { ...hall, depthM: 30 }).drapes![0]).toBe(onStage.drapes[0]);
  });

  it("drops chandeliers without room to hang, near walls or too close to another", () => {
    expect(fitDressing(hall, { ...hall, heightM: 2.5 }).chandeliers).toBeUndefined();
    expect("chandeliers" in fitDressing(hall, { ...hall, roof: "none" })).toBe(false);
    // 5 m wide: the pairs squeeze to 0.6 m apart; the second of each goes.
    expect(fitDressing(hall, { ...hall, widthM: 5 }).chandeliers!.at).toEqual([[-0.3, 6], [-0.3, 12]]);
    const at: [number, number][] = [[0, 6], [1.5, 6], [0, 9], [4, -1.5], [6.6, 12]];
    const crowded = fitDressing({ ...hall, chandeliers: { at, diameterM: 1.2, dropM: 0.8 } }, hall);
    expect(crowded.chandeliers!.at).toEqual([[0, 6], [0, 9]]);
  });

  it("keeps drapes only on walls that remain, clamped to the wall and the height", () => {
    const open = fitDressing(hall, { ...hall, leftWall: false, heightM: 3.2 });
    expect(open.drapes).toEqual([{ ...hall.drapes![0], heightM: 3.2 }]);
    const back = hall.drapes![0];
    const overhanging = fitDressing({ ...hall, drapes: [{ ...back, fromM: 6.8, toM: 9 }, { ...back, fromM: 5, toM: 9 }] }, hall);
    expect(overhanging.drapes).toEqual([{ ...back, fromM: 5, toM: 7 }]); // the first is 0.2 m long once clamped
    const roofless = fitDressing({ ...hall, drapes: [{ wall: "roof", fromM: -4, toM: 10, heightM: 1, color: "#fff" }] }, hall);
    expect("drapes" in roofless).toBe(false);
  });

  it("cuts hedges and string lights around the stage and out of the room, and lowers wires under a roof", () => {
    const g = fitDressing(garden, garden);
    expect(g.stringLights!.map((s) => [s.from, s.to])).toEqual([[[-15, -1], [-4.75, -1]], [[4.75, -1], [15, -1]]]);
    const tented = fitDressing(garden, { ...garden, roof: "flat", heightM: 3.5 });
    expect(tented.stringLights!.every((s) => s.heightM === 3.35)).toBe(true);
    expect(tented.sky).toBeUndefined();
    expect(tented.treeLine).toBeUndefined();
    expect(fitDressing(garden, { ...garden, roof: "flat", heightM: 2.4 }).stringLights).toBeUndefined();
    expect(fitDressing(garden, { ...garden, leftWall: true }).treeLine).toBeUndefined();
    expect(fitDressing(garden, { ...garden, leftWall: true }).sky).toBe(garden.sky);
    // A hedge shorter than a metre after clipping goes.
    const stub = fitDressing({ ...garden, hedges: [{ ...garden.hedges![0], from: [19.3, 10], to: [21, 10] }] }, garden);
    expect(stub.hedges).toBeUndefined();
  });

  it("refits furniture: floors that fit, mapped table areas, trees clear of walls and roof, festoons that still hang", () => {
    const small = fitDressing(hall, { ...hall, depthM: 8 });
    expect(small.furniture!.map((f) => f.kind)).toEqual(["round-tables"]); // the 6 m floor at z 2 no longer fits
    const walled = fitDressing(garden, { ...garden, leftWall: true, roof: "flat", heightM: 7 });
    const trees = walled.furniture!.find((f) => f.kind === "trees");
    expect(trees).toEqual({ kind: "trees", at: [[0, 10, 6]] }); // the 8 m tree is taller than the ceiling
    const festoons = walled.furniture!.find((f) => f.kind === "festoons");
    expect(festoons).toBe(garden.furniture![1]);
    const short = fitDressing(garden, { ...garden, depthM: 19 });
    const kept = short.furniture!.find((f) => f.kind === "festoons") as { spans: unknown[] };
    expect(kept.spans).toHaveLength(1); // the second span shrinks below a metre
    const low = fitDressing(garden, { ...garden, roof: "flat", heightM: 2.4 });
    expect(low.furniture).toBeUndefined(); // no tree stands under 2.4 m, no festoon hangs 2 m clear
  });
});

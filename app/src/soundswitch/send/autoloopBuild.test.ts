import { describe, expect, it } from "vitest";
import { AimRegistry } from "../../show/sceneLooks/aimRegistry";
import { buildAutoloop, type AimLookup } from "./buildAutoloop";
import { PROFILES, fixture, testLibrary } from "../fixtures/profiles";
import { position, testVenue, venueLight } from "../fixtures/testVenue";
import { flatIntensity, mainTrack, type VotingLight } from "../effects/mainTrack";
import { emptyLight, type Autoloop, type SceneLight, type Step } from "../../show/sceneRecords/records";
import type { IntensityBlock } from "../effects/timelines";

const library = testLibrary();
const lit = (id: string, l: Partial<SceneLight> = {}): SceneLight => ({ ...emptyLight(id), intensity: 1, ...l });
const step = (id: string, lights: SceneLight[], beats = 16): Step => ({ id, name: id, lights, beats, effects: [] });
const loop = (steps: Step[], name = "Loop", bars = 8): Autoloop => ({ id: "l", name, bars, steps });

// Two played steps of 4800 ticks each.
const PLAYED = [{ index: 0, start: 0, end: 4800 }, { index: 1, start: 4800, end: 9600 }];
const block = (start: number, end: number, level: number): IntensityBlock =>
  ({ start, end, points: [{ time: start, level }, { time: end - 1, level }] });
const voter = (intensity: IntensityBlock[], extra: Partial<VotingLight> = {}): VotingLight =>
  ({ head: false, intensity, colors: [], strobes: [], movements: [], ...extra });

describe("the Main track vote", () => {
  it("carries blocks every light shares and leaves the lights nothing for that step", () => {
    const lights = [voter([block(0, 4800, 1)]), voter([block(0, 4800, 1)])];
    const main = mainTrack(lights, PLAYED, 9600);
    expect(main.intensity).toEqual([
      { time: 0, level: 1 }, { time: 4799, level: 1 }, { time: 4800, level: 0 }, { time: 9599, level: 0 },
    ]);
    expect(lights.map((l) => l.intensity)).toEqual([[], []]);
  });

  it("takes two of three and gives the third zero fillers where its own blocks leave the Main ones open", () => {
    const lights = [voter([block(0, 4800, 1)]), voter([block(0, 2400, 0.5)]), voter([block(0, 4800, 1)])];
    mainTrack(lights, PLAYED, 9600);
    expect(lights[0].intensity).toEqual([]);
    expect(lights[1].intensity).toEqual([block(0, 2400, 0.5), block(2400, 4800, 0)]);
    expect(lights[2].intensity).toEqual([]);
  });

  it("breaks a tie for the earlier light", () => {
    const lights = [voter([block(0, 4800, 0.2)]), voter([block(0, 4800, 0.8)])];
    const main = mainTrack(lights, PLAYED, 9600);
    expect(main.intensity[0]).toEqual({ time: 0, level: 0.2 });
    expect(lights[1].intensity).toEqual([block(0, 4800, 0.8)]);
  });

  it("keeps a kind off Main when one block crosses a step, and leaves every light its whole list", () => {
    const crossing = [block(0, 6000, 1)];
    const lights = [voter(crossing), voter([block(0, 4800, 1)])];
    const main = mainTrack(lights, PLAYED, 9600);
    expect(main.intensity).toEqual([]);
    expect(lights[0].intensity).toEqual(crossing);
    expect(lights[1].intensity).toEqual([block(0, 4800, 1)]);
  });

  it("moves strobes and movements only when every light taking part agrees", () => {
    const strobe = { start: 0, end: 4800, from: 50, to: 50 };
    const move = { start: 0, end: 4800, shape: 1, sizeFrom: 0.5, sizeTo: 0.5, speed: [0.3, 0.3] as [number, number], reverse: false };
    const agreeing = [voter([], { strobes: [strobe], head: true, movements: [move] }), voter([], { strobes: [strobe] })];
    const main = mainTrack(agreeing, PLAYED, 9600);
    expect(main.strobes).toEqual([strobe]);
    expect(main.movements).toEqual([move]);
    const split = [voter([], { strobes: [strobe] }), voter([], { strobes: [] })];
    expect(mainTrack(split, PLAYED, 9600).strobes).toEqual([]);
    expect(split[0].strobes).toEqual([strobe]);
  });

  it("lays a one-tick block and the gaps around it as points", () => {
    expect(flatIntensity([{ start: 10, end: 11, points: [] }], 20)).toEqual([
      { time: 0, level: 0 }, { time: 9, level: 0 }, { time: 10, level: 0 }, { time: 11, level: 0 }, { time: 19, level: 0 },
    ]);
  });
});

describe("building an autoloop", () => {
  const a = fixture("a", PROFILES.rgbw, 0, 1, 0);
  const b = fixture("b", PROFILES.rgbw, 1, 5, 0);
  const c = fixture("c", PROFILES.rgbw, 2, 9, 0);
  const head = fixture("head", PROFILES.wash8, 3, 13, 0);
  const venue = testVenue(
    "v",
    [
      venueLight({ node: 10, address: 1 }),
      venueLight({ node: 20, address: 5 }),
      venueLight({ node: 30, address: 9 }),
      venueLight({ node: 40, address: 13 }),
      venueLight({ node: 50, address: 100 }),
    ],
    [{ node: 1, parent: null, children: [10, 20], kind: "group" }],
  );
  const fixtures = [a, b, c, head];
  const aimAt: AimLookup = (_id, p) => ({ pan: p[0], tilt: p[1] });
  const build = (l: Autoloop, aims = aimAt, positions = null as ReturnType<typeof position>[] | null) =>
    buildAutoloop(l, fixtures, venue, new Map(), positions, aims, library);

  it("darkens a paired fixture without timeline where Main lights, and gives an unpaired venue light no track", () => {
    const { request, nothing, problem } = build(loop([step("s", [lit("a"), lit("b")])]));
    expect(request.main.intensity[0]).toEqual({ time: 0, level: 1 });
    const nodes = request.tracks.map((t) => t.node);
    expect(nodes).toEqual([30, 40]);
    expect(request.tracks[0].intensity).toEqual([block(0, 9600, 0), block(9600, 19200, 0)]);
    expect(nothing).toBe(false);
    expect(problem).toBeNull();
  });

  it("lifts shared cues from the lights to their group", () => {
    const strobing = (id: string) => lit(id, { strobe: 0.5 });
    const { request } = build(loop([step("s", [strobing("a"), strobing("b"), lit("c"), lit("head")])]));
    const group = request.tracks.find((t) => t.node === 1)!;
    expect(group.strobes).toEqual([{ start: 0, end: 9600, from: 50, to: 50 }, { start: 9600, end: 19200, from: 50, to: 50 }]);
    expect(request.tracks.map((t) => t.node)).toEqual([1]);
  });

  it.each([
    ["one multi-cell light strobes: its cells lift to the light", ["t1"], [60]],
    ["both strobe: the lights lift once more, to their group", ["t1", "t2"], [1]],
  ])("%s", (_, strobing, nodes) => {
    const t1 = fixture("t1", PROFILES.tube, 0, 1, 1);
    const t2 = fixture("t2", PROFILES.tube, 0, 20, 1);
    const cellsOf = (node: number) => [1, 2, 3, 4].map((i) => ({ node: node + i, cell: node + i }));
    const tubes = testVenue(
      "w",
      [venueLight({ node: 10, address: 1 }), venueLight({ node: 60, universe: 2, address: 1, cellIds: cellsOf(60) }), venueLight({ node: 70, universe: 2, address: 20, cellIds: cellsOf(70) })],
      [
        { node: 1, parent: null, children: [60, 70], kind: "group" },
        { node: 60, parent: 1, children: [61, 62, 63, 64], kind: "light" },
        { node: 70, parent: 1, children: [71, 72, 73, 74], kind: "light" },
      ],
    );
    const lights = [lit("a"), ...["t1", "t2"].map((id) => lit(id, strobing.includes(id) ? { strobe: 0.25 } : {}))];
    const { request } = buildAutoloop(loop([step("s", lights)]), [a, t1, t2], tubes, new Map(), null, aimAt, library);
    expect(request.tracks.map((t) => t.node)).toEqual(nodes);
    expect(request.tracks[0].strobes[0]).toEqual({ start: 0, end: 9600, from: 25, to: 25 });
  });

  it("shares one aim between steps that aim the heads alike, named after the first", () => {
    const name = "x".repeat(300);
    const { request, notAimed } = build(loop([step("s", [lit("head", { point: [0.25, 0.5, 0] })]), step("t", [lit("head", { point: [0.2501, 0.5, 0] })])], name));
    expect(notAimed).toEqual([]);
    expect(request.aims).toHaveLength(1);
    expect(request.aims[0].name).toBe(("lumvik · " + name).slice(0, 300));
    expect(request.aims[0].heads).toEqual([{ cell: 40, node: 40, pan: 0.25, tilt: 0.5, fine: false }]);
    const cues = request.tracks.find((t) => t.node === 40)!.positions.flatMap((p) => p.cues);
    expect(cues).toEqual([{ time: 0, aim: 0 }, { time: 9600, aim: 0 }]);
  });

  it("never splits a surrogate pair when cutting an aim's name", () => {
    const name = "y".repeat(290) + "\u{1F600}";
    const { request } = build(loop([step("s", [lit("head", { point: [0.5, 0.5, 0] })])], name));
    expect(request.aims[0].name).toBe("lumvik · " + "y".repeat(290));
  });

  it("drops point cues into not aimed when no stage aiming is registered", () => {
    const registry = new AimRegistry();
    const { request, notAimed } = build(loop([step("s", [lit("head", { point: [0.5, 0.5, 0] })])]), (id, p) => registry.aimOf(id, p));
    expect(notAimed.map((f) => f.id)).toEqual(["head"]);
    expect(request.aims).toEqual([]);
  });

  it("drops cues of a Position that does not hold the head's node", () => {
    const ref = { id: "p1", name: "P" };
    const held = build(loop([step("s", [lit("head", { position: ref })])]), aimAt, [position("p1", "v", [40])]);
    expect(held.request.tracks.find((t) => t.node === 40)!.positions[0].cues).toEqual([{ time: 0, position: "p1" }]);
    const elsewhere = build(loop([step("s", [lit("head", { position: ref })])]), aimAt, [position("p1", "v", [99])]);
    expect(elsewhere.notAimed.map((f) => f.id)).toEqual(["head"]);
    expect(elsewhere.request.tracks.every((t) => t.positions.length === 0)).toBe(true);
  });

  it("fingerprints the same autoloop alike in any slot and anew after a rename", () => {
    const first = build(loop([step("s", [lit("a", { color: [255, 0, 0] })])]));
    const again = build(loop([step("s", [lit("a", { color: [255, 0, 0] })])]));
    again.request.slot = 7;
    expect(again.fingerprint).toBe(first.fingerprint);
    expect(build(loop([step("s", [lit("a", { color: [255, 0, 0] })])], "Renamed")).fingerprint).not.toBe(first.fingerprint);
    expect(build(loop([step("s", [lit("a", { color: [255, 0, 0], intensity: 0.99 })])])).fingerprint).not.toBe(first.fingerprint);
  });

  it("has nothing to send when none of its fixtures are in the venue", () => {
    const elsewhere = fixture("far", PROFILES.rgbw, 0, 300, 3);
    const result = buildAutoloop(loop([step("s", [lit("far")])]), [elsewhere], venue, new Map(), null, aimAt, library);
    expect(result.nothing).toBe(true);
    expect(result.request.tracks).toEqual([]);
  });
});

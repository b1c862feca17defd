import { describe, expect, it } from "vitest";
import {
  compileMode,
  decodeFixture,
  emptyAttributeState,
  hexToLinear,
  kelvinToLinear,
  linearToCss,
  mapSlots,
  rotationState,
  shutterGate,
  spinPosition,
  strobeGate,
  strobeState,
  waveform,
  wheelColor,
  wheelPosition,
  wheelSlotValue,
  wheelState,
  type DrawnState,
} from "./decode";
import type { Block, Category, FixtureProfile, Mode, Wheel } from "./profile";

function profile(category: Category, blocks: Block[], extra: Partial<FixtureProfile> = {}, mode: Partial<Mode> = {}): FixtureProfile {
  return {
    id: "user/t",
    manufacturer: "T",
    model: "T",
    category,
    mount: "floor",
    physical: {},
    modes: [{ id: "m", name: "m", blocks, ...mode }],
    ...extra,
  };
}

/** Decodes channel values (channel 1 first) through the profile's only mode. */
function draw(p: FixtureProfile, values: number[] | null, nowMs = 0, frameMs = 0): DrawnState {
  const compiled = compileMode(p.modes[0], p);
  return decodeFixture(p, compiled, mapSlots(compiled, values, 1), nowMs, 1, frameMs);
}

const close = (actual: unknown, expected: number[][] | number[]) =>
  expect(JSON.parse(JSON.stringify(actual, (_k, v) => (typeof v === "number" ? Math.round(v * 1e5) / 1e5 : v)))).toEqual(
    JSON.parse(JSON.stringify(expected, (_k, v) => (typeof v === "number" ? Math.round(v * 1e5) / 1e5 : v))),
  );

const head = (...channels: string[]): Block => ({ part: "head", channels });
const rgb = profile("uplight", [head("red", "green", "blue")]);
const slotsWheel: Wheel = {
  slots: [{ name: "a" }, { name: "b" }, { name: "c" }, { name: "d" }],
  ranges: [{ from: 0, to: 255, kind: "slots", width: 64 }],
};

describe("compileMode", () => {
  it("lays blocks out at offsets, counting cells and rings", () => {
    const p = profile("pixel-tube", [head("dimmer", "strobe"), { part: "cells", channels: ["red", "green"], repeat: 3 }, { part: "ring", channels: ["red"] }]);
    const c = compileMode(p.modes[0], p);
    expect(c.footprint).toBe(9);
    expect(c.cellCount).toBe(3);
    expect(c.hasRing).toBe(true);
    expect(c.slots.map((s) => [s.offset, s.part, s.cell, s.attr])).toEqual([
      [0, "head", -1, "dimmer"], [1, "head", -1, "strobe"],
      [2, "cells", 0, "red"], [3, "cells", 0, "green"], [4, "cells", 1, "red"], [5, "cells", 1, "green"],
      [6, "cells", 2, "red"], [7, "cells", 2, "green"], [8, "ring", -1, "red"],
    ]);
  });

  it("places cells at cellStart and merges block shutter tables under part.attr", () => {
    const strobe = [{ from: 0, to: 255, kind: "strobe" }];
    const later = [{ from: 0, to: 255, kind: "closed" }];
    const p = profile("flash", [
      { part: "cells", channels: ["white"], repeat: 2, cellStart: 4, shutter: { strobe } },
      { part: "cells", channels: ["white"], shutter: { strobe: later } },
      { part: "ring", channels: ["strobe"], shutter: { strobe } },
    ]);
    const c = compileMode(p.modes[0], p);
    expect(c.slots.map((s) => s.cell)).toEqual([4, 5, 6, -1]);
    expect(c.cellCount).toBe(7);
    expect(c.shutter).toEqual({ "head.strobe": later, "ring.strobe": strobe });
  });

  it("gives each unit of a multi mode its own slots, cells and profile", () => {
    const p = profile("multi", [
      { part: "head", channels: ["dimmer"], unit: ["a", "b", "ghost"] },
      { part: "cells", channels: ["red"], repeat: 2, unit: "b" },
    ], {
      units: [
        { id: "a", name: "A", kind: "uplight", positionMm: [0, 0, 0] },
        { id: "b", name: "B", kind: "derby", positionMm: [0, 0, 0], strobeOffMax: 20 },
        { id: "c", name: "C", kind: "laser", positionMm: [0, 0, 0] },
      ],
      rotations: { "head.rotation": [{ from: 0, to: 255, kind: "stop" }] },
    }, { strobeOffMax: 9 });
    const c = compileMode(p.modes[0], p);
    expect(c.cellCount).toBe(0);
    expect(c.units.map((u) => u.mode.slots.map((s) => s.offset))).toEqual([[0], [0, 1, 2], []]);
    expect(c.units.map((u) => [u.mode.cellCount, u.mode.footprint, u.mode.def.strobeOffMax])).toEqual([[0, 3, 9], [2, 3, 20], [0, 3, 9]]);
    const derby = c.units[1].fixture;
    expect([derby.id, derby.model, derby.category, derby.rotations !== undefined]).toEqual(["user/t#b", "T · B", "derby", true]);
    expect(c.units[0].fixture.rotations).toBeUndefined();
  });
});

describe("mapSlots", () => {
  it("reads from the start address, past the end as 0, and refills the same state", () => {
    const c = compileMode(rgb.modes[0], rgb);
    const universe = new Uint8Array(512);
    universe[9] = 10;
    universe[10] = 20;
    const state = mapSlots(c, universe, 10);
    expect(state.head).toEqual({ red: 10, green: 20, blue: 0 });
    expect(mapSlots(c, [1, 2], 1, state)).toBe(state);
    expect(state.head).toEqual({ red: 1, green: 2, blue: 0 });
    expect(mapSlots(c, universe, 511).head).toEqual({ red: 0, green: 0, blue: 0 });
    expect(mapSlots(c, null, 1).live).toBe(false);
  });
});

describe("colour", () => {
  it.each([
    ["red 128 dims linearly", [128, 0, 0], [0.501961, 0, 0]],
    ["green 255 is the green emitter", [0, 255, 0], [0, 1, 0.04]],
    ["emitters add up unclamped", [255, 255, 255], [1, 1.06, 1.04]],
  ])("%s", (_what, values, color) => {
    close((draw(rgb, values) as { color: number[] }).color, color);
  });

  it("converts sRGB, colour temperature and CSS", () => {
    close(hexToLinear("#ff8000"), [1, 0.21586, 0]);
    close(kelvinToLinear(4000), [1, 0.61597, 0.38174]);
    close(kelvinToLinear(8000), [0.72464, 0.78966, 1]);
    close(kelvinToLinear(6600), [1, 1, 1]);
    close(kelvinToLinear(500), kelvinToLinear(1000));
    expect(linearToCss([1, 0.21586, 0])).toBe("rgb(255, 128, 0)");
    expect(linearToCss([3, -1, 0])).toBe("rgb(255, 0, 0)");
  });
});

describe("strobe and shutter", () => {
  it.each([
    [9, { kind: "open" }],
    [10, { kind: "strobe", hz: 1 }],
    [255, { kind: "strobe", hz: 20 }],
  ])("strobeOffMax 9: value %i → %j", (value, state) => {
    expect(strobeState(value, 9)).toEqual(state);
  });

  it("strobeOffMax -1 strobes at every value; no offMax never strobes", () => {
    expect(strobeState(0, -1).kind).toBe("strobe");
    expect(strobeState(255, undefined).kind).toBe("open");
  });

  it.each([
    ["samples the strobe lit", "strobe", 10, 10, 0, 1],
    ["samples the strobe dark", "strobe", 10, 50, 0, 0],
    ["averages whole periods to the duty", "strobe", 10, 1234, 200, 0.25],
    ["averages a pulse", "pulse", 4, 1000, 250, 0.5],
    ["samples a burst's tail", "burst", 1, 500, 0, Math.exp(-9 * 0.42)],
    ["averages a burst period", "burst", 1, 3000, 1000, 0.08 + (1 - Math.exp(-9 * 0.92)) / 9],
  ] as const)("%s", (_what, kind, hz, nowMs, frameMs, gate) => {
    expect(waveform(kind, hz, nowMs, frameMs, 0)).toBeCloseTo(gate, 6);
  });

  it("lights a random strobe for 0.35 of some periods, decorrelated by seed", () => {
    const lit = (seed: number) => Array.from({ length: 64 }, (_, n) => waveform("random", 1, n * 1000 + 100, 0, seed));
    expect(lit(1).filter((x) => x === 1).length).toBeGreaterThan(10);
    expect(lit(1)).not.toEqual(lit(2));
    expect(waveform("random", 1, 500, 0, 1)).toBe(0);
    const share = waveform("random", 1, 64_000, 64_000, 1); // window over 16 periods: instant value
    expect([0, 1]).toContain(share);
    const avg = waveform("random", 1, 16_000, 16_000, 1);
    expect(avg).toBeCloseTo((lit(1).slice(0, 16).filter((x) => x === 1).length * 0.35) / 16, 6);
  });

  const table = [
    { from: 0, to: 7, kind: "closed" }, { from: 8, to: 15, kind: "open" },
    { from: 16, to: 239, kind: "strobe", hz: [1, 20] as [number, number] }, { from: 240, to: 247, kind: "dim" },
    { from: 248, to: 255, kind: "pulse" },
  ];
  it.each([
    [0, { kind: "closed" }, 0],
    [8, { kind: "open" }, 1],
    [16, { kind: "strobe", hz: 1 }, 1],
    [239, { kind: "strobe", hz: 20 }, 1],
    [247, { kind: "dim" }, 1],
    [248, { kind: "pulse", hz: 10 }, 1],
  ])("shutter table value %i", (value, state, gate) => {
    expect(strobeGate(undefined, 9, 0)).toBe(1);
    expect(shutterGate(table, value, 0)).toBeCloseTo(gate, 6);
    expect(shutterGate(undefined, value, 0)).toBe(1);
    expect(JSON.parse(JSON.stringify(state))).toEqual(state);
  });

  it("gates a white strobe: dimmer 128 alone, and cells dark with the dimmer at 0", () => {
    const two = profile("flash", [head("dimmer", "strobe")], {}, { strobeOffMax: 9 });
    close((draw(two, [128, 0]) as { cells: number[][] }).cells, [[0.47686, 0.4618, 0.42667]]);
    const six = profile("flash", [head("dimmer", "strobe"), { part: "cells", channels: ["white"], repeat: 4 }], {}, { strobeOffMax: 9 });
    close((draw(six, [0, 0, 255, 255, 255, 255]) as { cells: number[][] }).cells, [[0, 0, 0], [0, 0, 0], [0, 0, 0], [0, 0, 0]]);
    // Strobing at 20 Hz: dark 20 ms into the period, lit at its start.
    expect((draw(two, [255, 255], 20) as { cells: number[][] }).cells[0][0]).toBe(0);
    expect((draw(two, [255, 255], 1000) as { cells: number[][] }).cells[0][0]).toBeCloseTo(0.95, 6);
  });

  it("shows nothing on a white strobe with neither dimmer nor table while its strobe reads open", () => {
    const p = profile("flash", [head("strobe")], { physical: { zones: 3 } }, { strobeOffMax: 9 });
    close((draw(p, [0]) as { cells: number[][] }).cells, [[0, 0, 0], [0, 0, 0], [0, 0, 0]]);
    expect((draw(p, [255], 0) as { cells: number[][] }).cells[0][0]).toBeCloseTo(0.95, 6);
  });

  it("puts head channels of an uplight through the profile's shutter table", () => {
    const p = profile("uplight", [head("red", "strobe")], {
      shutter: { "head.strobe": [{ from: 0, to: 127, kind: "closed" }, { from: 128, to: 255, kind: "open" }] },
    });
    close((draw(p, [255, 0]) as { color: number[] }).color, [0, 0, 0]);
    close((draw(p, [255, 200]) as { color: number[] }).color, [1, 0, 0]);
  });
});

describe("rotations and wheels", () => {
  const rot = [{ from: 0, to: 127, kind: "index", deg: [0, 360] as [number, number] }, { from: 128, to: 255, kind: "spin", rpm: [1, 30] as [number, number] }];
  it.each([
    [0, { mode: "angle", deg: 0 }],
    [127, { mode: "angle", deg: 360 }],
    [128, { mode: "spin", rpm: 1 }],
    [255, { mode: "spin", rpm: 30 }],
    [undefined, { mode: "angle", deg: 0 }],
  ])("rotation value %s", (value, state) => {
    expect(rotationState(rot, value)).toEqual(state);
  });

  it.each([
    [63, { kind: "slot", slot: 0 }],
    [64, { kind: "slot", slot: 1 }],
    [255, { kind: "slot", slot: 3 }],
  ])("slots of width 64: value %i", (value, state) => {
    expect(wheelState(slotsWheel, value)).toEqual(state);
  });

  const mixed: Wheel = {
    slots: [{ name: "open" }, { name: "red", hex: "#ff0000" }, { name: "blue", hex: "#0000ff" }],
    ranges: [
      { from: 0, to: 7, kind: "slot", slot: 0 }, { from: 8, to: 15, kind: "slot", slot: 1 },
      { from: 16, to: 39, kind: "splits", width: 8 }, { from: 40, to: 63, kind: "shakes", width: 8, first: 0 },
      { from: 64, to: 127, kind: "slots", width: 20, first: 1 }, { from: 128, to: 129, kind: "stop" },
      { from: 130, to: 255, kind: "spin", rpm: [-60, 60] },
    ],
  };
  it.each([
    [7, { kind: "slot", slot: 0 }],
    [8, { kind: "slot", slot: 1 }],
    [32, { kind: "split", a: 2, b: 0 }],
    [40, { kind: "shake", slot: 0, hz: 0.6 }],
    [47, { kind: "shake", slot: 0, hz: 6 }],
    [127, { kind: "slot", slot: 2 }],
    [128, { kind: "stop" }],
    [255, { kind: "spin", rpm: 60 }],
  ])("mixed wheel value %i", (value, state) => {
    expect(wheelState(mixed, value)).toEqual(state);
  });

  it("finds the value of a slot, its colour and its position", () => {
    expect([0, 1, 2].map((s) => wheelSlotValue(mixed, s))).toEqual([4, 12, 93]);
    expect([0, 1, 2, 3].map((s) => wheelSlotValue(slotsWheel, s))).toEqual([31, 95, 159, 223]);
    close(wheelColor(mixed, { kind: "split", a: 1, b: 2 }, 0), [0.5, 0, 0.5]);
    close(wheelColor(mixed, { kind: "stop" }, 0), [1, 1, 1]);
    // 60 rpm over 3 slots: a quarter second in, three quarters of the way from 0 to 1.
    expect(spinPosition(60, 3, 250)).toEqual({ a: 0, b: 1, t: 0.75 });
    expect(spinPosition(-60, 3, 250)).toEqual({ a: 2, b: 0, t: 0.25 });
    close(wheelColor(mixed, { kind: "spin", rpm: 60 }, 250), [1, 0.25, 0.25]);
    expect(wheelPosition(2.5, { kind: "spin", rpm: 60 }, 3, 1)).toBeCloseTo(2.5, 9);
    expect(wheelPosition(2.5, { kind: "split", a: 1, b: 2 }, 3, 1)).toBe(1.5);
    expect(wheelPosition(2.5, { kind: "stop" }, 3, 1)).toBe(2.5);
  });
});

describe("moving heads", () => {
  const wash16 = profile("moving-head-wash", [head("pan", "panFine", "tilt", "tiltFine", "panTiltSpeed")], { physical: { tiltDeg: 270 } });
  const wash8 = profile("moving-head-wash", [head("pan", "tilt")]);
  it.each([
    ["16-bit pan 0/0", wash16, [0, 0, 128, 0], "pan", -270],
    ["16-bit pan 255/255", wash16, [255, 255, 128, 0], "pan", 270],
    ["16-bit tilt coarse 0 fine 255", wash16, [128, 0, 0, 255], "tilt", -133.94942],
    ["8-bit pan 0", wash8, [0, 128], "pan", -270],
    ["8-bit pan 255", wash8, [255, 128], "pan", 270],
    ["speed 0 is fastest", wash16, [0, 0, 0, 0, 0], "speed", 1],
    ["speed 255 is slowest", wash16, [0, 0, 0, 0, 255], "speed", 0.04],
    ["pan step of 16 bit", wash16, [0, 0, 0, 0, 0], "panStep", 540 / 65535],
  ] as const)("%s", (_what, p, values, field, value) => {
    expect((draw(p, [...values]) as unknown as Record<string, number>)[field]).toBeCloseTo(value, 4);
  });

  it("stays at the centre, dark, when no DMX was ever received", () => {
    const p = profile("moving-head-wash", [head("pan", "tilt", "dimmer", "red")]);
    const d = draw(p, null) as { pan: number; tilt: number; lens: number[][] };
    expect([d.pan, d.tilt]).toEqual([0, 0]);
    close(d.lens[0], [0, 0, 0]);
  });

  it("draws a wash's seven lenses, white point and zoom, and its lens cells", () => {
    const p = profile("moving-head-wash", [head("dimmer", "red", "colorTemp", "zoom")], {
      physical: { zoomDeg: [10, 50] },
      shutter: { "head.strobe": [{ from: 0, to: 255, kind: "open" }] },
    });
    const d = draw(p, [255, 255, 0, 255]) as { lens: number[][]; beamDeg: number };
    expect(d.lens).toHaveLength(7);
    close(d.lens[6], [1, 0, 0]);
    expect(d.beamDeg).toBeCloseTo(50, 9);
    // colorTemp 10 is 8000 K, 255 is 2000 K; the white point replaces the emitters.
    close((draw(p, [128, 0, 10, 0]) as { lens: number[][] }).lens[0], [0.72464 * 0.501961, 0.78966 * 0.501961, 0.501961]);
    close((draw(p, [255, 255, 255, 0]) as { lens: number[][] }).lens[0], [1, 0.24964, 0.00436]);
    const cells = profile("moving-head-wash", [head("dimmer", "red"), { part: "cells", channels: ["green", "red"], repeat: 2 }]);
    close((draw(cells, [255, 100, 255, 0, 0, 255]) as { lens: number[][] }).lens, [[100 / 255, 1, 0.04], [1, 0, 0]]);
  });

  it("tells a wash program from colour channels by its thresholds", () => {
    const p = profile("moving-head-wash", [head("dynamicEffect", "staticEffect", "program"), { part: "ring", channels: ["program"] }]);
    expect([[9, 29, 8, 51], [10, 0, 0, 0], [0, 30, 0, 0], [0, 0, 9, 0], [0, 0, 0, 52]].map((v) => (draw(p, v) as { program: boolean }).program))
      .toEqual([false, true, true, true, true]);
  });

  it("turns the lens only from mirrorZoomMin", () => {
    const p = profile("moving-head-wash", [head("zoom", "mirror")], {
      rotations: { "head.mirror": [{ from: 0, to: 255, kind: "spin", rpm: [0, 51] }] },
    }, { mirrorZoomMin: 100 });
    expect((draw(p, [99, 255]) as { mirror: unknown }).mirror).toEqual({ mode: "spin", rpm: 0 });
    expect((draw(p, [100, 255]) as { mirror: unknown }).mirror).toEqual({ mode: "spin", rpm: 51 });
  });

  it("draws a spot's colour wheel, gobos, prism, focus and strobe", () => {
    const spot = profile("moving-head-spot", [head("dimmer", "strobe", "colorWheel", "gobo", "rotatingGobo", "goboRotation", "prism", "focus")], {
      physical: { beamAngleDeg: 18 },
      shutter: { "head.strobe": [{ from: 0, to: 7, kind: "closed" }, { from: 8, to: 255, kind: "open" }] },
      wheels: { colorWheel: { slots: [{ name: "open" }, { name: "red", hex: "#ff0000" }], ranges: [{ from: 0, to: 255, kind: "slots", width: 128 }] }, gobo: slotsWheel },
      rotations: {
        "head.goboRotation": [{ from: 0, to: 255, kind: "spin", rpm: [0, 51] }],
        "head.prism": [{ from: 0, to: 127, kind: "out" }, { from: 128, to: 255, kind: "index", deg: [0, 127] }],
      },
    });
    const d = draw(spot, [255, 8, 200, 64, 0, 255, 255, 255]) as unknown as Record<string, unknown>;
    close(d.lens as number[][], [[1.6, 0, 0]]);
    expect(d.colorWheel).toEqual({ kind: "slot", slot: 1 });
    expect(d.gobos).toEqual([{ kind: "slot", slot: 1 }, { kind: "slot", slot: 0 }]);
    expect(d.goboSpin).toEqual({ mode: "spin", rpm: 51 });
    expect(d.prism).toEqual({ mode: "angle", deg: 127 });
    expect(d.beamDeg).toBe(18);
    expect(d.blur).toBeCloseTo(0.68, 9);
    expect((draw(spot, [255, 0]) as { level: number }).level).toBe(0);
  });
});

describe("effects, tubes and bars", () => {
  const derby = profile("derby", [head("red", "green", "blue", "white", "strobe", "rotation")], {
    rotations: { "head.rotation": [{ from: 0, to: 9, kind: "stop" }, { from: 10, to: 255, kind: "spin", rpm: [1, 30] }] },
  }, { strobeOffMax: 9 });
  it("draws a derby's beam colours and motor", () => {
    close((draw(derby, [0, 0, 0, 0, 0, 0]) as { colors: number[][] }).colors, [[0, 0, 0], [0, 0, 0], [0, 0, 0], [0, 0, 0]]);
    close((draw(derby, [255, 0, 0, 0, 0, 0]) as { colors: number[][] }).colors, [[1, 0, 0], [0, 0, 0], [0, 0, 0], [0, 0, 0]]);
    expect((draw(derby, [0, 0, 0, 0, 0, 9]) as { spin: unknown }).spin).toEqual({ mode: "spin", rpm: 0 });
    expect((draw(derby, [0, 0, 0, 0, 0, 10]) as { spin: unknown }).spin).toEqual({ mode: "spin", rpm: 1 });
  });

  it("draws a derby colour wheel as its distinct colours", () => {
    const p = profile("derby", [head("derbyColor")], {
      wheels: { derbyColor: { slots: [{ name: "off", mix: [] }, { name: "r", hex: "#FF0000" }, { name: "rg", mix: ["#ff0000", "#00ff00"] }],
        ranges: [{ from: 0, to: 255, kind: "slots", width: 10 }] } },
    });
    close((draw(p, [0]) as { colors: number[][] }).colors, [[0, 0, 0], [0, 0, 0]]);
    close((draw(p, [25]) as { colors: number[][] }).colors, [[1, 0, 0], [0, 1, 0]]);
  });

  const laser = profile("laser", [head("laserColor", "laserPattern")], {
    wheels: {
      laserColor: { slots: [{ name: "off", mix: [] }, { name: "red", hex: "#ff0000" }], ranges: [{ from: 0, to: 255, kind: "slots", width: 128 }] },
      laserPattern: { slots: [{ name: "c", pattern: "circle" }, { name: "t", pattern: "triangle" }, { name: "s", pattern: "square" }],
        ranges: [{ from: 0, to: 95, kind: "slots", width: 32 }, { from: 96, to: 255, kind: "spin", rpm: [1, 10] }] },
    },
  });
  it.each([
    [0, "circle"], [32, "triangle"], [64, "square"], [200, null],
  ])("draws laser pattern value %i as %s", (value, picture) => {
    expect((draw(laser, [128, value]) as { picture: unknown }).picture).toBe(picture);
  });

  it("keeps a laser dark on its off slot and uses a fixed picture without a pattern channel", () => {
    expect((draw(laser, [0, 0]) as { colors: unknown[] }).colors).toEqual([]);
    const fixed = profile("laser", [head("red", "green")], { physical: { laserPattern: "star" } });
    const d = draw(fixed, [0, 255]) as { colors: number[][]; picture: string };
    close(d.colors, [[0, 1, 0.04]]);
    expect(d.picture).toBe("star");
  });

  it("draws a pixel tube's cells, or eight equal cells without pixels", () => {
    const tube = profile("pixel-tube", [head("dimmer"), { part: "cells", channels: ["red"], repeat: 2 }, head("program")]);
    close((draw(tube, [128, 255, 0, 10]) as { cells: number[][] }).cells, [[0.501961, 0, 0], [0, 0, 0]]);
    expect((draw(tube, [0, 0, 0, 11]) as { program: boolean }).program).toBe(true);
    const plain = profile("pixel-tube", [head("blue")]);
    expect((draw(plain, [255]) as { cells: unknown[] }).cells).toHaveLength(8);
  });

  it("adds an uplight's zones, averaged, to its head colour", () => {
    const p = profile("uplight", [head("dimmer", "red"), { part: "cells", channels: ["blue"], repeat: 2 }]);
    const d = draw(p, [255, 255, 255, 0]) as { color: number[]; zones: number[][] };
    close(d.zones, [[0, 0.06, 1], [0, 0, 0]]);
    close(d.color, [1, 0.03, 0.5]);
  });

  it("decodes each unit of a multi mode on its own; an undriven unit is dark", () => {
    const p = profile("multi", [head("red"), { part: "head", channels: ["green"], unit: "a" }], {
      units: [{ id: "a", name: "A", kind: "uplight", positionMm: [0, 0, 0] }, { id: "b", name: "B", kind: "uplight", positionMm: [0, 0, 0] }],
    });
    const compiled = compileMode(p.modes[0], p);
    const state = mapSlots(compiled, [255, 255], 1, emptyAttributeState());
    expect(state.head).toEqual({});
    const d = decodeFixture(p, compiled, state, 0) as { units: { color: number[] }[] };
    close(d.units.map((u) => u.color), [[0, 1, 0.04], [0, 0, 0]]);
  });
});

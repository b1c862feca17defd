import { describe, expect, it } from "vitest";
import { PanTiltMotion, DEFAULT_MOTION } from "./panTiltMotion";
import { StepRamp } from "./stepRamp";
import { WheelState, advanceWheels, colorWheelColor, followRotation } from "./wheelState";
import type { MovingHeadState } from "../../library/decoder";
import type { FixtureProfile, Wheel } from "../../library/profile";

const FRAME = 1 / 60;

// Runs a head at 60 frames a second toward a fixed target and records the drawn pan.
function run(motion: PanTiltMotion, target: number, seconds: number, speed = 1): number[] {
  const out: number[] = [];
  for (let t = 0; t < seconds; t += FRAME) {
    motion.update(target, 0, speed, FRAME);
    out.push(motion.pan.pos);
  }
  return out;
}

describe("pan and tilt motion", () => {
  it("draws the first frame at its target, with no travel from 0", () => {
    const m = new PanTiltMotion();
    m.update(90, -30, 1, 0.016);
    expect([m.pan.pos, m.tilt.pos]).toEqual([90, -30]);
  });

  it("swings a 180° jump at 900°/s² and 240°/s, passes the goal by about a degree and rests about a second later", () => {
    const m = new PanTiltMotion();
    m.update(0, 0, 1, FRAME);
    m.update(180, 0, 1, FRAME);
    // 900°/s² for 1/60 s.
    expect(m.pan.vel).toBeCloseTo(15, 9);
    const path = run(m, 180, 2);
    const speeds = path.slice(1).map((p, i) => (p - path[i]) / FRAME);
    expect(Math.max(...speeds)).toBeCloseTo(240, 0);
    const peak = Math.max(...path);
    expect(peak - 180).toBeGreaterThan(0.3);
    expect(peak - 180).toBeLessThan(2);
    // Within a twentieth of a degree from then on about a second after the jump; on the goal exactly soon after.
    const settled = path.findIndex((p, i) => path.slice(i).every((q) => Math.abs(q - 180) < 0.05));
    expect(settled * FRAME).toBeGreaterThan(0.95);
    expect(settled * FRAME).toBeLessThan(1.15);
    expect(path.slice(Math.round(1.3 / FRAME)).every((q) => q === 180)).toBe(true);
  });

  it("at DMX speed 255 travels at 9.6°/s and accelerates at 180°/s²", () => {
    const m = new PanTiltMotion();
    m.update(0, 0, 0.04, FRAME);
    m.update(180, 0, 0.04, FRAME);
    expect(m.pan.vel).toBeCloseTo(180 * FRAME, 9);
    const path = run(m, 180, 3, 0.04);
    const speeds = path.slice(1).map((p, i) => (p - path[i]) / FRAME);
    expect(Math.max(...speeds)).toBeCloseTo(DEFAULT_MOTION.panSpeedDegS * 0.04, 3);
  });

  it("counts a 3 s gap as 1 s of motion", () => {
    const a = new PanTiltMotion();
    const b = new PanTiltMotion();
    a.update(0, 0, 1, 0);
    b.update(0, 0, 1, 0);
    a.update(180, 0, 1, 3);
    b.update(180, 0, 1, 1);
    expect(a.pan.pos).toBe(b.pan.pos);
  });

  it("never stops between 8-bit steps that come every 25 ms", () => {
    const step = 540 / 255;
    const m = new PanTiltMotion();
    let target = 0;
    const drawn: number[] = [];
    for (let frame = 0, t = 0; frame < 120; frame++, t += FRAME) {
      target = Math.floor(t / 0.025) * step;
      m.update(target, 0, 1, frame === 0 ? 0 : FRAME, step, 0);
      drawn.push(m.pan.pos);
    }
    // After the first half second of settling, every frame moves on.
    const moves = drawn.slice(31).map((p, i) => p - drawn[30 + i]);
    expect(Math.min(...moves)).toBeGreaterThan(0);
  });
});

describe("step ramp", () => {
  it.each([
    // [what, first goal held s, step size, change, expected position after one 10 ms frame]
    // Held 0.11 s, the one before counted as 0.5 s: the step takes 1.25 × their mean.
    ["a small step spread over 1.25 × the time steps were held", 0.1, 2, 2, 2 * (0.01 / (1.25 * 0.305))],
    ["a large step at once", 0.1, 2, 10, 10],
    ["a change without a step size at once", 0.1, 0, 0.5, 0.5],
  ])("moves %s", (_what, held, step, change, expected) => {
    const r = new StepRamp();
    r.reset(0);
    r.next(0, step, held);
    expect(r.next(change, step, 0.01)).toBeCloseTo(expected, 9);
  });
});

describe("wheels", () => {
  const wheel = (n: number): Wheel => ({ slots: Array.from({ length: n }, (_, i) => ({ name: `s${i}`, hex: i % 2 ? "#ff0000" : "#0000ff" })), ranges: [] });
  const head = (colorWheel: MovingHeadState["colorWheel"]): MovingHeadState =>
    ({ colorWheel, gobos: [], goboSpin: { mode: "out" }, prism: { mode: "out" }, mirror: { mode: "out" } }) as unknown as MovingHeadState;

  it("spins a colour wheel of 8 slots at 60 rpm through 8 slots a second, blending between neighbours", () => {
    const profile = { wheels: { colorWheel: wheel(8) } } as unknown as FixtureProfile;
    const ws = new WheelState();
    for (let i = 0; i < 60; i++) advanceWheels(ws, head({ kind: "spin", rpm: 60 }), profile, FRAME);
    expect(Math.min(ws.colorWheel, 8 - ws.colorWheel)).toBeCloseTo(0, 6);
    advanceWheels(ws, head({ kind: "spin", rpm: 60 }), profile, 1 / 16);
    expect(ws.colorWheel).toBeCloseTo(0.5, 6);
    const c = colorWheelColor(profile.wheels!.colorWheel, ws.colorWheel);
    expect(c[0]).toBeCloseTo(0.5, 3);
    expect(c[2]).toBeCloseTo(0.5, 3);
    // A frame gap counts as at most a quarter of a second of wheel travel.
    advanceWheels(ws, head({ kind: "spin", rpm: 60 }), profile, 2);
    expect(ws.colorWheel).toBeCloseTo(2.5, 6);
  });

  it("jumps to slots, sits between two on a split and keeps its place on stop; a head without a wheel is white", () => {
    const profile = { wheels: { colorWheel: wheel(4) } } as unknown as FixtureProfile;
    const ws = new WheelState();
    advanceWheels(ws, head({ kind: "slot", slot: 3 }), profile, FRAME);
    expect(ws.colorWheel).toBe(3);
    advanceWheels(ws, head({ kind: "split", a: 1, b: 2 }), profile, FRAME);
    expect(ws.colorWheel).toBe(1.5);
    advanceWheels(ws, head({ kind: "stop" }), profile, FRAME);
    expect(ws.colorWheel).toBe(1.5);
    expect(colorWheelColor(undefined, 2)).toEqual([1, 1, 1]);
    expect(followRotation(350, { mode: "spin", rpm: 10 }, 0.5)).toBeCloseTo(20, 9);
  });
});

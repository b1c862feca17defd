import { describe, expect, it } from "vitest";
import { AirRecord } from "./airRecord";
import { buildHazeNoise } from "./hazeNoiseData";

describe("air record", () => {
  it.each([
    [-20, 0, 1],
    [-7.5, 0, 1],
    [-6, 0, 0.5],
    [0, 2, 0.5],
    [7.5, 5, 1],
    [20, 5, 1],
  ])("puts light at z %d into bin %i with share %d", (z, bin, share) => {
    const air = new AirRecord();
    air.add(1, 1, 1, 2, 0, 3, z, 1);
    expect(air.power[bin]).toBeCloseTo(2 * share, 12);
    expect(air.totalPower()).toBeCloseTo(2, 12);
  });

  it("adds nothing for no power, and reads an empty bin far below the floor", () => {
    const air = new AirRecord();
    air.add(1, 0, 0, 0, 0, 0, 0, 1);
    air.add(1, 0, 0, -1, 0, 0, 0, 1);
    expect(air.totalPower()).toBe(0);
    expect(air.bin(3, 0.35)).toEqual({ center: [0, -100, 0], size2: 1, color: [0, 0, 0] });
    expect(air.center()).toBeNull();
  });

  it("reads a bin's centre, spread and hazed colour from its contributions", () => {
    const air = new AirRecord();
    air.add(1, 0, 0, 1, -1, 2, -7.5, 0.5);
    air.add(0, 0, 1, 1, 1, 2, -7.5, 0.5);
    const bin = air.bin(0, 0.5);
    expect(bin.center).toEqual([0, 2, -7.5]);
    expect(bin.size2).toBeCloseTo(0.25 + 1, 12); // soft² plus the spread of ±1 m
    expect(bin.color).toEqual([0.0025, 0, 0.0025]);
  });
});

describe("haze noise", () => {
  it("stores z-scores: mean near 128, one standard deviation near 32, and repeats on every load", () => {
    const a = buildHazeNoise();
    expect(a.length).toBe(64 ** 3);
    let sum = 0;
    for (const v of a) sum += v;
    const mean = sum / a.length;
    let variance = 0;
    for (const v of a) variance += (v - mean) ** 2;
    expect(mean).toBeGreaterThan(127);
    expect(mean).toBeLessThan(129);
    expect(Math.sqrt(variance / a.length)).toBeGreaterThan(30);
    expect(Math.sqrt(variance / a.length)).toBeLessThan(34);
    expect(Buffer.compare(buildHazeNoise(), a)).toBe(0);
  });
});

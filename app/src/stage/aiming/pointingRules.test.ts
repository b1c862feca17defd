import { describe, expect, it } from "vitest";
import type { ShowFixture } from "../../show/showDocument";
import { aimedHeads, headWarnings, pointSpotsOf, pointsAround, type AimOf, type PointedLight, type V3 } from "./pointingRules";

const light = (fixtureId: string, point: V3 | null, extra: Partial<PointedLight> = {}): PointedLight => ({ fixtureId, point, movement: null, ...extra });
const heads = new Set(["a", "b", "c", "far"]);
const isHead = (id: string) => heads.has(id);
// "far" cannot reach anything; every other head aims at the middle of its range.
const aimOf: AimOf = (id) => (id === "far" ? null : { pan: 0.5, tilt: 0.5 });
const wide = { shape: 0, size: 1, speed: 0.5 };

describe("pointing the scene's heads", () => {
  const lights = [light("a", [0, 0, 1]), light("b", [1, 0, 1]), light("far", [0, 0, -6]), light("par", [0, 0, 0]), light("c", null), light("a", [9, 9, 9])];

  it("takes the first light of each head with a point, and no light that is not a head", () => {
    expect(aimedHeads(lights, isHead).map((h) => h.id)).toEqual(["a", "b", "far"]);
  });

  it.each<[string, boolean, string[], [string, boolean, boolean][]]>([
    ["while pointing, every aimed head as a spot", true, ["b"], [["a", false, false], ["b", true, false], ["far", false, false]]],
    ["otherwise, marks for the chosen heads and those that cannot reach their point", false, ["b"], [["b", true, true], ["far", false, true]]],
  ])("shows %s", (_, pointing, chosen, expected) => {
    const spots = pointSpotsOf(aimedHeads(lights, isHead), new Set(chosen), pointing, aimOf);
    expect(spots.map((s) => [s.id, s.selected, s.mark])).toEqual(expected);
  });

  it("warns of heads that cannot reach their point and of movements past their range", () => {
    const warnings = headWarnings(
      [
        light("a", [0, 0, 1], { movement: { ...wide, size: 0.1 } }),
        light("b", [0, 0, 1], { position: { id: "p" }, movement: wide }),
        light("c", [0, 0, 1], { position: { id: "p" }, movement: wide }),
        light("far", [0, 0, -6]),
        light("par", [0, 0, 0]),
      ],
      // b's Position holds it at the end of its pan: its movement runs past; c has no aim there.
      new Map([["b", { pan: 0.01, tilt: 0.5 }]]),
      isHead,
      (id) => (id === "c" ? { pan: 0.02, tilt: 0.5 } : aimOf(id, [0, 0, 0])),
    );
    expect(warnings).toEqual({ unreachable: ["far"], pastRange: ["b", "c"] });
  });

  it("spreads the chosen heads across the surface clicked, left to right", () => {
    const fixture = (id: string, x: number) => ({ id, position: [x, 4, -2] }) as ShowFixture;
    const fixtures = [fixture("c", 2), fixture("a", -2), fixture("b", 0), fixture("other", 5)];
    const fan = pointsAround([0, 1, -4], [0, 0, 1], ["a", "b", "c"], fixtures, "fan");
    expect([...fan.keys()].sort()).toEqual(["a", "b", "c"]);
    expect(fan.get("a")![0]).toBeCloseTo(-1.3, 9);
    expect(fan.get("b")).toEqual([0, 1, -4]);
    expect(fan.get("c")![0]).toBeCloseTo(1.3, 9);
  });
});

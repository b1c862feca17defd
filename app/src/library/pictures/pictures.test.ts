import { describe, expect, it } from "vitest";
import { goboKey, isOpenGobo } from "./goboCanvas";
import { goboNames, goboShapes, resolveGoboName } from "./gobos";
import { dashes, laserPicture, laserPictureNames, laserPictures, seededDraws } from "./laser";

describe("gobo pictures", () => {
  it("name 24 pictures, open first, and draw unknown names as open", () => {
    expect(goboNames).toHaveLength(24);
    expect(goboNames[0]).toBe("open");
    expect([resolveGoboName("nope"), resolveGoboName(""), resolveGoboName(undefined), resolveGoboName("beamWave")]).toEqual(["open", "open", "open", "beamWave"]);
    expect(goboShapes("toString")).toEqual([{ kind: "disc" }]);
  });

  it.each([
    ["snowflake", 18], ["ovalRings", 50], ["commas", 12], ["dotCloud", 35], ["teardrops", 12], ["pinwheel", 9],
    ["pebbles", 18], ["beamDotRings", 22], ["beamDotClusters", 19], ["beamArrows", 6], ["beamBlobs", 9],
  ])("%s is drawn from %i shapes", (name, count) => {
    expect(goboShapes(name)).toHaveLength(count);
  });

  it("treats empty and open wheels as open and keys compositions to whole degrees", () => {
    expect(isOpenGobo({ fixed: "open", rotating: "" })).toBe(true);
    expect(isOpenGobo({ fixed: "open", rotating: "beamDot" })).toBe(false);
    const state = { fixed: "pebbles", fixedDeg: 10.2, rotating: "", rotatingDeg: 0, facets: 3, prismDeg: 0, prismSpread: 0.304 };
    expect(goboKey(state)).toBe("pebbles|10||0|3|0|0.30");
    expect(goboKey({ ...state, fixedDeg: 10.4 })).toBe(goboKey(state));
    expect(goboKey({ ...state, fixedDeg: 10.6 })).not.toBe(goboKey(state));
  });
});

describe("laser pictures", () => {
  it("zigzags through 9 points alternating between 0.25 and -0.25", () => {
    const [line] = laserPictures.zigzag;
    expect(line.map((p) => p[1])).toEqual([0.25, -0.25, 0.25, -0.25, 0.25, -0.25, 0.25, -0.25, 0.25]);
    expect(line.map((p) => p[0])).toEqual([-1, -0.75, -0.5, -0.25, 0, 0.25, 0.5, 0.75, 1]);
  });

  it("draws unknown names as the circle and keeps every point inside the square", () => {
    expect(laserPicture("nope")).toBe(laserPictures.circle);
    expect(laserPictures.circle[0]).toHaveLength(49);
    for (const name of laserPictureNames)
      for (const line of laserPictures[name]) for (const [x, y] of line) {
        expect(Math.abs(x), name).toBeLessThanOrEqual(1.2 + 1e-9);
        expect(Math.abs(y), name).toBeLessThanOrEqual(1 + 1e-9);
      }
  });

  it("splits lines into dashes of five points and draws seeded dots", () => {
    const d = dashes([[-1, 0], [1, 0]], 3, 0.7);
    expect(d).toHaveLength(3);
    expect(d[0].map((p) => +p[0].toFixed(6))).toEqual([-1, -0.883333, -0.766667, -0.65, -0.533333]);
    expect(laserPictures["square-dashed"]).toHaveLength(12);
    const a = seededDraws(7);
    const b = seededDraws(7);
    const draws = Array.from({ length: 100 }, () => a());
    expect(Array.from({ length: 100 }, () => b())).toEqual(draws);
    expect(draws.every((u) => u >= 0 && u <= 1)).toBe(true);
    expect(laserPictures.dots).toHaveLength(64);
    expect(laserPictures.scatter.every((l) => Math.abs(l[1][0] - l[0][0] - 0.12) < 1e-12)).toBe(true);
  });
});

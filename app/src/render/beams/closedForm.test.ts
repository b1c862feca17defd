import { describe, expect, it } from "vitest";
import { edgeFactor, pointLightIntegral, type Vec3 } from "./closedForm";

const simpson = (f: (t: number) => number, a: number, b: number, n = 20_000) => {
  const h = (b - a) / n;
  let sum = f(a) + f(b);
  for (let i = 1; i < n; i++) sum += f(a + i * h) * (i % 2 ? 4 : 2);
  return (sum * h) / 3;
};

describe("a point light's fall-off along a ray, in closed form", () => {
  // [case, ray start from the apex, ray step, c, tA, tB]
  it.each<[string, Vec3, Vec3, number, number, number]>([
    ["across a narrow beam, 4 m out", [-1, 4, 0], [1, 0, 0], 40 * 0.1 ** 2, 0, 2],
    ["along the beam from the lens", [0, 0.2, 0], [0, 1, 0], 40 * 0.2 ** 2, 0, 8],
    ["slanting through a wide beam", [-3, 1, 2], [0.6, 0.5, -0.4], 40 * 0.6 ** 2, 0.5, 7],
    ["a short chord far away", [0.3, 12, -0.2], [0.02, 0.01, 0.03], 40 * 0.05 ** 2, 0, 9],
    ["toward the apex, passing it", [0, -2, 0], [0, 1, 0], 40 * 0.3 ** 2, 0, 4],
    ["a step not of unit length", [1, 3, 1], [-2, 0.5, -2], 40 * 0.25 ** 2, 0, 1],
  ])("%s", (_, e, wd, c, tA, tB) => {
    const f = (t: number) => {
      const p = [e[0] + wd[0] * t, e[1] + wd[1] * t, e[2] + wd[2] * t];
      return 1 / (1 + c * (p[0] ** 2 + p[1] ** 2 + p[2] ** 2));
    };
    const numeric = simpson(f, tA, tB);
    expect(pointLightIntegral(e, wd, c, tA, tB)).toBeCloseTo(numeric, 6);
  });
});

// The beam as the march takes it, in the cone's own frame (x² + z² <= y², lens at y0, end at
// y = 1, scaled by a·s across and s along), against the closed form with the soft edge taken
// once: close enough that the picture keeps the beam's brightness and shape.
describe("a beam in closed form against its march", () => {
  const a = 0.15;
  const s = 10;
  const y0 = 0.05;
  const soft = 0.25;
  const smoothstep = (e0: number, e1: number, x: number) => {
    const t = Math.min(1, Math.max(0, (x - e0) / (e1 - e0)));
    return t * t * (3 - 2 * t);
  };
  const edgeAt = (p: Vec3) => (p[1] <= 0 ? 0 : 1 - smoothstep(1 - soft, 1, Math.hypot(p[0], p[2]) / p[1]));
  const world = (p: Vec3): Vec3 => [p[0] * a * s, p[1] * s, p[2] * a * s];

  function chord(ro: Vec3, rd: Vec3): [number, number] {
    let tA = -Infinity;
    let tB = Infinity;
    const t0 = (y0 - ro[1]) / rd[1];
    const t1 = (1 - ro[1]) / rd[1];
    tA = Math.max(tA, Math.min(t0, t1));
    tB = Math.min(tB, Math.max(t0, t1));
    const qa = rd[0] ** 2 + rd[2] ** 2 - rd[1] ** 2;
    const qb = 2 * (ro[0] * rd[0] + ro[2] * rd[2] - ro[1] * rd[1]);
    const qc = ro[0] ** 2 + ro[2] ** 2 - ro[1] ** 2;
    const disc = qb * qb - 4 * qa * qc;
    if (qa > 1e-6 && disc > 0) {
      tA = Math.max(tA, (-qb - Math.sqrt(disc)) / (2 * qa));
      tB = Math.min(tB, (-qb + Math.sqrt(disc)) / (2 * qa));
    }
    return [Math.max(0, tA), tB];
  }

  // [case, camera in the cone's frame, a point the ray passes]
  it.each<[string, Vec3, Vec3]>([
    ["seen from the side, near the lens", [-3, 0.2, 0], [0, 0.2, 0.02]],
    ["seen from the side, far out", [-3, 0.8, 0], [0, 0.7, 0.1]],
    ["off the axis, grazing the edge", [-3, 0.5, 0], [0, 0.5, 0.35]],
    ["from below the lens, up the beam", [0.01, -0.2, 0.01], [0.02, 0.9, 0]],
    ["from the audience, slanting", [-1.5, 0.1, 2], [0.05, 0.6, 0]],
  ])("%s", (_, ro, through) => {
    const d: Vec3 = [through[0] - ro[0], through[1] - ro[1], through[2] - ro[2]];
    const n = Math.hypot(...d);
    const rd: Vec3 = [d[0] / n, d[1] / n, d[2] / n];
    const [tA, tB] = chord(ro, rd);
    expect(tB).toBeGreaterThan(tA);
    const at = (t: number): Vec3 => [ro[0] + rd[0] * t, ro[1] + rd[1] * t, ro[2] + rd[2] * t];
    const marched = simpson((t) => {
      const p = at(t);
      const r = p[1] * a * s;
      return edgeAt(p) / (1 + 40 * r * r);
    }, tA, tB);
    const e = world(ro);
    const wd = world(rd);
    const closed = pointLightIntegral(e, wd, 40 * a * a, tA, tB) * edgeFactor(edgeAt, at, e, wd, tA, tB);
    expect(closed / marched).toBeGreaterThan(0.8);
    expect(closed / marched).toBeLessThan(1.2);
  });
});

// Where pointed heads go when the arrangement changes: around the base of the last click when
// the heads still sit where it put them, else around the place they point at, else around the
// centroid of their points, each time with the upward normal.
import { arrangeAims, summarizeAims, type AimHead, type Place, type SpreadId, type V3 } from "../../render/aiming/spreads";
import type { SceneLight } from "../records";

/** The base point, the normal and the points of the last click or place that pointed the heads. */
export interface LastArrangement {
  base: V3;
  normal: V3;
  points: ReadonlyMap<string, V3>;
}

const UP: V3 = [0, 1, 0];
const NEAR_M = 0.02;
const dist = (a: readonly number[], b: readonly number[]) => Math.hypot(a[0] - b[0], a[1] - b[1], a[2] - b[2]);

/** The heads' new points in the spread, with the base they were arranged around; null when no head has a point. */
export function rearrangedPoints(
  lights: readonly SceneLight[],
  heads: readonly AimHead[],
  last: LastArrangement | null,
  spread: SpreadId,
  places: readonly Place[],
): LastArrangement | null {
  const byFixture = new Map(lights.map((l) => [l.fixtureId, l]));
  const targets = new Map<string, V3 | null>(heads.map((h) => [h.id, (byFixture.get(h.id)?.point as V3 | null | undefined) ?? null]));
  const points = [...targets.values()].filter((p): p is V3 => p !== null);
  if (points.length === 0) return null;
  const sameBase = last !== null && points.length === heads.length && heads.every((h) => {
    const was = last.points.get(h.id);
    const now = targets.get(h.id);
    return !!was && !!now && dist(now, was) <= NEAR_M;
  });
  const around = (base: V3, normal: V3): LastArrangement => ({ base, normal, points: arrangeAims(base, normal, heads, spread) });
  if (sameBase && last) return around(last.base, last.normal);
  const summary = summarizeAims(heads, targets, places);
  if (summary.kind === "place") return around(summary.place.point, UP);
  const centroid = [0, 1, 2].map((i) => points.reduce((s, p) => s + p[i], 0) / points.length) as V3;
  return around(centroid, UP);
}

// Where the picked heads point, as the stage sums it up: the arrangement that is active (the one
// their points show, else the last chosen), the Position card's words for it, and where pointed
// heads go when the arrangement changes: around the base of the last click when the heads still
// sit where it put them, else around the place they point at, else around the centroid of their
// points, each time with the upward normal.
import { translate } from "../../base/i18n";
import { arrangeAims, placeName, SPREADS, spreadOffsets, summarizeAims, type AimHead, type AimSummary, type Place, type SpreadId, type V3 } from "../../render/aiming/spreads";
import type { SceneLight } from "../../show/sceneRecords/records";

/** The base point, the normal and the points of the last click or place that pointed the heads. */
export interface LastArrangement {
  base: V3;
  normal: V3;
  points: ReadonlyMap<string, V3>;
}

const UP: V3 = [0, 1, 0];
const NEAR_M = 0.02;
/** How far apart two layouts may put a head and still read as one (the stage's tolerance). */
const ALIKE_M = 0.15;
const dist = (a: readonly number[], b: readonly number[]) => Math.hypot(a[0] - b[0], a[1] - b[1], a[2] - b[2]);

/** Each head's point, by its light (none without a light). */
function pointsOf(lights: readonly SceneLight[], heads: readonly AimHead[]): Map<string, V3 | null> {
  const byFixture = new Map(lights.map((l) => [l.fixtureId, l]));
  return new Map(heads.map((h) => [h.id, (byFixture.get(h.id)?.point as V3 | null | undefined) ?? null]));
}

/** The stage's summary of where the heads point. */
export function headsSummary(lights: readonly SceneLight[], heads: readonly AimHead[], places: readonly Place[]): AimSummary {
  return summarizeAims(heads, pointsOf(lights, heads), places);
}

/**
 * The arrangement the heads' points show, else the last one chosen. Heads standing close
 * together can make two arrangements look alike: the last chosen wins when it lays them out
 * within the stage's tolerance of the one it sees.
 */
export function activeArrangement(summary: AimSummary, lastChosen: SpreadId, heads: readonly AimHead[]): SpreadId {
  const seen = summary.kind === "elsewhere" ? summary.how : summary.kind === "place" ? summary.how : null;
  if (!seen) return lastChosen;
  return seen !== lastChosen && alike(heads, seen, lastChosen) ? lastChosen : seen;
}

function alike(heads: readonly AimHead[], a: SpreadId, b: SpreadId): boolean {
  const first = spreadOffsets(heads, a);
  const second = spreadOffsets(heads, b);
  return heads.every((h) => Math.abs(first.get(h.id)! - second.get(h.id)!) <= ALIKE_M);
}

/**
 * Where the heads point, in words: the place (with the arrangement when not the same point), the
 * place with "spread" when no arrangement explains the points, or "Pointed on stage" away from
 * every place; null when no head has a point.
 */
export function aimText(summary: AimSummary): string | null {
  const withArrangement = (text: string, how: SpreadId | null) => {
    const spread = how && how !== "same" ? SPREADS.find((s) => s.id === how) : undefined;
    return spread ? `${text} · ${translate(spread.label)}` : text;
  };
  switch (summary.kind) {
    case "thru":
      return null;
    case "place":
      if (summary.spread && !summary.how) return translate("{0} · spread", { 0: placeName(summary.place) });
      return withArrangement(placeName(summary.place), summary.how);
    case "elsewhere":
      return withArrangement(translate("Pointed on stage"), summary.how);
    case "mixed":
      return translate("Pointed on stage");
  }
}

/** The heads' new points in the spread, with the base they were arranged around; null when no head has a point. */
export function rearrangedPoints(
  lights: readonly SceneLight[],
  heads: readonly AimHead[],
  last: LastArrangement | null,
  spread: SpreadId,
  places: readonly Place[],
): LastArrangement | null {
  const targets = pointsOf(lights, heads);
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

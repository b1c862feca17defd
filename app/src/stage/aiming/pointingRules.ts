import { movementFits, type Invert, type Movement, type PanTilt } from "../../library/aim";
import { arrangeAims, type AimHead, type SpreadId, type V3 } from "../../render/aiming/spreads";
import type { PointSpot } from "../../render/aiming/pointSpots";
import type { PointPath } from "../../render/aiming/pointPaths";
import type { ShowFixture } from "../../show/showDocument";

export type { V3 };

// What the stage shows and reports for the heads of the scene (or step) being edited: which
// heads point where, their spots and movement paths, the warnings for heads that cannot reach
// their point or whose movement runs past their range, and the points a click gives the
// chosen heads. Pure: the stage view's aiming comes in as `aimOf`.

/** A light of the scene or step being edited, as far as pointing reads it. */
export interface PointedLight {
  fixtureId: string;
  point: V3 | null;
  position?: unknown;
  movement: Movement | null;
}

export interface AimedHead {
  id: string;
  point: V3;
  movement: Movement | null;
}

export interface HeadWarnings {
  unreachable: string[];
  pastRange: string[];
}

/** The aim that points a head at a point, or null when it cannot reach it (or is no head). */
export type AimOf = (id: string, point: V3) => PanTilt | null;

/** The scene's lights with a point whose fixture is a moving head (the first light of each). */
export function aimedHeads(lights: readonly PointedLight[], isHead: (id: string) => boolean): AimedHead[] {
  const seen = new Set<string>();
  const out: AimedHead[] = [];
  for (const light of lights) {
    if (seen.has(light.fixtureId)) continue;
    seen.add(light.fixtureId);
    if (light.point && isHead(light.fixtureId)) out.push({ id: light.fixtureId, point: [...light.point], movement: light.movement });
  }
  return out;
}

/**
 * The spots: while pointing every aimed head's, to be dragged; otherwise marks for the chosen
 * heads and for those that cannot reach their point (drawn in the warning colour).
 */
export function pointSpotsOf(heads: readonly AimedHead[], chosen: ReadonlySet<string>, pointing: boolean, aimOf: AimOf): PointSpot[] {
  return heads
    .filter((h) => pointing || chosen.has(h.id) || aimOf(h.id, h.point) === null)
    .map((h) => ({ id: h.id, point: [...h.point], selected: chosen.has(h.id), mark: !pointing }));
}

/** The movement paths: of every aimed head while pointing, else of the chosen ones. */
export function pointPathsOf(heads: readonly AimedHead[], chosen: ReadonlySet<string>, pointing: boolean, invertOf: (id: string) => Invert | null): PointPath[] {
  const out: PointPath[] = [];
  for (const h of heads) {
    if (!h.movement || (!pointing && !chosen.has(h.id))) continue;
    out.push({ id: h.id, point: [...h.point], movement: { ...h.movement }, selected: chosen.has(h.id), invert: invertOf(h.id) });
  }
  return out;
}

/**
 * Per light: with a Position that has an aim for it, past range when its movement does not fit
 * around that aim; otherwise a head with a point is unreachable without an aim toward it, or
 * past range when its movement does not fit around that aim.
 */
export function headWarnings(
  lights: readonly PointedLight[],
  positionAims: ReadonlyMap<string, PanTilt>,
  isHead: (id: string) => boolean,
  aimOf: AimOf,
): HeadWarnings {
  const unreachable: string[] = [];
  const pastRange: string[] = [];
  const seen = new Set<string>();
  for (const light of lights) {
    const id = light.fixtureId;
    if (seen.has(id)) continue;
    seen.add(id);
    const preset = light.position ? positionAims.get(id) : undefined;
    if (preset) {
      if (light.movement && !movementFits(preset, light.movement)) pastRange.push(id);
      continue;
    }
    if (!light.point || !isHead(id)) continue;
    const aim = aimOf(id, light.point);
    if (!aim) unreachable.push(id);
    else if (light.movement && !movementFits(aim, light.movement)) pastRange.push(id);
  }
  return { unreachable, pastRange };
}

/** The points that put the chosen heads around a clicked point in the arrangement. */
export function pointsAround(point: V3, normal: V3, chosen: readonly string[], fixtures: readonly ShowFixture[], arrangement: SpreadId): Map<string, V3> {
  const byId = new Map(fixtures.map((f) => [f.id, f]));
  const heads: AimHead[] = [];
  for (const id of chosen) {
    const p = byId.get(id)?.position;
    if (p) heads.push({ id, position: [finite(p[0]), finite(p[1]), finite(p[2])] });
  }
  return arrangeAims(point, normal, heads, arrangement);
}

const finite = (v: unknown): number => (typeof v === "number" && Number.isFinite(v) ? v : 0);

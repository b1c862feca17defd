import type { ShowObject } from "../../show/showDocument";
import { normaliseParams } from "../../show/layout/objectParams";

// Truss beams as placing targets: a ray meets the level of a beam's middle, and a point
// within half the truss's width along it and 0.35 m across it lands on the beam.

export type V3 = [number, number, number];

export interface TrussBeam {
  id: string;
  x: number;
  z: number;
  turnDeg: number;
  // Height of the beam's middle line.
  y: number;
  halfWidth: number;
}

export const BEAM_ACROSS_M = 0.35;

const finite = (v: unknown, fallback = 0): number => (typeof v === "number" && Number.isFinite(v) ? v : fallback);

export function trussBeams(objects: readonly ShowObject[]): TrussBeam[] {
  const beams: TrussBeam[] = [];
  for (const o of objects) {
    if (o.kind !== "truss" || o.hidden) continue;
    const p = normaliseParams(o.kind, o.params);
    beams.push({
      id: o.id,
      x: finite(o.position?.[0]),
      z: finite(o.position?.[2]),
      turnDeg: finite(o.rotation?.[1]),
      y: Math.max(0, finite(o.position?.[1])) + finite(p.height, 3),
      halfWidth: finite(p.width, 4) / 2,
    });
  }
  return beams;
}

// The nearest beam a ray meets, with the distance along the ray and the point on the beam's level.
export function trussBeamAt(origin: V3, dir: V3, beams: readonly TrussBeam[]): { id: string; distance: number; point: V3 } | null {
  let best: { id: string; distance: number; point: V3 } | null = null;
  for (const beam of beams) {
    if (Math.abs(dir[1]) < 1e-9) continue;
    const t = (beam.y - origin[1]) / dir[1];
    if (!(t > 0) || (best && t >= best.distance)) continue;
    const x = origin[0] + dir[0] * t;
    const z = origin[2] + dir[2] * t;
    // Into the truss's frame: along is its local x after its turn about y.
    const a = (beam.turnDeg * Math.PI) / 180;
    const dx = x - beam.x;
    const dz = z - beam.z;
    const along = dx * Math.cos(a) - dz * Math.sin(a);
    const across = dx * Math.sin(a) + dz * Math.cos(a);
    if (Math.abs(along) <= beam.halfWidth && Math.abs(across) <= BEAM_ACROSS_M) best = { id: beam.id, distance: t, point: [x, beam.y, z] };
  }
  return best;
}

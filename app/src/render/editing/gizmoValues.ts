import * as THREE from "three";
import type { Vec3 } from "../../show/showDocument";

// The values a gizmo drag reports: positions to the centimetre, angles to the half degree,
// and for uplights and effects, which the show describes by tilt and turn alone, any roll the
// gizmo gave them folded back into a tilt and a turn.

const DEG = 180 / Math.PI;
const round = (v: number, step: number): number => {
  const r = Math.round(v / step) * step;
  // No negative zero in a document.
  return r === 0 ? 0 : Number(r.toFixed(6));
};
export const roundPosition = (p: { x: number; y: number; z: number }): Vec3 => [round(p.x, 0.01), round(p.y, 0.01), round(p.z, 0.01)];
export const roundAngle = (deg: number): number => round(deg, 0.5);

// Into (-180, 180].
export function wrapDeg(deg: number): number {
  const w = ((((deg + 180) % 360) + 360) % 360) - 180;
  return w === -180 ? 180 : w;
}

export function objectTransform(position: THREE.Vector3, turnRad: number): { position: Vec3; rotation: Vec3 } {
  const p = roundPosition(position);
  p[1] = Math.max(0, p[1]);
  return { position: p, rotation: [0, roundAngle(wrapDeg(turnRad * DEG)), 0] };
}

export type RollKind = "uplight" | "effect" | "other";

export function rollKindOf(category: string | undefined): RollKind {
  switch (category) {
    case "uplight":
      return "uplight";
    case "derby":
    case "flash":
    case "laser":
      return "effect";
    default:
      return "other";
  }
}

const euler = new THREE.Euler();
const axis = new THREE.Vector3();

// A fixture's rotation in degrees (X, Y, Z of the stage's YXZ order), without roll for an
// uplight or an effect that gained one; `previousTurn` settles which of the two equal
// answers an uplight takes, and an effect pointing straight up or down keeps it.
export function fixtureRotation(q: THREE.Quaternion, kind: RollKind, previousTurn: number): Vec3 {
  euler.setFromQuaternion(q, "YXZ");
  const rotation: Vec3 = [euler.x * DEG, euler.y * DEG, euler.z * DEG];
  if (kind === "other" || Math.abs(rotation[2]) < 0.5) return rotation.map(roundAngle) as Vec3;
  if (kind === "uplight") {
    axis.set(0, 1, 0).applyQuaternion(q);
    const tilt = Math.acos(THREE.MathUtils.clamp(axis.y, -1, 1)) * DEG;
    const bearing = Math.atan2(axis.x, axis.z) * DEG;
    const flipped = wrapDeg(bearing + 180);
    const nearer = Math.abs(wrapDeg(bearing - previousTurn)) <= Math.abs(wrapDeg(flipped - previousTurn));
    return nearer ? [roundAngle(tilt), roundAngle(bearing), 0] : [roundAngle(-tilt), roundAngle(flipped), 0];
  }
  axis.set(0, 0, 1).applyQuaternion(q);
  const tilt = Math.asin(THREE.MathUtils.clamp(-axis.y, -1, 1)) * DEG;
  const level = Math.hypot(axis.x, axis.z);
  const turn = level < 1e-6 ? previousTurn : Math.atan2(axis.x, axis.z) * DEG;
  return [roundAngle(tilt), roundAngle(turn), 0];
}

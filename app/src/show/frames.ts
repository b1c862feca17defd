// Small helpers of the placement code: rounding, an item's turn, and points between the
// stage's axes and an object's own axes (u along its width, v along its depth).
import type { Vec3 } from "./showDocument";

const DEG = Math.PI / 180;

// Rounds to 0.1 mm (the grain of every stored position), −0 as 0.
export const r4 = (v: number): number => Math.round(v * 10000) / 10000 || 0;
// Rounds to 0.01 m.
export const r2 = (v: number): number => Math.round(v * 100) / 100 || 0;
// Rounds a turn to 0.01°.
export const rTurn = (v: number): number => Math.round(v * 100) / 100 || 0;

export const finite = (v: unknown, fallback = 0): number => (typeof v === "number" && Number.isFinite(v) ? v : fallback);

// An item's turn about y in degrees.
export const turnOf = (item: { rotation?: Vec3 }): number => finite(item.rotation?.[1]);

// A point in a frame at (cx, cz) turned by `turnDeg`, given in that frame's own axes.
export function toWorld(cx: number, cz: number, turnDeg: number, u: number, v: number): [number, number] {
  const t = turnDeg * DEG;
  const c = Math.cos(t);
  const s = Math.sin(t);
  return [cx + u * c + v * s, cz - u * s + v * c];
}

// A stage point in the frame's own axes.
export function toLocal(cx: number, cz: number, turnDeg: number, x: number, z: number): [number, number] {
  const t = turnDeg * DEG;
  const c = Math.cos(t);
  const s = Math.sin(t);
  const dx = x - cx;
  const dz = z - cz;
  return [dx * c - dz * s, dx * s + dz * c];
}

// Turns (x, z) about (ox, oz) by `turnDeg` in the same sense as an item's turn.
export function turnAbout(x: number, z: number, ox: number, oz: number, turnDeg: number): [number, number] {
  return toWorld(ox, oz, turnDeg, x - ox, z - oz);
}

// A turn brought into (−180, 180].
export function wrapTurn(deg: number): number {
  let t = ((((deg + 180) % 360) + 360) % 360) - 180;
  if (t === -180) t = 180;
  return t || 0;
}

export const sameVec = (a: readonly number[], b: readonly number[]): boolean =>
  a.length === b.length && a.every((v, i) => v === b[i]);

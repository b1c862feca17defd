// Seeded randomness for procedural content, so a show looks the same on every load.

// mulberry32: a 32-bit state; each draw is in [0, 1).
export function mulberry32(seed: number): () => number {
  let s = seed >>> 0;
  return () => {
    s = (s + 0x6d2b79f5) >>> 0;
    let t = s;
    t = Math.imul(t ^ (t >>> 15), t | 1);
    t ^= t + Math.imul(t ^ (t >>> 7), t | 61);
    return ((t ^ (t >>> 14)) >>> 0) / 4294967296;
  };
}

// Integer hash of three integers, in [0, 1).
export function hash3(a: number, b: number, c: number): number {
  let h = Math.imul(a, 374761393) ^ Math.imul(b, 668265263) ^ Math.imul(c, 2147483647);
  h = Math.imul(h ^ (h >>> 13), 1274126177);
  h ^= h >>> 16;
  return (h >>> 0) / 4294967296;
}

const smooth = (t: number) => t * t * (3 - 2 * t);
const mod = (a: number, n: number) => ((a % n) + n) % n;

// Value noise in −1..1 at (x, y) in lattice units; periods (0: none) make it tile.
export function valueNoise2(x: number, y: number, seed: number, periodX = 0, periodY = 0): number {
  const x0 = Math.floor(x);
  const y0 = Math.floor(y);
  const fx = smooth(x - x0);
  const fy = smooth(y - y0);
  const xa = periodX > 0 ? mod(x0, periodX) : x0;
  const xb = periodX > 0 ? mod(x0 + 1, periodX) : x0 + 1;
  const ya = periodY > 0 ? mod(y0, periodY) : y0;
  const yb = periodY > 0 ? mod(y0 + 1, periodY) : y0 + 1;
  const c00 = hash3(xa, ya, seed) * 2 - 1;
  const c10 = hash3(xb, ya, seed) * 2 - 1;
  const c01 = hash3(xa, yb, seed) * 2 - 1;
  const c11 = hash3(xb, yb, seed) * 2 - 1;
  const top = c00 + (c10 - c00) * fx;
  const bottom = c01 + (c11 - c01) * fx;
  return top + (bottom - top) * fy;
}

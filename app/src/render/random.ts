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
  const wrapX = (v: number) => (periodX > 0 ? mod(v, periodX) : v);
  const wrapY = (v: number) => (periodY > 0 ? mod(v, periodY) : v);
  const corner = (i: number, j: number) => hash3(wrapX(x0 + i), wrapY(y0 + j), seed) * 2 - 1;
  const top = corner(0, 0) + (corner(1, 0) - corner(0, 0)) * fx;
  const bottom = corner(0, 1) + (corner(1, 1) - corner(0, 1)) * fx;
  return top + (bottom - top) * fy;
}

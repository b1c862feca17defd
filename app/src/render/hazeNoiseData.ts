import { mulberry32 } from "./random";

// The haze's drifting density: a tiling 64³ gradient noise of three octaves, stored as
// z-scores (128 the mean, 32 one standard deviation).

export const HAZE_NOISE_SIZE = 64;
const SEED = 27262;
const LATTICES = [
  { period: 4, amplitude: 1 },
  { period: 8, amplitude: 0.5 },
  { period: 16, amplitude: 0.25 },
];

const fade = (t: number) => t * t * t * (t * (t * 6 - 15) + 10);

export function buildHazeNoise(): Uint8Array {
  const random = mulberry32(SEED);
  const gradients = LATTICES.map(({ period }) => {
    const g = new Float64Array(period * period * period * 3);
    for (let i = 0; i < period * period * period; i++) {
      const z = 2 * random() - 1;
      const phi = 2 * Math.PI * random();
      const r = Math.sqrt(1 - z * z);
      g[i * 3] = r * Math.cos(phi);
      g[i * 3 + 1] = r * Math.sin(phi);
      g[i * 3 + 2] = z;
    }
    return g;
  });

  const n = HAZE_NOISE_SIZE;
  const values = new Float64Array(n * n * n);
  for (let li = 0; li < LATTICES.length; li++) {
    const { period, amplitude } = LATTICES[li];
    const g = gradients[li];
    const k = period / n;
    let i = 0;
    for (let z = 0; z < n; z++) {
      for (let y = 0; y < n; y++) {
        for (let x = 0; x < n; x++) values[i++] += amplitude * gradientNoise(g, period, x * k, y * k, z * k);
      }
    }
  }
  let sum = 0;
  for (let i = 0; i < values.length; i++) sum += values[i];
  const mean = sum / values.length;
  let variance = 0;
  for (const v of values) variance += (v - mean) ** 2;
  const s = Math.sqrt(Math.max(1e-9, variance / values.length));
  const bytes = new Uint8Array(values.length);
  for (let i = 0; i < values.length; i++) {
    bytes[i] = Math.min(255, Math.max(0, Math.round(128 + (32 * (values[i] - mean)) / s)));
  }
  return bytes;
}

function gradientNoise(g: Float64Array, period: number, px: number, py: number, pz: number): number {
  const x0 = Math.floor(px);
  const y0 = Math.floor(py);
  const z0 = Math.floor(pz);
  const fx = px - x0;
  const fy = py - y0;
  const fz = pz - z0;
  const corner = (i: number, j: number, k: number) => {
    const cx = (x0 + i) % period;
    const cy = (y0 + j) % period;
    const cz = (z0 + k) % period;
    const at = (((cx * period) + cy) * period + cz) * 3; // x slowest
    return g[at] * (fx - i) + g[at + 1] * (fy - j) + g[at + 2] * (fz - k);
  };
  const u = fade(fx);
  const v = fade(fy);
  const w = fade(fz);
  const lerp = (a: number, b: number, t: number) => a + (b - a) * t;
  return lerp(
    lerp(lerp(corner(0, 0, 0), corner(1, 0, 0), u), lerp(corner(0, 1, 0), corner(1, 1, 0), u), v),
    lerp(lerp(corner(0, 0, 1), corner(1, 0, 1), u), lerp(corner(0, 1, 1), corner(1, 1, 1), u), v),
    w,
  );
}

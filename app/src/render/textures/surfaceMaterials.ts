import { hash3, valueNoise2 } from "../random";

// Procedural surface textures: each material maps a point on its tile (metres) to an albedo
// (grey, linear) and a height (metres). Shared by the page and the texture worker.

export interface Sample {
  albedo: number;
  height: number;
}

export interface SurfaceMaterial {
  tileM: [number, number];
  px: [number, number];
  bump?: number;
  fitHeight?: boolean;
  sample(x: number, y: number, tile: [number, number]): Sample;
}

const smoothstep = (a: number, b: number, v: number) => {
  const t = Math.min(1, Math.max(0, (v - a) / (b - a)));
  return t * t * (3 - 2 * t);
};
export const edge = (d: number, w: number) => smoothstep(0, w, d);
const mod = (a: number, n: number) => ((a % n) + n) % n;

// Fractal value noise tiling over the tile: cells rounded to whole repeats, octaves halving.
export function fractal(x: number, y: number, tile: [number, number], cellM: number, seed: number, octaves = 3): number {
  let total = 0;
  let amplitude = 1;
  let norm = 0;
  for (let o = 0; o < octaves; o++) {
    const cell = cellM / 2 ** o;
    const nx = Math.max(1, Math.round(tile[0] / cell));
    const ny = Math.max(1, Math.round(tile[1] / cell));
    total += amplitude * valueNoise2((x / tile[0]) * nx, (y / tile[1]) * ny, seed + 17 * o, nx, ny);
    norm += amplitude;
    amplitude /= 2;
  }
  return total / norm;
}

// Grain: cells stretched along x.
export function grain(x: number, y: number, tile: [number, number], cellM: number, stretch: number, seed: number): number {
  const nx = Math.max(1, Math.round(tile[0] / (cellM * stretch)));
  const ny = Math.max(1, Math.round(tile[1] / cellM));
  const a = valueNoise2((x / tile[0]) * nx, (y / tile[1]) * ny, seed, nx, ny);
  const b = valueNoise2((x / tile[0]) * nx * 2, (y / tile[1]) * ny * 2, seed + 1, nx * 2, ny * 2);
  return 0.6 * a + 0.4 * b;
}

// Distance from v to the nearest multiple of step.
const toLine = (v: number, step: number) => {
  const m = mod(v, step);
  return Math.min(m, step - m);
};

export const SURFACE_MATERIALS: Record<string, SurfaceMaterial> = {
  deck: {
    tileM: [2.44, 2.44], px: [512, 512],
    sample(x, y, tile) {
      const sheet = Math.floor(x / 1.22);
      const tone = 1 + (hash3(sheet, 0, 11) - 0.5) * 0.1;
      const seam = edge(toLine(x, 1.22), 0.002);
      const mottle = fractal(x, y, tile, 0.4, 3) * 0.04 + grain(x, y, tile, 0.004, 30, 5) * 0.02;
      return { albedo: (0.5 * tone + mottle) * (0.35 + 0.65 * seam), height: -0.001 * (1 - seam) };
    },
  },
  brick: {
    tileM: [1.8, 1.8], px: [512, 512],
    sample(x, y, tile) {
      const course = Math.floor(y / 0.075);
      const shifted = x + (course % 2) * 0.1125;
      const brick = Math.floor(shifted / 0.225);
      const inCourse = mod(y, 0.075);
      const inBrick = mod(shifted, 0.225);
      const mortar = Math.min(edge(Math.min(inCourse, 0.075 - inCourse) - 0.0025, 0.002), edge(Math.min(inBrick, 0.225 - inBrick) - 0.0025, 0.002));
      const tone = 1 + (hash3(brick, course, 21) - 0.5) * 0.16;
      const rough = fractal(x, y, tile, 0.05, 7) * 0.05;
      return { albedo: mortar * (0.45 * tone + rough) + (1 - mortar) * 0.62, height: -0.009 * (1 - mortar) + rough * 0.002 };
    },
  },
  parquet: {
    tileM: [2.4, 2.4], px: [1024, 1024],
    sample(x, y, tile) {
      const strip = Math.floor(y / 0.15);
      const shift = hash3(strip, 0, 31) * 2.4;
      const along = mod(x + shift, 2.4);
      const length = 0.6 + hash3(strip, 1, 31) * 0.5;
      const plank = Math.floor(along / length);
      const tone = 1 + (hash3(strip, plank, 33) - 0.5) * 0.28;
      const joint = Math.min(edge(toLine(y, 0.15) - 0.00025, 0.0015), edge(toLine(along, length) - 0.00025, 0.0015));
      const wood = grain(x, y, tile, 0.01, 60, strip * 7 + 9) * 0.08;
      return { albedo: (0.42 * tone + wood) * (0.5 + 0.5 * joint), height: -0.0015 * (1 - joint) };
    },
  },
  carpet: {
    tileM: [1.2, 1.2], px: [512, 512], bump: 0.6,
    sample(x, y, tile) {
      const cx = mod(x, 0.6) - 0.3;
      const cy = mod(y, 0.6) - 0.3;
      const r = Math.hypot(cx, cy);
      const theta = Math.atan2(cy, cx);
      const rosette = r < 0.2 + 0.045 * Math.cos(8 * theta) ? 1 : 0;
      const rings = Math.max(1 - edge(Math.abs(r - 0.27), 0.01), 1 - edge(Math.abs(r - 0.1), 0.008));
      const lattice = 1 - edge(Math.min(toLine(x + 0.02 * Math.sin(y * 20), 0.6), toLine(y + 0.02 * Math.sin(x * 20), 0.6)), 0.012);
      const dots = r > 0.3 ? 1 - edge(Math.hypot(toLine(x, 0.1), toLine(y, 0.1)), 0.01) : 0;
      const pile = fractal(x, y, tile, 0.01, 41, 2) * 0.05;
      const pattern = Math.max(rosette * 0.6, rings, lattice, dots);
      return { albedo: 0.3 + 0.35 * pattern + pile, height: pile * 0.002 };
    },
  },
  "carpet-tile": {
    tileM: [1, 1], px: [512, 512], bump: 0.7,
    sample(x, y, tile) {
      const tx = Math.floor(x / 0.5);
      const ty = Math.floor(y / 0.5);
      const turned = (tx + ty) % 2 === 1;
      const seam = Math.min(edge(toLine(x, 0.5) - 0.00075, 0.001), edge(toLine(y, 0.5) - 0.00075, 0.001));
      const pile = turned ? grain(y, x, [tile[1], tile[0]], 0.003, 4, 51) : grain(x, y, tile, 0.003, 4, 51);
      const tone = 1 + (hash3(tx, ty, 53) - 0.5) * 0.07;
      return { albedo: (0.35 * tone + pile * 0.04) * (0.7 + 0.3 * seam), height: pile * 0.001 - 0.001 * (1 - seam) };
    },
  },
  lawn: {
    tileM: [2, 2], px: [512, 512], bump: 0.8,
    sample: (x, y, tile) => lawnSample(x, y, tile),
  },
  "lawn-striped": {
    tileM: [2, 2], px: [512, 512], bump: 0.8,
    sample(x, y, tile) {
      const base = lawnSample(x, y, tile);
      const band = mod(y, 2) < 1 ? 1 : -1;
      const blend = smoothstep(0, 0.06, toLine(y, 1));
      return { albedo: base.albedo + 0.09 * band * blend, height: base.height };
    },
  },
  paneling: {
    tileM: [1.6, 6], px: [256, 1024], fitHeight: true,
    sample(x, y, tile) {
      const top = tile[1];
      let height = 0;
      if (y < 0.16) height = 0.014;
      else if (y >= 0.26 && y <= 0.82 && x > 0.1 && x < tile[0] - 0.1) height = 0.008;
      else if (y >= 0.92 && y <= 1) height = 0.02;
      else if (y > top - 0.35) height = 0.01 + 0.01 * Math.floor(((y - (top - 0.35)) / 0.35) * 3);
      else if (y > 1.1 && y < top - 0.45 && x > 0.1 && x < tile[0] - 0.1) {
        const inset = Math.min(x - 0.1, tile[0] - 0.1 - x, y - 1.1, top - 0.45 - y);
        height = inset < 0.03 ? 0.012 : 0.006;
      }
      return { albedo: 0.45 + fractal(x, y, tile, 0.3, 61) * 0.03, height };
    },
  },
  wallpaper: {
    tileM: [0.53, 0.64], px: [256, 256], bump: 0.6,
    sample(x, y, tile) {
      let motif = 0;
      for (const [cx, cy] of [[0.265, 0.32], [0, 0], [0.53, 0], [0, 0.64], [0.53, 0.64]]) {
        const dx = (x - cx) / 1.3;
        const dy = y - cy;
        const r = Math.hypot(dx, dy);
        const t = Math.atan2(dy, dx);
        if (r < 0.13 + 0.035 * Math.cos(4 * t) + 0.02 * Math.cos(10 * t)) motif = 1;
      }
      const seam = edge(Math.min(x, tile[0] - x), 0.001);
      return { albedo: (0.5 + 0.12 * motif) * (0.9 + 0.1 * seam), height: 0.0003 * motif };
    },
  },
  "acoustic-panels": {
    tileM: [1.2, 4], px: [256, 512], fitHeight: true,
    sample(x, y, tile) {
      const joint = toLine(x, 1.2) < 0.005 || Math.abs(y - 1) < 0.005 || y < 0.1 || y > tile[1] - 0.01;
      return { albedo: joint ? 0.15 : 0.4 + fractal(x, y, tile, 0.02, 71, 2) * 0.03, height: joint ? -0.025 : 0 };
    },
  },
  "ceiling-tiles": {
    tileM: [1.2, 1.2], px: [256, 256],
    sample(x, y, tile) {
      const bar = toLine(x, 0.6) < 0.006 || toLine(y, 0.6) < 0.006;
      if (bar) return { albedo: 0.85, height: 0.004 };
      const n = fractal(x, y, tile, 0.03, 81);
      return { albedo: n < -0.35 ? 0.55 : 0.75, height: n < -0.35 ? -0.001 : 0 };
    },
  },
  coffers: {
    tileM: [3, 3], px: [256, 256], bump: 0.7,
    sample(x, y) {
      const d = Math.min(x, 3 - x, y, 3 - y);
      let height = 0;
      if (d > 0.2) height -= 0.08 * smoothstep(0.2, 0.24, d);
      if (d > 0.34) height -= 0.07 * smoothstep(0.34, 0.38, d);
      if (Math.abs(d - 0.45) < 0.005) height += 0.01;
      return { albedo: 0.7, height };
    },
  },
  "tent-vinyl": {
    tileM: [3, 3], px: [256, 256],
    sample(x, y, tile) {
      const w = 0.01 + 0.01 * (0.5 + 0.5 * valueNoise2(y * 2, 0, 91));
      const seam = toLine(x, 1) < w / 2;
      return { albedo: (seam ? 0.78 : 0.85) + fractal(x, y, tile, 0.5, 93) * 0.02, height: seam ? 0.001 : 0 };
    },
  },
};

function lawnSample(x: number, y: number, tile: [number, number]): Sample {
  const blades = fractal(x, y, tile, 0.004, 101, 1);
  const tufts = fractal(x, y, tile, 0.03, 103, 2);
  const patches = fractal(x, y, tile, 0.4, 107, 2);
  return { albedo: 0.32 + blades * 0.08 + tufts * 0.05 + patches * 0.05, height: blades * 0.004 + tufts * 0.006 };
}

export interface Texels {
  width: number;
  height: number;
  tileM: [number, number];
  albedo: Uint8Array;
  normal: Uint8Array;
  mean: number;
}

const toSrgb = (a: number) => (a <= 0.0031308 ? 12.92 * a : 1.055 * a ** (1 / 2.4) - 0.055);

export function generateTexels(name: string, light: boolean, wallM: number | null): Texels | null {
  const material = SURFACE_MATERIALS[name];
  if (!material) return null;
  const width = light ? material.px[0] / 2 : material.px[0];
  const height = light ? material.px[1] / 2 : material.px[1];
  const tile: [number, number] = [material.tileM[0], material.fitHeight && wallM ? wallM : material.tileM[1]];
  const heights = new Float64Array(width * height);
  const albedo = new Uint8Array(width * height * 4);
  let sum = 0;
  for (let y = 0; y < height; y++) {
    for (let x = 0; x < width; x++) {
      const s = material.sample(((x + 0.5) / width) * tile[0], ((y + 0.5) / height) * tile[1], tile);
      const a = Math.min(1, Math.max(0, s.albedo));
      sum += a;
      const i = y * width + x;
      heights[i] = s.height;
      const byte = Math.round(toSrgb(a) * 255);
      albedo[i * 4] = albedo[i * 4 + 1] = albedo[i * 4 + 2] = byte;
      albedo[i * 4 + 3] = 255;
    }
  }
  const bump = material.bump ?? 1;
  const normal = new Uint8Array(width * height * 4);
  const h = (x: number, y: number) => heights[mod(y, height) * width + mod(x, width)];
  for (let y = 0; y < height; y++) {
    for (let x = 0; x < width; x++) {
      const dx = ((h(x + 1, y) - h(x - 1, y)) * bump) / ((2 * tile[0]) / width);
      const dy = ((h(x, y + 1) - h(x, y - 1)) * bump) / ((2 * tile[1]) / height);
      const l = Math.hypot(dx, dy, 1);
      const i = (y * width + x) * 4;
      normal[i] = Math.round(127.5 * (-dx / l) + 127.5);
      normal[i + 1] = Math.round(127.5 * (-dy / l) + 127.5);
      normal[i + 2] = Math.round(127.5 * (1 / l) + 127.5);
      normal[i + 3] = 255;
    }
  }
  return { width, height, tileM: tile, albedo, normal, mean: sum / (width * height) };
}

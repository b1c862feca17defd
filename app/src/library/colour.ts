// Colour helpers of the decoder: emitter levels to linear RGB, sRGB text to linear,
// colour temperature to a white point, and linear back to CSS for swatches.

/** Linear RGB, not clamped: sums of emitters may exceed 1. */
export type Rgb = [number, number, number];

/** Linear RGB of each emitter at full (`yellow` is the same as `amber`). */
export const EMITTERS: Readonly<Record<string, Readonly<Rgb>>> = {
  red: [1, 0, 0],
  green: [0, 1, 0.04],
  blue: [0, 0.06, 1],
  white: [0.95, 0.92, 0.85],
  warmWhite: [1, 0.385, 0.096],
  amber: [1, 0.42, 0],
  yellow: [1, 0.42, 0],
  lime: [0.73, 1, 0],
  uv: [0.18, 0, 0.6],
};
export const EMITTER_NAMES: readonly string[] = Object.keys(EMITTERS);

export const isEmitter = (attr: string): boolean => Object.prototype.hasOwnProperty.call(EMITTERS, attr);

/** DMX value to a linear level: 0 for 0 and below, v/255 up to 1. */
export function dmxLevel(v: number | undefined): number {
  if (v === undefined || !(v > 0)) return 0;
  return Math.min(v, 255) / 255;
}

/** Sum of the lit emitters in `levels`; scaled by the dimmer's level when a dimmer is given (even 0). */
export function emitterColor(levels: Readonly<Record<string, number>>, dimmer?: number): Rgb {
  let r = 0;
  let g = 0;
  let b = 0;
  for (const name of EMITTER_NAMES) {
    const level = levels[name];
    if (level === undefined || level === 0) continue;
    const e = EMITTERS[name];
    const k = dmxLevel(level);
    r += e[0] * k;
    g += e[1] * k;
    b += e[2] * k;
  }
  if (dimmer !== undefined) {
    const d = dmxLevel(dimmer);
    r *= d;
    g *= d;
    b *= d;
  }
  return [r, g, b];
}

/**
 * emitterColor over the named emitters only (the ones a mode has), times `k`:
 * the decoder's per-frame path, without lookups of emitters a light lacks.
 */
export function mixEmitters(levels: Readonly<Record<string, number>>, names: readonly string[], dimmer: number | undefined, k: number): Rgb {
  let r = 0;
  let g = 0;
  let b = 0;
  for (let i = 0; i < names.length; i++) {
    const level = levels[names[i]];
    if (level === undefined || !(level > 0)) continue;
    const e = EMITTERS[names[i]];
    const x = level >= 255 ? 1 : level / 255;
    r += e[0] * x;
    g += e[1] * x;
    b += e[2] * x;
  }
  const m = dimmer === undefined ? k : k * dmxLevel(dimmer);
  return [r * m, g * m, b * m];
}

const toLinear = (x: number): number => (x <= 0.04045 ? x / 12.92 : ((x + 0.055) / 1.055) ** 2.4);

/** "#rrggbb" (sRGB) to linear RGB; anything malformed reads as black. */
export function hexToLinear(hex: string): Rgb {
  const m = /^#([0-9a-fA-F]{2})([0-9a-fA-F]{2})([0-9a-fA-F]{2})$/.exec(hex);
  if (!m) return [0, 0, 0];
  return [toLinear(parseInt(m[1], 16) / 255), toLinear(parseInt(m[2], 16) / 255), toLinear(parseInt(m[3], 16) / 255)];
}

/** A colour temperature's white point, linear, its largest component 1. */
export function kelvinToLinear(kelvin: number): Rgb {
  const t = Math.min(12000, Math.max(1000, kelvin)) / 100;
  const red = t <= 66 ? 255 : 329.698727446 * (t - 60) ** -0.1332047592;
  const green = t <= 66 ? 99.4708025861 * Math.log(t) - 161.1195681661 : 288.1221695283 * (t - 60) ** -0.0755148492;
  const blue = t >= 66 ? 255 : t <= 19 ? 0 : 138.5177312231 * Math.log(t - 10) - 305.0447927307;
  const lin = [red, green, blue].map((c) => toLinear(Math.min(255, Math.max(0, c)) / 255));
  const top = Math.max(lin[0], lin[1], lin[2]);
  return [lin[0] / top, lin[1] / top, lin[2] / top];
}

/** Linear RGB to "rgb(r, g, b)" in sRGB, clamped at full. */
export function linearToCss(rgb: Readonly<Rgb>): string {
  const c = rgb.map((x) => {
    const v = Math.min(1, x <= 0.0031308 ? 12.92 * x : 1.055 * x ** (1 / 2.4) - 0.055);
    return Math.round(255 * Math.max(0, v));
  });
  return `rgb(${c.join(", ")})`;
}

export function scaled(c: Readonly<Rgb>, k: number): Rgb {
  return [c[0] * k, c[1] * k, c[2] * k];
}

// Easing curves of the camera performances; x is clamped to [0, 1].
const clamp01 = (x: number): number => Math.min(1, Math.max(0, x));
export const outCubic = (x: number): number => 1 - (1 - clamp01(x)) ** 3;
export const inOutCubic = (x: number): number => {
  const t = clamp01(x);
  return t < 0.5 ? 4 * t * t * t : 1 - (2 - 2 * t) ** 3 / 2;
};
export const inQuad = (x: number): number => clamp01(x) ** 2;
export const lerp = (a: number, b: number, t: number): number => a + (b - a) * t;

// The effect engine's reproducible random numbers: mulberry32 seeded with the 32-bit
// FNV-1a hash of a text's UTF-16 units.

export type Random = () => number;

export function seedOf(text: string): number {
  let h = 2166136261;
  for (let i = 0; i < text.length; i++) h = Math.imul(h ^ text.charCodeAt(i), 16777619) >>> 0;
  return h >>> 0;
}

/** Numbers in [0, 1), the same sequence for the same seed text. */
export function seededRandom(seed: string): Random {
  let state = seedOf(seed);
  return () => {
    state = (state + 1831565813) >>> 0;
    let z = state;
    z = Math.imul(z ^ (z >>> 15), z | 1);
    z ^= z + Math.imul(z ^ (z >>> 7), z | 61);
    return ((z ^ (z >>> 14)) >>> 0) / 4294967296;
  };
}

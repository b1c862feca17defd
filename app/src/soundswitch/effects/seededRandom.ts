// The effect engine's reproducible random numbers: mulberry32 seeded with the 32-bit
// FNV-1a hash of a text's UTF-16 units.
import { mulberry32 } from "../../render/random";

export type Random = () => number;

export function seedOf(text: string): number {
  let h = 2166136261;
  for (let i = 0; i < text.length; i++) h = Math.imul(h ^ text.charCodeAt(i), 16777619) >>> 0;
  return h >>> 0;
}

/** Numbers in [0, 1), the same sequence for the same seed text. */
export const seededRandom = (seed: string): Random => mulberry32(seedOf(seed));

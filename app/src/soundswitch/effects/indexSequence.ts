// The order in which a chase walks its groups: forward, backward, bouncing, random
// (never the same twice in a row) or shuffled (every group once per round).
import type { Random } from "./seededRandom";

export type SequenceDirection = "forward" | "backward" | "bounce" | "random" | "shuffle";

/** `length` indices in 0 .. count − 1; only `random` and `shuffle` draw from the generator. */
export function indexSequence(direction: SequenceDirection, count: number, length: number, random: Random): number[] {
  const out: number[] = [];
  if (count <= 0) return out;
  let previous = -1;
  let bag: number[] = [];
  for (let i = 0; i < length; i++) {
    let k: number;
    switch (direction) {
      case "forward":
        k = i % count;
        break;
      case "backward":
        k = count - 1 - (i % count);
        break;
      case "bounce": {
        const p = Math.max(1, 2 * count - 2);
        const m = i % p;
        k = m < count ? m : p - m;
        break;
      }
      case "random":
        k = Math.floor(random() * count);
        if (count > 1 && k === previous) k = (k + 1 + Math.floor(random() * (count - 1))) % count;
        break;
      case "shuffle":
        if (bag.length === 0) {
          bag = refill(count, random);
          if (count > 1 && bag[0] === previous) [bag[0], bag[1]] = [bag[1], bag[0]];
        }
        k = bag.shift()!;
        break;
    }
    out.push(k);
    previous = k;
  }
  return out;
}

/** 0 .. count − 1 shuffled by Fisher-Yates from the last position down. */
function refill(count: number, random: Random): number[] {
  const bag = Array.from({ length: count }, (_, i) => i);
  for (let j = count - 1; j >= 1; j--) {
    const r = Math.floor(random() * (j + 1));
    [bag[j], bag[r]] = [bag[r], bag[j]];
  }
  return bag;
}

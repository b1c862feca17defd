// The order in which an effect walks its lights: left to right, right to left, from the
// centre outwards or from the outside in (pairs of lights equally far from the centre).
import type { LightOrder } from "../../show/sceneRecords/effectCatalogue";

/** What an effect is computed over: a show fixture, where it stands across the stage, and whether it is a moving head. */
export interface EffectLight {
  id: string;
  x: number;
  head: boolean;
}

const CENTRE_TOLERANCE = 0.01;

/** The lights in groups, in the order the effect walks them (ties in x keep show order). */
export function orderLights(lights: readonly EffectLight[], order: LightOrder): EffectLight[][] {
  const sorted = [...lights].sort((a, b) => a.x - b.x);
  switch (order) {
    case "left-to-right":
      return sorted.map((l) => [l]);
    case "right-to-left":
      return sorted.reverse().map((l) => [l]);
    case "center-out":
      return fromCentre(sorted);
    case "outside-in":
      return fromCentre(sorted).reverse();
  }
}

function fromCentre(sorted: EffectLight[]): EffectLight[][] {
  if (sorted.length === 0) return [];
  const c = (sorted[0].x + sorted[sorted.length - 1].x) / 2;
  const centre = sorted.filter((l) => Math.abs(l.x - c) < CENTRE_TOLERANCE);
  const left = sorted.filter((l) => l.x <= c - CENTRE_TOLERANCE).reverse();
  const right = sorted.filter((l) => l.x >= c + CENTRE_TOLERANCE);
  const groups: EffectLight[][] = centre.length > 0 ? [centre] : [];
  for (let k = 0; k < Math.max(left.length, right.length); k++) {
    groups.push([left[k], right[k]].filter((l): l is EffectLight => l !== undefined));
  }
  return groups;
}

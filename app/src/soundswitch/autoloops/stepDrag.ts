// Where a step dragged in the step list would land.

/**
 * The drop place for a pointer at `y`: the first row whose vertical middle lies below it,
 * else after the last row. A place right before or right after the dragged row is none.
 */
export function dropPlace(middles: readonly number[], y: number, from: number): number | null {
  let place = middles.findIndex((middle) => middle > y);
  if (place < 0) place = middles.length;
  return place === from || place === from + 1 ? null : place;
}

/** The index `moveStep` takes for a drop place: one less past the step's own place, since it left the list. */
export const moveTarget = (place: number, from: number): number => (place > from ? place - 1 : place);

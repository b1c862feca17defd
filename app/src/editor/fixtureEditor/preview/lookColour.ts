// The colour a drawn look shows, for the quick test's "Result" swatch: a light's own
// colour, or the mean of its lights' and cells' colours.
import type { Rgb } from "../../../library/colour";

const isRgb = (v: unknown): v is Rgb => Array.isArray(v) && v.length === 3 && v.every((n) => typeof n === "number" && Number.isFinite(n));

function collect(state: unknown, out: Rgb[], depth: number): void {
  if (depth > 3 || typeof state !== "object" || state === null) return;
  const record = state as Record<string, unknown>;
  const own = record.lens ?? record.color;
  if (isRgb(own)) out.push(own);
  for (const key of ["units", "cells", "pixels"]) {
    const list = record[key];
    if (Array.isArray(list)) for (const item of list) (isRgb(item) ? out.push(item) : collect(item, out, depth + 1));
  }
}

/** The mean colour of a drawn state, linear RGB; black when it names none. */
export function lookColour(state: unknown): Rgb {
  const found: Rgb[] = [];
  collect(state, found, 0);
  if (found.length === 0) return [0, 0, 0];
  const sum = found.reduce<Rgb>((acc, c) => [acc[0] + c[0], acc[1] + c[1], acc[2] + c[2]], [0, 0, 0]);
  return [sum[0] / found.length, sum[1] / found.length, sum[2] / found.length];
}

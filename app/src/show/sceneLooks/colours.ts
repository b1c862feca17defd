// Colour helpers of the editors and the effect engine: named colours, the perceptual
// colour distance, hues, colour spreads across lights and the recent-colours list.
import { NAMED_COLORS, type NamedColor } from "../sceneRecords/palettes";
import type { Rgb } from "../sceneRecords/records";

export const sameColor = (a: Rgb | null | undefined, b: Rgb | null | undefined): boolean =>
  !!a && !!b && a[0] === b[0] && a[1] === b[1] && a[2] === b[2];

/** The named colour with exactly that RGB, or undefined. */
export function namedColorOf(color: Rgb | null | undefined): NamedColor | undefined {
  return color ? NAMED_COLORS.find((c) => sameColor(c.color, color)) : undefined;
}

/** A red-weighted squared distance ("redmean"). */
export function colorDistance(a: Rgb, b: Rgb): number {
  const rMean = (a[0] + b[0]) / 2;
  const dR = a[0] - b[0];
  const dG = a[1] - b[1];
  const dB = a[2] - b[2];
  return (2 + rMean / 256) * dR * dR + 4 * dG * dG + (2 + (255 - rMean) / 256) * dB * dB;
}

const mod = (x: number, n: number): number => ((x % n) + n) % n;

/** The fully saturated, full-value colour of a hue in degrees. */
export function hueColor(hue: number): Rgb {
  const channel = (n: number): number => {
    const k = mod(n + hue / 60, 6);
    return Math.round(255 * (1 - Math.max(0, Math.min(k, 4 - k, 1))));
  };
  return [channel(5), channel(3), channel(1)];
}

export type ColorSpread =
  | { kind: "rainbow" }
  | { kind: "alternate"; colors: [Rgb, Rgb] }
  | { kind: "gradient"; colors: [Rgb, Rgb] };

/** Fixture id to colour, spread over the fixtures from left to right (ties keep show order). */
export function spreadColors(
  fixtures: readonly { id: string; position: readonly number[] }[],
  spread: ColorSpread,
): Map<string, Rgb> {
  const ordered = byX(fixtures);
  const n = ordered.length;
  const out = new Map<string, Rgb>();
  ordered.forEach((fixture, k) => {
    if (spread.kind === "rainbow") out.set(fixture.id, hueColor((k * 360) / n));
    else if (spread.kind === "alternate") out.set(fixture.id, [...spread.colors[k % 2]]);
    else out.set(fixture.id, mixColors(spread.colors[0], spread.colors[1], n === 1 ? 0 : k / (n - 1)));
  });
  return out;
}

/** Each channel a + (b − a) · t, rounded. */
export function mixColors(a: Rgb, b: Rgb, t: number): Rgb {
  return [0, 1, 2].map((i) => Math.round(a[i] + (b[i] - a[i]) * t)) as Rgb;
}

/** Items sorted by their x position; a stable sort, so ties keep their order. */
export function byX<T extends { position: readonly number[] }>(items: readonly T[]): T[] {
  return [...items].sort((a, b) => a.position[0] - b.position[0]);
}

/** The colour appended after removing equal entries; only the last two kept. */
export function pushRecentColor(recent: readonly Rgb[], color: Rgb): Rgb[] {
  return [...recent.filter((c) => !sameColor(c, color)), [...color] as Rgb].slice(-2);
}

/** The first two distinct colours of a list, skipping nulls. */
export function firstTwoColors(colors: readonly (Rgb | null | undefined)[]): Rgb[] {
  const out: Rgb[] = [];
  for (const c of colors) {
    if (!c || out.some((o) => sameColor(o, c))) continue;
    out.push([...c]);
    if (out.length === 2) break;
  }
  return out;
}

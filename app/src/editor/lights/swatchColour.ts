// A light's swatch: the CSS background of what it shows now, from its drawn state.
import type { Rgb } from "../../library/colour";
import type { DrawnState } from "../../library/decoder";

export const kDarkSwatch = "#1a1b22";
const kDarkBelow = 0.004;

const brightest = (c: Readonly<Rgb>) => Math.max(c[0], c[1], c[2]);
const isDark = (c: Readonly<Rgb>) => brightest(c) < kDarkBelow;

// linearToCss without a power per channel: the linear level at which each sRGB byte begins,
// searched in eight steps. A swatch tick turns thousands of colours into text.
const byteStarts = Float64Array.from({ length: 256 }, (_, k) => {
  const v = (k - 0.5) / 255;
  return k === 0 ? -Infinity : v <= 0.04045 ? v / 12.92 : ((v + 0.055) / 1.055) ** 2.4;
});
function srgbByte(x: number): number {
  let low = 0;
  let high = 255;
  while (low < high) {
    const mid = (low + high + 1) >> 1;
    if (x >= byteStarts[mid]!) low = mid;
    else high = mid - 1;
  }
  return low;
}
const cssOf = (c: Readonly<Rgb>) => (isDark(c) ? kDarkSwatch : `rgb(${srgbByte(c[0])}, ${srgbByte(c[1])}, ${srgbByte(c[2])})`);

function mean(colours: readonly Readonly<Rgb>[]): Rgb {
  const out: Rgb = [0, 0, 0];
  if (colours.length === 0) return out;
  for (const c of colours) {
    out[0] += c[0];
    out[1] += c[1];
    out[2] += c[2];
  }
  return [out[0] / colours.length, out[1] / colours.length, out[2] / colours.length];
}

// The stop positions of n equal bands ("0% 25%", "25% 50%", …), made once per n.
const bandStops = new Map<number, string[]>();
function stopsOf(n: number): string[] {
  let stops = bandStops.get(n);
  if (!stops) {
    const at = (i: number) => `${+((i * 100) / n).toFixed(3)}%`;
    stops = Array.from({ length: n }, (_, i) => ` ${at(i)} ${at(i + 1)}`);
    bandStops.set(n, stops);
  }
  return stops;
}

/** Equal bands of colour along `direction`, or one colour when they all read the same. */
function bands(colours: readonly Readonly<Rgb>[], direction: string): string {
  if (colours.length === 0) return kDarkSwatch;
  const first = cssOf(colours[0]!);
  const stops = stopsOf(colours.length);
  let text = `linear-gradient(${direction}, ${first}${stops[0]}`;
  let same = true;
  for (let i = 1; i < colours.length; i++) {
    const css = cssOf(colours[i]!);
    if (css !== first) same = false;
    text += `, ${css}${stops[i]}`;
  }
  return same ? first : `${text})`;
}

/** One light of a multi-light fixture as one colour. */
function unitColour(drawn: DrawnState): Rgb {
  switch (drawn.kind) {
    case "uplight":
      return drawn.color;
    case "pixel-tube":
      return mean(drawn.cells);
    case "moving-head": {
      const lens = mean(drawn.lens);
      return brightest(lens) >= brightest(drawn.ring) ? lens : drawn.ring;
    }
    case "derby":
    case "laser":
      return mean(drawn.colors);
    case "flash":
      return mean(drawn.cells);
    case "multi":
      return mean(drawn.units.map(unitColour));
  }
}

export function swatchPaint(drawn: DrawnState): string {
  switch (drawn.kind) {
    case "uplight":
      return cssOf(drawn.color);
    case "pixel-tube":
      return drawn.cells.length === 1 ? cssOf(drawn.cells[0]!) : bands(drawn.cells, "to top");
    case "moving-head": {
      const lens = mean(drawn.lens);
      if (isDark(lens) && isDark(drawn.ring)) return kDarkSwatch;
      return `radial-gradient(circle, ${cssOf(lens)} 0%, ${cssOf(lens)} 52%, ${cssOf(drawn.ring)} 58%, ${cssOf(drawn.ring)} 100%)`;
    }
    case "derby":
    case "laser":
      return cssOf(mean(drawn.colors));
    case "flash":
      return cssOf(mean(drawn.cells));
    case "multi":
      return bands(drawn.units.map(unitColour), "to right");
  }
}

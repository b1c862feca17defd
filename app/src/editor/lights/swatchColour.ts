// A light's swatch: the CSS background of what it shows now, from its drawn state.
import { linearToCss, type Rgb } from "../../library/colour";
import type { DrawnState } from "../../library/decoder";

export const kDarkSwatch = "#1a1b22";
const kDarkBelow = 0.004;

const brightest = (c: Readonly<Rgb>) => Math.max(c[0], c[1], c[2]);
const isDark = (c: Readonly<Rgb>) => brightest(c) < kDarkBelow;
const cssOf = (c: Readonly<Rgb>) => (isDark(c) ? kDarkSwatch : linearToCss(c));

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

/** Equal bands of colour along `direction`, or one colour when they all read the same. */
function bands(colours: readonly Readonly<Rgb>[], direction: string): string {
  const css = colours.map(cssOf);
  if (css.length === 0) return kDarkSwatch;
  if (css.every((c) => c === css[0])) return css[0]!;
  const step = 100 / css.length;
  const stops = css.map((c, i) => `${c} ${+(i * step).toFixed(3)}% ${+((i + 1) * step).toFixed(3)}%`);
  return `linear-gradient(${direction}, ${stops.join(", ")})`;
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

// Small pictures for the pickers' tiles: a gobo, or both gobos through a prism, as image
// addresses painted once per picture and size.
import { composeGobo, goboCanvas, makeCanvas, type GoboState } from "../../../library/pictures/goboCanvas";

const TILE_PX = 48;
const painted = new Map<string, string>();

const toUrl = (canvas: HTMLCanvasElement | OffscreenCanvas): string => ("toDataURL" in canvas ? canvas.toDataURL() : "");

/** A gobo's picture. */
export function goboTile(pattern: string): string {
  const key = `gobo|${pattern}`;
  let url = painted.get(key);
  if (url === undefined) painted.set(key, (url = toUrl(goboCanvas(pattern, TILE_PX))));
  return url;
}

/** Both gobos through a prism of `facets` (0: the prism out of the beam). */
export function prismTile(fixed: string, rotating: string, facets: number, spread: number): string {
  const key = `prism|${fixed}|${rotating}|${facets}|${spread.toFixed(2)}`;
  let url = painted.get(key);
  if (url === undefined) {
    const state: GoboState = { fixed, fixedDeg: 0, rotating, rotatingDeg: 0, facets, prismDeg: -90, prismSpread: spread };
    const beam = makeCanvas(TILE_PX);
    const light = makeCanvas(TILE_PX);
    composeGobo(state, beam, light);
    painted.set(key, (url = toUrl(light)));
  }
  return url;
}

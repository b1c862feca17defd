// The canvas side of the gobo pictures: painted canvases cached per name and size,
// and the composition of fixed gobo, rotating gobo and prism into a beam and a
// light canvas. Needs a DOM (or OffscreenCanvas); the geometry lives in gobos.ts.
import { DISC_SHARE, GOBO_SIZE, paintGobo, resolveGoboName, type PaintContext } from "./gobos";

export type PictureCanvas = HTMLCanvasElement | OffscreenCanvas;
type Context2D = CanvasRenderingContext2D | OffscreenCanvasRenderingContext2D;

export function makeCanvas(size: number): PictureCanvas {
  if (typeof document !== "undefined") {
    const canvas = document.createElement("canvas");
    canvas.width = size;
    canvas.height = size;
    return canvas;
  }
  return new OffscreenCanvas(size, size);
}

export function context2d(canvas: PictureCanvas): Context2D {
  const ctx = canvas.getContext("2d") as Context2D | null;
  if (!ctx) throw new Error("no 2D canvas context");
  return ctx;
}

const cache = new Map<string, PictureCanvas>();

/** A freshly painted gobo canvas (not cached). */
export function paintGoboCanvas(name: string | null | undefined, size = GOBO_SIZE): PictureCanvas {
  const canvas = makeCanvas(size);
  paintGobo(context2d(canvas) as unknown as PaintContext, resolveGoboName(name), size);
  return canvas;
}

/** The painted canvas of a gobo, once per resolved name and size; unknown names paint `open`. */
export function goboCanvas(name: string | null | undefined, size = GOBO_SIZE): PictureCanvas {
  const resolved = resolveGoboName(name);
  const key = size === GOBO_SIZE ? resolved : `${resolved}@${size}`;
  let canvas = cache.get(key);
  if (!canvas) {
    canvas = makeCanvas(size);
    const ctx = context2d(canvas);
    if (size === GOBO_SIZE) paintGobo(ctx as unknown as PaintContext, resolved, size);
    else {
      ctx.imageSmoothingEnabled = true;
      ctx.drawImage(goboCanvas(resolved, GOBO_SIZE), 0, 0, size, size);
    }
    cache.set(key, canvas);
  }
  return canvas;
}

export interface GoboState {
  fixed: string;
  fixedDeg: number;
  rotating: string;
  rotatingDeg: number;
  facets: number;
  prismDeg: number;
  prismSpread: number;
}

const isOpenName = (name: string | null | undefined): boolean => !name || name === "open";

/** True when neither wheel holds a picture. */
export const isOpenGobo = (state: Pick<GoboState, "fixed" | "rotating">): boolean => isOpenName(state.fixed) && isOpenName(state.rotating);

/** The key that decides whether a composition must be redone (angles to whole degrees). */
export function goboKey(s: GoboState): string {
  return [s.fixed, Math.round(s.fixedDeg), s.rotating, Math.round(s.rotatingDeg), s.facets, Math.round(s.prismDeg), s.prismSpread.toFixed(2)].join("|");
}

function drawRotated(ctx: Context2D, image: PictureCanvas, deg: number, size: number): void {
  ctx.save();
  ctx.translate(size / 2, size / 2);
  ctx.rotate((deg * Math.PI) / 180);
  ctx.drawImage(image, -size / 2, -size / 2, size, size);
  ctx.restore();
}

/** Composes the beam canvas (both gobos) and the light canvas (the beam through the prism). */
export function composeGobo(state: GoboState, beam: PictureCanvas, light: PictureCanvas): void {
  const size = beam.width;
  const b = context2d(beam);
  b.save();
  b.globalCompositeOperation = "source-over";
  b.fillStyle = "#000";
  b.fillRect(0, 0, size, size);
  drawRotated(b, goboCanvas(state.fixed, size), state.fixedDeg, size);
  b.globalCompositeOperation = "multiply";
  drawRotated(b, goboCanvas(state.rotating, size), state.rotatingDeg, size);
  b.restore();

  const l = context2d(light);
  l.save();
  l.globalCompositeOperation = "source-over";
  l.fillStyle = "#000";
  l.fillRect(0, 0, size, size);
  if (state.facets > 0) {
    const n = 1 / (1 + state.prismSpread);
    l.globalCompositeOperation = "lighter";
    for (let f = 0; f < state.facets; f++) {
      const a = ((state.prismDeg + (360 * f) / state.facets) * Math.PI) / 180;
      const shift = DISC_SHARE * size * state.prismSpread * n;
      const cx = size / 2 + Math.cos(a) * shift;
      const cy = size / 2 + Math.sin(a) * shift;
      l.drawImage(beam, cx - (size * n) / 2, cy - (size * n) / 2, size * n, size * n);
    }
  } else {
    l.drawImage(beam, 0, 0);
  }
  l.restore();
}

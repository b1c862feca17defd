// Drawing one universe as a grid of 32 × 16 cells: a bar per value, a fading outline on
// every change, the hovered cell, and the values written in when the cells are big enough.
import type { UniverseRecord } from "../../live/dmxStore";

export const COLUMNS = 32;
export const ROWS = 16;
export const GUTTER_PX = 40;
export const FLASH_MS = 450;
const MIN_CELL_FOR_VALUES = 18;

export interface GridColours {
  empty: string;
  received: string;
  bar: string;
  flash: string;
  rowNumber: string;
  value: string;
  strong: string;
  highlight: string;
}

const FONT = "'Geist Mono Variable', ui-monospace, SFMono-Regular, Menlo, monospace";

/** The colours, read once from the root element's custom properties. */
export function gridColours(root: Element): GridColours {
  const style = getComputedStyle(root);
  const token = (name: string, fallback: string) => style.getPropertyValue(name).trim() || fallback;
  return {
    empty: "rgba(255, 255, 255, 0.035)",
    received: "rgba(255, 255, 255, 0.07)",
    bar: token("--accent", "#357bd8"),
    flash: token("--flash", "#e1b75b"),
    rowNumber: token("--text-dim", "#91a8bd"),
    value: token("--text", "#b9d2ea"),
    strong: token("--text-strong", "#c7dcf0"),
    highlight: "rgba(183, 216, 244, 0.14)",
  };
}

export interface GridGeometry {
  width: number;
  height: number;
  cellWidth: number;
  cellHeight: number;
}

export function gridGeometry(width: number, height: number): GridGeometry {
  return { width, height, cellWidth: (width - GUTTER_PX) / COLUMNS, cellHeight: height / ROWS };
}

/** The 1-based channel under a point of the grid, or null over the row-number gutter. */
export function channelAt(geometry: GridGeometry, x: number, y: number): number | null {
  if (x < GUTTER_PX || geometry.cellWidth <= 0 || geometry.cellHeight <= 0) return null;
  const column = Math.min(COLUMNS - 1, Math.floor((x - GUTTER_PX) / geometry.cellWidth));
  const row = Math.min(ROWS - 1, Math.floor(y / geometry.cellHeight));
  if (column < 0 || row < 0) return null;
  return row * COLUMNS + column + 1;
}

export interface GridFrame {
  universe: UniverseRecord | undefined;
  highlight?: { start: number; end: number } | null;
  hovered: number | null;
  now: number;
}

const clamp = (v: number, lo: number, hi: number) => Math.min(hi, Math.max(lo, v));

/** Draws the grid (already scaled to CSS pixels); true while a change flash still fades. */
export function drawGrid(ctx: CanvasRenderingContext2D, g: GridGeometry, colours: GridColours, frame: GridFrame): boolean {
  const { cellWidth: cw, cellHeight: ch } = g;
  const gap = clamp(cw * 0.06, 1, 3);
  const withValues = cw >= MIN_CELL_FOR_VALUES && ch >= MIN_CELL_FOR_VALUES;
  const { universe, highlight, hovered, now } = frame;
  let fading = false;

  ctx.textBaseline = "middle";
  ctx.font = `${clamp(ch * 0.28, 8, 11)}px ${FONT}`;
  ctx.fillStyle = colours.rowNumber;
  ctx.textAlign = "right";
  for (let r = 0; r < ROWS; r++) ctx.fillText(String(r * COLUMNS + 1), 32, r * ch + ch / 2);

  ctx.font = `600 ${clamp(Math.min(cw * 0.36, ch * 0.42), 8, 14)}px ${FONT}`;
  ctx.textAlign = "center";
  for (let i = 0; i < COLUMNS * ROWS; i++) {
    const row = Math.floor(i / COLUMNS);
    const column = i % COLUMNS;
    const x = GUTTER_PX + column * cw + gap / 2;
    const y = row * ch + gap / 2;
    const w = cw - gap;
    const h = ch - gap;
    const v = universe ? universe.data[i] : 0;
    ctx.globalAlpha = 1;
    ctx.fillStyle = universe && i < universe.length ? colours.received : colours.empty;
    ctx.fillRect(x, y, w, h);
    if (highlight && i + 1 >= highlight.start && i + 1 <= highlight.end) {
      ctx.fillStyle = colours.highlight;
      ctx.fillRect(x - gap / 2, y - gap / 2, cw, ch);
    }
    if (v > 0) {
      const bar = (v / 255) * h;
      ctx.globalAlpha = 0.25 + (v / 255) * 0.45;
      ctx.fillStyle = colours.bar;
      ctx.fillRect(x, y + h - bar, w, bar);
      ctx.globalAlpha = 1;
    }
    const changed = universe ? universe.changedAt[i] : 0;
    const age = now - changed;
    if (changed > 0 && age < FLASH_MS) {
      ctx.globalAlpha = 0.55 * (1 - age / FLASH_MS);
      ctx.strokeStyle = colours.flash;
      ctx.lineWidth = 1;
      ctx.strokeRect(x + 0.5, y + 0.5, w - 1, h - 1);
      ctx.globalAlpha = 1;
      fading = true;
    }
    if (hovered === i + 1) {
      ctx.strokeStyle = colours.strong;
      ctx.lineWidth = 2;
      ctx.strokeRect(x + 1, y + 1, w - 2, h - 2);
    }
    if (withValues && v > 0) {
      ctx.fillStyle = v > 128 ? colours.strong : colours.value;
      ctx.fillText(String(v), x + w / 2, y + h / 2);
    }
  }
  ctx.globalAlpha = 1;
  return fading;
}

// The on-screen plan's fixture labels: from 16 pixels per metre up, under each symbol that is
// at least 6 pixels, estimated at 5.8 pixels a character and 12 a line, and left out where
// they would overlap an earlier label or any symbol (previewed items always get theirs).
import { labelStart } from "../../show/editing/planItems";
import { boxesOverlap, type Box } from "../../show/plan/planGeometry";

export const LABELS_FROM_ZOOM = 16;
const CHAR_PX = 5.8;
const LINE_PX = 12;
const MIN_SYMBOL_PX = 6;

export interface LabelledSymbol {
  id: string;
  /** The symbol's centre and half size, in pixels. */
  x: number;
  y: number;
  r: number;
  lines: readonly string[];
  preview?: boolean;
}

export interface ScreenLabel extends Box {
  id: string;
  lines: readonly string[];
}

export function screenLabels(symbols: readonly LabelledSymbol[], zoom: number): ScreenLabel[] {
  if (zoom < LABELS_FROM_ZOOM) return [];
  const symbolBoxes: Box[] = symbols.map((s) => ({ x: s.x - s.r, y: s.y - s.r, w: 2 * s.r, h: 2 * s.r }));
  const out: ScreenLabel[] = [];
  // Previewed items first, so that theirs are never pushed out.
  const order = [...symbols].sort((a, b) => Number(!!b.preview) - Number(!!a.preview));
  for (const s of order) {
    if (s.lines.length === 0 || (2 * s.r < MIN_SYMBOL_PX && !s.preview)) continue;
    const w = Math.max(...s.lines.map((l) => l.length)) * CHAR_PX;
    const h = s.lines.length * LINE_PX;
    const box: ScreenLabel = { id: s.id, lines: s.lines, x: s.x - w / 2, y: labelStart(s.y + s.r, h, null), w, h };
    const clash = out.some((l) => boxesOverlap(l, box)) || symbolBoxes.some((b) => boxesOverlap(b, box));
    if (!clash || s.preview) out.push(box);
  }
  return out;
}

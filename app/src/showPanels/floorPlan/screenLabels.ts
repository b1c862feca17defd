// The on-screen plan's fixture labels: from 16 pixels per metre up, for each symbol that is at
// least 6 pixels, 12 pixels a line. A label goes under its symbol; where it would overlap an
// earlier label or any symbol it moves above, right or left of it, then tries a shorter name
// (cut in the middle, so "… wash 1" and "… wash 5" stay apart), and is left out when none of
// that fits. Previewed items always get theirs, under the symbol and whole.
import { labelStart } from "../../show/editing/planItems";
import { boxesOverlap, type Box } from "../../show/plan/planGeometry";

export const LABELS_FROM_ZOOM = 16;
const CHAR_PX = 5.8;
const LINE_PX = 12;
const MIN_SYMBOL_PX = 6;
// Room between a label and its symbol's edge, beside it.
const SIDE_GAP_PX = 4;
// A name cut shorter than this many characters says too little to be worth showing.
const SHORTEST_NAME = 6;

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

/** A text's width in pixels as the plan draws it; by default estimated from its length. */
export type MeasureText = (text: string) => number;
const estimate: MeasureText = (text) => text.length * CHAR_PX;

/** The text cut in its middle to at most `length` characters, "…" where it was cut. */
export function cutInMiddle(text: string, length: number): string {
  if (text.length <= length) return text;
  const keep = Math.max(0, length - 1);
  const tail = Math.ceil(keep / 2);
  return text.slice(0, keep - tail).trimEnd() + "…" + text.slice(text.length - tail).trimStart();
}

// Under, over, right of and left of the symbol, in that order of preference.
function places(s: LabelledSymbol, w: number, h: number): [number, number][] {
  return [
    [s.x - w / 2, labelStart(s.y + s.r, h, null)],
    [s.x - w / 2, s.y - s.r - 2 - h],
    [s.x + s.r + SIDE_GAP_PX, s.y - h / 2],
    [s.x - s.r - SIDE_GAP_PX - w, s.y - h / 2],
  ];
}

// The label's lines from the longest to the shortest tried: whole first, then the name (the
// first of two lines) cut shorter and shorter.
function versions(lines: readonly string[]): (readonly string[])[] {
  const out: (readonly string[])[] = [lines];
  if (lines.length < 2) return out;
  const [name, ...rest] = lines;
  for (let length = name.length - 2; length >= SHORTEST_NAME; length -= 2) out.push([cutInMiddle(name, length), ...rest]);
  return out;
}

export function screenLabels(symbols: readonly LabelledSymbol[], zoom: number, measure: MeasureText = estimate): ScreenLabel[] {
  if (zoom < LABELS_FROM_ZOOM) return [];
  const symbolBoxes: Box[] = symbols.map((s) => ({ x: s.x - s.r, y: s.y - s.r, w: 2 * s.r, h: 2 * s.r }));
  const out: ScreenLabel[] = [];
  const free = (box: Box) => !out.some((l) => boxesOverlap(l, box)) && !symbolBoxes.some((b) => boxesOverlap(b, box));
  const boxFor = (s: LabelledSymbol, lines: readonly string[], place: number): ScreenLabel => {
    const w = Math.max(...lines.map(measure));
    const h = lines.length * LINE_PX;
    const [x, y] = places(s, w, h)[place];
    return { id: s.id, lines, x, y, w, h };
  };
  // Previewed items first, so that theirs are never pushed out.
  const order = [...symbols].sort((a, b) => Number(!!b.preview) - Number(!!a.preview));
  for (const s of order) {
    if (s.lines.length === 0) continue;
    if (s.preview) {
      out.push(boxFor(s, s.lines, 0));
      continue;
    }
    if (2 * s.r < MIN_SYMBOL_PX) continue;
    const found = firstFree(s, boxFor, free);
    if (found) out.push(found);
  }
  return out;
}

function firstFree(s: LabelledSymbol, boxFor: (s: LabelledSymbol, lines: readonly string[], place: number) => ScreenLabel, free: (box: Box) => boolean): ScreenLabel | null {
  for (const lines of versions(s.lines)) {
    for (let place = 0; place < 4; place++) {
      const box = boxFor(s, lines, place);
      if (free(box)) return box;
    }
  }
  return null;
}

// Where each fixture's two-line label goes on the paper plan: six rings of candidates around
// its symbol (below, above, right, left), the first one inside the plan area that overlaps
// nothing already taken winning.
import { boxesOverlap, boxInside, type Box } from "./planGeometry";

export const LABEL_HEIGHT = 13.5;
const RINGS = 6;
const LEADER_FROM = 3;

export interface LabelRequest {
  /** The symbol's centre and its half size on the page. */
  x: number;
  y: number;
  size: number;
  width: number;
}

export interface PlacedLabel {
  box: Box;
  /** From the symbol's edge to the label, when the label sits away from its first place. */
  leader: [number, number, number, number] | null;
}

function candidates(r: LabelRequest): Box[] {
  const out: Box[] = [];
  const h = LABEL_HEIGHT;
  const w = r.width;
  for (let ring = 0; ring < RINGS; ring++) {
    const down = 1.5 + 14.5 * ring;
    const side = 2 + (w + 3) * ring;
    out.push(
      { x: r.x - w / 2, y: r.y + r.size + down, w, h },
      { x: r.x - w / 2, y: r.y - r.size - down - h, w, h },
      { x: r.x + r.size + side, y: r.y - h / 2, w, h },
      { x: r.x - r.size - side - w, y: r.y - h / 2, w, h },
    );
  }
  return out;
}

function moveInside(b: Box, area: Box): Box {
  const x = Math.min(Math.max(b.x, area.x), area.x + area.w - b.w);
  const y = Math.min(Math.max(b.y, area.y), area.y + area.h - b.h);
  return { ...b, x, y };
}

// The nearest point of a box to a point.
function nearest(b: Box, x: number, y: number): [number, number] {
  return [Math.min(Math.max(x, b.x), b.x + b.w), Math.min(Math.max(y, b.y), b.y + b.h)];
}

/** Places one label, taking its box. */
export function placeLabel(request: LabelRequest, area: Box, taken: Box[]): PlacedLabel {
  const all = candidates(request);
  const inside = all.filter((b) => boxInside(b, area));
  const box = inside.find((b) => !taken.some((t) => boxesOverlap(b, t))) ?? inside[0] ?? moveInside(all[0], area);
  taken.push(box);
  let leader: PlacedLabel["leader"] = null;
  if (box !== all[0]) {
    const [nx, ny] = nearest(box, request.x, request.y);
    const d = Math.hypot(nx - request.x, ny - request.y);
    if (d - request.size > LEADER_FROM) {
      const k = request.size / d;
      leader = [request.x + (nx - request.x) * k, request.y + (ny - request.y) * k, nx, ny];
    }
  }
  return { box, leader };
}

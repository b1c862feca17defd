// Where the floating tag of a beam's footprint goes on screen: beside the outline, on the side
// away from the middle of the free area, flipped when it does not fit there, kept inside the
// free area and between the bars above and below the stage.

export interface TagFrame {
  width: number;
  height: number;
  insets: { top: number; right: number; bottom: number; left: number };
  // Page limits from the bars (the pointing bar above, the tools below), or null.
  topLimit: number | null;
  bottomLimit: number | null;
}

export interface TagPlace {
  left: number;
  top: number;
  side: "left" | "right";
}

const GAP_PX = 12;
const FALLBACK_PX = 64;

export function placeTag(outline: readonly { x: number; y: number }[], tag: { width: number; height: number }, frame: TagFrame): TagPlace | null {
  if (outline.length === 0) return null;
  const xs = outline.map((p) => p.x);
  const ys = outline.map((p) => p.y);
  const box = { left: Math.min(...xs), right: Math.max(...xs), top: Math.min(...ys), bottom: Math.max(...ys) };
  if (box.right < 0 || box.left > frame.width || box.bottom < 0 || box.top > frame.height) return null;
  const minX = frame.insets.left + GAP_PX;
  const maxX = frame.width - frame.insets.right - GAP_PX;
  const centre = (box.left + box.right) / 2;
  const onLeft = (): number => box.left - GAP_PX - tag.width;
  const onRight = (): number => box.right + GAP_PX;
  let side: "left" | "right" = centre < (minX + maxX) / 2 ? "left" : "right";
  let left = side === "left" ? onLeft() : onRight();
  const fits = (x: number) => x >= minX && x + tag.width <= maxX;
  if (!fits(left)) {
    const other = side === "left" ? onRight() : onLeft();
    if (fits(other)) {
      side = side === "left" ? "right" : "left";
      left = other;
    }
  }
  left = Math.min(Math.max(left, minX), Math.max(minX, maxX - tag.width));
  const topLimit = frame.topLimit ?? frame.insets.top + FALLBACK_PX;
  const bottomLimit = frame.bottomLimit ?? frame.height - frame.insets.bottom - FALLBACK_PX;
  let top = (box.top + box.bottom) / 2 - tag.height / 2;
  top = Math.min(Math.max(top, topLimit), Math.max(topLimit, bottomLimit - tag.height));
  return { left, top, side };
}

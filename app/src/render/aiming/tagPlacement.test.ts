import { describe, expect, it } from "vitest";
import { placeTag, type TagFrame } from "./tagPlacement";

const frame: TagFrame = { width: 1000, height: 600, insets: { top: 0, right: 0, bottom: 0, left: 0 }, topLimit: null, bottomLimit: null };
const tag = { width: 160, height: 40 };
const outline = (x0: number, x1: number, y = 300) => [{ x: x0, y: y - 20 }, { x: x1, y: y + 20 }];

describe("the point tag's place", () => {
  it.each<[string, { x: number; y: number }[], TagFrame, "left" | "right" | null, number | null]>([
    ["left of an outline in the left half", outline(300, 360), frame, "left", 128],
    ["right of an outline in the right half", outline(600, 660), frame, "right", 672],
    ["flipped to the left near the right edge", outline(880, 940), frame, "left", 708],
    ["flipped to the right near the left edge", outline(40, 100), frame, "right", 112],
    ["clear of a right inset that covers the stage", outline(600, 660), { ...frame, insets: { ...frame.insets, right: 300 } }, "left", 428],
    ["nowhere for an outline off screen", outline(1100, 1200), frame, null, null],
  ])("%s", (_, points, f, side, left) => {
    const place = placeTag(points, tag, f);
    expect(place?.side ?? null).toBe(side);
    expect(place?.left ?? null).toBe(left);
  });

  it("keeps the tag between the bars above and below", () => {
    expect(placeTag(outline(300, 360, 10), tag, { ...frame, topLimit: 50 })?.top).toBe(50);
    expect(placeTag(outline(300, 360, 590), tag, frame)?.top).toBe(600 - 64 - 40);
  });
});

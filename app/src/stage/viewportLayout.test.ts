import { describe, expect, it } from "vitest";
import { viewportInsets, viewportLayout } from "./viewportLayout";

describe("the stage viewport's layout", () => {
  it.each([
    [1200, 1, { size: "wide", roomy: true, toolsLayout: "row" }],
    [850, 1, { size: "wide", roomy: false, toolsLayout: "row" }],
    [700, 1, { size: "compact", roomy: false, toolsLayout: "row" }],
    [700, 2, { size: "narrow", roomy: false, toolsLayout: "row" }],
    [660, 2, { size: "narrow", roomy: false, toolsLayout: "wrapped" }],
    [330, 1, { size: "narrow", roomy: false, toolsLayout: "row" }],
  ])("%i px at zoom %d", (width, zoom, layout) => {
    expect(viewportLayout(width, zoom)).toEqual(layout);
  });

  it("measures the viewport inside the canvas host, never negative", () => {
    const rect = (left: number, top: number, right: number, bottom: number) => ({ left, top, right, bottom }) as DOMRect;
    expect(viewportInsets(rect(200, 40, 900, 600), rect(0, 0, 1200, 700))).toEqual({ left: 200, right: 300, top: 40, bottom: 100 });
    expect(viewportInsets(rect(-10, 0, 1300, 700), rect(0, 0, 1200, 700))).toEqual({ left: 0, right: 0, top: 0, bottom: 0 });
  });
});

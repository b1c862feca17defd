import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import { STAGE_CONTEXT_ATTRIBUTES, holdStageContext, takeHeldCanvas } from "./heldContext";

// A page whose canvases make a WebGL 2 context (or none), counting the contexts given back.
function fakePage(webgl2: boolean) {
  const lost: unknown[] = [];
  const asked: unknown[] = [];
  const context = { getExtension: (name: string) => (name === "WEBGL_lose_context" ? { loseContext: () => lost.push(context) } : null) };
  vi.stubGlobal("document", {
    createElement: () => ({
      getContext: (kind: string, attributes?: unknown) => {
        if (attributes) asked.push(attributes);
        return kind === "webgl2" && webgl2 ? context : null;
      },
    }),
  });
  return { lost, asked };
}

describe("the stage's context made before the first paint", () => {
  beforeEach(() => vi.useFakeTimers());
  afterEach(() => {
    takeHeldCanvas();
    vi.useRealTimers();
    vi.unstubAllGlobals();
  });

  it("is taken once, with three.js's attributes, and not given back", () => {
    const page = fakePage(true);
    holdStageContext(1000);
    expect(page.asked).toEqual([STAGE_CONTEXT_ATTRIBUTES]);
    expect(takeHeldCanvas()).not.toBeNull();
    expect(takeHeldCanvas()).toBeNull();
    vi.advanceTimersByTime(5000);
    expect(page.lost).toHaveLength(0);
  });

  it("is given back when no stage takes it in time", () => {
    const page = fakePage(true);
    holdStageContext(1000);
    vi.advanceTimersByTime(1000);
    expect(page.lost).toHaveLength(1);
    expect(takeHeldCanvas()).toBeNull();
  });

  it("holds nothing without WebGL 2 (the view then fails as before)", () => {
    fakePage(false);
    holdStageContext(1000);
    expect(takeHeldCanvas()).toBeNull();
  });
});

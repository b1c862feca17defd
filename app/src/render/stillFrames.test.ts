import * as THREE from "three";
import { describe, expect, it } from "vitest";
import { StillFrames, type FrameState } from "./stillFrames";

describe("which frames the stage draws", () => {
  const camera = new THREE.PerspectiveCamera();
  const resting: FrameState = { values: 3, camera, scene: 0, moving: false, drifting: false };

  // A stage at rest after a frame drawn at `now` and the one that presents it.
  function drawnAt(now: number, state: FrameState = resting): StillFrames {
    const still = new StillFrames();
    for (let i = 0; i < 2; i++) {
      still.need(now, state);
      still.drawn(now, state);
    }
    return still;
  }

  it("draws the first frame and the one that presents it, then nothing while nothing can change", () => {
    const still = new StillFrames();
    expect(still.need(0, resting)).toBe("full");
    still.drawn(0, resting);
    expect(still.need(16, resting)).toBe("full");
    still.drawn(16, resting);
    expect(still.need(32, resting)).toBe("none");
    expect(still.need(60_000, resting)).toBe("none");
  });

  // [what changed since the frame drawn at 0, what the frame at 16 ms needs]
  it.each([
    ["new light values", { values: 4 }],
    ["values read without a count (players, tester)", { values: null }],
    ["a visual that changed in the last frame (strobe, wheel, movement)", { moving: true }],
    ["a texture that arrived", { scene: 1 }],
  ] as const)("draws every frame for %s", (_name, change) => {
    expect(drawnAt(0).need(16, { ...resting, ...change })).toBe("full");
  });

  it("draws after the camera moved and after any change it is told of", () => {
    const moved = new THREE.PerspectiveCamera();
    const still = drawnAt(0, { ...resting, camera: moved });
    moved.position.x = 0.001;
    moved.updateMatrixWorld();
    expect(still.need(16, { ...resting, camera: moved })).toBe("full");
    const told = drawnAt(0);
    told.invalidate();
    expect(told.need(16, resting)).toBe("full");
  });

  // Frame by frame from a stage at rest: which of the 16 ms ticks 1..8 draw after `change` at tick 1.
  function ticksDrawn(change: (still: StillFrames) => void, state: (tick: number) => FrameState = () => resting): number[] {
    const still = drawnAt(0, state(0));
    const drawn: number[] = [];
    for (let tick = 1; tick <= 8; tick++) {
      if (tick === 1) change(still);
      if (still.need(tick * 16, state(tick)) === "none") continue;
      drawn.push(tick);
      still.drawn(tick * 16, state(tick));
    }
    return drawn;
  }

  // A frame drawn alone at rest is not presented in WebKit's CPU-painted path: every change,
  // whoever tells of it, gets the frame that follows it, and then the stage rests.
  it.each([
    ["a change it is told of (selection, tool, show)", (still: StillFrames) => still.invalidate()],
    ["a new size of the drawing buffer", (still: StillFrames) => still.resized()],
  ])("draws one frame more after %s, then rests", (_name, change) => {
    expect(ticksDrawn(change)).toEqual([1, 2]);
  });

  it("adds no frame while changes keep coming, and one after the last", () => {
    expect(ticksDrawn(() => {}, (tick) => ({ ...resting, values: tick <= 3 ? 10 + tick : 13 }))).toEqual([1, 2, 3, 4]);
  });

  it("adds no frame after drifting haze alone, and one after a change in it", () => {
    const drifting = (): FrameState => ({ ...resting, drifting: true });
    expect(ticksDrawn(() => {}, drifting)).toEqual([5]);
    expect(ticksDrawn((still) => still.invalidate(), drifting)).toEqual([1, 2, 7]);
  });

  it("presents a frame drawn at rest for a change told of after the frame was asked for", () => {
    // The quality ladder draws a tried rung's frames at rest and may step back, with a canvas
    // of a new size, in the frame it judges; that frame must be followed by one more.
    const still = drawnAt(0);
    expect(still.need(16, resting)).toBe("none");
    still.invalidate();
    still.drawn(16, resting);
    expect(still.need(32, resting)).toBe("full");
    still.drawn(32, resting);
    expect(still.need(48, resting)).toBe("none");
  });

  it("draws drifting haze alone at a quarter of 60 Hz", () => {
    const drifting = { ...resting, drifting: true };
    const still = drawnAt(0, drifting);
    const drawn: number[] = [];
    for (let tick = 1; tick <= 12; tick++) {
      const now = tick * (1000 / 60);
      if (still.need(now, drifting) === "none") continue;
      drawn.push(tick);
      still.drawn(now, drifting);
    }
    expect(drawn).toEqual([4, 8, 12]);
  });
});

import * as THREE from "three";
import { describe, expect, it } from "vitest";
import { StillFrames, type FrameState } from "./stillFrames";

describe("which frames the stage draws", () => {
  const camera = new THREE.PerspectiveCamera();
  const resting: FrameState = { values: 3, camera, scene: 0, moving: false, drifting: false };

  function drawnAt(now: number, state: FrameState = resting): StillFrames {
    const still = new StillFrames();
    still.drawn(now, state);
    return still;
  }

  it("draws the first frame, then nothing while nothing can change", () => {
    const still = new StillFrames();
    expect(still.need(0, resting)).toBe("full");
    still.drawn(0, resting);
    expect(still.need(16, resting)).toBe("none");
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

  it("draws two frames after the drawing buffer changed size, then rests again", () => {
    const still = drawnAt(0);
    still.resized();
    const drawn: number[] = [];
    for (let tick = 1; tick <= 4; tick++) {
      if (still.need(tick * 16, resting) === "none") continue;
      drawn.push(tick);
      still.drawn(tick * 16, resting);
    }
    expect(drawn).toEqual([1, 2]);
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

import type * as THREE from "three";

// Which animation frames the stage draws. A frame that cannot look different from the last
// one drawn is skipped: no new light values, no camera move, nothing a light shows following
// the clock (strobes, wheels, movement: a visual whose last update changed what it drew), no
// change to the scene. A lit, hazed stage whose lights hold still only shows the haze drifting,
// which moves a few millimetres a frame: that is drawn at DRIFT_FPS, where it looks the same.
// Pure bookkeeping: the caller passes the frame clock and what it knows.
//
// WebKit painting the page with the CPU shows a frame only once another one follows it: a
// frame drawn alone, at rest, stays off screen until the next change (a new selection, tool,
// show or size would not show). So every frame drawn for a change is followed by one more,
// here, whoever asked for it; a stage that keeps changing draws no extra frame.

export const DRIFT_FPS = 15;
// A frame interval is a little under the nominal one; this keeps 60 Hz ticks at every fourth.
const DRIFT_FRAME_MS = 1000 / DRIFT_FPS - 2;

export type FrameNeed = "full" | "drift" | "none";

export interface FrameState {
  // The light values' version; null when they change without a count (players, tester).
  values: number | null;
  camera: THREE.Camera;
  // Raised when something the scene shows changed by itself (a texture arrived).
  scene: number;
  // Whether the last drawn frame changed what a visual or an overlay shows.
  moving: boolean;
  // Whether drifting haze shows (a lit light in haze).
  drifting: boolean;
}

export class StillFrames {
  private invalid = true;
  private values: number | null = null;
  private scene = -1;
  private readonly matrices = new Float64Array(32);
  private lastDrawn = -Infinity;
  // Whether the last frame drawn showed a change, so one more frame is owed to present it.
  private owed = false;
  // Why need() last asked for a frame: a change, only the owed frame, or drifting haze.
  private asked: "change" | "owed" | "drift" = "change";

  // Something changed that the next frame must show (selection, tool, fixtures, space, haze,
  // quality...).
  // A change told of between need() and drawn() (the quality ladder stepping back from a rung
  // it tried in that very frame, with a canvas of a new size) is a change too: the frame that
  // shows it is owed the one that presents it, whatever need() said before.
  invalidate(): void {
    this.invalid = true;
    this.asked = "change";
  }

  // The drawing buffer changed size (its picture is gone): a change like any other.
  resized(): void {
    this.invalidate();
  }

  need(now: number, state: FrameState): FrameNeed {
    this.asked = "change";
    if (this.invalid || state.moving || state.values === null || state.values !== this.values || state.scene !== this.scene) return "full";
    if (!this.sameCamera(state.camera)) return "full";
    if (this.owed) {
      this.asked = "owed";
      return "full";
    }
    this.asked = "drift";
    if (state.drifting) return now - this.lastDrawn >= DRIFT_FRAME_MS ? "drift" : "none";
    return "none";
  }

  drawn(now: number, state: Pick<FrameState, "values" | "camera" | "scene">): void {
    this.invalid = false;
    // Drifting haze draws again a moment later, which presents this frame.
    this.owed = this.asked === "change";
    this.asked = "change";
    this.values = state.values;
    this.scene = state.scene;
    this.lastDrawn = now;
    this.matrices.set(state.camera.matrixWorld.elements, 0);
    this.matrices.set(state.camera.projectionMatrix.elements, 16);
  }

  private sameCamera(camera: THREE.Camera): boolean {
    const world = camera.matrixWorld.elements;
    const projection = camera.projectionMatrix.elements;
    for (let i = 0; i < 16; i++) {
      if (world[i] !== this.matrices[i] || projection[i] !== this.matrices[16 + i]) return false;
    }
    return true;
  }
}

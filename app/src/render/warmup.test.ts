import type * as THREE from "three";
import type { EffectComposer } from "three/examples/jsm/postprocessing/EffectComposer.js";
import { describe, expect, it, vi } from "vitest";
import { PROGRESS_FRAME_MS, ShaderHold, ShaderWarmup } from "./warmup";

describe("shader hold", () => {
  it("keeps the last picture while new programs compile, for at most a second", () => {
    const hold = new ShaderHold();
    hold.drawn();
    hold.begin(1000);
    expect(hold.held(1016)).toBe(true);
    expect(hold.held(1999)).toBe(true);
    expect(hold.held(2000)).toBe(false);
    // The hold is over for good, even if the compilation never reports.
    expect(hold.held(2016)).toBe(false);
  });

  it("ends when the newest compilation finishes, not an older one", () => {
    const hold = new ShaderHold();
    hold.drawn();
    const older = hold.begin(0);
    const newer = hold.begin(100);
    hold.finished(older);
    expect(hold.held(116)).toBe(true);
    // The newer one restarts the second.
    expect(hold.held(1050)).toBe(true);
    hold.finished(newer);
    expect(hold.held(1066)).toBe(false);
  });

  it("draws at once when there is no picture to keep", () => {
    for (const state of ["none", "cleared"] as const) {
      const hold = new ShaderHold();
      if (state === "cleared") {
        hold.drawn();
        hold.cleared();
      }
      hold.begin(0);
      expect(hold.held(16)).toBe(false);
    }
  });
});

describe("frames while programs come in", () => {
  it("asks for a frame at most every so often, but always at the end and for a program only a frame brings on", () => {
    let now = 0;
    const clock = vi.spyOn(performance, "now").mockImplementation(() => now);
    try {
      const warmup = new ShaderWarmup({} as THREE.WebGLRenderer, {} as EffectComposer);
      let asked = 0;
      warmup.onCompiled = () => asked++;
      const progress = (at: number, done = false) => {
        now = at;
        warmup.programs.onProgress(done);
      };
      progress(0);
      progress(100);
      progress(PROGRESS_FRAME_MS - 1);
      expect(asked).toBe(1);
      progress(PROGRESS_FRAME_MS);
      expect(asked).toBe(2);
      progress(PROGRESS_FRAME_MS + 10, true);
      expect(asked).toBe(3);
      // A program made but drawn first by a frame waits for none.
      Object.defineProperty(warmup.programs, "awaitingFrames", { get: () => 1 });
      progress(PROGRESS_FRAME_MS + 20);
      expect(asked).toBe(4);
    } finally {
      clock.mockRestore();
    }
  });
});

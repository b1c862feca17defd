import { describe, expect, it } from "vitest";
import { ShaderHold } from "./warmup";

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

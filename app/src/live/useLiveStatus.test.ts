import { describe, expect, it } from "vitest";
import { acceptStatus } from "./useLiveStatus";

describe("status acceptance", () => {
  it.each([
    [null, 3, 3],
    [5, 4, 5],
    [5, 5, 5],
    [5, 6, 6],
  ])("holding %s, a snapshot with showsRev %i leaves %i", (held, next, kept) => {
    const heldStatus = held === null ? null : { showsRev: held, tag: "held" };
    const result = acceptStatus(heldStatus, { showsRev: next, tag: "new" });
    expect(result?.showsRev).toBe(kept);
    if (held !== null && next === held) expect(result?.tag).toBe("new"); // equal replaces
  });
});

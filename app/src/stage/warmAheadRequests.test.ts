import { describe, expect, it } from "vitest";
import { firstStartWaits, warmedFor } from "./warmAheadRequests";

// Whether the editor's stage waits for the mini window's page on this start.
describe("a first start's stage waiting for its programs", () => {
  const llvmpipe = "llvmpipe (LLVM 15.0.6, 256 bits)";
  it.each([
    ["a software renderer, nothing warmed yet", llvmpipe, null, true, true],
    ["warmed by another build or renderer", llvmpipe, "/assets/old.js|llvmpipe", true, true],
    ["warmed by this build on this renderer", llvmpipe, warmedFor(llvmpipe), true, false],
    ["a GPU", "Mesa Intel(R) UHD Graphics 620", null, true, false],
    ["a renderer nobody named", null, null, true, false],
    ["outside the program's shell", llvmpipe, null, false, false],
  ])("%s", (_what, renderer, warmed, inShell, waits) => {
    expect(firstStartWaits(renderer, warmed, inShell)).toBe(waits);
  });

  it("names the renderer in what it keeps", () => {
    expect(warmedFor("llvmpipe")).not.toBe(warmedFor("softpipe"));
  });
});

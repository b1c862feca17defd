import * as THREE from "three";
import { describe, expect, it } from "vitest";
import { rendererKind, rendererPolicy } from "./rendererPolicy";
import { SurfaceTextures } from "./textures/surfaceTextures";

describe("what a software renderer draws differently", () => {
  const gpu = rendererPolicy("gpu");
  const software = rendererPolicy("software");

  it("keeps 8-bit targets and plain textures only without a GPU", () => {
    expect([gpu.targetType, software.targetType]).toEqual([THREE.HalfFloatType, THREE.UnsignedByteType]);
    const [withGpu, without] = [new SurfaceTextures(), new SurfaceTextures()];
    gpu.configureTextures(withGpu);
    software.configureTextures(without);
    expect([withGpu.anisotropy, withGpu.normalMaps]).toEqual([8, true]);
    expect([without.anisotropy, without.normalMaps]).toEqual([1, false]);
  });

  // [policy, low quality, pixel ratio, beams' scale, bloom's scale, bloom refresh with the glow added in the output pass]
  it.each([
    ["GPU at full resolution", gpu, false, 1, 1, 1, 1],
    ["GPU at low quality", gpu, true, 1, 0.5, 1, 1],
    ["GPU on a 2x screen", gpu, false, 2, 1, 1, 1],
    ["software at full resolution", software, false, 1, 0.5, 1, 1],
    ["software at half resolution", software, false, 0.5, 0.25, 0.25, 2],
    ["software at low quality, half resolution", software, true, 0.5, 0.25, 0.25, 2],
  ] as const)("%s", (_name, policy, low, ratio, beams, bloom, refresh) => {
    expect(policy.beamScale(low, ratio)).toBe(beams);
    expect(policy.bloomScale(ratio)).toBe(bloom);
    expect(policy.bloomRefreshEvery(ratio, true)).toBe(refresh);
    // Without the glow added in the output pass, the bloom always refreshes.
    expect(policy.bloomRefreshEvery(ratio, false)).toBe(1);
  });

  it("keeps a GPU's settings when what draws is unknown", () => {
    const unknown = rendererPolicy("unknown");
    expect([unknown.software, unknown.targetType, unknown.beamScale(false, 1)]).toEqual([false, THREE.HalfFloatType, 1]);
  });

  // [what the native side said, what the page read, kind]
  it.each([
    ["llvmpipe (LLVM 15.0.6, 256 bits)", "Apple GPU", "software"],
    ["software (no GPU device)", "Apple GPU", "software"],
    ["Mesa Intel(R) UHD Graphics 620", "Apple GPU", "gpu"],
    // The native side's word wins over the page's, both ways.
    ["AMD Radeon RX 6600", "Google SwiftShader", "gpu"],
    [null, "Apple GPU", "unknown"],
    [undefined, null, "unknown"],
    [null, "ANGLE (Google, Vulkan 1.3.0 (SwiftShader Device (Subzero)), SwiftShader driver)", "software"],
    [null, "ANGLE (NVIDIA, NVIDIA GeForce RTX 3060)", "gpu"],
  ] as const)("told %s, read %s: %s", (told, read, kind) => {
    expect(rendererKind(told, read)).toBe(kind);
  });
});

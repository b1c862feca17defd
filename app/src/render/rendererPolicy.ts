import * as THREE from "three";
import type { SurfaceTextures } from "./textures/surfaceTextures";

// What the stage does differently when it is drawn without a GPU (SwiftShader, llvmpipe):
// every cheaper path in one place. Fill rate rules there, so the picture's intermediate
// targets (but the bloom's) are 8-bit, textures go without anisotropy and normal maps,
// beams are drawn at half resolution and take each ray's light in four samples, the air is
// drawn at a quarter of the resolution and added with the beams in the output pass, and
// below full resolution the bloom works at half the drawing buffer and refreshes its glow
// every second frame. What gives way further when frames are slow is the quality ladder's
// (qualityLadder.ts).

// What draws the stage: software (no GPU), a GPU, or unknown (the name is masked and nobody
// said).
export type RendererKind = "software" | "gpu" | "unknown";

export interface RendererPolicy {
  readonly kind: RendererKind;
  readonly software: boolean;
  // The texture type of the composer's and the beams' targets. Half-float targets cost a
  // software renderer dearly; 8-bit ones look nearly alike (beams saturate a little earlier,
  // before tone mapping). The bloom's stay half-float (see pipeline.ts).
  readonly targetType: THREE.TextureDataType;
  configureTextures(textures: SurfaceTextures): void;
  // The beams' resolution as a share of the canvas's CSS size. Below a pixel ratio of 1 they
  // follow it, as bloom does, so that every step of adaptive resolution makes the frame cheaper.
  beamScale(low: boolean, ratio: number): number;
  // The bloom's resolution as a share of the canvas's CSS size.
  bloomScale(ratio: number): number;
  // Every how many frames the bloom computes its glow afresh; above 1 only when the output
  // pass adds the latest glow in between (the bloom's own blend would leave it out).
  bloomRefreshEvery(ratio: number, outputAddsGlow: boolean): number;
  // The air's resolution as a share of the canvas's CSS size when the output pass adds the air
  // and the beams (no full-resolution air pass of its own), or null for the air pass's own.
  airScale(ratio: number): number | null;
  // Whether a beam takes each ray's light by quadrature in four samples instead of marching it
  // in fourteen (or more).
  beamQuadrature: boolean;
}

export function rendererPolicy(kind: RendererKind): RendererPolicy {
  const software = kind === "software";
  const belowFull = (ratio: number) => ratio < 1 && software;
  return {
    kind,
    software,
    targetType: software ? THREE.UnsignedByteType : THREE.HalfFloatType,
    configureTextures(textures) {
      if (!software) return;
      textures.anisotropy = 1;
      textures.normalMaps = false;
    },
    beamScale: (low, ratio) => (low || software ? 0.5 : 1) * Math.min(1, ratio),
    bloomScale: (ratio) => (belowFull(ratio) ? ratio / 2 : Math.min(1, ratio)),
    bloomRefreshEvery: (ratio, outputAddsGlow) => (belowFull(ratio) && outputAddsGlow ? 2 : 1),
    airScale: (ratio) => (software ? 0.25 * Math.min(1, ratio) : null),
    beamQuadrature: software,
  };
}

const SOFTWARE_NAME = /swiftshader|llvmpipe|softpipe|software/i;
// WebKit answers this for every renderer, whatever draws.
const MASKED_NAME = /^apple gpu$/i;

// What draws, from the name the native side found (`told`: WebKit masks the name a page reads,
// so the program's shell asks GL itself) or else from the name the page reads (Chromium gives
// the real one).
export function rendererKind(told: string | null | undefined, read: string | null): RendererKind {
  if (told) return SOFTWARE_NAME.test(told) ? "software" : "gpu";
  if (read === null || MASKED_NAME.test(read.trim())) return "unknown";
  return SOFTWARE_NAME.test(read) ? "software" : "gpu";
}

// The name of what draws a renderer's context as the page can read it, or null.
export function readRendererName(renderer: THREE.WebGLRenderer): string | null {
  const gl = renderer.getContext();
  const info = gl.getExtension("WEBGL_debug_renderer_info");
  const name = gl.getParameter(info ? info.UNMASKED_RENDERER_WEBGL : gl.RENDERER);
  return typeof name === "string" && name !== "" ? name : null;
}

// The policy for the renderer the stage got.
export function policyFor(renderer: THREE.WebGLRenderer, told?: string | null): RendererPolicy {
  return rendererPolicy(rendererKind(told, readRendererName(renderer)));
}

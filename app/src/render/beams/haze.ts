import * as THREE from "three";
import { HAZE_NOISE_SIZE, buildHazeNoise } from "../hazeNoiseData";

// Shader inputs shared by every haze-aware material (one set per page), the shared noise
// texture, and the GLSL of the haze's density and phase.

export const DEFAULT_HAZE_CONTRAST = 0.48 - 0.26 * 0.35;

export const hazeUniforms = {
  uHazeNoise: { value: null as THREE.Data3DTexture | null },
  uHazeDrift1: { value: new THREE.Vector3() },
  uHazeDrift2: { value: new THREE.Vector3() },
  uHazeContrast: { value: DEFAULT_HAZE_CONTRAST },
  uHazeDetail: { value: 1 },
};

export const hazeContrast = (haze: number) => 0.48 - 0.26 * Math.min(1, Math.max(0, haze));

let noise: THREE.Data3DTexture | null = null;
let builder: Worker | null = null;

function noiseTexture(data: Uint8Array, size: number): THREE.Data3DTexture {
  const texture = new THREE.Data3DTexture(data, size, size, size);
  texture.format = THREE.RedFormat;
  texture.type = THREE.UnsignedByteType;
  texture.minFilter = THREE.LinearFilter;
  texture.magFilter = THREE.LinearFilter;
  texture.wrapS = texture.wrapT = texture.wrapR = THREE.RepeatWrapping;
  texture.generateMipmaps = false;
  texture.unpackAlignment = 1;
  texture.needsUpdate = true;
  return texture;
}

function startBuilder(): Worker | null {
  if (typeof Worker === "undefined") return null;
  try {
    return new Worker(new URL("./hazeNoise.worker.ts", import.meta.url), { type: "module" });
  } catch {
    return null;
  }
}

// The page's haze noise, built on first use (in a worker where there is one: until it
// arrives the haze is even, at the noise's mean) and kept for the page.
export const HazeNoise = {
  use(): void {
    if (!noise) {
      builder = startBuilder();
      if (builder) {
        noise = noiseTexture(new Uint8Array([128]), 1);
        const worker = builder;
        worker.onmessage = (event: MessageEvent<Uint8Array>) => {
          worker.terminate();
          if (builder !== worker) return;
          builder = null;
          noise?.dispose();
          noise = noiseTexture(event.data, HAZE_NOISE_SIZE);
          hazeUniforms.uHazeNoise.value = noise;
        };
      } else {
        noise = noiseTexture(buildHazeNoise(), HAZE_NOISE_SIZE);
      }
    }
    hazeUniforms.uHazeNoise.value = noise;
  },
  dispose(): void {
    builder?.terminate();
    builder = null;
    noise?.dispose();
    noise = null;
    hazeUniforms.uHazeNoise.value = null;
  },
};

// Whether a material that reads the haze once takes it as flat (no pattern, no texture read):
// a define, so that a software renderer really skips the read rather than masking it.
export function setHazeFlat(material: THREE.ShaderMaterial, flat: boolean): void {
  if (flat === "HAZE_FLAT" in material.defines) return;
  if (flat) material.defines.HAZE_FLAT = "";
  else delete material.defines.HAZE_FLAT;
  material.needsUpdate = true;
}

export const HAZE_GLSL = /* glsl */ `
uniform highp sampler3D uHazeNoise;
uniform vec3 uHazeDrift1;
uniform vec3 uHazeDrift2;
uniform float uHazeContrast;
uniform float uHazeDetail;

float hazeDensity(vec3 w) {
  float a = (textureLod(uHazeNoise, w * 0.23256 + uHazeDrift1, 0.0).r - 0.502) * 7.97;
  float z = a;
  if (uHazeDetail > 0.5) {
    float b = textureLod(uHazeNoise, w * 0.58824 + uHazeDrift2 + vec3(0.04 * a), 0.0).r - 0.502;
    z = (0.35 * a + 0.65 * 7.97 * b) * 1.35;
  }
  return clamp(1.0 + uHazeContrast * z, 0.05, 2.5);
}

// The haze's density from one read of its pattern, for the beams in closed form; with
// HAZE_FLAT, its mean (the pattern centres on it) without a read.
float hazeDensityOnce(vec3 w) {
#ifdef HAZE_FLAT
  return 1.0;
#else
  float a = (textureLod(uHazeNoise, w * 0.23256 + uHazeDrift1, 0.0).r - 0.502) * 7.97;
  return clamp(1.0 + uHazeContrast * a, 0.05, 2.5);
#endif
}

float hazePhase(float c) {
  float x = 1.1225 - 0.7 * c;
  return 0.8775 / (x * sqrt(x));
}
`;

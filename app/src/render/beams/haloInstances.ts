import * as THREE from "three";
import { InstancedDraw } from "./instancedDraw";
import type { InstanceLayout } from "./instanceLayout";

// Every lens halo of the stage in one instanced draw: the same camera-facing glow as
// lensHalo.ts's, its centre, axis, size and light per instance.

const vertexShader = /* glsl */ `
attribute vec4 iCentre;
attribute vec3 iAxis;
attribute vec4 iColor;
varying vec2 vUv;
varying float vPhase;
flat varying vec4 vColor;
void main() {
  vUv = position.xy;
  vColor = iColor;
  vec3 centre = (modelMatrix * vec4(iCentre.xyz, 1.0)).xyz;
  float forward = max(0.0, dot(normalize(iAxis), normalize(cameraPosition - centre)));
  vPhase = 0.3 + 1.2 * forward * forward * forward;
  float size = iCentre.w;
  vec4 mv = viewMatrix * vec4(centre, 1.0);
  mv.xyz += normalize(-mv.xyz) * min(0.12, 0.4 * size);
  mv.xy += position.xy * size;
  gl_Position = projectionMatrix * mv;
}
`;

const fragmentShader = /* glsl */ `
varying vec2 vUv;
varying float vPhase;
flat varying vec4 vColor;
void main() {
  float r2 = dot(vUv, vUv);
  if (r2 >= 1.0) discard;
  float g = (exp(-6.0 * r2) - 0.0025) * (1.0 - r2);
  float a = vColor.w * vPhase * g;
  a = 0.6 * (1.0 - exp(-a / 0.6));
  gl_FragColor = vec4(vColor.rgb * a, 1.0);
}
`;

// What one halo hands the batch each frame (a LensHalo).
export interface HaloSource {
  readonly shown: boolean;
  readonly centre: THREE.Vector3;
  readonly axis: THREE.Vector3;
  // The quad's half size, the haze's swell included.
  readonly size: number;
  readonly color: THREE.Color;
  // Gain, intensity and the haze's share together.
  readonly strength: number;
}

const FIELDS = { iCentre: 4, iAxis: 3, iColor: 4 } as const;
type Field = keyof typeof FIELDS;

function writeHalo(layout: InstanceLayout<Field>, halo: HaloSource): void {
  if (!halo.shown || halo.strength <= 0) return;
  const i = layout.push();
  layout.put("iCentre", i, halo.centre.x, halo.centre.y, halo.centre.z, halo.size);
  layout.put("iAxis", i, halo.axis.x, halo.axis.y, halo.axis.z);
  layout.putLight("iColor", i, halo.color, halo.strength);
}

export class HaloInstances {
  private readonly draw = new InstancedDraw("lens halos", new THREE.PlaneGeometry(2, 2), { vertexShader, fragmentShader }, FIELDS, 11);

  get mesh(): THREE.Mesh {
    return this.draw.mesh;
  }

  sync(sources: Iterable<HaloSource>): void {
    this.draw.pack(sources, writeHalo);
  }

  dispose(): void {
    this.draw.dispose();
  }
}

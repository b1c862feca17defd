import * as THREE from "three";
import { PROXY_LAYER } from "../partBatches";
import type { HaloSource } from "./haloInstances";

// The glow on a lens: a camera-facing quad that shares its beam's colour, intensity and haze.
// Its mesh carries its place and whether it shows, but is not drawn itself: every halo of the
// stage is drawn in one call (haloInstances.ts), which reads it as a source.

const vertexShader = /* glsl */ `
uniform vec3 uAxis;
uniform float uSize;
uniform float uHaze;
varying vec2 vUv;
varying float vPhase;
void main() {
  vUv = position.xy;
  vec3 centre = (modelMatrix * vec4(0.0, 0.0, 0.0, 1.0)).xyz;
  float forward = max(0.0, dot(normalize(uAxis), normalize(cameraPosition - centre)));
  vPhase = 0.3 + 1.2 * forward * forward * forward;
  float size = uSize * (0.55 + 0.9 * uHaze);
  vec4 mv = viewMatrix * vec4(centre, 1.0);
  mv.xyz += normalize(-mv.xyz) * min(0.12, 0.4 * size);
  mv.xy += position.xy * size;
  gl_Position = projectionMatrix * mv;
}
`;

const fragmentShader = /* glsl */ `
uniform vec3 uColor;
uniform float uIntensity;
uniform float uHaze;
uniform float uGain;
varying vec2 vUv;
varying float vPhase;
void main() {
  float r2 = dot(vUv, vUv);
  if (r2 >= 1.0) discard;
  float g = (exp(-6.0 * r2) - 0.0025) * (1.0 - r2);
  float a = uGain * uIntensity * sqrt(max(uHaze, 0.0)) * vPhase * g;
  a = 0.6 * (1.0 - exp(-a / 0.6));
  gl_FragColor = vec4(uColor * a, 1.0);
}
`;

export class LensHalo implements HaloSource {
  readonly mesh: THREE.Mesh<THREE.PlaneGeometry, THREE.ShaderMaterial>;

  constructor(beam: THREE.ShaderMaterial, gain: number, size: number) {
    const material = new THREE.ShaderMaterial({
      uniforms: {
        uColor: beam.uniforms.uColor,
        uIntensity: beam.uniforms.uIntensity,
        uHaze: beam.uniforms.uHaze,
        uGain: { value: gain },
        uSize: { value: size },
        uAxis: { value: new THREE.Vector3(0, -1, 0) },
      },
      vertexShader,
      fragmentShader,
      blending: THREE.AdditiveBlending,
      transparent: true,
      depthWrite: false,
      side: THREE.DoubleSide,
    });
    this.mesh = new THREE.Mesh(new THREE.PlaneGeometry(2, 2), material);
    this.mesh.renderOrder = 11;
    this.mesh.frustumCulled = false;
    this.mesh.visible = false;
    this.mesh.layers.set(PROXY_LAYER);
    this.mesh.raycast = () => {};
    this.mesh.userData.halo = this;
  }

  get shown(): boolean {
    return this.mesh.visible;
  }

  // In world space: the halo hangs in the stage's world group.
  get centre(): THREE.Vector3 {
    return this.mesh.position;
  }

  get axis(): THREE.Vector3 {
    return this.mesh.material.uniforms.uAxis.value;
  }

  get size(): number {
    const u = this.mesh.material.uniforms;
    return u.uSize.value * (0.55 + 0.9 * u.uHaze.value);
  }

  get color(): THREE.Color {
    return this.mesh.material.uniforms.uColor.value;
  }

  get strength(): number {
    const u = this.mesh.material.uniforms;
    return u.uGain.value * u.uIntensity.value * Math.sqrt(Math.max(u.uHaze.value, 0));
  }

  setCenter(centre: THREE.Vector3, axis: THREE.Vector3, size?: number): void {
    this.mesh.position.copy(centre);
    this.mesh.material.uniforms.uAxis.value.copy(axis);
    if (size !== undefined) this.mesh.material.uniforms.uSize.value = size;
  }

  dispose(): void {
    this.mesh.removeFromParent();
    this.mesh.geometry.dispose();
    this.mesh.material.dispose();
  }
}

import * as THREE from "three";
import { HAZE_GLSL, hazeUniforms } from "./haze";
import { LensHalo } from "./lensHalo";
import type { AirGlow } from "./airGlow";
import { PROXY_LAYER } from "../partBatches";
import type { ConeSource } from "./coneInstances";

// A cheap surface beam (uplights, derbies, fan lights): an open cone shaded by how squarely
// it faces the camera, fading along its length, with the haze drifting through it. Its mesh
// carries its place and whether it shows, but every cone of the stage is drawn in one call
// (coneInstances.ts), which finds it through its halo (hung in the world group).

const vertexShader = /* glsl */ `
varying vec3 vWorld;
varying vec3 vNormal;
varying float vAlong;
varying float vRadius;
uniform float uLength;
uniform float uStart;
uniform float uTan;
void main() {
  vAlong = position.y / uLength;
  vRadius = uStart + uTan * position.y;
  vec4 w = modelMatrix * vec4(position, 1.0);
  vWorld = w.xyz;
  vNormal = normalize(mat3(modelMatrix) * normal);
  gl_Position = projectionMatrix * viewMatrix * w;
}
`;

const fragmentShader = /* glsl */ `
${HAZE_GLSL}
uniform vec3 uColor;
uniform float uIntensity;
uniform float uHaze;
uniform vec3 uAxis;
varying vec3 vWorld;
varying vec3 vNormal;
varying float vAlong;
varying float vRadius;
void main() {
  vec3 toCam = normalize(cameraPosition - vWorld);
  float facing = abs(dot(normalize(vNormal), toCam));
  float edge = pow(facing, 2.2);
  float along = pow(max(1.0 - vAlong, 0.0), 1.7) * smoothstep(0.0, 0.05, vAlong);
  float a = uIntensity * uHaze * edge * along;
  float inward = gl_FrontFacing ? -1.0 : 1.0;
  vec3 inside = vWorld + inward * toCam * vRadius * facing;
  a *= 0.5 * (hazeDensity(vWorld) + hazeDensity(inside));
  a *= hazePhase(dot(normalize(uAxis), toCam));
  gl_FragColor = vec4(uColor * a, 1.0);
}
`;

export class ConeBeam implements ConeSource {
  readonly mesh: THREE.Mesh<THREE.CylinderGeometry, THREE.ShaderMaterial>;
  readonly material: THREE.ShaderMaterial;
  readonly halo: LensHalo;
  private readonly axis = new THREE.Vector3();
  private readonly third = new THREE.Vector3();

  constructor(
    private readonly air: AirGlow | null,
    halfAngleDeg: number,
    readonly length: number,
    readonly startRadius = 0.04,
  ) {
    const tan = Math.tan((halfAngleDeg * Math.PI) / 180);
    const geometry = new THREE.CylinderGeometry(startRadius + tan * length, startRadius, length, 40, 1, true);
    geometry.translate(0, length / 2, 0);
    this.material = new THREE.ShaderMaterial({
      uniforms: {
        ...hazeUniforms,
        uColor: { value: new THREE.Color() },
        uIntensity: { value: 0 },
        uHaze: { value: 0 },
        uAxis: { value: new THREE.Vector3(0, 1, 0) },
        uLength: { value: length },
        uStart: { value: startRadius },
        uTan: { value: tan },
      },
      vertexShader,
      fragmentShader,
      blending: THREE.AdditiveBlending,
      transparent: true,
      depthWrite: false,
      side: THREE.DoubleSide,
    });
    this.mesh = new THREE.Mesh(geometry, this.material);
    this.mesh.renderOrder = 10;
    this.mesh.frustumCulled = false;
    this.mesh.visible = false;
    this.halo = new LensHalo(this.material, 0.9, Math.max(0.03, 7 * startRadius));
    this.mesh.layers.set(PROXY_LAYER);
    this.halo.mesh.userData.cone = this;
  }

  // Shown when it and every ancestor are visible and it hangs in a scene.
  get shown(): boolean {
    let top: THREE.Object3D = this.mesh;
    for (let o: THREE.Object3D | null = this.mesh; o; o = o.parent) {
      if (!o.visible) return false;
      top = o;
    }
    return (top as THREE.Scene).isScene === true;
  }

  get matrix(): THREE.Matrix4 {
    return this.mesh.matrixWorld;
  }

  get color(): THREE.Color {
    return this.material.uniforms.uColor.value;
  }

  get strength(): number {
    return this.material.uniforms.uIntensity.value * this.material.uniforms.uHaze.value;
  }

  get spread(): number {
    return this.material.uniforms.uTan.value;
  }

  set(color: THREE.Color, intensity: number, haze: number): void {
    const u = this.material.uniforms;
    u.uColor.value.copy(color);
    u.uIntensity.value = intensity;
    u.uHaze.value = haze;
    const visible = intensity > 0.001 && haze > 0.001;
    this.mesh.visible = visible;
    this.halo.mesh.visible = intensity > 0.001;
    // World axis and the lens centre follow the mesh.
    this.mesh.updateWorldMatrix(true, false);
    this.axis.set(0, 1, 0).transformDirection(this.mesh.matrixWorld);
    u.uAxis.value.copy(this.axis);
    this.third.setFromMatrixPosition(this.mesh.matrixWorld);
    this.halo.setCenter(this.third, this.axis);
    if (visible) {
      this.third.addScaledVector(this.axis, this.length / 3);
      const power = intensity * Math.min(1, (this.startRadius / 0.04) ** 2);
      this.air?.add(color.r, color.g, color.b, power, this.third.x, this.third.y, this.third.z, this.length / 3);
    }
  }

  dispose(): void {
    this.mesh.removeFromParent();
    this.mesh.geometry.dispose();
    this.material.dispose();
    this.halo.dispose();
  }
}

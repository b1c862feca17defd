import * as THREE from "three";
import { LensHalo, type HaloLight } from "./lensHalo";
import type { AirGlow } from "./airGlow";
import { PROXY_LAYER, PROXY_MATERIAL } from "../partBatches";
import type { ConeSource } from "./coneInstances";

// A cheap surface beam (uplights, derbies, fan lights), drawn as coneInstances.ts shades it.
// Its mesh carries its place and whether it shows, but every cone of the stage is drawn in one
// call (coneInstances.ts), which finds it through its halo (hung in the world group).

export class ConeBeam implements ConeSource {
  readonly mesh: THREE.Mesh<THREE.CylinderGeometry, THREE.Material>;
  readonly halo: LensHalo;
  // The cone's widening per metre.
  readonly spread: number;
  // Shared with its halo.
  private readonly light: HaloLight = { uColor: { value: new THREE.Color() }, uIntensity: { value: 0 }, uHaze: { value: 0 } };
  private readonly axis = new THREE.Vector3();
  private readonly third = new THREE.Vector3();

  constructor(
    private readonly air: AirGlow | null,
    halfAngleDeg: number,
    readonly length: number,
    readonly startRadius = 0.04,
  ) {
    this.spread = Math.tan((halfAngleDeg * Math.PI) / 180);
    const geometry = new THREE.CylinderGeometry(startRadius + this.spread * length, startRadius, length, 40, 1, true);
    geometry.translate(0, length / 2, 0);
    this.mesh = new THREE.Mesh(geometry, PROXY_MATERIAL);
    this.mesh.frustumCulled = false;
    this.mesh.visible = false;
    this.mesh.layers.set(PROXY_LAYER);
    this.halo = new LensHalo(this.light, 0.9, Math.max(0.03, 7 * startRadius));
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
    return this.light.uColor.value;
  }

  get intensity(): number {
    return this.light.uIntensity.value;
  }

  get strength(): number {
    return this.light.uIntensity.value * this.light.uHaze.value;
  }

  // `parentPlaced`: the caller has brought the parent's world matrix up to date this frame, so
  // only the cone's own is composed (a derby's dozens of cones share one body).
  set(color: THREE.Color, intensity: number, haze: number, parentPlaced = false): void {
    const u = this.light;
    u.uColor.value.copy(color);
    u.uIntensity.value = intensity;
    u.uHaze.value = haze;
    const visible = intensity > 0.001 && haze > 0.001;
    this.mesh.visible = visible;
    this.halo.mesh.visible = intensity > 0.001;
    // Dark, neither it nor its halo is drawn: where it points can wait until it lights (most
    // of a derby's beams at any moment).
    if (!this.halo.mesh.visible) return;
    // World axis and the lens centre follow the mesh.
    if (parentPlaced) this.mesh.updateMatrixWorld();
    else this.mesh.updateWorldMatrix(true, false);
    this.axis.set(0, 1, 0).transformDirection(this.mesh.matrixWorld);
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
    this.halo.dispose();
  }
}

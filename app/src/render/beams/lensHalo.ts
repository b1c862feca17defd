import * as THREE from "three";
import { PROXY_LAYER, PROXY_MATERIAL } from "../partBatches";
import type { HaloSource } from "./haloInstances";

// The glow on a lens: a camera-facing quad that shares its beam's colour, intensity and haze.
// Its mesh carries its place and whether it shows, but is not drawn itself: every halo of the
// stage is drawn in one call (haloInstances.ts), which reads it as a source.

// The light a halo shares with its beam (the beam's own uniforms, where the beam has them).
export interface HaloLight {
  readonly uColor: { value: THREE.Color };
  readonly uIntensity: { value: number };
  readonly uHaze: { value: number };
}

export class LensHalo implements HaloSource {
  readonly mesh: THREE.Mesh<THREE.PlaneGeometry, THREE.Material>;
  readonly axis = new THREE.Vector3(0, -1, 0);
  private baseSize: number;

  constructor(
    private readonly light: HaloLight,
    private readonly gain: number,
    size: number,
  ) {
    this.baseSize = size;
    this.mesh = new THREE.Mesh(new THREE.PlaneGeometry(2, 2), PROXY_MATERIAL);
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

  // The quad's half size: the haze swells it.
  get size(): number {
    return this.baseSize * (0.55 + 0.9 * this.light.uHaze.value);
  }

  get color(): THREE.Color {
    return this.light.uColor.value;
  }

  get strength(): number {
    return this.gain * this.light.uIntensity.value * Math.sqrt(Math.max(this.light.uHaze.value, 0));
  }

  setCenter(centre: THREE.Vector3, axis: THREE.Vector3, size?: number): void {
    this.mesh.position.copy(centre);
    // Its matrices follow at once (it is never turned or scaled): the stage's world group,
    // where it hangs, is passed by in the scene's walk of matrices.
    this.mesh.matrix.setPosition(centre);
    this.mesh.matrixWorld.setPosition(centre);
    this.axis.copy(axis);
    if (size !== undefined) this.baseSize = size;
  }

  dispose(): void {
    this.mesh.removeFromParent();
    this.mesh.geometry.dispose();
  }
}

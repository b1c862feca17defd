import * as THREE from "three";
import { TransformControls } from "three/examples/jsm/controls/TransformControls.js";
import type { GizmoTool } from "./editCallbacks";

// The transform gizmo: three's transform controls moving a proxy that stands where the
// selected item stands. Which handles show depends on what is selected (a light on a truss
// only slides along it; liftable objects also move up and down; uplights and effects tilt).

export const GIZMO_SIZE = 0.8;
export const DEFAULT_SNAP = { step: 0.05, angleDeg: 5 };
const AXIS_COLOR = 0xb7d8f4;
const HOT_COLOR = 0x15b8e8;

export interface HandleSet {
  x: boolean;
  y: boolean;
  z: boolean;
  // Moves along the item's own axes (a light on a truss slides along the truss).
  local: boolean;
}

export class SelectionGizmo {
  readonly controls: TransformControls;
  readonly proxy = new THREE.Object3D();
  private tool: GizmoTool = "translate";

  constructor(camera: THREE.Camera, canvas: HTMLCanvasElement, scene: THREE.Scene) {
    this.controls = new TransformControls(camera, canvas);
    this.controls.setSize(GIZMO_SIZE);
    this.controls.setColors(AXIS_COLOR, AXIS_COLOR, AXIS_COLOR, HOT_COLOR);
    this.controls.showXY = false;
    this.controls.showYZ = false;
    this.controls.showXYZE = false;
    this.setSnap(DEFAULT_SNAP.step, DEFAULT_SNAP.angleDeg);
    this.proxy.name = "gizmo-proxy";
    scene.add(this.proxy, this.controls.getHelper());
    this.controls.getHelper().traverse((o) => (o.renderOrder = 20));
  }

  setTool(tool: GizmoTool): void {
    this.tool = tool;
    this.controls.setMode(tool);
  }

  setSnap(step: number, angleDeg: number): void {
    this.controls.setTranslationSnap(step > 0 ? step : null);
    this.controls.setRotationSnap(angleDeg > 0 ? THREE.MathUtils.degToRad(angleDeg) : null);
  }

  // Puts the proxy on the item and shows the handles it allows (null hides the gizmo).
  attach(at: { position: THREE.Vector3; quaternion: THREE.Quaternion } | null, handles: HandleSet | null): void {
    if (!at || !handles || (!handles.x && !handles.y && !handles.z)) {
      this.controls.detach();
      return;
    }
    this.proxy.position.copy(at.position);
    this.proxy.quaternion.copy(at.quaternion);
    this.proxy.updateMatrixWorld(true);
    this.controls.showX = handles.x;
    this.controls.showY = handles.y;
    this.controls.showZ = handles.z;
    // The floor handle moves x and z together, only where both are allowed.
    this.controls.showXZ = this.tool === "translate" && handles.x && handles.z;
    this.controls.setSpace(handles.local || this.tool === "rotate" ? "local" : "world");
    this.controls.attach(this.proxy);
  }

  get attached(): boolean {
    return this.controls.object !== undefined;
  }

  get dragging(): boolean {
    return this.controls.dragging;
  }

  // The axis handle under the pointer, or null.
  get axis(): string | null {
    return this.controls.axis;
  }

  // Which of x, y and z have handles now.
  shownHandles(): { x: boolean; y: boolean; z: boolean } | null {
    if (!this.attached) return null;
    return { x: this.controls.showX, y: this.controls.showY, z: this.controls.showZ };
  }

  // Page point of a handle's pick shape (for tests driving the gizmo with a real pointer).
  handlePoint(name: string, camera: THREE.Camera, rect: DOMRect): { x: number; y: number } | null {
    const gizmo = (this.controls as unknown as { _gizmo: { picker: Record<string, THREE.Object3D> } })._gizmo;
    this.controls.getHelper().updateMatrixWorld(true);
    let mesh: THREE.Mesh | null = null as THREE.Mesh | null;
    gizmo.picker[this.tool].traverse((o) => {
      if (o.name === name && !mesh) mesh = o as THREE.Mesh;
    });
    if (!mesh) return null;
    // The pick shapes' offsets are baked into their geometry: take the middle of the shape, or
    // for a ring (centred on the gizmo) one of its vertices.
    const geometry = mesh.geometry;
    if (!geometry.boundingBox) geometry.computeBoundingBox();
    const local =
      geometry.type === "TorusGeometry"
        ? new THREE.Vector3().fromBufferAttribute(geometry.getAttribute("position") as THREE.BufferAttribute, 0)
        : geometry.boundingBox!.getCenter(new THREE.Vector3());
    const p = mesh.localToWorld(local).project(camera);
    return { x: rect.left + ((p.x + 1) / 2) * rect.width, y: rect.top + ((1 - p.y) / 2) * rect.height };
  }

  dispose(): void {
    this.controls.detach();
    this.controls.getHelper().removeFromParent();
    this.proxy.removeFromParent();
    this.controls.dispose();
  }
}

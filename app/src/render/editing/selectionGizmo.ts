import * as THREE from "three";
import { TransformControls } from "three/examples/jsm/controls/TransformControls.js";
import type { GizmoTool } from "./editCallbacks";
import { GizmoHandles, type HandleFrame, type HandleState } from "./gizmoHandles";
import { buttonCentre, knobCentre, pickHandle, visibleHandles, type HandleName, type HandleView } from "./gizmoHandleShapes";

// The transform gizmo: three's transform controls moving a proxy that stands where the
// selected item stands, drawn and picked with handles of our own (three's own stay hidden;
// its drag planes and snapping do the moving). Which handles show depends on what is selected
// (a light on a truss only slides along it; liftable objects also move up and down; uplights
// and effects tilt).
//
// Three's controls are made when the gizmo is first put on an item: making them builds three's
// own handles, never drawn, which held the page's thread 60-120 ms of a start without a GPU.

export const GIZMO_SIZE = 0.8;
export const DEFAULT_SNAP = { step: 0.05, angleDeg: 5 };

export interface HandleSet {
  x: boolean;
  y: boolean;
  z: boolean;
  // Moves along the item's own axes (a light on a truss slides along the truss).
  local: boolean;
}

type Pointer = { x: number; y: number } | null;

// What the controls tell their listeners.
export type GizmoEvent = "dragging-changed" | "mouseDown" | "objectChange" | "mouseUp" | "change";

// Three's controls with our pick shapes in place of its own.
class HandleControls extends TransformControls {
  pick: (pointer: { x: number; y: number }) => HandleName | null = () => null;

  override pointerHover(pointer: Pointer): void {
    if (this.object === undefined || this.dragging) return;
    this.axis = pointer ? this.pick(pointer) : null;
  }
}

const _ndc = new THREE.Vector2();
const _raycaster = new THREE.Raycaster();
const _inverse = new THREE.Quaternion();

export class SelectionGizmo {
  // What the gizmo draws over the picture: our handles, and three's controls' own root once
  // they are made (it brings their state up to date each frame; nothing of it is drawn).
  readonly root = new THREE.Group();
  readonly proxy = new THREE.Object3D();
  private readonly handles: GizmoHandles;
  private made: HandleControls | null = null;
  private tool: GizmoTool = "translate";
  private snap = DEFAULT_SNAP;
  private enabled = true;
  private floor = false;
  private readonly listeners: [GizmoEvent, (event: object) => void][] = [];
  // After three's controls are made: they listen to the canvas from then on, and whoever must
  // hear a press after them (to know whether it took a handle) listens again.
  onControlsMade: () => void = () => {};

  constructor(
    private readonly camera: THREE.Camera,
    private readonly canvas: HTMLCanvasElement,
    scene: THREE.Scene,
  ) {
    this.proxy.name = "gizmo-proxy";
    this.root.name = "gizmo";
    // Shown only while on an item, as three's own root is: hidden, the scene's programs leave
    // the handles to the marks', drawn onto the canvas.
    this.root.visible = false;
    this.handles = new GizmoHandles(() => this.state());
    this.root.add(this.handles);
    scene.add(this.proxy, this.root);
  }

  // Three's controls, made on first use.
  private get controls(): HandleControls {
    if (this.made) return this.made;
    const controls = new HandleControls(this.camera, this.canvas);
    this.made = controls;
    controls.setSize(GIZMO_SIZE);
    controls.pick = (pointer) => this.pick(pointer);
    controls.setMode(this.tool);
    controls.enabled = this.enabled;
    this.applySnap(controls);
    // Three's own handles are never drawn: ours are, and are picked, instead.
    (controls as unknown as { _gizmo: THREE.Object3D })._gizmo.visible = false;
    this.root.add(controls.getHelper());
    for (const [type, listener] of this.listeners) controls.addEventListener(type, listener);
    this.onControlsMade();
    return controls;
  }

  // Listens to the controls' drags (now or once they are made).
  listen(type: GizmoEvent, listener: (event: object) => void): void {
    this.listeners.push([type, listener]);
    this.made?.addEventListener(type, listener);
  }

  // Off while something else takes the pointer (placing an item).
  setEnabled(enabled: boolean): void {
    this.enabled = enabled;
    if (this.made) this.made.enabled = enabled;
  }

  setTool(tool: GizmoTool): void {
    this.tool = tool;
    this.made?.setMode(tool);
  }

  setSnap(step: number, angleDeg: number): void {
    this.snap = { step, angleDeg };
    if (this.made) this.applySnap(this.made);
  }

  private applySnap(controls: HandleControls): void {
    const { step, angleDeg } = this.snap;
    controls.setTranslationSnap(step > 0 ? step : null);
    controls.setRotationSnap(angleDeg > 0 ? THREE.MathUtils.degToRad(angleDeg) : null);
  }

  // The pointer left the canvas: no handle is hot.
  clearHover(): void {
    if (this.made && !this.made.dragging) this.made.axis = null;
  }

  // Whether the gizmo moves along the world's axes (not the item's own).
  get inWorldSpace(): boolean {
    return (this.made?.space ?? "world") === "world";
  }

  // Puts the proxy on the item and shows the handles it allows (null hides the gizmo).
  attach(at: { position: THREE.Vector3; quaternion: THREE.Quaternion } | null, handles: HandleSet | null): void {
    if (!at || !handles || (!handles.x && !handles.y && !handles.z)) {
      this.made?.detach();
      this.root.visible = false;
      return;
    }
    this.proxy.position.copy(at.position);
    this.proxy.quaternion.copy(at.quaternion);
    this.proxy.updateMatrixWorld(true);
    this.controls.showX = handles.x;
    this.controls.showY = handles.y;
    this.controls.showZ = handles.z;
    // The floor handle moves x and z together, only where both are allowed.
    this.floor = handles.x && handles.z;
    this.controls.setSpace(handles.local || this.tool === "rotate" ? "local" : "world");
    this.controls.attach(this.proxy);
    this.root.visible = true;
  }

  get attached(): boolean {
    return this.made?.object !== undefined;
  }

  get dragging(): boolean {
    return this.made?.dragging ?? false;
  }

  // The handle under the pointer or being dragged, or null.
  get axis(): string | null {
    return this.made?.axis ?? null;
  }

  // Which of x, y and z have handles now.
  shownHandles(): { x: boolean; y: boolean; z: boolean } | null {
    const controls = this.made;
    if (!controls?.object) return null;
    return { x: controls.showX, y: controls.showY, z: controls.showZ };
  }

  // Page point of a handle's button, knob or (for "XZ") the floor disc's centre; null when the
  // handle is not shown (for tests driving the gizmo with a real pointer).
  handlePoint(name: string, rect: DOMRect): { x: number; y: number } | null {
    const state = this.state();
    if (!state || !visibleHandles(state.view).includes(name as HandleName)) return null;
    const { view, frame } = state;
    const local = name === "XZ" ? new THREE.Vector3() : view.mode === "translate" ? buttonCentre(name as "X") : knobCentre(name as "X", view.eye);
    const p = local.applyQuaternion(frame.quaternion).multiplyScalar(frame.scale).add(frame.position).project(this.camera);
    return { x: rect.left + ((p.x + 1) / 2) * rect.width, y: rect.top + ((1 - p.y) / 2) * rect.height };
  }

  private pick(pointer: { x: number; y: number }): HandleName | null {
    const state = this.state();
    if (!state) return null;
    _raycaster.setFromCamera(_ndc.set(pointer.x, pointer.y), this.camera);
    const { frame } = state;
    _inverse.copy(frame.quaternion).invert();
    const origin = _raycaster.ray.origin.clone().sub(frame.position).applyQuaternion(_inverse).divideScalar(frame.scale);
    const direction = _raycaster.ray.direction.clone().applyQuaternion(_inverse).normalize();
    return pickHandle(state.view, origin, direction);
  }

  // Where the handles stand and how they face, as three's controls size them.
  private state(): HandleState {
    const controls = this.made;
    const object = controls?.object;
    if (!controls || !object) return null;
    const camera = this.camera as THREE.PerspectiveCamera | THREE.OrthographicCamera;
    camera.updateMatrixWorld();
    object.updateMatrixWorld();
    const position = object.getWorldPosition(new THREE.Vector3());
    const quaternion = controls.space === "local" ? object.getWorldQuaternion(new THREE.Quaternion()) : new THREE.Quaternion();
    const cameraPosition = camera.getWorldPosition(new THREE.Vector3());
    const cameraQuaternion = camera.getWorldQuaternion(new THREE.Quaternion());
    let factor: number;
    const eye = new THREE.Vector3();
    if ((camera as THREE.OrthographicCamera).isOrthographicCamera) {
      const o = camera as THREE.OrthographicCamera;
      factor = (o.top - o.bottom) / o.zoom;
      camera.getWorldDirection(eye).negate();
    } else {
      const p = camera as THREE.PerspectiveCamera;
      factor = position.distanceTo(cameraPosition) * Math.min((1.9 * Math.tan((Math.PI * p.fov) / 360)) / p.zoom, 7);
      eye.copy(cameraPosition).sub(position).normalize();
    }
    const frame: HandleFrame = { position, quaternion, scale: (factor * controls.size) / 4, cameraQuaternion };
    const view: HandleView = {
      mode: this.tool,
      shown: { x: controls.showX, y: controls.showY, z: controls.showZ, floor: this.floor && this.tool === "translate" },
      eye: eye.applyQuaternion(quaternion.clone().invert()),
      dragging: controls.dragging,
    };
    return { view, frame, hot: controls.enabled ? controls.axis : null };
  }

  dispose(): void {
    this.made?.detach();
    this.handles.dispose();
    this.root.removeFromParent();
    this.proxy.removeFromParent();
    this.made?.dispose();
  }
}

import * as THREE from "three";
import type { OrbitControls } from "three/examples/jsm/controls/OrbitControls.js";
import {
  NO_INSETS,
  cameraPresets,
  easeCamera,
  farPlane,
  focusPose,
  framing,
  orbitLimit,
  presetInRoom,
  type Insets,
  type RoomExtent,
  type V3,
} from "../cameras";

// The stage's camera and its orbit: preset views, animated moves, the room's limits, focus on
// a box, and the projection that frames the picture inside the interface around the stage.

export const CAMERA_ANIMATION_MS = 450;

// How far out along its beam a focused fixture's framing reaches.
const FOCUS_BEAM_REACH_M = 2.5;

interface Move {
  from: THREE.Vector3;
  fromTarget: THREE.Vector3;
  to: THREE.Vector3;
  toTarget: THREE.Vector3;
  start: number | null;
}

export interface PageRect {
  left: number;
  top: number;
  width: number;
  height: number;
}

const noop = () => {};

export class StageCamera {
  private move: Move | null = null;
  private interacting = false;
  private moved = false;
  private readonly lastPosition = new THREE.Vector3();
  private readonly lastTarget = new THREE.Vector3();
  private extent: RoomExtent | null = null;
  private width = 1;
  private height = 1;
  private requested: Insets = { ...NO_INSETS };
  private framed: Insets = { ...NO_INSETS };
  private insetsIgnored = false;
  private readonly scratch = new THREE.Vector3();
  // Called when the user takes the camera or the camera is placed (a reveal ends then).
  onTakeover: () => void = noop;
  // Called after the framing changed (host size or insets): overlays placed on the page move.
  onFramingChange: () => void = noop;

  private readonly onStart = () => {
    this.interacting = true;
    this.move = null;
    this.onTakeover();
  };
  private readonly onEnd = () => {
    this.interacting = false;
  };
  private readonly onChange = () => {
    this.moved = true;
  };

  constructor(
    readonly camera: THREE.PerspectiveCamera,
    readonly controls: OrbitControls,
  ) {
    controls.addEventListener("start", this.onStart);
    controls.addEventListener("end", this.onEnd);
    controls.addEventListener("change", this.onChange);
  }

  // ---- The room

  setRoom(extent: RoomExtent): void {
    this.extent = extent;
    this.controls.maxDistance = orbitLimit(extent);
    const far = farPlane(extent);
    if (far !== this.camera.far) {
      this.camera.far = far;
      this.camera.updateProjectionMatrix();
    }
  }

  presetPose(id: string): { position: V3; target: V3 } | null {
    const preset = cameraPresets.find((p) => p.id === id);
    if (!preset) return null;
    return this.extent ? presetInRoom(preset, this.extent) : { position: [...preset.position], target: [...preset.target] };
  }

  // ---- Placing the camera

  setView(id: string): void {
    const pose = this.presetPose(id);
    if (pose) this.animateTo(pose.position, pose.target);
  }

  jumpToView(id: string): void {
    const pose = this.presetPose(id);
    if (pose) this.setCamera(pose.position, pose.target);
  }

  // A pose with a non-finite number is ignored: it would leave the picture empty for good.
  setCamera(position: V3, target: V3): void {
    if (![...position, ...target].every(Number.isFinite) || position.length !== 3 || target.length !== 3) return;
    this.onTakeover();
    this.move = null;
    this.camera.position.set(...position);
    this.controls.target.set(...target);
    this.camera.lookAt(this.controls.target);
    this.moved = true;
  }

  animateTo(position: V3, target: V3): void {
    this.onTakeover();
    this.move = {
      from: this.camera.position.clone(),
      fromTarget: this.controls.target.clone(),
      to: new THREE.Vector3(...position),
      toTarget: new THREE.Vector3(...target),
      start: null,
    };
    this.moved = true;
  }

  // The user is moving the camera.
  get userMoving(): boolean {
    return this.interacting;
  }

  // Where the camera is heading: a running animation's end, else where it is.
  heading(): { position: V3; target: V3 } {
    if (!this.move) return this.cameraPose();
    return { position: this.move.to.toArray() as V3, target: this.move.toTarget.toArray() as V3 };
  }

  get animating(): boolean {
    return this.move !== null;
  }

  cameraPose(): { position: V3; target: V3 } {
    return { position: this.camera.position.toArray(), target: this.controls.target.toArray() };
  }

  get target(): THREE.Vector3 {
    return this.controls.target.clone();
  }

  // Frames a fixture: the box of its body (a 0.3 m cube around its origin when it has none)
  // and the point 2.5 m out along its beam, raised to the floor.
  focusOn(body: THREE.Box3, origin: THREE.Vector3, beam: THREE.Vector3 | null): void {
    const box = body.isEmpty() ? new THREE.Box3().setFromCenterAndSize(origin, new THREE.Vector3(0.3, 0.3, 0.3)) : body.clone();
    if (beam && beam.lengthSq() > 1e-12) {
      const tip = this.scratch.copy(beam).normalize().multiplyScalar(FOCUS_BEAM_REACH_M).add(origin);
      tip.y = Math.max(0, tip.y);
      box.expandByPoint(tip);
    }
    const sphere = box.getBoundingSphere(new THREE.Sphere());
    const pose = focusPose(
      sphere.center.toArray(),
      sphere.radius,
      this.cameraPose(),
      { fovDeg: this.camera.fov, aspect: this.camera.aspect },
      { min: this.controls.minDistance + 0.2, max: this.controls.maxDistance },
    );
    this.animateTo(pose.position, pose.target);
  }

  // ---- Each frame

  // Advances a camera move and the orbit; true when the camera came to rest this frame.
  update(now: number): boolean {
    const m = this.move;
    if (m) {
      if (m.start === null) m.start = now;
      const p = Math.min(1, Math.max(0, now - m.start) / CAMERA_ANIMATION_MS);
      const e = easeCamera(p);
      this.camera.position.lerpVectors(m.from, m.to, e);
      this.controls.target.lerpVectors(m.fromTarget, m.toTarget, e);
      if (p >= 1) this.move = null;
    }
    this.controls.update();
    let rest = false;
    if (this.moved && !this.interacting && !this.move) {
      const still =
        this.camera.position.distanceToSquared(this.lastPosition) < 1e-12 &&
        this.controls.target.distanceToSquared(this.lastTarget) < 1e-12;
      if (still) {
        this.moved = false;
        rest = true;
      }
    }
    this.lastPosition.copy(this.camera.position);
    this.lastTarget.copy(this.controls.target);
    return rest;
  }

  // ---- Framing

  resize(width: number, height: number): void {
    this.width = Math.max(1, width);
    this.height = Math.max(1, height);
    this.applyProjection();
  }

  setInsets(insets: Insets): void {
    this.requested = { left: insets.left, right: insets.right, top: insets.top, bottom: insets.bottom };
    this.applyProjection();
  }

  // Show mode films the whole canvas: insets count as 0 meanwhile.
  setInsetsIgnored(ignored: boolean): void {
    if (ignored === this.insetsIgnored) return;
    this.insetsIgnored = ignored;
    this.applyProjection();
  }

  get framedInsets(): Insets {
    return { ...this.framed };
  }

  applyProjection(): void {
    const f = framing(this.width, this.height, this.insetsIgnored ? NO_INSETS : this.requested);
    this.framed = f.insets;
    const camera = this.camera;
    if (f.full) {
      camera.clearViewOffset();
      camera.aspect = this.width / this.height;
    } else {
      // A view the size of the inner rectangle, shifted so it lands there on the whole canvas.
      camera.aspect = f.inner.width / f.inner.height;
      camera.setViewOffset(f.inner.width, f.inner.height, -f.inner.x, -f.inner.y, this.width, this.height);
    }
    camera.updateProjectionMatrix();
    const speed = this.height / f.inner.height;
    this.controls.rotateSpeed = speed;
    this.controls.panSpeed = speed;
    this.onFramingChange();
  }

  // Page coordinates of a stage point drawn on a canvas at this rectangle.
  pageOf(point: THREE.Vector3, rect: PageRect): { x: number; y: number } {
    const p = this.scratch.copy(point).project(this.camera);
    return { x: rect.left + ((p.x + 1) / 2) * rect.width, y: rect.top + ((1 - p.y) / 2) * rect.height };
  }

  dispose(): void {
    this.move = null;
    this.controls.removeEventListener("start", this.onStart);
    this.controls.removeEventListener("end", this.onEnd);
    this.controls.removeEventListener("change", this.onChange);
  }
}

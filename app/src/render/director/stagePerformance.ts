import * as THREE from "three";
import type { OrbitControls } from "three/examples/jsm/controls/OrbitControls.js";
import type { StageCamera } from "../camera/stageCamera";
import type { V3 } from "../cameras";
import { DmxHitDetector, dmxTotal } from "./revealCurve";
import { RevealRun } from "./revealRun";
import { poseAlong, ShowDirector, type Pose, type StageFraming } from "./showDirector";

// The stage's two camera performances: the reveal (dark, a close view of the rig, then light
// and haze swell on the music's drop while the camera pushes back to the front view) and show
// mode (the camera handed to the director, cutting on musical hits).

export interface PerformanceHost {
  camera: THREE.PerspectiveCamera;
  controls: OrbitControls;
  cam: StageCamera;
  setExposure(exposure: number): void;
  setBloom(factor: number): void;
  dmx: { version: number; universes: Map<number, { data: Uint8Array; length: number }> };
  // The user is dragging, orbiting or drawing a selection box.
  interacting(): boolean;
  // The boxes of the visible fixtures' meshes.
  fixtureBoxes(): THREE.Box3[];
  framing(): StageFraming;
  aspect(): number;
  onRevealEnd(): void;
}


export class StagePerformance {
  private run: RevealRun | null = null;
  private close: Pose | null = null;
  private end: Pose | null = null;
  private show: { directed: boolean; position: V3; target: V3; fov: number; polar: number; damping: boolean; enabled: boolean } | null = null;
  private director: ShowDirector | null = null;
  private directorStarted = false;
  private showVersion = -1;
  private readonly showHits = new DmxHitDetector();
  private readonly scratch: Pose = { position: new THREE.Vector3(), target: new THREE.Vector3(), fov: 50 };
  // What the haze of every beam and the air is multiplied by this frame.
  hazeFactor = 1;

  constructor(
    private readonly host: PerformanceHost,
    private readonly random: () => number = Math.random,
  ) {}

  private readonly onInput = () => this.endReveal();

  reveal(moveCamera: boolean): void {
    this.endReveal();
    this.run = new RevealRun(moveCamera);
    if (typeof window !== "undefined") for (const type of ["pointerdown", "wheel", "keydown"]) window.addEventListener(type, this.onInput, true);
  }

  get revealing(): boolean {
    return this.run !== null;
  }

  // Ends a reveal at once: full exposure, bloom and haze.
  endReveal(): void {
    if (!this.run) return;
    this.run = null;
    this.close = this.end = null;
    if (typeof window !== "undefined") for (const type of ["pointerdown", "wheel", "keydown"]) window.removeEventListener(type, this.onInput, true);
    this.host.setExposure(1);
    this.host.setBloom(1);
    this.hazeFactor = 1;
  }

  setShowMode(on: boolean, directed = true): void {
    const { cam, camera, controls } = this.host;
    if (on) {
      this.endReveal();
      if (!this.show) {
        const pose = cam.heading();
        this.show = { directed, ...pose, fov: camera.fov, polar: controls.maxPolarAngle, damping: controls.enableDamping, enabled: controls.enabled };
      }
      this.show.directed = directed;
      controls.maxPolarAngle = 0.95 * Math.PI;
      controls.enableDamping = false;
      controls.enabled = false;
      cam.setInsetsIgnored(true);
      this.director = directed ? new ShowDirector(this.random) : null;
      this.directorStarted = false;
      if (!directed) cam.jumpToView("front");
      return;
    }
    const saved = this.show;
    if (!saved) return;
    this.show = null;
    this.director = null;
    controls.maxPolarAngle = saved.polar;
    controls.enableDamping = saved.damping;
    controls.enabled = saved.enabled;
    cam.setInsetsIgnored(false);
    this.setFov(saved.fov);
    cam.setCamera(saved.position, saved.target);
  }

  get showing(): boolean {
    return this.show !== null;
  }

  // A reveal or a directed show is moving the camera or the light.
  get performing(): boolean {
    return this.run !== null || this.director !== null;
  }

  // A new room: the director starts again at its next frame.
  restartDirector(): void {
    this.directorStarted = false;
  }

  private setFov(fov: number): void {
    if (Math.abs(this.host.camera.fov - fov) <= 1e-4) return;
    this.host.camera.fov = fov;
    this.host.cam.applyProjection();
  }

  private place(position: THREE.Vector3, target: THREE.Vector3): void {
    this.host.camera.position.copy(position);
    this.host.controls.target.copy(target);
    this.host.camera.lookAt(target);
  }

  // One frame of whichever performance runs; `now` in milliseconds.
  step(now: number): void {
    const nowS = now / 1000;
    if (this.run) this.stepReveal(nowS);
    if (this.director) this.stepShow(nowS);
  }

  private stepReveal(nowS: number): void {
    const run = this.run!;
    const host = this.host;
    if (!run.started) {
      if (host.interacting()) return;
      run.begin(nowS);
      if (run.moveCamera) this.planReveal();
    }
    const frame = run.step(nowS, { version: host.dmx.version, total: () => dmxTotal(host.dmx.universes.values()) });
    host.setExposure(frame.exposure);
    host.setBloom(frame.bloom);
    this.hazeFactor = frame.haze;
    if (frame.cut && this.close && this.end) {
      const pose = poseAlong(this.close, this.end, frame.push, true, this.scratch);
      this.place(pose.position, pose.target);
    }
    if (frame.done) {
      const moved = this.close !== null && this.end !== null;
      if (moved) this.place(this.end!.position, this.end!.target);
      this.endReveal();
      if (moved) host.onRevealEnd();
    }
  }

  // The close view of the rig and the front view the push ends at; none without fixtures.
  private planReveal(): void {
    const box = new THREE.Box3();
    for (const b of this.host.fixtureBoxes()) box.union(b);
    const front = this.host.cam.presetPose("front");
    if (box.isEmpty() || !front) return;
    const centre = box.getCenter(new THREE.Vector3());
    const size = box.getSize(new THREE.Vector3());
    const target = new THREE.Vector3(centre.x - 0.08 * size.x, Math.min(2.4, Math.max(1.2, centre.y + 0.6)), centre.z);
    const reach = Math.min(8, Math.max(3, size.length() / 2));
    const position = target.clone().add(new THREE.Vector3(0.52, 0.03, 0.85).normalize().multiplyScalar(reach));
    this.close = { position, target, fov: this.host.camera.fov };
    this.end = { position: new THREE.Vector3(...front.position), target: new THREE.Vector3(...front.target), fov: this.host.camera.fov };
  }

  private stepShow(nowS: number): void {
    const host = this.host;
    const director = this.director!;
    const position = host.camera.position.clone();
    const target = host.controls.target.clone();
    let fov: number;
    if (!this.directorStarted) {
      this.directorStarted = true;
      this.showVersion = host.dmx.version;
      this.showHits.reset();
      fov = director.begin(host.framing(), host.aspect(), nowS, position, target);
    } else {
      let hit = false;
      if (host.dmx.version !== this.showVersion) {
        this.showVersion = host.dmx.version;
        hit = this.showHits.feed(dmxTotal(host.dmx.universes.values()));
      }
      fov = director.update(nowS, hit, host.aspect(), position, target);
    }
    this.place(position, target);
    this.setFov(fov);
  }

  dispose(): void {
    this.endReveal();
  }
}


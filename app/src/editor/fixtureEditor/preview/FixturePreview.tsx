// The fixture editor's turning 3D preview: the stage's own visual of the fixture on a
// grey disc, lit like a bright room, drawn from the quick test's DMX values. It turns
// until the user drags it round. Without WebGL it says so instead.
import { useEffect, useRef, useState } from "react";
import { typedRecently } from "../../../base/ui/keystrokeOrder";
import * as THREE from "three";
import { OrbitControls } from "three/examples/jsm/controls/OrbitControls.js";
import { translate } from "../../../base/i18n";
import type { CompiledMode } from "../../../library/compile";
import { decodeFixture, mapSlots, type AttributeState } from "../../../library/decode";
import type { FixtureProfile } from "../../../library/profile";
import type { FixtureVisual, FrameContext } from "../../../render/fixtureVisual";
import { RoomLights, goboSlotsFor } from "../../../render/lights/roomLights";
import { PartBatches } from "../../../render/partBatches";
import { BeamInstances } from "../../../render/beams/beamInstances";
import { RoomRays } from "../../../render/room/rayCast";
import { createFixtureVisual } from "../../../render/visuals/createFixtureVisual";
import type { ShowFixture } from "../../../show/showDocument";
import { webglAvailable } from "../../../base/ui/webglAvailable";
import { visualKey } from "./visualKey";

const FOV_DEG = 32;
const TURN_DEG_PER_S = 24;
const MAX_STEP_S = 0.1;
const HAZE = 0.3;
const DIRECTION = new THREE.Vector3(0.45, 0.35, 1).normalize();
/** The longest a changed visual waits for an idle moment before it is built anyway. */
const REBUILD_WAIT_MS = 150;

/** Runs `task` once the page is idle (or after `wait` ms); gives a function that cancels it. */
function whenIdle(task: () => void, wait: number): () => void {
  if (typeof window.requestIdleCallback === "function") {
    const handle = window.requestIdleCallback(task, { timeout: wait });
    return () => window.cancelIdleCallback(handle);
  }
  const handle = window.setTimeout(task, 16);
  return () => window.clearTimeout(handle);
}

export interface PreviewLook {
  profile: FixtureProfile;
  mode: CompiledMode;
  values: readonly number[];
  housing?: string;
}

/** The light the visual is configured as: the model's name, at the origin on the floor. */
const previewLight = (look: PreviewLook): ShowFixture => ({
  id: "preview",
  name: look.profile.model,
  fixtureId: look.profile.id,
  modeId: look.mode.def.id,
  universe: 0,
  address: 1,
  position: [0, 0, 0],
  rotation: [0, 0, 0],
  housing: look.housing,
});

class PreviewScene {
  readonly renderer: THREE.WebGLRenderer;
  private readonly scene = new THREE.Scene();
  private readonly camera = new THREE.PerspectiveCamera(FOV_DEG, 1, 0.01, 100);
  private readonly controls: OrbitControls;
  private readonly turntable = new THREE.Group();
  private readonly world = new THREE.Group();
  private readonly parts = new PartBatches();
  private readonly beamInstances = new BeamInstances();
  private readonly lights: RoomLights;
  private readonly disc = new THREE.Mesh(new THREE.CircleGeometry(0.5, 48), new THREE.MeshStandardMaterial({ color: 0x55575f, roughness: 0.9 }));
  private visual: FixtureVisual | null = null;
  /** What the visual was built from; the look it draws keeps that key. */
  private builtKey: string | null = null;
  /** The look drawn: the newest one, or the last one the visual fits while a new visual waits. */
  private drawn: PreviewLook | null = null;
  private cancelRebuild: (() => void) | null = null;
  private state: AttributeState | undefined;
  private turning = true;
  private last = 0;
  private frame = 0;
  private distance = 1;
  private centre = new THREE.Vector3();
  constructor(private readonly host: HTMLElement) {
    this.renderer = new THREE.WebGLRenderer({ antialias: true });
    this.renderer.setPixelRatio(Math.min(2, window.devicePixelRatio || 1));
    this.renderer.toneMapping = THREE.ACESFilmicToneMapping;
    this.renderer.outputColorSpace = THREE.SRGBColorSpace;
    this.renderer.setClearColor(0x3a3c44);
    host.appendChild(this.renderer.domElement);
    this.scene.background = new THREE.Color(0x3a3c44);
    this.scene.add(new THREE.HemisphereLight(0xeef1f8, 0x3a3a40, 3));
    const key = new THREE.DirectionalLight(0xffffff, 4);
    key.position.set(-2, 3, 4);
    const rim = new THREE.DirectionalLight(0xc8d2ff, 2.5);
    rim.position.set(2, 2, -3);
    this.scene.add(key, rim);
    this.lights = new RoomLights(goboSlotsFor(this.renderer.capabilities.maxTextures));
    this.disc.rotation.x = -Math.PI / 2;
    this.turntable.add(this.disc, this.parts.group, this.world, this.beamInstances.group, this.lights.group);
    this.scene.add(this.turntable);
    this.controls = new OrbitControls(this.camera, this.renderer.domElement);
    this.controls.enablePan = false;
    this.controls.enableZoom = false;
    this.controls.maxPolarAngle = 0.49 * Math.PI;
    this.controls.addEventListener("start", () => (this.turning = false));
    this.resize();
    this.last = performance.now();
    this.frame = requestAnimationFrame(this.tick);
  }

  resize(): void {
    const width = Math.max(1, this.host.clientWidth);
    const height = Math.max(1, this.host.clientHeight);
    this.renderer.setSize(width, height);
    this.camera.aspect = width / height;
    this.frameFixture();
  }

  /**
   * Shows a look. A look the visual fits is drawn from the next frame on; one that needs a new
   * visual (other channels, body or lights) gets it once the page is idle, off the edit's way,
   * and the last look the old visual fits is drawn until then.
   */
  show(look: PreviewLook | null): void {
    this.cancelRebuild?.();
    this.cancelRebuild = null;
    if (!look) {
      this.drawn = null;
      return;
    }
    const key = visualKey(look.profile, look.mode);
    if (this.visual && key === this.builtKey) {
      if (this.drawn?.housing !== look.housing) this.visual.configure(previewLight(look));
      this.drawn = look;
      return;
    }
    if (!this.visual) return this.rebuild(look, key);
    this.cancelRebuild = whenIdle(() => {
      this.cancelRebuild = null;
      this.rebuild(look, key);
    }, REBUILD_WAIT_MS);
  }

  private rebuild(look: PreviewLook, key: string): void {
    // The new visual is made before the old one goes, so that the parts both draw keep their
    // merged meshes and materials: a material made again costs a shader compile.
    const old = this.visual;
    const ctx = { air: null, world: this.world, rays: new RoomRays(), parts: this.parts, lights: this.lights };
    this.visual = createFixtureVisual("preview", look.profile, look.mode, ctx);
    if (old) {
      this.turntable.remove(old.root);
      old.dispose();
    }
    this.turntable.add(this.visual.root);
    this.builtKey = key;
    this.drawn = look;
    this.visual.configure(previewLight(look));
    this.frameFixture();
    this.turning = true;
  }

  /** The camera on the visual's box, from the front and a little above. */
  private frameFixture(): void {
    const box = new THREE.Box3();
    this.turntable.updateMatrixWorld(true);
    for (const part of this.visual?.pickables ?? []) box.expandByObject(part);
    if (box.isEmpty()) box.set(new THREE.Vector3(-0.2, 0, -0.2), new THREE.Vector3(0.2, 0.3, 0.2));
    const size = box.getSize(new THREE.Vector3());
    this.centre = box.getCenter(new THREE.Vector3());
    const radius = Math.max(0.05, size.length() / 2);
    const vertical = THREE.MathUtils.degToRad(FOV_DEG);
    const horizontal = 2 * Math.atan(Math.tan(vertical / 2) * this.camera.aspect);
    this.distance = (radius * 1.15) / Math.sin(Math.min(vertical, horizontal) / 2);
    this.camera.near = this.distance / 100;
    this.camera.far = this.distance * 10;
    this.camera.updateProjectionMatrix();
    this.camera.position.copy(this.centre).addScaledVector(DIRECTION, this.distance);
    this.controls.target.copy(this.centre);
    this.controls.minDistance = 0.5 * this.distance;
    this.controls.maxDistance = 2.5 * this.distance;
    this.disc.scale.setScalar(0.9 * Math.max(size.x, size.z, 0.1) * 2);
    this.disc.position.set(this.centre.x, 0.001, this.centre.z);
    this.controls.update();
  }

  private readonly tick = (now: number): void => {
    this.frame = requestAnimationFrame(this.tick);
    // While the user types, the keys come first: a frame drawn without a GPU takes long
    // enough to hold them up, and the turning can wait.
    if (typedRecently()) {
      this.last = now;
      return;
    }
    const dt = Math.min(MAX_STEP_S, Math.max(0, (now - this.last) / 1000));
    this.last = now;
    const look = this.drawn;
    if (this.turning) this.turntable.rotation.y += THREE.MathUtils.degToRad(TURN_DEG_PER_S) * dt;
    if (look && this.visual) {
      this.state = mapSlots(look.mode, look.values, 1, this.state);
      const drawn = decodeFixture(look.profile, look.mode, this.state, now, 1, dt * 1000);
      const ctx: FrameContext = { haze: HAZE, dt, now, camera: this.camera };
      this.visual.update(drawn, ctx);
      this.lights.assign();
    }
    this.controls.update();
    this.turntable.updateMatrixWorld();
    this.parts.sync();
    this.beamInstances.sync(this.world);
    this.renderer.render(this.scene, this.camera);
  };

  private dropVisual(): void {
    if (!this.visual) return;
    this.turntable.remove(this.visual.root);
    this.visual.dispose();
    this.visual = null;
  }

  dispose(): void {
    cancelAnimationFrame(this.frame);
    this.cancelRebuild?.();
    this.dropVisual();
    this.controls.dispose();
    this.parts.dispose();
    this.beamInstances.dispose();
    this.lights.dispose();
    this.disc.geometry.dispose();
    this.disc.material.dispose();
    this.renderer.dispose();
    this.renderer.forceContextLoss();
    this.renderer.domElement.remove();
  }
}

export function FixturePreview({ look }: { look: PreviewLook | null }) {
  const host = useRef<HTMLDivElement>(null);
  const view = useRef<PreviewScene | null>(null);
  const [failed, setFailed] = useState(false);

  useEffect(() => {
    const box = host.current;
    if (!box) return;
    if (!webglAvailable()) return setFailed(true);
    let scene: PreviewScene;
    try {
      scene = new PreviewScene(box);
    } catch {
      return setFailed(true);
    }
    view.current = scene;
    const observer = new ResizeObserver(() => scene.resize());
    observer.observe(box);
    return () => {
      observer.disconnect();
      scene.dispose();
      view.current = null;
    };
  }, []);

  useEffect(() => {
    view.current?.show(look);
  }, [look]);

  return (
    <div className="fixture-preview" ref={host} title={failed ? undefined : translate("Drag to turn it")}>
      {failed && <p className="muted fixture-preview-note">{translate("No 3D preview: WebGL isn't available.")}</p>}
    </div>
  );
}

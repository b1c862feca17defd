import * as THREE from "three";
import { bodyBox } from "../camera/outlines";
import { StageEditing } from "../editing/stageEditing";
import { rayAt } from "../editing/surfacePick";
import { AimingTools } from "../aiming/aimingTools";
import type { AimHost } from "../aiming/aimHost";
import type { EditHost, V3 as EditV3 } from "../editing/editCallbacks";
import type { PanTilt } from "../../library/aim";
import type { OrbitControls } from "three/examples/jsm/controls/OrbitControls.js";
import type { StageCamera } from "../camera/stageCamera";
import type { Outlines } from "../camera/outlines";
import type { StagePerformance } from "../director/stagePerformance";
import type { RoomRays } from "../room/rayCast";
import { editObjectsOf, type Entry, type ObjectLayer } from "./stageTypes";

// What the editor asks of the stage: selecting, placing and moving items (`editing`), aiming
// and measuring marks (`aiming`), identifying and previewing outlines, framing a light, screen
// positions of stage points, aims and landings for the look builds, the reveal and show mode.

// What the editor side needs of the stage view.
export interface EditorHost {
  readonly camera: THREE.PerspectiveCamera;
  readonly canvas: HTMLCanvasElement;
  readonly scene: THREE.Scene;
  readonly controls: OrbitControls;
  readonly rays: RoomRays;
  readonly entries: ReadonlyMap<string, Entry>;
  readonly objectLayer: ObjectLayer | null;
  readonly cam: StageCamera;
  readonly outlines: Outlines;
  readonly performance: StagePerformance;
  invalidate(): void;
}

export class EditorSide {
  // Selecting, placing and moving items on the stage (editing/stageEditing.ts); its callbacks
  // are `editing.callbacks`.
  readonly editing: StageEditing;
  // Point spots, throws and their tag, pins, the grid and measure marks (aiming/aimingTools.ts);
  // its callbacks are `aiming.callbacks`.
  readonly aiming: AimingTools;
  // The editing and aiming marks (gizmo, place and front marks, spots, paths, measures), which
  // the mirror floor leaves out of its reflection.
  readonly marks: THREE.Object3D[] = [];
  private readonly overlay = new THREE.Group();
  private framedAt = new THREE.Matrix4();
  // Each frame's framing, compared with the last one the overlays followed (no allocation per frame).
  private readonly framing = new THREE.Matrix4();

  constructor(private readonly view: EditorHost) {
    // The editing and aiming tools put their page layers (box, tag, pins, chips) beside the canvas.
    this.editing = new StageEditing(this.editHost());
    this.overlay.name = "aiming";
    view.scene.add(this.overlay);
    this.aiming = new AimingTools(this.aimHost());
    this.marks.push(this.overlay, ...this.editing.marks);
    this.editing.spotPress = (e) => this.aiming.press(e);
    this.editing.spotDragging = () => this.aiming.spotDragging;
    this.editing.aimPointerMove = (e) => this.aiming.hoverSpot(e.clientX, e.clientY);
    // A new frame (a resize, new insets) moves every stage point on screen: pins, chips and the
    // tag follow at once, before the next frame is drawn.
    view.cam.onFramingChange = () => this.aiming.framingChanged();
  }

  // Each frame, after the fixtures are updated.
  update(): void {
    this.editing.update();
    this.aiming.update();
    this.followFraming();
  }

  // ---- Framing and screen positions

  // Frames one fixture: its body and the first 2.5 m of its beam.
  focus(id: string): void {
    const entry = this.view.entries.get(id);
    if (!entry) return;
    const root = entry.visual.root;
    const origin = root.getWorldPosition(new THREE.Vector3());
    const tip = entry.visual.beamPoint?.(1, new THREE.Vector3()) ?? null;
    const start = entry.visual.beamPoint?.(0, new THREE.Vector3()) ?? null;
    this.view.cam.focusOn(bodyBox(root), start ?? origin, tip && start ? tip.sub(start) : null);
  }

  // Normalised device coordinates of a stage point.
  ndcOf(x: number, y: number, z: number): [number, number, number] {
    const p = new THREE.Vector3(x, y, z).project(this.view.camera);
    return [p.x, p.y, p.z];
  }

  // Page coordinates of a fixture's origin, or null.
  screenPosition(id: string): { x: number; y: number } | null {
    const entry = this.view.entries.get(id);
    if (!entry) return null;
    return this.view.cam.pageOf(entry.visual.root.getWorldPosition(new THREE.Vector3()), this.view.canvas.getBoundingClientRect());
  }

  // Page coordinates of an object's box centre, or null.
  objectScreenPosition(id: string): { x: number; y: number } | null {
    const root = this.view.objectLayer?.objectRoot?.(id) ?? null;
    if (!root) return null;
    const box = bodyBox(root);
    const centre = box.isEmpty() ? root.getWorldPosition(new THREE.Vector3()) : box.getCenter(new THREE.Vector3());
    return this.view.cam.pageOf(centre, this.view.canvas.getBoundingClientRect());
  }

  // ---- Aims

  // For each light that can aim, the aim that points it at the point.
  aimsToward(point: EditV3, ids: readonly string[]): Map<string, PanTilt> {
    const out = new Map<string, PanTilt>();
    const target = new THREE.Vector3(...point);
    for (const id of ids) {
      const aim = this.view.entries.get(id)?.visual.aimAt?.(target) ?? null;
      if (aim) out.set(id, aim);
    }
    return out;
  }

  // Where each light's beam toward its point would land: the first surface on the way (up to
  // 5 cm past the point), else the point itself.
  landings(aims: Iterable<{ id: string; point: EditV3 }>): Map<string, EditV3> {
    const out = new Map<string, EditV3>();
    for (const { id, point } of aims) {
      const entry = this.view.entries.get(id);
      if (!entry) continue;
      const o = entry.visual.root.getWorldPosition(new THREE.Vector3());
      const d = new THREE.Vector3(...point).sub(o);
      const length = d.length();
      if (length < 1e-9) {
        out.set(id, [...point]);
        continue;
      }
      d.divideScalar(length);
      const limit = length + 0.05;
      const t = this.view.rays.rayDistance([o.x, o.y, o.z], [d.x, d.y, d.z], limit);
      out.set(id, t < limit ? [o.x + d.x * t, o.y + d.y * t, o.z + d.z * t] : [...point]);
    }
    return out;
  }

  // ---- Outlines (camera/outlines.ts)

  // Blinks a fixture's box for 1600 ms; null ends a blink.
  identify(id: string | null): void {
    this.view.invalidate();
    this.view.outlines.identify(id);
  }

  endIdentify(): void {
    this.view.invalidate();
    this.view.outlines.endIdentify();
  }

  // Outlines around the fixtures or objects a pending change would touch.
  setPreview(ids: readonly string[]): void {
    this.view.invalidate();
    this.view.outlines.setPreview(ids);
  }

  // ---- Reveal and show mode (director/stagePerformance.ts)

  reveal(moveCamera: boolean): void {
    this.view.performance.reveal(moveCamera);
    this.view.invalidate();
  }

  setShowMode(on: boolean, directed = true): void {
    this.view.performance.setShowMode(on, directed);
    this.view.invalidate();
  }

  // Pins, chips and the tag sit on stage points: they follow every camera move.
  private followFraming(): void {
    const camera = this.view.camera;
    camera.updateMatrixWorld();
    const m = this.framing.multiplyMatrices(camera.projectionMatrix, camera.matrixWorldInverse);
    if (m.equals(this.framedAt)) return;
    this.framedAt.copy(m);
    this.aiming.framingChanged();
  }

  private aimHost(): AimHost {
    const view = this.view;
    const entries = view.entries;
    return {
      camera: view.camera,
      canvas: view.canvas,
      overlay: this.overlay,
      rays: view.rays,
      controls: view.controls,
      light: (id) => {
        const entry = entries.get(id);
        if (!entry) return null;
        const physical = (entry.def.physical ?? {}) as { panDeg?: number; tiltDeg?: number; beamAngleDeg?: number };
        const wash = entry.def.category === "moving-head-wash";
        return {
          id,
          visual: entry.visual,
          profileBeamDeg: wash ? 5 : (physical.beamAngleDeg ?? 14),
          panDeg: physical.panDeg ?? 540,
          tiltDeg: physical.tiltDeg ?? 270,
        };
      },
      insets: () => view.cam.framedInsets,
      invalidate: () => view.invalidate(),
      rayAt: (x, y) => rayAt(this.editing.host, x, y),
      surfaceUnder: (x, y) => this.editing.surfaceUnder(x, y),
      hidePlaceMark: () => this.editing.hidePlaceMark(),
    };
  }

  private editHost(): EditHost {
    const view = this.view;
    const light = (entry: Entry | undefined) => (entry ? { fixture: entry.fixture, category: entry.def.category, visual: entry.visual } : null);
    const entries = view.entries;
    return {
      camera: view.camera,
      canvas: view.canvas,
      scene: view.scene,
      rays: view.rays,
      controls: view.controls,
      light: (id) => light(entries.get(id)),
      *lights() {
        for (const entry of entries.values()) yield light(entry)!;
      },
      objects: () => editObjectsOf(view.objectLayer),
      orbitTarget: () => view.cam.target,
      orbiting: () => view.cam.userMoving,
      identifying: () => view.outlines.identifying,
      endReveal: () => view.performance.endReveal(),
      invalidate: () => view.invalidate(),
      showSelection: (id, also) => {
        view.outlines.select(id);
        view.outlines.setGroup(also);
        view.invalidate();
      },
    };
  }

  dispose(): void {
    this.editing.dispose();
    this.aiming.dispose();
    this.overlay.removeFromParent();
  }
}

import * as THREE from "three";
import { circularArrowGeometry, doubleChevronGeometry, fourWayChevronGeometry } from "./gizmoGlyphs";
import {
  ARC,
  ARROW,
  FLOOR,
  arcPoint,
  arcSpan,
  axisDirection,
  buttonCentre,
  knobAngle,
  visibleHandles,
  type HandleName,
  type HandleView,
} from "./gizmoHandleShapes";

// The gizmo's handles as drawn: button-ended shafts and a floor disc to move, arcs with knobs
// to turn. Drawn on top of everything, unlit, never fogged or tone mapped; the handle under the
// pointer or being dragged takes the hot colours and, while dragging, the others fade.

const COLORS = {
  shaft: 0xb7d8f4,
  rim: 0x070a10,
  glass: 0x141d2d,
  ring: 0xb7d8f4,
  glyph: 0xc7dcf0,
  hotShaft: 0x15b8e8,
  hotGlass: 0x15b8e8,
  hotRing: 0xa8e6fa,
  hotGlyph: 0x0e131c,
};
const OPACITY = { rim: 0.5, glass: 0.92, hotGlass: 0.95 };
const DIMMED = 0.25;
// Above the other editing marks; within a handle, back to front.
const ORDER = { rim: 30, shaft: 31, glass: 32, ring: 33, glyph: 34 };

type Part = keyof typeof ORDER;

function material(part: Part): THREE.MeshBasicMaterial {
  return new THREE.MeshBasicMaterial({
    depthTest: false,
    depthWrite: false,
    fog: false,
    toneMapped: false,
    transparent: true,
    side: THREE.DoubleSide,
    color: COLORS[part],
    opacity: part === "rim" ? OPACITY.rim : part === "glass" ? OPACITY.glass : 1,
  });
}

function mesh(geometry: THREE.BufferGeometry, mat: THREE.MeshBasicMaterial, part: Part): THREE.Mesh {
  const m = new THREE.Mesh(geometry, mat);
  m.renderOrder = ORDER[part];
  m.raycast = () => {};
  return m;
}

// One handle: its parts in the gizmo's frame and a face that turns to the camera.
class Handle {
  readonly frame = new THREE.Group();
  readonly face = new THREE.Group();
  readonly materials: Record<Part, THREE.MeshBasicMaterial> = {
    rim: material("rim"),
    shaft: material("shaft"),
    glass: material("glass"),
    ring: material("ring"),
    glyph: material("glyph"),
  };
  // The arc's own turn in its plane (rotate handles only).
  readonly arc: THREE.Group | null;

  constructor(
    readonly name: HandleName,
    readonly kind: "arrow" | "floor" | "arc",
    geometries: Geometries,
  ) {
    const m = this.materials;
    if (kind === "arrow") {
      const dir = axisDirection(name as "X" | "Y" | "Z");
      const along = new THREE.Quaternion().setFromUnitVectors(new THREE.Vector3(0, 1, 0), dir);
      for (const [geometry, part] of [[geometries.shaftRim, "rim"], [geometries.shaft, "shaft"]] as const) {
        const s = mesh(geometry, m[part], part);
        s.quaternion.copy(along);
        this.frame.add(s);
      }
      this.addDisc(geometries.button);
      this.arc = null;
    } else if (kind === "floor") {
      // The disc and its ring lie in the gizmo's floor plane; the glyph faces the camera.
      const flat = new THREE.Group();
      flat.rotation.x = -Math.PI / 2;
      flat.add(mesh(geometries.floorGlass, m.glass, "glass"), mesh(geometries.floorRing, m.ring, "ring"));
      this.frame.add(flat);
      this.face.add(mesh(geometries.fourWayChevron, m.glyph, "glyph"));
      this.arc = null;
    } else {
      // Arc geometry lies in the x-y plane from +x; `plane` takes it into the axis' plane as
      // `arcPoint` measures angles there.
      const plane = new THREE.Group();
      if (name === "Y") plane.rotation.x = Math.PI / 2;
      else if (name === "X") plane.rotation.y = -Math.PI / 2;
      this.arc = new THREE.Group();
      const full = name === "Y";
      this.arc.add(
        mesh(full ? geometries.circleRim : geometries.halfRim, m.rim, "rim"),
        mesh(full ? geometries.circle : geometries.half, m.shaft, "shaft"),
      );
      plane.add(this.arc);
      this.frame.add(plane);
      this.addDisc(geometries.knob);
    }
  }

  // A button or knob: a dark rim, a glass disc, a ring and the glyph, facing the camera.
  private addDisc(disc: Disc): void {
    const m = this.materials;
    this.face.add(mesh(disc.rim, m.rim, "rim"), mesh(disc.glass, m.glass, "glass"), mesh(disc.ring, m.ring, "ring"), mesh(disc.glyph, m.glyph, "glyph"));
  }

  paint(hot: boolean, dim: boolean): void {
    const m = this.materials;
    const fade = dim ? DIMMED : 1;
    m.shaft.color.setHex(hot ? COLORS.hotShaft : COLORS.shaft);
    m.glass.color.setHex(hot ? COLORS.hotGlass : COLORS.glass);
    m.ring.color.setHex(hot ? COLORS.hotRing : COLORS.ring);
    m.glyph.color.setHex(hot ? COLORS.hotGlyph : COLORS.glyph);
    m.rim.opacity = OPACITY.rim * fade;
    m.shaft.opacity = fade;
    m.glass.opacity = (hot ? OPACITY.hotGlass : OPACITY.glass) * fade;
    m.ring.opacity = fade;
    m.glyph.opacity = fade;
  }

  dispose(): void {
    for (const m of Object.values(this.materials)) m.dispose();
  }
}

interface Disc {
  rim: THREE.BufferGeometry;
  glass: THREE.BufferGeometry;
  ring: THREE.BufferGeometry;
  glyph: THREE.BufferGeometry;
}

function disc(radius: number, glyph: THREE.BufferGeometry): Disc {
  return {
    rim: new THREE.CircleGeometry(radius, 40),
    glass: new THREE.CircleGeometry(radius * 0.84, 40),
    ring: new THREE.RingGeometry(radius * 0.72, radius * 0.84, 40),
    glyph,
  };
}

interface Geometries {
  shaft: THREE.BufferGeometry;
  shaftRim: THREE.BufferGeometry;
  button: Disc;
  floorGlass: THREE.BufferGeometry;
  floorRing: THREE.BufferGeometry;
  fourWayChevron: THREE.BufferGeometry;
  circle: THREE.BufferGeometry;
  circleRim: THREE.BufferGeometry;
  half: THREE.BufferGeometry;
  halfRim: THREE.BufferGeometry;
  knob: Disc;
}

function shaftGeometry(radius: number): THREE.BufferGeometry {
  const length = ARROW.shaftTo - ARROW.shaftFrom;
  return new THREE.CylinderGeometry(radius, radius, length, 10).translate(0, ARROW.shaftFrom + length / 2, 0);
}

function makeGeometries(): Geometries {
  const b = ARROW.buttonRadius;
  const k = ARC.knobRadius;
  const f = FLOOR.ringRadius;
  const w = FLOOR.ringWidth / 2;
  return {
    shaft: shaftGeometry(ARROW.shaftRadius),
    shaftRim: shaftGeometry(ARROW.rimRadius),
    button: disc(b, doubleChevronGeometry(b * 0.64)),
    floorGlass: new THREE.CircleGeometry(f - w, 48),
    floorRing: new THREE.RingGeometry(f - w, f + w, 48),
    fourWayChevron: fourWayChevronGeometry(f * 0.6),
    circle: new THREE.TorusGeometry(ARC.radius, ARC.tube, 6, 96, Math.PI * 2),
    circleRim: new THREE.TorusGeometry(ARC.radius, ARC.tube * 2, 6, 96, Math.PI * 2),
    half: new THREE.TorusGeometry(ARC.radius, ARC.tube, 6, 48, Math.PI),
    halfRim: new THREE.TorusGeometry(ARC.radius, ARC.tube * 2, 6, 48, Math.PI),
    knob: disc(k, circularArrowGeometry(k * 0.68)),
  };
}

export interface HandleFrame {
  position: THREE.Vector3;
  quaternion: THREE.Quaternion;
  // World metres per gizmo unit.
  scale: number;
  cameraQuaternion: THREE.Quaternion;
}

const _v = new THREE.Vector3();

// What the handles are laid out from each frame, or null when nothing is attached.
export type HandleState = { view: HandleView; frame: HandleFrame; hot: string | null } | null;

export class GizmoHandles extends THREE.Group {
  private readonly geometries = makeGeometries();
  private readonly handles: Handle[];

  constructor(private readonly state: () => HandleState) {
    super();
    this.name = "gizmo-handles";
    const g = this.geometries;
    this.handles = [
      new Handle("X", "arrow", g),
      new Handle("Y", "arrow", g),
      new Handle("Z", "arrow", g),
      new Handle("XZ", "floor", g),
      new Handle("X", "arc", g),
      new Handle("Y", "arc", g),
      new Handle("Z", "arc", g),
    ];
    for (const h of this.handles) this.add(h.frame, h.face);
  }

  override updateMatrixWorld(force?: boolean): void {
    const state = this.state();
    if (state) this.layout(state.view, state.frame, state.hot);
    else this.hide();
    super.updateMatrixWorld(force);
  }

  // Lays the handles out for this frame: which show, where, and in which colours.
  private layout(view: HandleView, frame: HandleFrame, hot: string | null): void {
    const shown = new Set(visibleHandles(view));
    for (const h of this.handles) {
      const visible = shown.has(h.name) && (h.kind === "arc") === (view.mode === "rotate");
      h.frame.visible = visible;
      h.face.visible = visible;
      if (!visible) continue;
      h.frame.position.copy(frame.position);
      h.frame.quaternion.copy(frame.quaternion);
      h.frame.scale.setScalar(frame.scale);
      const axis = h.name === "XZ" ? null : (h.name as "X" | "Y" | "Z");
      if (h.arc && axis) h.arc.rotation.z = arcSpan(axis, view.eye).start;
      // The face: at the button, the knob or the disc's centre, turned to the camera.
      if (h.kind === "arrow" && axis) buttonCentre(axis, _v);
      else if (h.kind === "arc" && axis) arcPoint(axis, knobAngle(axis, view.eye), ARC.radius, _v);
      else _v.set(0, 0, 0);
      h.face.position.copy(_v.applyQuaternion(frame.quaternion).multiplyScalar(frame.scale).add(frame.position));
      h.face.quaternion.copy(frame.cameraQuaternion);
      h.face.scale.setScalar(frame.scale);
      const isHot = hot !== null && hot === h.name;
      h.paint(isHot, view.dragging && !isHot);
    }
  }

  private hide(): void {
    for (const h of this.handles) {
      h.frame.visible = false;
      h.face.visible = false;
    }
  }

  dispose(): void {
    for (const h of this.handles) h.dispose();
    const { button, knob, ...rest } = this.geometries;
    for (const g of [...Object.values(rest), ...Object.values(button), ...Object.values(knob)]) g.dispose();
    this.removeFromParent();
  }
}

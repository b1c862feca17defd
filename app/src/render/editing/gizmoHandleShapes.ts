import * as THREE from "three";

// Where the gizmo's handles lie and which one a pointer ray takes, in the gizmo's own frame
// (its origin on the item, its axes the item's or the world's, lengths in gizmo units that the
// drawing scales with the camera distance). No drawing here: the drawn handles and the
// picking both read these shapes, so what is seen is what is taken.

export type HandleName = "X" | "Y" | "Z" | "XZ";
export type GizmoMode = "translate" | "rotate";

export interface HandleView {
  mode: GizmoMode;
  shown: { x: boolean; y: boolean; z: boolean; floor: boolean };
  // From the gizmo toward the camera, in the gizmo's frame (unit length).
  eye: THREE.Vector3;
  dragging: boolean;
}

export const ARROW = { shaftFrom: 0.15, shaftTo: 0.505, shaftRadius: 0.009, rimRadius: 0.017, button: 0.585, buttonRadius: 0.078 };
export const FLOOR = { ringRadius: 0.12, ringWidth: 0.015 };
export const ARC = { radius: 0.5, tube: 0.008, knobAngle: 0.7, knobRadius: 0.088 };
// Pick shapes are larger than the drawing, so a press a few pixels off still takes a handle.
export const PICK = { arrowRadius: 0.11, arrowMargin: 0.03, floorRadius: 0.15, arcTube: 0.08, knobRadius: 0.12 };
// |axis · view| above this: the axis is seen end-on and its arrow is hidden (about 25°).
export const END_ON = 0.9;

const AXES: Record<"X" | "Y" | "Z", THREE.Vector3> = {
  X: new THREE.Vector3(1, 0, 0),
  Y: new THREE.Vector3(0, 1, 0),
  Z: new THREE.Vector3(0, 0, 1),
};

export function axisDirection(axis: "X" | "Y" | "Z"): THREE.Vector3 {
  return AXES[axis];
}

const shownAxis = (view: HandleView, axis: "X" | "Y" | "Z") => view.shown[axis.toLowerCase() as "x" | "y" | "z"];

// The handles drawn (and taken) now.
export function visibleHandles(view: HandleView): HandleName[] {
  const out: HandleName[] = [];
  for (const axis of ["X", "Y", "Z"] as const) {
    if (!shownAxis(view, axis)) continue;
    if (view.mode === "translate" && !view.dragging && Math.abs(AXES[axis].dot(view.eye)) > END_ON) continue;
    out.push(axis);
  }
  if (view.mode === "translate" && view.shown.floor) out.push("XZ");
  return out;
}

// A point of an axis' rotate arc at angle `a`: y turns in the floor plane from +x toward +z,
// x tilts in the y-z plane from +z toward +y, z rolls in the x-y plane from +x toward +y.
export function arcPoint(axis: "X" | "Y" | "Z", a: number, radius = ARC.radius, out = new THREE.Vector3()): THREE.Vector3 {
  const c = Math.cos(a) * radius;
  const s = Math.sin(a) * radius;
  if (axis === "Y") return out.set(c, 0, s);
  if (axis === "X") return out.set(0, s, c);
  return out.set(c, s, 0);
}

// The eye's angle in an arc's plane, measured as `arcPoint` measures.
function eyeAngle(axis: "X" | "Y" | "Z", eye: THREE.Vector3): number {
  if (axis === "Y") return Math.atan2(eye.z, eye.x);
  if (axis === "X") return Math.atan2(eye.y, eye.z);
  return Math.atan2(eye.y, eye.x);
}

const wrap = (a: number) => Math.atan2(Math.sin(a), Math.cos(a));

// The arc drawn for an axis: y a full circle, x and z the half facing the camera.
export function arcSpan(axis: "X" | "Y" | "Z", eye: THREE.Vector3): { start: number; length: number } {
  if (axis === "Y") return { start: 0, length: Math.PI * 2 };
  return { start: eyeAngle(axis, eye) - Math.PI / 2, length: Math.PI };
}

// Where an axis' knob sits on its arc: 0.7 rad along; the x and z knobs on the side facing the
// camera, and never off their half arc.
export function knobAngle(axis: "X" | "Y" | "Z", eye: THREE.Vector3): number {
  if (axis === "Y") return ARC.knobAngle;
  const facing = axis === "X" ? eye.z : eye.x;
  const wanted = facing >= 0 ? ARC.knobAngle : Math.PI - ARC.knobAngle;
  const centre = eyeAngle(axis, eye);
  const off = wrap(wanted - centre);
  const room = Math.PI / 2 - 0.15;
  return Math.abs(off) <= room ? wanted : centre + Math.sign(off) * room;
}

export function knobCentre(axis: "X" | "Y" | "Z", eye: THREE.Vector3, out = new THREE.Vector3()): THREE.Vector3 {
  return arcPoint(axis, knobAngle(axis, eye), ARC.radius, out);
}

export function buttonCentre(axis: "X" | "Y" | "Z", out = new THREE.Vector3()): THREE.Vector3 {
  return out.copy(AXES[axis]).multiplyScalar(ARROW.button);
}

// ---- Picking

const _w = new THREE.Vector3();
const _u = new THREE.Vector3();
const _p = new THREE.Vector3();

// Shortest distance between a ray (origin o, unit direction d, t ≥ 0) and the segment a-b.
export function raySegmentDistance(o: THREE.Vector3, d: THREE.Vector3, a: THREE.Vector3, b: THREE.Vector3): number {
  const u = _u.subVectors(b, a);
  const w = _w.subVectors(o, a);
  const uu = u.dot(u);
  const ud = u.dot(d);
  const uw = u.dot(w);
  const dw = d.dot(w);
  const denom = uu - ud * ud;
  // s along the segment (0..1), t along the ray (≥ 0).
  let s = denom > 1e-12 ? (uw - ud * dw) / denom : 0;
  s = THREE.MathUtils.clamp(s, 0, 1);
  let t = Math.max(0, ud * s - dw);
  s = THREE.MathUtils.clamp((t * ud + uw) / uu, 0, 1);
  t = Math.max(0, ud * s - dw);
  return _p.copy(o).addScaledVector(d, t).sub(a).addScaledVector(u, -s).length();
}

// Whether a ray meets the solid cylinder of radius r around the segment a-b (flat ends).
export function rayHitsCylinder(o: THREE.Vector3, d: THREE.Vector3, a: THREE.Vector3, b: THREE.Vector3, r: number): boolean {
  const axis = _u.subVectors(b, a);
  const length = axis.length();
  axis.divideScalar(length);
  const w = _w.subVectors(o, a);
  // Along the axis: the ray's stretch between the two end planes.
  const along0 = w.dot(axis);
  const alongD = d.dot(axis);
  let lo = 0;
  let hi = Infinity;
  if (Math.abs(alongD) < 1e-12) {
    if (along0 < 0 || along0 > length) return false;
  } else {
    const t0 = -along0 / alongD;
    const t1 = (length - along0) / alongD;
    lo = Math.max(lo, Math.min(t0, t1));
    hi = Math.min(hi, Math.max(t0, t1));
  }
  // Across the axis: the stretch within r of it.
  const wx = w.clone().addScaledVector(axis, -along0);
  const dx = d.clone().addScaledVector(axis, -alongD);
  const qa = dx.dot(dx);
  const qb = 2 * wx.dot(dx);
  const qc = wx.dot(wx) - r * r;
  if (qa < 1e-12) {
    if (qc > 0) return false;
  } else {
    const disc = qb * qb - 4 * qa * qc;
    if (disc < 0) return false;
    const root = Math.sqrt(disc);
    lo = Math.max(lo, (-qb - root) / (2 * qa));
    hi = Math.min(hi, (-qb + root) / (2 * qa));
  }
  return lo <= hi;
}

function rayPointDistance(o: THREE.Vector3, d: THREE.Vector3, c: THREE.Vector3): number {
  const t = Math.max(0, _w.subVectors(c, o).dot(d));
  return _p.copy(o).addScaledVector(d, t).distanceTo(c);
}

const ARC_STEPS = 48;
const _a = new THREE.Vector3();
const _b = new THREE.Vector3();

function rayArcDistance(axis: "X" | "Y" | "Z", span: { start: number; length: number }, o: THREE.Vector3, d: THREE.Vector3): number {
  let best = Infinity;
  arcPoint(axis, span.start, ARC.radius, _a);
  for (let i = 1; i <= ARC_STEPS; i++) {
    arcPoint(axis, span.start + (span.length * i) / ARC_STEPS, ARC.radius, _b);
    best = Math.min(best, raySegmentDistance(o, d, _a, _b));
    _a.copy(_b);
  }
  return best;
}

const _from = new THREE.Vector3();
const _to = new THREE.Vector3();
const _c = new THREE.Vector3();

/**
 * The handle a ray takes (origin and unit direction in the gizmo's frame and units), or null.
 * Each visible handle's pick shape that the ray meets is a candidate; in rotate mode a knob
 * takes precedence over the arcs, and among candidates of a kind the one whose drawn core lies
 * nearest the ray wins.
 */
export function pickHandle(view: HandleView, origin: THREE.Vector3, direction: THREE.Vector3): HandleName | null {
  let best: { name: HandleName; rank: number; score: number } | null = null;
  const offer = (name: HandleName, rank: number, score: number) => {
    if (!best || rank < best.rank || (rank === best.rank && score < best.score)) best = { name, rank, score };
  };
  for (const name of visibleHandles(view)) {
    if (name === "XZ") {
      // The floor disc: where the ray crosses the gizmo's floor plane.
      if (Math.abs(direction.y) < 1e-9) continue;
      const t = -origin.y / direction.y;
      if (t < 0) continue;
      const r = Math.hypot(origin.x + direction.x * t, origin.z + direction.z * t);
      if (r <= PICK.floorRadius) offer(name, 1, Math.max(0, r - FLOOR.ringRadius));
      continue;
    }
    if (view.mode === "translate") {
      const dir = AXES[name];
      _from.copy(dir).multiplyScalar(ARROW.shaftFrom - PICK.arrowMargin);
      _to.copy(dir).multiplyScalar(ARROW.button + ARROW.buttonRadius + PICK.arrowMargin);
      if (rayHitsCylinder(origin, direction, _from, _to, PICK.arrowRadius)) offer(name, 1, raySegmentDistance(origin, direction, _from, _to));
      continue;
    }
    const knob = rayPointDistance(origin, direction, knobCentre(name, view.eye, _c));
    if (knob <= PICK.knobRadius) {
      offer(name, 0, knob);
      continue;
    }
    const arc = rayArcDistance(name, arcSpan(name, view.eye), origin, direction);
    if (arc <= PICK.arcTube) offer(name, 1, arc);
  }
  return (best as { name: HandleName } | null)?.name ?? null;
}

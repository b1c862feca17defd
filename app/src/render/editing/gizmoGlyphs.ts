import * as THREE from "three";

// The small flat glyphs on the gizmo's buttons and knobs, as filled shapes in the x-y plane
// (centred on the origin, sized in gizmo units), so they stay sharp at any distance and take
// their colour from a plain material.

// A chevron pointing along +x: arms of half-height `h`, stroke `k` wide across, its inner
// corner at `x`.
function chevron(x: number, h: number, k: number): THREE.Shape {
  return new THREE.Shape([
    new THREE.Vector2(x - h, h),
    new THREE.Vector2(x - h + k, h),
    new THREE.Vector2(x + k, 0),
    new THREE.Vector2(x - h + k, -h),
    new THREE.Vector2(x - h, -h),
    new THREE.Vector2(x, 0),
  ]);
}

function turned(shape: THREE.Shape, angle: number): THREE.Shape {
  const c = Math.cos(angle);
  const s = Math.sin(angle);
  return new THREE.Shape(shape.getPoints().map((p) => new THREE.Vector2(p.x * c - p.y * s, p.x * s + p.y * c)));
}

// Two chevrons pointing away from each other: "this slides along its axis".
export function doubleChevronGeometry(size: number): THREE.BufferGeometry {
  const h = size * 0.42;
  const k = size * 0.28;
  const right = chevron(size * 0.55, h, k);
  return new THREE.ShapeGeometry([right, turned(right, Math.PI)]);
}

// Four chevrons pointing up, down, left and right: "this moves across the floor".
export function fourWayChevronGeometry(size: number): THREE.BufferGeometry {
  const right = chevron(size * 0.78, size * 0.3, size * 0.2);
  return new THREE.ShapeGeometry([0, 1, 2, 3].map((i) => turned(right, (i * Math.PI) / 2)));
}

// Most of a ring ending in an arrowhead: "this turns".
export function circularArrowGeometry(size: number): THREE.BufferGeometry {
  const outer = size * 0.78;
  const inner = size * 0.52;
  const from = Math.PI * 0.6;
  const to = from + Math.PI * 1.45;
  const steps = 24;
  const band = new THREE.Shape();
  for (let i = 0; i <= steps; i++) {
    const a = from + ((to - from) * i) / steps;
    const p = new THREE.Vector2(Math.cos(a) * outer, Math.sin(a) * outer);
    if (i === 0) band.moveTo(p.x, p.y);
    else band.lineTo(p.x, p.y);
  }
  for (let i = steps; i >= 0; i--) {
    const a = from + ((to - from) * i) / steps;
    band.lineTo(Math.cos(a) * inner, Math.sin(a) * inner);
  }
  // The head: a wide triangle across the band's end, pointing on around the circle.
  const mid = (outer + inner) / 2;
  const spread = size * 0.34;
  const along = new THREE.Vector2(-Math.sin(to), Math.cos(to));
  const radial = new THREE.Vector2(Math.cos(to), Math.sin(to));
  const base = radial.clone().multiplyScalar(mid);
  const head = new THREE.Shape([
    base.clone().addScaledVector(radial, spread),
    base.clone().addScaledVector(along, spread * 1.2),
    base.clone().addScaledVector(radial, -spread),
  ]);
  return new THREE.ShapeGeometry([band, head]);
}

import * as THREE from "three";
import { RoundedBoxGeometry } from "three/examples/jsm/geometries/RoundedBoxGeometry.js";

// Small geometry makers for fixture and object parts, each centred on its origin (the part's
// proxy places it), with few segments: a software renderer pays for every vertex it moves.
// A round shape also carries a coarse variant of itself (`coarseShapeOf`), drawn instead when
// the stage keeps up only with simpler shapes.

export const box = (w: number, h: number, d: number) => () => new THREE.BoxGeometry(w, h, d);

// The same shape with fewer segments round: a third of them, at least six.
export const fewerSegments = (segments: number) => Math.max(6, Math.ceil(segments / 3));

function withCoarse<G extends THREE.BufferGeometry>(geometry: G, coarse: () => THREE.BufferGeometry): G {
  geometry.userData.coarse = coarse;
  return geometry;
}

// A shape's coarse variant, or null when it has none (a box is as simple as it gets).
export function coarseShapeOf(geometry: THREE.BufferGeometry): THREE.BufferGeometry | null {
  const make = geometry.userData.coarse as (() => THREE.BufferGeometry) | undefined;
  return make ? make() : null;
}

export const rounded = (w: number, h: number, d: number, radius: number) => () =>
  withCoarse(new RoundedBoxGeometry(w, h, d, 2, Math.max(0.0005, Math.min(radius, w / 2, h / 2, d / 2) * 0.999)), () => new THREE.BoxGeometry(w, h, d));

// A cylinder along y.
export const cylinder = (radiusTop: number, radiusBottom: number, height: number, segments = 16, open = false) => () =>
  withCoarse(new THREE.CylinderGeometry(radiusTop, radiusBottom, height, segments, 1, open), () =>
    new THREE.CylinderGeometry(radiusTop, radiusBottom, height, fewerSegments(segments), 1, open),
  );

// A cylinder lying along x.
export const crossCylinder = (radius: number, length: number, segments = 12) => () =>
  withCoarse(new THREE.CylinderGeometry(radius, radius, length, segments).rotateZ(Math.PI / 2), () =>
    new THREE.CylinderGeometry(radius, radius, length, fewerSegments(segments)).rotateZ(Math.PI / 2),
  );

// A flat disc facing +y.
export const disc = (radius: number, segments = 18) => () =>
  withCoarse(new THREE.CircleGeometry(radius, segments).rotateX(-Math.PI / 2), () => new THREE.CircleGeometry(radius, fewerSegments(segments)).rotateX(-Math.PI / 2));

// A flat rectangle facing +y.
export const panel = (w: number, d: number) => () => new THREE.PlaneGeometry(w, d).rotateX(-Math.PI / 2);

// A ring lying in the xz plane.
export const ring = (radius: number, tube: number, segments = 32) => () =>
  withCoarse(new THREE.TorusGeometry(radius, tube, 5, segments).rotateX(Math.PI / 2), () => new THREE.TorusGeometry(radius, tube, 3, fewerSegments(segments)).rotateX(Math.PI / 2));

export const sphere = (radius: number, segments = 8) => () =>
  withCoarse(new THREE.SphereGeometry(radius, segments, Math.max(4, segments / 2)), () => new THREE.SphereGeometry(radius, fewerSegments(segments), 3));

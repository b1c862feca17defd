import * as THREE from "three";
import { RoundedBoxGeometry } from "three/examples/jsm/geometries/RoundedBoxGeometry.js";

// Small geometry makers for fixture and object parts, each centred on its origin (the part's
// proxy places it), with few segments: a software renderer pays for every vertex it moves.

export const box = (w: number, h: number, d: number) => () => new THREE.BoxGeometry(w, h, d);

export const rounded = (w: number, h: number, d: number, radius: number) => () =>
  new RoundedBoxGeometry(w, h, d, 2, Math.max(0.0005, Math.min(radius, w / 2, h / 2, d / 2) * 0.999));

// A cylinder along y.
export const cylinder = (radiusTop: number, radiusBottom: number, height: number, segments = 16, open = false) => () =>
  new THREE.CylinderGeometry(radiusTop, radiusBottom, height, segments, 1, open);

// A cylinder lying along x.
export const crossCylinder = (radius: number, length: number, segments = 12) => () =>
  new THREE.CylinderGeometry(radius, radius, length, segments).rotateZ(Math.PI / 2);

// A flat disc facing +y.
export const disc = (radius: number, segments = 18) => () => new THREE.CircleGeometry(radius, segments).rotateX(-Math.PI / 2);

// A flat rectangle facing +y.
export const panel = (w: number, d: number) => () => new THREE.PlaneGeometry(w, d).rotateX(-Math.PI / 2);

// A ring lying in the xz plane.
export const ring = (radius: number, tube: number, segments = 32) => () => new THREE.TorusGeometry(radius, tube, 5, segments).rotateX(Math.PI / 2);

export const sphere = (radius: number, segments = 8) => () => new THREE.SphereGeometry(radius, segments, Math.max(4, segments / 2));

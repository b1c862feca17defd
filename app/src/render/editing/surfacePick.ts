import * as THREE from "three";
import type { EditHost, V3 } from "./editCallbacks";
import { trussBeamAt, trussBeams } from "./trussBeams";

// What lies under the pointer: the item a click picks (a fixture's body, else an object), and
// the surface a click would place on or aim at (an object's top or side, a truss beam, and
// while aiming the room's floor, walls and roof; else the floor plane).

export interface SurfaceHit {
  point: V3;
  normal: V3;
  objectId: string | null;
}

const raycaster = new THREE.Raycaster();
// Fixture bodies are picked through invisible stand-ins on a layer of their own.
raycaster.layers.enableAll();
const ndc = new THREE.Vector2();
const normalMatrix = new THREE.Matrix3();
const FAR_M = 1000;

// A ray through a page point of the canvas.
export function rayAt(host: EditHost, clientX: number, clientY: number): THREE.Ray {
  const rect = host.canvas.getBoundingClientRect();
  ndc.set(((clientX - rect.left) / Math.max(1, rect.width)) * 2 - 1, -((clientY - rect.top) / Math.max(1, rect.height)) * 2 + 1);
  host.camera.updateMatrixWorld();
  raycaster.setFromCamera(ndc, host.camera);
  return raycaster.ray.clone();
}

// Brings the targets' world matrices up to date: the stage walks the scene's matrices only when
// it draws a frame, and while its programs compile (seconds without a GPU) it draws none, so a
// light or object added meanwhile would still stand where its stand-in was made.
function upToDate(targets: THREE.Object3D[]): THREE.Object3D[] {
  for (const target of targets) target.updateWorldMatrix(true, false);
  return targets;
}

// The fixture or object under a page point, or null.
export function pickAt(host: EditHost, clientX: number, clientY: number): string | null {
  raycaster.ray.copy(rayAt(host, clientX, clientY));
  const targets: THREE.Object3D[] = [];
  for (const light of host.lights()) if (!light.fixture.hidden) targets.push(...light.visual.pickables);
  const layer = host.objects();
  if (layer) targets.push(...layer.pickables());
  for (const hit of raycaster.intersectObjects(upToDate(targets), false)) {
    const fixtureId = hit.object.userData.fixtureId as string | undefined;
    if (fixtureId) return fixtureId;
    const objectId = layer?.idAt(hit) ?? null;
    if (objectId) return objectId;
  }
  return null;
}

// The surface under a ray for placing (`aim`: the room counts too, with its surface's normal).
export function spotAt(host: EditHost, ray: THREE.Ray, aim: boolean): SurfaceHit | null {
  raycaster.ray.copy(ray);
  const layer = host.objects();
  const o: V3 = [ray.origin.x, ray.origin.y, ray.origin.z];
  const d: V3 = [ray.direction.x, ray.direction.y, ray.direction.z];
  let objectHit: { distance: number; id: string; hit: THREE.Intersection } | null = null;
  if (layer) {
    for (const hit of raycaster.intersectObjects(upToDate(layer.pickables()), false)) {
      const id = layer.idAt(hit);
      if (id) {
        objectHit = { distance: hit.distance, id, hit };
        break;
      }
    }
  }
  const objectDistance = objectHit?.distance ?? FAR_M;
  const roomDistance = aim ? host.rays.rayDistance(o, d, objectDistance) : FAR_M;
  const beam = trussBeamAt(o, d, trussBeams(layer?.shown ?? []));
  if (beam && beam.distance < objectDistance && beam.distance < roomDistance) return { point: beam.point, normal: [0, 1, 0], objectId: beam.id };
  if (aim && roomDistance < objectDistance) {
    const p = ray.at(roomDistance, new THREE.Vector3());
    return { point: [p.x, p.y, p.z], normal: host.rays.surfaceNormal(o, d, roomDistance), objectId: null };
  }
  if (objectHit) {
    const p = objectHit.hit.point;
    let normal: V3 = [0, 1, 0];
    if (aim && objectHit.hit.face) {
      const n = objectHit.hit.face.normal.clone().applyMatrix3(normalMatrix.getNormalMatrix(objectHit.hit.object.matrixWorld)).normalize();
      if (n.dot(ray.direction) > 0) n.negate();
      normal = [n.x, n.y, n.z];
    }
    return { point: [p.x, p.y, p.z], normal, objectId: objectHit.id };
  }
  if (ray.direction.y < -1e-9) {
    const t = -ray.origin.y / ray.direction.y;
    const p = ray.at(t, new THREE.Vector3());
    return { point: [p.x, 0, p.z], normal: [0, 1, 0], objectId: null };
  }
  return null;
}

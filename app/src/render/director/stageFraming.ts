import * as THREE from "three";
import { roomOf, type SpaceDefinition } from "../../show/space";
import type { ShowObject } from "../../show/showDocument";
import { bodyBox } from "../camera/outlines";
import type { StageFraming } from "./showDirector";

// What show mode films: the visible fixtures' boxes, the objects the camera must keep clear
// of (not festoons or dance floors, which it passes over), the stage (trusses and booths) and
// the room.

const OPEN_KINDS = new Set(["festoon", "dance-floor"]);
const STAGE_KINDS = new Set(["truss", "booth"]);

export function fixtureBoxes(roots: Iterable<THREE.Object3D>): THREE.Box3[] {
  const boxes: THREE.Box3[] = [];
  for (const root of roots) {
    const box = bodyBox(root);
    if (box.isEmpty()) box.setFromCenterAndSize(root.getWorldPosition(new THREE.Vector3()), new THREE.Vector3(0.3, 0.3, 0.3));
    boxes.push(box);
  }
  return boxes;
}

export function stageFraming(
  lights: THREE.Box3[],
  objects: readonly ShowObject[],
  boxOf: ((id: string, box: THREE.Box3) => boolean) | null,
  space: SpaceDefinition,
): StageFraming {
  const obstacles: THREE.Box3[] = [];
  let stage: THREE.Box3 | null = null;
  for (const o of objects) {
    const box = new THREE.Box3();
    if (o.hidden || !boxOf?.(o.id, box)) continue;
    if (!OPEN_KINDS.has(o.kind)) obstacles.push(box);
    if (STAGE_KINDS.has(o.kind)) stage = stage ? stage.union(box) : box.clone();
  }
  return { stage, lights, obstacles, room: roomOf(space) };
}

import * as THREE from "three";
import type { RoomBox } from "../../show/space";

// Where the rig is: the box the show-mode camera films. Lights near the stage's trusses and
// booth join it; without a stage, the densest cluster of lights on the floor plan makes it.

const BESIDE_M = 4.5;
const BEHIND_M = 2;
const IN_FRONT_M = 2.5;
const WALL_BAND_M = 1;
const CLUSTER_M = 3;
export const DEFAULT_RIG = new THREE.Box3(new THREE.Vector3(-2.7, 0, -3.1), new THREE.Vector3(2.7, 3, -2.2));

const near = (light: THREE.Box3, box: THREE.Box3): boolean => {
  const c = light.getCenter(new THREE.Vector3());
  const outside = Math.max(0, box.min.x - c.x, c.x - box.max.x);
  return c.z >= box.min.z - BEHIND_M && c.z <= box.max.z + IN_FRONT_M && outside <= BESIDE_M;
};

export function rigBox(lights: readonly THREE.Box3[], stage: THREE.Box3 | null, room: RoomBox): THREE.Box3 {
  const wall = (l: THREE.Box3) => {
    const c = l.getCenter(new THREE.Vector3());
    return Math.abs(c.x) >= room.halfWidth - WALL_BAND_M && c.z > room.backZ + 0.5;
  };
  const enough = Math.max(1, Math.min(3, lights.length));
  const inner = lights.filter((l) => !wall(l));
  if (stage) {
    let chosen = inner.filter((l) => near(l, stage));
    if (chosen.length < enough) {
      const walls = lights.filter((l) => wall(l) && near(l, stage));
      if (walls.length > 0) chosen = walls;
    }
    if (chosen.length > 0) return chosen.reduce((box, l) => box.union(l), stage.clone());
  }
  const pool = inner.length > 0 ? inner : [...lights];
  if (pool.length > 0) {
    const centres = pool.map((l) => l.getCenter(new THREE.Vector3()));
    const counts = centres.map((c) => centres.filter((o) => Math.hypot(o.x - c.x, o.z - c.z) <= CLUSTER_M).length);
    const best = Math.max(...counts);
    const cluster = new THREE.Box3();
    pool.forEach((l, i) => counts[i] >= best / 2 && cluster.union(l));
    const rig = new THREE.Box3();
    for (const l of pool) if (near(l, cluster)) rig.union(l);
    if (stage && !rig.isEmpty()) {
      const c = rig.getCenter(new THREE.Vector3());
      if (stage.distanceToPoint(c) <= BESIDE_M) rig.union(stage);
    }
    if (!rig.isEmpty()) return rig;
  }
  return stage ? stage.clone() : DEFAULT_RIG.clone();
}

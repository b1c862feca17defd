import * as THREE from "three";
import { MeshBuilder } from "../room/meshBuilder";

// Builds an object's model from many plain parts: parts of one finish are merged into one
// mesh (colours per vertex), so a truss of a hundred tubes or a booth of a dozen boards costs
// a draw call per finish.

export interface Finish {
  roughness: number;
  metalness?: number;
  // Drawn from both sides (thin scrims and panels).
  doubleSided?: boolean;
}

const UP = new THREE.Vector3(0, 1, 0);

export class ModelKit {
  private readonly builders = new Map<string, { finish: Finish; builder: MeshBuilder }>();
  private readonly color = new THREE.Color();
  private readonly m = new THREE.Matrix4();
  private readonly q = new THREE.Quaternion();
  private readonly v = new THREE.Vector3();
  private readonly one = new THREE.Vector3(1, 1, 1);

  private builderOf(finish: Finish): MeshBuilder {
    const key = `${finish.roughness}|${finish.metalness ?? 0}|${finish.doubleSided ? 2 : 1}`;
    let entry = this.builders.get(key);
    if (!entry) this.builders.set(key, (entry = { finish, builder: new MeshBuilder() }));
    return entry.builder;
  }

  shape(geometry: THREE.BufferGeometry, matrix: THREE.Matrix4, color: THREE.ColorRepresentation, finish: Finish): void {
    this.builderOf(finish).addShape(geometry, matrix, this.color.set(color));
    geometry.dispose();
  }

  // A box of size w × h × d with its bottom centre at (x, y, z), turned about y.
  box(w: number, h: number, d: number, x: number, y: number, z: number, color: THREE.ColorRepresentation, finish: Finish, turn = 0): void {
    this.q.setFromAxisAngle(UP, turn);
    this.m.compose(this.v.set(x, y + h / 2, z), this.q, this.one);
    this.shape(new THREE.BoxGeometry(w, h, d), this.m, color, finish);
  }

  // A tube of the given radius from a to b.
  tube(a: THREE.Vector3, b: THREE.Vector3, radius: number, color: THREE.ColorRepresentation, finish: Finish, segments = 6): void {
    const length = a.distanceTo(b);
    if (length < 1e-6) return;
    this.q.setFromUnitVectors(UP, this.v.subVectors(b, a).divideScalar(length));
    this.m.compose(this.v.addVectors(a, b).multiplyScalar(0.5), this.q, this.one);
    this.shape(new THREE.CylinderGeometry(radius, radius, length, segments, 1, true), this.m, color, finish);
  }

  // A flat panel w × h standing upright facing +z (turned about y), centred at (x, y, z).
  panel(w: number, h: number, x: number, y: number, z: number, color: THREE.ColorRepresentation, finish: Finish, turn = 0): void {
    this.q.setFromAxisAngle(UP, turn);
    this.m.compose(this.v.set(x, y, z), this.q, this.one);
    this.shape(new THREE.PlaneGeometry(w, h), this.m, color, finish);
  }

  // The meshes, one per finish, in a group.
  build(group = new THREE.Group()): THREE.Group {
    for (const { finish, builder } of this.builders.values()) {
      const geometry = builder.build(true);
      if (!geometry) continue;
      const material = new THREE.MeshStandardMaterial({
        vertexColors: true,
        roughness: finish.roughness,
        metalness: finish.metalness ?? 0,
        side: finish.doubleSided ? THREE.DoubleSide : THREE.FrontSide,
      });
      group.add(new THREE.Mesh(geometry, material));
    }
    this.builders.clear();
    return group;
  }
}

// Box truss between two points: four chords at the corners of a square of side `section`
// around the line, and lacing crossing each bay's four faces, alternating bay by bay.
export function boxTruss(kit: ModelKit, from: THREE.Vector3, to: THREE.Vector3, section: number, color: THREE.ColorRepresentation, finish: Finish): void {
  const along = new THREE.Vector3().subVectors(to, from);
  const length = along.length();
  if (length < 1e-6) return;
  along.divideScalar(length);
  const u = Math.abs(along.y) > 0.9 ? new THREE.Vector3(1, 0, 0) : new THREE.Vector3(0, 1, 0);
  u.addScaledVector(along, -u.dot(along)).normalize();
  const v = new THREE.Vector3().crossVectors(along, u);
  const h = section / 2;
  const corners = [
    [h, h],
    [-h, h],
    [-h, -h],
    [h, -h],
  ].map(([a, b]) => new THREE.Vector3().addScaledVector(u, a).addScaledVector(v, b));
  for (const c of corners) kit.tube(from.clone().add(c), to.clone().add(c), 0.024, color, finish);
  const bays = Math.max(2, Math.round(length / section));
  for (let j = 0; j < bays; j++) {
    const p0 = from.clone().addScaledVector(along, (length * j) / bays);
    const p1 = from.clone().addScaledVector(along, (length * (j + 1)) / bays);
    for (let k = 0; k < 4; k++) {
      const [a, b] = j % 2 === 0 ? [corners[k], corners[(k + 1) % 4]] : [corners[(k + 1) % 4], corners[k]];
      kit.tube(p0.clone().add(a), p1.clone().add(b), 0.009, color, finish, 4);
    }
  }
}

export function disposeModel(root: THREE.Object3D): void {
  root.traverse((o) => {
    const mesh = o as THREE.Mesh;
    mesh.geometry?.dispose();
    const material = mesh.material as THREE.Material | THREE.Material[] | undefined;
    for (const m of Array.isArray(material) ? material : material ? [material] : []) {
      for (const value of Object.values(m)) if (value instanceof THREE.Texture) value.dispose();
      m.dispose();
    }
  });
}

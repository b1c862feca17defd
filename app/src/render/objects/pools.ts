import * as THREE from "three";
import { CLOTH } from "./finishes";

// The repeated furniture (tables, cocktail tables, chairs, trees) drawn as instanced pools:
// one mesh per pool, whatever the number of items. A pool grows by powers of two from 16.

export type PoolName = "table" | "cocktail-table" | "chair" | "trunk" | "canopy";

export interface PoolItem {
  id: string;
  x: number;
  y: number;
  z: number;
  turn: number; // radians about y
  scale: number;
}

function merged(parts: THREE.BufferGeometry[]): THREE.BufferGeometry {
  // Parts as one indexed geometry (positions and normals only).
  const positions: number[] = [];
  const normals: number[] = [];
  const indices: number[] = [];
  for (const g of parts) {
    const part = g.index ? g : g.setIndex([...Array(g.getAttribute("position").count).keys()]);
    const base = positions.length / 3;
    const p = part.getAttribute("position");
    const n = part.getAttribute("normal");
    for (let i = 0; i < p.count; i++) {
      positions.push(p.getX(i), p.getY(i), p.getZ(i));
      normals.push(n.getX(i), n.getY(i), n.getZ(i));
    }
    const index = part.getIndex()!;
    for (let i = 0; i < index.count; i++) indices.push(base + index.getX(i));
    g.dispose();
  }
  const out = new THREE.BufferGeometry();
  out.setAttribute("position", new THREE.Float32BufferAttribute(positions, 3));
  out.setAttribute("normal", new THREE.Float32BufferAttribute(normals, 3));
  out.setIndex(indices);
  return out;
}

const boxAt = (w: number, h: number, d: number, x: number, y: number, z: number) => new THREE.BoxGeometry(w, h, d).translate(x, y, z);

// Chairs face +z (their back at −z).
function chairGeometry(): THREE.BufferGeometry {
  const parts = [boxAt(0.42, 0.04, 0.4, 0, 0.45, 0)];
  for (const x of [-0.19, 0.19]) for (const z of [-0.18, 0.18]) parts.push(boxAt(0.025, 0.45, 0.025, x, 0.225, z));
  for (const x of [-0.19, 0.19]) parts.push(boxAt(0.025, 0.45, 0.025, x, 0.675, -0.18));
  for (const y of [0.62, 0.74, 0.86]) parts.push(boxAt(0.4, 0.03, 0.02, 0, y, -0.18));
  return merged(parts);
}

function canopyGeometry(): THREE.BufferGeometry {
  return new THREE.IcosahedronGeometry(2.1, 1).scale(1, 0.85, 1).translate(0, 4.1, 0);
}

const MODELS: Record<PoolName, () => { geometry: THREE.BufferGeometry; material: THREE.Material }> = {
  table: () => ({
    geometry: new THREE.CylinderGeometry(0.9, 0.98, 0.76, 28).translate(0, 0.38, 0),
    material: new THREE.MeshStandardMaterial({ color: CLOTH, roughness: 0.9 }),
  }),
  "cocktail-table": () => ({
    geometry: merged([
      new THREE.CylinderGeometry(0.4, 0.4, 0.03, 24).translate(0, 1.085, 0),
      new THREE.CylinderGeometry(0.4 * 0.4, 0.4 * 0.9, 1.07, 24, 1, true).translate(0, 0.535, 0),
    ]),
    material: new THREE.MeshStandardMaterial({ color: CLOTH, roughness: 0.8, side: THREE.DoubleSide }),
  }),
  chair: () => ({ geometry: chairGeometry(), material: new THREE.MeshStandardMaterial({ color: 0xb89a5a, roughness: 0.45, metalness: 0.4 }) }),
  trunk: () => ({
    geometry: new THREE.CylinderGeometry(0.14, 0.22, 2.6, 7).translate(0, 1.3, 0),
    material: new THREE.MeshStandardMaterial({ color: 0x3a2a1e, roughness: 0.95 }),
  }),
  canopy: () => ({ geometry: canopyGeometry(), material: new THREE.MeshStandardMaterial({ color: 0x24401e, roughness: 0.95, flatShading: true }) }),
};

export class Pool {
  mesh: THREE.InstancedMesh;
  ids: string[] = [];
  private readonly geometry: THREE.BufferGeometry;
  private readonly material: THREE.Material;
  private readonly m = new THREE.Matrix4();
  private readonly q = new THREE.Quaternion();
  private readonly up = new THREE.Vector3(0, 1, 0);
  private readonly p = new THREE.Vector3();
  private readonly s = new THREE.Vector3();

  constructor(
    readonly name: PoolName,
    private readonly group: THREE.Group,
  ) {
    const model = MODELS[name]();
    this.geometry = model.geometry;
    this.material = model.material;
    this.mesh = this.make(16);
  }

  private make(capacity: number): THREE.InstancedMesh {
    const mesh = new THREE.InstancedMesh(this.geometry, this.material, capacity);
    mesh.count = 0;
    mesh.frustumCulled = false;
    mesh.userData.pool = this.name;
    this.group.add(mesh);
    return mesh;
  }

  get capacity(): number {
    return this.mesh.instanceMatrix.count;
  }

  sync(items: readonly PoolItem[]): void {
    if (items.length > this.capacity) {
      let capacity = 16;
      while (capacity < items.length) capacity *= 2;
      this.mesh.removeFromParent();
      this.mesh.dispose();
      this.mesh = this.make(capacity);
    }
    this.ids = items.map((item) => item.id);
    items.forEach((item, i) => {
      this.q.setFromAxisAngle(this.up, item.turn);
      this.mesh.setMatrixAt(i, this.m.compose(this.p.set(item.x, item.y, item.z), this.q, this.s.setScalar(item.scale)));
    });
    this.mesh.count = items.length;
    this.mesh.instanceMatrix.needsUpdate = true;
    this.mesh.visible = items.length > 0;
  }

  dispose(): void {
    this.mesh.removeFromParent();
    this.mesh.dispose();
    this.geometry.dispose();
    this.material.dispose();
  }
}

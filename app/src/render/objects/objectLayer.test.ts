import * as THREE from "three";
import { describe, expect, it } from "vitest";
import type { ShowObject } from "../../show/showDocument";
import { ObjectLayer } from "./objectLayer";

const object = (id: string, kind: string, extra: Partial<ShowObject> = {}): ShowObject => ({
  id, kind, ref: kind, position: [0, 0, 0], rotation: [0, 0, 0], ...extra,
});

function instances(mesh: THREE.InstancedMesh): THREE.Matrix4[] {
  return Array.from({ length: mesh.count }, (_, i) => {
    const m = new THREE.Matrix4();
    mesh.getMatrixAt(i, m);
    return m;
  });
}

describe("object layer", () => {
  it("rings a turned table with its chairs on 1.2 m, each facing the table", () => {
    const layer = new ObjectLayer();
    layer.setObjects([object("t", "table", { position: [2, 0, -1], rotation: [0, 30, 0], params: { chairs: 10 } })]);
    const chairs = instances(layer.pool("chair").mesh);
    expect(chairs).toHaveLength(10);
    const centre = new THREE.Vector3(2, 0, -1);
    const angles: number[] = [];
    for (const m of chairs) {
      const at = new THREE.Vector3().setFromMatrixPosition(m);
      expect(at.distanceTo(centre)).toBeCloseTo(1.2, 6);
      // A chair's front is its +z: it points at the table's centre.
      const front = new THREE.Vector3(0, 0, 1).transformDirection(m);
      expect(front.dot(centre.clone().sub(at).normalize())).toBeCloseTo(1, 6);
      angles.push(Math.atan2(at.x - 2, at.z + 1));
    }
    // The first chair sits half a step (18°) past the table's own 30° turn.
    expect((angles[0] * 180) / Math.PI).toBeCloseTo(48, 4);
    expect(layer.idAt({ object: layer.pool("chair").mesh, instanceId: 3 } as unknown as THREE.Intersection)).toBe("t");
  });

  it("grows a pool by powers of two from 16", () => {
    const layer = new ObjectLayer();
    const tables = (n: number) => Array.from({ length: n }, (_, i) => object(`t${i}`, "table", { position: [i * 3, 0, 0], params: { chairs: 0 } }));
    layer.setObjects(tables(16));
    expect(layer.pool("table").capacity).toBe(16);
    layer.setObjects(tables(17));
    expect(layer.pool("table").capacity).toBe(32);
    expect(layer.pool("table").mesh.count).toBe(17);
  });

  it("stops light only with visible solid objects and finds the booth's front", () => {
    const layer = new ObjectLayer();
    layer.setObjects([
      object("box", "box", { position: [1, 0, 0], params: { w: 1, h: 2, d: 1 } }),
      object("hidden", "riser", { position: [-2, 0, 0], hidden: true }),
      object("truss", "truss", { position: [0, 0, -2.9] }),
      object("booth", "booth", { position: [0, 0, 2], params: { model: "no/such-booth" } }),
    ]);
    expect(layer.stopBoxes().map((b) => [b.x, b.top])).toEqual([[1, 2], [0, 1]]);
    // An unknown booth model is the generic booth: 2 m by 0.8 m.
    expect(layer.boothFront()).toBeCloseTo(2.4, 9);
    const box = new THREE.Box3();
    expect(layer.boxOf("booth", box)).toBe(true);
    expect([box.min.x, box.max.x]).toEqual([-1, 1]);
    expect(layer.boxOf("nothing", box)).toBe(false);
  });

  it("draws an unknown kind as a wireframe cube and bad parameters as their defaults, throwing nothing", () => {
    const layer = new ObjectLayer();
    const odd = [
      object("cube", "spaceship"),
      object("nan", "box", { params: { w: Number.NaN, h: -4, d: "wide" as unknown as number } }),
      object("far", "riser", { position: [Number.NaN, Number.POSITIVE_INFINITY, 0] }),
      object("tree", "tree", { params: { height: 1e9 } }),
    ];
    expect(() => layer.setObjects(odd)).not.toThrow();
    const cube = layer.objectRoot("cube")!.children[0] as THREE.Mesh<THREE.BufferGeometry, THREE.MeshBasicMaterial>;
    expect(cube.material.wireframe).toBe(true);
    const size = new THREE.Box3().setFromObject(layer.objectRoot("nan")!).getSize(new THREE.Vector3());
    expect(size.toArray().map((v) => Math.round(v * 100) / 100)).toEqual([1, 0.1, 1]);
    expect(layer.objectRoot("far")!.position.toArray()).toEqual([0, 0, 0]);
    // The tree's height is held to its largest, 15 m: scale 2.5.
    const trunk = instances(layer.pool("trunk").mesh)[0];
    expect(new THREE.Vector3().setFromMatrixScale(trunk).y).toBeCloseTo(2.5, 6);
  });

  it("moves a model without rebuilding it, rebuilds it when its parameters change and frees it when it goes", () => {
    const layer = new ObjectLayer();
    layer.setObjects([object("r", "riser")]);
    const first = layer.objectRoot("r");
    layer.setObjects([object("r", "riser", { position: [3, 0, 1] })]);
    expect(layer.objectRoot("r")).toBe(first);
    expect(first!.position.x).toBe(3);
    layer.setObjects([object("r", "riser", { params: { h: 1 } })]);
    expect(layer.objectRoot("r")).not.toBe(first);
    let disposed = 0;
    layer.objectRoot("r")!.traverse((o) => (o as THREE.Mesh).geometry?.addEventListener("dispose", () => disposed++));
    layer.setObjects([]);
    expect(layer.objectRoot("r")).toBeNull();
    expect(disposed).toBeGreaterThan(0);
  });
});

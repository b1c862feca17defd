import * as THREE from "three";
import { describe, expect, it } from "vitest";
import { PartBatches, PROXY_LAYER } from "./partBatches";
import { box, cylinder } from "./shapes/geometry";

// A unit box with its 24 vertices, so a slot's vertices are easy to find.
const look = () => ({ geometry: new THREE.BoxGeometry(1, 1, 1), material: new THREE.MeshBasicMaterial() });
const VERTICES = 24;

function setUp() {
  const scene = new THREE.Scene();
  const batches = new PartBatches();
  scene.add(batches.group);
  const place = (x: number) => {
    const part = batches.add("box", look);
    part.proxy.position.set(x, 0, 0);
    scene.add(part.proxy);
    return part;
  };
  const merged = () => batches.group.children[0] as THREE.Mesh;
  const sync = () => {
    scene.updateMatrixWorld();
    batches.sync();
    const mesh = merged();
    const position = mesh.geometry.getAttribute("position");
    const color = mesh.geometry.getAttribute("color");
    const parts = mesh.geometry.drawRange.count / 36;
    // Centre and colour of each drawn slot.
    return Array.from({ length: parts }, (_, slot) => {
      let x = 0;
      for (let i = 0; i < VERTICES; i++) x += position.getX(slot * VERTICES + i);
      return { x: Math.round(x / VERTICES), r: color.getX(slot * VERTICES) };
    });
  };
  return { scene, batches, place, merged, sync };
}

describe("shared fixture parts", () => {
  it("draws every shown part in world space in one mesh, leaving hidden ones out", () => {
    const { place, sync, merged } = setUp();
    const parts = Array.from({ length: 20 }, (_, i) => place(i));
    parts[3].color.setRGB(0.5, 0, 0);
    expect(sync()).toHaveLength(20);
    expect(sync()[3]).toEqual({ x: 3, r: 0.5 });
    expect(merged().layers.test(new THREE.Camera().layers)).toBe(true);
    expect(parts[0].proxy.layers.mask).toBe(1 << PROXY_LAYER);

    // Hiding a part moves the later ones down; showing it again brings its place and colour back.
    parts[1].proxy.visible = false;
    parts[19].proxy.position.x = 40;
    let drawn = sync();
    expect(drawn.map((p) => p.x)).toEqual([0, ...Array.from({ length: 17 }, (_, i) => i + 2), 40]);
    expect(drawn[2]).toEqual({ x: 3, r: 0.5 });
    parts[1].proxy.visible = true;
    parts[3].color.setRGB(0, 0, 0);
    drawn = sync();
    expect(drawn.map((p) => p.x)).toEqual([...Array.from({ length: 19 }, (_, i) => i), 40]);
    expect(drawn[3].r).toBe(0);
  });

  it("turns each part's normals with it and keeps them of unit length when it is scaled", () => {
    const { place, sync, merged } = setUp();
    const part = place(0);
    part.proxy.rotation.z = Math.PI / 2;
    part.proxy.scale.setScalar(3);
    sync();
    const normal = merged().geometry.getAttribute("normal");
    const source = part.proxy.geometry.getAttribute("normal");
    // The box's +x face looks up once turned a quarter about z.
    const i = Array.from({ length: VERTICES }, (_, k) => k).find((k) => source.getX(k) === 1)!;
    expect([normal.getX(i), normal.getY(i), normal.getZ(i)].map((v) => Math.round(v * 1e6) / 1e6 + 0)).toEqual([0, 1, 0]);
  });

  it("leaves out parts whose fixture is hidden or not in the scene", () => {
    const { place, sync, scene } = setUp();
    const group = new THREE.Group();
    scene.add(group);
    const inside = place(1);
    group.add(inside.proxy);
    place(2);
    const loose = place(3);
    loose.proxy.removeFromParent();
    group.visible = false;
    expect(sync().map((p) => p.x)).toEqual([2]);
  });

  it("disposes of a kind's look and merged mesh with its last part", () => {
    const { batches, place, sync, merged } = setUp();
    const parts = [place(0), place(1)];
    sync();
    const disposed: string[] = [];
    merged().geometry.addEventListener("dispose", () => disposed.push("merged"));
    (merged().material as THREE.Material).addEventListener("dispose", () => disposed.push("material"));
    parts[0].remove();
    parts[0].remove();
    expect(disposed).toEqual([]);
    parts[1].remove();
    expect(disposed.sort()).toEqual(["material", "merged"]);
    expect(batches.kinds).toBe(0);
    expect(batches.group.children).toHaveLength(0);
    expect(parts[1].proxy.parent).toBeNull();
  });

  it("draws round parts with fewer segments while asked, in the same places, and boxes as they are", () => {
    const batches = new PartBatches();
    const scene = new THREE.Scene().add(batches.group);
    const can = cylinder(0.1, 0.1, 0.2, 18);
    const add = (key: string, shape: () => THREE.BufferGeometry, x: number) => {
      const part = batches.add(key, () => ({ geometry: shape(), material: new THREE.MeshBasicMaterial() }));
      part.proxy.position.x = x;
      return scene.add(part.proxy) && part;
    };
    const first = add("can", can, 5);
    add("box", box(1, 1, 1), 0);
    // Triangles drawn per kind, and the x of the can's first vertex (its place in the world).
    const drawn = () => {
      scene.updateMatrixWorld();
      batches.sync();
      return batches.group.children.map((m) => {
        const g = (m as THREE.Mesh).geometry;
        return [g.drawRange.count / 3, Math.round(g.getAttribute("position").getX(0))];
      }).sort((a, b) => b[1] - a[1]);
    };
    const full = drawn();
    expect(full).toEqual([[72, 5], [12, 1]]);

    batches.setCoarse(true);
    add("can", can, 7);
    // A hexagonal can (6 sides, 6 + 6 cap triangles) for each, the new one too.
    expect(drawn()).toEqual([[2 * 24, 5], [12, 1]]);
    // Picking and framing still see the full shape.
    expect(first.proxy.geometry.getIndex()!.count / 3).toBe(72);

    batches.setCoarse(false);
    expect(drawn()).toEqual([[2 * 72, 5], [12, 1]]);
  });
});

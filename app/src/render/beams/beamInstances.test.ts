import * as THREE from "three";
import { describe, expect, it } from "vitest";
import { InstanceLayout } from "./instanceLayout";
import { BeamInstances } from "./beamInstances";
import { BeamMesh, beamClosedFormUniform } from "./beamMesh";
import { GOBO_TRANSMISSION } from "./closedBeams";
import { ConeBeam } from "./coneBeam";
import { coneHull } from "./instancedDraw";

describe("an instance layout", () => {
  it("packs fields per instance and keeps what was written when it grows", () => {
    const layout = new InstanceLayout({ a: 1, b: 3 }, 2);
    layout.begin();
    for (let k = 0; k < 5; k++) layout.put("b", layout.push(), k, 10 + k, 20 + k);
    layout.put("a", 4, 7);
    expect(layout.count).toBe(5);
    expect(layout.capacity).toBe(8);
    expect(Array.from(layout.arrays.b.subarray(0, 15))).toEqual([0, 10, 20, 1, 11, 21, 2, 12, 22, 3, 13, 23, 4, 14, 24]);
    expect(layout.arrays.a[4]).toBe(7);
    // A steady count after that allocates nothing new.
    const generation = layout.generation;
    layout.begin();
    for (let k = 0; k < 8; k++) layout.push();
    expect(layout.generation).toBe(generation);
  });
});

// The stage's world group with beams and halos as the visuals hang them there.
function stageWith(beams: number) {
  const world = new THREE.Group();
  const made = Array.from({ length: beams }, (_, k) => {
    const beam = new BeamMesh(null);
    world.add(beam.mesh, beam.halo.mesh);
    beam.shape(new THREE.Vector3(k, 4, 0), new THREE.Vector3(0, -1, 0), 8, 0.05, 6);
    return beam;
  });
  const instances = new BeamInstances();
  const [beamsMesh, halosMesh] = instances.group.children as THREE.Mesh<THREE.InstancedBufferGeometry>[];
  return { world, made, instances, beamsMesh, halosMesh };
}

describe("beams and halos drawn instanced", () => {
  it("draws the lit beams' halos in one mesh, and the beams too while they are in closed form", () => {
    const { world, made, instances, beamsMesh, halosMesh } = stageWith(3);
    const red = new THREE.Color(1, 0, 0);
    made[0].set(red, 2, 0.5);
    made[2].set(red, 1, 0.5);
    made[2].gobo(new THREE.Texture(), 0);
    made[1].set(red, 0, 0.5);
    beamClosedFormUniform.value = 0;
    instances.sync(world);
    expect(halosMesh.geometry.instanceCount).toBe(2);
    expect(beamsMesh.visible).toBe(false);
    // Marched beams draw on their own.
    expect(made[0].mesh.visible).toBe(true);
    try {
      beamClosedFormUniform.value = 1;
      for (const beam of made) beam.set(red, beam === made[1] ? 0 : 1, 0.5);
      instances.sync(world);
      expect(made.map((b) => b.mesh.visible)).toEqual([false, false, false]);
      const g = beamsMesh.geometry;
      expect(beamsMesh.visible).toBe(true);
      expect(g.instanceCount).toBe(2);
      // The second lit beam is the third made: its frame, its light and its gobo's share.
      const model = (g.getAttribute("iModel") as THREE.InstancedBufferAttribute).array;
      expect(Array.from(model.subarray(16, 32))).toEqual(Array.from(made[2].mesh.matrixWorld.elements).map(Math.fround));
      const shape = (g.getAttribute("iShape") as THREE.InstancedBufferAttribute).array;
      expect(shape[4 + 3]).toBeCloseTo(GOBO_TRANSMISSION);
      expect(shape[3]).toBe(1);
      const color = (g.getAttribute("iColor") as THREE.InstancedBufferAttribute).array;
      expect(Array.from(color.subarray(0, 4))).toEqual([1, 0, 0, 0.5]);
    } finally {
      beamClosedFormUniform.value = 0;
    }
  });

  it("grows past its first size and keeps drawing every instance", () => {
    const { world, made, instances, halosMesh } = stageWith(40);
    for (const beam of made) beam.set(new THREE.Color(0, 0, 1), 1, 0.4);
    instances.sync(world);
    expect(halosMesh.geometry.instanceCount).toBe(40);
    expect((halosMesh.geometry.getAttribute("iCentre") as THREE.InstancedBufferAttribute).count).toBeGreaterThanOrEqual(40);
    // A halo's size and light as its own quad drew them.
    const centre = (halosMesh.geometry.getAttribute("iCentre") as THREE.InstancedBufferAttribute).array;
    // A beam's halo: six lens radii across (0.3 m), swollen by the haze; a gain of 0.06.
    expect(centre[39 * 4 + 3]).toBeCloseTo(0.3 * (0.55 + 0.9 * 0.4), 5);
    const light = (halosMesh.geometry.getAttribute("iColor") as THREE.InstancedBufferAttribute).array;
    expect(light[39 * 4 + 3]).toBeCloseTo(0.06 * 1 * Math.sqrt(0.4), 5);
  });
});

describe("surface beams drawn instanced", () => {
  it("draws the cones of shown fixtures only, each with its frame and size", () => {
    const scene = new THREE.Scene();
    const world = new THREE.Group();
    const shownBody = new THREE.Group();
    const hiddenBody = new THREE.Group();
    hiddenBody.visible = false;
    scene.add(world, shownBody, hiddenBody);
    const cones = [new ConeBeam(null, 10, 4, 0.05), new ConeBeam(null, 1.2, 6, 0.006)];
    shownBody.add(cones[0].mesh);
    hiddenBody.add(cones[1].mesh);
    shownBody.position.set(1, 2, 3);
    for (const cone of cones) {
      world.add(cone.halo.mesh);
      cone.set(new THREE.Color(0, 1, 0), 1, 0.5);
    }
    const instances = new BeamInstances();
    scene.add(instances.group);
    instances.sync(world);
    const mesh = instances.group.children[2] as THREE.Mesh<THREE.InstancedBufferGeometry>;
    expect(mesh.geometry.instanceCount).toBe(1);
    const model = (mesh.geometry.getAttribute("iModel") as THREE.InstancedBufferAttribute).array;
    expect(Array.from(model.subarray(12, 15))).toEqual([1, 2, 3]);
    const shape = (mesh.geometry.getAttribute("iShape") as THREE.InstancedBufferAttribute).array;
    expect(shape[0]).toBe(4);
    expect(shape[1]).toBeCloseTo(0.05);
    expect(shape[2]).toBeCloseTo(Math.tan((10 * Math.PI) / 180));
  });
});

describe("beams of fewer sides on the simplest rungs", () => {
  it("swaps every instanced cone's shape and back, keeping the instances", () => {
    const { world, made, instances, beamsMesh } = stageWith(3);
    const cones = instances.group.children[2] as THREE.Mesh<THREE.InstancedBufferGeometry>;
    for (const beam of made) beam.set(new THREE.Color(1, 1, 1), 1, 0.4);
    beamClosedFormUniform.value = 1;
    try {
      instances.sync(world);
      const triangles = (m: THREE.Mesh) => m.geometry.index!.count / 3;
      expect([triangles(beamsMesh), triangles(cones)]).toEqual([24, 80]);
      instances.setCoarse(true);
      instances.sync(world);
      expect([triangles(beamsMesh), triangles(cones)]).toEqual([12, 12]);
      expect(beamsMesh.geometry.instanceCount).toBe(3);
      instances.setCoarse(false);
      expect([triangles(beamsMesh), triangles(cones)]).toEqual([24, 80]);
    } finally {
      beamClosedFormUniform.value = 0;
    }
  });

  it("keeps the round cone inside a hull of few sides", () => {
    const hull = coneHull(12);
    const p = hull.getAttribute("position");
    // The middle of each side of the far rim lies no nearer the axis than the cone's radius.
    for (let i = 0; i < 12; i++) {
      const a = new THREE.Vector3().fromBufferAttribute(p, i);
      const b = new THREE.Vector3().fromBufferAttribute(p, i + 1);
      const mid = a.add(b).multiplyScalar(0.5);
      expect(Math.hypot(mid.x, mid.z)).toBeGreaterThanOrEqual(mid.y - 1e-6);
    }
  });
});

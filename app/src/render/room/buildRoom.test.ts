import { describe, expect, it } from "vitest";
import * as THREE from "three";
import { buildRoom, disposeRoom, setRoomBrightness } from "./buildRoom";
import { buildHedgeGeometry, skyColorAt, treeLinePlacements } from "./garden";
import { roomOf, type SpaceDefinition } from "../../show/space";

const ballroom: SpaceDefinition = {
  id: "ballroom", widthM: 20, depthM: 28, heightM: 6, backWall: true, leftWall: true, rightWall: true, frontWall: true,
  roof: "flat", floor: { color: "#555555", roughness: 0.9 },
  drapes: [{ wall: "back", fromM: -10, toM: 10, heightM: 6, color: "#401818" }],
  chandeliers: { at: [[-4, 8], [4, 8]], diameterM: 1.4, dropM: 1.2 },
};

const garden: SpaceDefinition = {
  id: "garden", widthM: 40, depthM: 28, behindM: 12, backWall: false, leftWall: false, rightWall: false, frontWall: false,
  roof: "none", floor: { color: "#335522", roughness: 0.95 },
  sky: { zenith: "#0a1030", horizon: "#506080", stars: 400 },
  treeLine: { offsetM: 2, heightM: [6, 10], color: "#203018" },
  hedges: [{ from: [-19, 10], to: [19, 10], heightM: 1.2, depthM: 0.8, color: "#2a4020" }],
  stringLights: [{ from: [-15, 4], to: [15, 4], heightM: 4, sagM: 0.4, spanM: 6 }],
};

const names = (o: THREE.Object3D) => o.children.map((c) => c.name);
const boxOf = (o: THREE.Object3D) => new THREE.Box3().setFromObject(o);

describe("room dressing", () => {
  it("hangs chandeliers from a flat ceiling only, following the room light", () => {
    const room = buildRoom(ballroom, false, null);
    expect(names(room.group)).toEqual(["floor", "walls", "roof", "drapes", "chandeliers"]);
    const box = boxOf(room.group.getObjectByName("chandeliers")!);
    expect(box.max.y).toBeCloseTo(6, 2);
    expect(box.min.y).toBeGreaterThan(6 - 1.2 - 0.2); // crystal drops hang a little below the foot
    expect(box.min.x).toBeCloseTo(-4 - 0.7 - 0.03, 1);
    const material = room.chandeliers!.material as THREE.MeshBasicMaterial;
    setRoomBrightness(room, 0);
    expect(material.color.r).toBeCloseTo(0.12, 6);
    setRoomBrightness(room, 1);
    expect(material.color.r).toBeCloseTo(1, 6);
    const tent = buildRoom({ ...ballroom, roof: "pitched", ridgeM: 8 }, false, null);
    expect(tent.group.getObjectByName("chandeliers")).toBeUndefined();
  });

  it("dresses an open-air space with a sky, hedges, string lights and trees", () => {
    const full = buildRoom(garden, false, null);
    const dressing = full.group.getObjectByName("garden")!;
    expect(names(dressing)).toEqual(["sky", "hedges", "string-lights", "tree-line"]);
    const stars = (r: typeof full) => (r.group.getObjectByName("stars") as THREE.Points).geometry.getAttribute("position").count;
    expect(stars(full)).toBe(400);
    expect(stars(buildRoom(garden, true, null))).toBe(200);
    // Posts every 6 m over 30 m: six; bulbs hang between them.
    const lights = dressing.getObjectByName("string-lights")!;
    expect(names(lights)).toEqual(["posts", "wire", "bulbs"]);
    const bulbs = boxOf(lights.getObjectByName("bulbs")!);
    expect(bulbs.max.y).toBeLessThan(4 - 0.07 + 0.04);
    expect(bulbs.min.y).toBeGreaterThan(4 - 0.4 - 0.07 - 0.04);
    expect(buildRoom({ ...garden, sky: undefined, hedges: undefined, stringLights: undefined, treeLine: undefined }, false, null).group.getObjectByName("garden")).toBeUndefined();
  });

  it("colours the sky from the horizon up to the zenith and darkens it below", () => {
    const sky = garden.sky!;
    expect(skyColorAt(sky, 0).getHex()).toBe(new THREE.Color(sky.horizon).getHex());
    expect(skyColorAt(sky, 85).getHex()).toBe(new THREE.Color(sky.zenith).getHex());
    expect(skyColorAt(sky, -85).r).toBeCloseTo(new THREE.Color(sky.horizon).r * 0.15, 6);
  });

  it("shapes hedges the same on every load, faces outward, ends rounded", () => {
    const a = buildHedgeGeometry(garden.hedges!)!;
    const b = buildHedgeGeometry(garden.hedges!)!;
    expect(Array.from(a.getAttribute("position").array)).toEqual(Array.from(b.getAttribute("position").array));
    a.computeBoundingBox();
    const box = a.boundingBox!;
    expect(box.max.y).toBeGreaterThan(1.1);
    expect(box.max.y).toBeLessThan(1.3);
    // The ends narrow in: across the last ring the hedge is thinner than in its middle.
    const p = a.getAttribute("position");
    const widthAt = (x: number) => {
      const zs = Array.from({ length: p.count }, (_, i) => i).filter((i) => Math.abs(p.getX(i) - x) < 1e-6 && p.getY(i) > 0.2 && p.getY(i) < 0.8).map((i) => p.getZ(i));
      return Math.max(...zs) - Math.min(...zs);
    };
    expect(widthAt(-19)).toBeLessThan(widthAt(-19 + 0.2 * 95) - 0.15);
    // Along the hedge's middle, vertices at the top face up and those on its sides face away from its axis.
    const n = a.getAttribute("normal");
    let checked = 0;
    for (let i = 0; i < p.count; i++) {
      if (Math.abs(p.getX(i)) > 10) continue;
      const offset = p.getZ(i) - 10;
      if (p.getY(i) > 1.15) expect(n.getY(i)).toBeGreaterThan(0.3);
      else if (p.getY(i) > 0.2 && p.getY(i) < 0.8) expect(Math.sign(n.getZ(i))).toBe(Math.sign(offset));
      else continue;
      checked++;
    }
    expect(checked).toBeGreaterThan(100);
  });

  it("lines the space with trees outside its edges, placed the same every time", () => {
    const room = roomOf(garden);
    const trees = treeLinePlacements(garden.treeLine!, room);
    expect(trees).toEqual(treeLinePlacements(garden.treeLine!, room));
    expect(trees.length).toBeGreaterThan(100);
    for (const t of trees) {
      const inside = Math.abs(t.x) < room.halfWidth + 2 && t.z > room.backZ - 2 && t.z < room.frontZ + 2;
      expect(inside).toBe(false);
      expect(t.height).toBeGreaterThanOrEqual(3);
      expect(t.height).toBeLessThanOrEqual(10);
    }
  });

  it("releases every geometry and material it made", () => {
    const room = buildRoom({ ...garden, ...ballroom, roof: "none", backWall: false }, false, null);
    const disposed = new Set<unknown>();
    const made = new Set<unknown>();
    room.group.traverse((o) => {
      const thing = o as THREE.Mesh;
      if (!thing.geometry) return;
      for (const r of [thing.geometry, ...[thing.material].flat()]) {
        made.add(r);
        r.addEventListener("dispose", () => disposed.add(r));
      }
    });
    expect(made.size).toBeGreaterThan(14);
    disposeRoom(room);
    expect(disposed.size).toBe(made.size);
  });
});

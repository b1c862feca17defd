import * as THREE from "three";
import { ceilingAt, roomOf, type RoomBox, type SpaceDefinition, type Surface } from "../../show/space";
import type { SurfaceTextures } from "../textures/surfaceTextures";
import { buildChandeliers, setChandelierBrightness } from "./chandeliers";
import { buildDrapes } from "./drapes";
import { buildGarden } from "./garden";

// Draws a space as a room: floor, walls and roof, each a mesh with its surface's material and
// procedural texture, and its dressing (drapes, chandeliers, garden). Everything made here is
// released by `disposeRoom`.

const DEFAULT_SURFACE: Surface = { color: "#5a5a62", roughness: 0.92 };
// Where a room without walls or roof ends for drawing.
const OPEN_HEIGHT = 3;

export interface BuiltRoom {
  group: THREE.Group;
  floorMaterial: THREE.Material | null;
  chandeliers: THREE.Mesh | null;
}

// Quads collected per surface group, with texture coordinates in metres.
class QuadSet {
  positions: number[] = [];
  uvs: number[] = [];
  indices: number[] = [];

  // Corners a, b, c, d in order around the quad; uv gives metres along the surface per corner.
  add(corners: THREE.Vector3[], uv: [number, number][], facing: THREE.Vector3): void {
    const normal = new THREE.Vector3().subVectors(corners[1], corners[0]).cross(new THREE.Vector3().subVectors(corners[2], corners[0]));
    const centre = corners.reduce((c, v) => c.add(v), new THREE.Vector3()).multiplyScalar(1 / corners.length);
    const flip = normal.dot(new THREE.Vector3().subVectors(facing, centre)) < 0;
    const base = this.positions.length / 3;
    for (const [i, v] of corners.entries()) {
      this.positions.push(v.x, v.y, v.z);
      this.uvs.push(uv[i][0], uv[i][1]);
    }
    const tris = corners.length === 4 ? [[0, 1, 2], [0, 2, 3]] : [[0, 1, 2]];
    for (const [a, b, c] of tris) {
      if (flip) this.indices.push(base + a, base + c, base + b);
      else this.indices.push(base + a, base + b, base + c);
    }
  }

  geometry(tile: [number, number]): THREE.BufferGeometry | null {
    if (this.indices.length === 0) return null;
    const g = new THREE.BufferGeometry();
    g.setAttribute("position", new THREE.Float32BufferAttribute(this.positions, 3));
    g.setAttribute("uv", new THREE.Float32BufferAttribute(this.uvs.map((v, i) => v / tile[i % 2]), 2));
    g.setIndex(this.indices);
    g.computeVertexNormals();
    return g;
  }
}

const v = (x: number, y: number, z: number) => new THREE.Vector3(x, y, z);

export function buildRoom(space: SpaceDefinition, light: boolean, textures: SurfaceTextures | null): BuiltRoom {
  const room = roomOf(space);
  const group = new THREE.Group();
  group.name = "space";
  textures?.beginRound();

  const hw = room.halfWidth;
  const { backZ, frontZ } = room;
  const wallTop = Number.isFinite(room.height) ? room.height : OPEN_HEIGHT;
  const facing = v(0, Math.min(1, wallTop / 2), (backZ + frontZ) / 2);

  const floor = new QuadSet();
  floor.add([v(-hw, 0, backZ), v(hw, 0, backZ), v(hw, 0, frontZ), v(-hw, 0, frontZ)], [[-hw, backZ], [hw, backZ], [hw, frontZ], [-hw, frontZ]], facing);

  const walls = new QuadSet();
  const endWall = (z: number) => {
    walls.add([v(-hw, 0, z), v(hw, 0, z), v(hw, wallTop, z), v(-hw, wallTop, z)], [[-hw, 0], [hw, 0], [hw, wallTop], [-hw, wallTop]], facing);
    if (room.roof === "pitched" && room.ridge > room.height) {
      walls.add([v(-hw, wallTop, z), v(hw, wallTop, z), v(0, room.ridge, z)], [[-hw, wallTop], [hw, wallTop], [0, room.ridge]], facing);
    }
  };
  if (room.backWall) endWall(backZ);
  if (room.frontWall) endWall(frontZ);
  const sideWall = (x: number) =>
    walls.add([v(x, 0, backZ), v(x, 0, frontZ), v(x, wallTop, frontZ), v(x, wallTop, backZ)], [[backZ, 0], [frontZ, 0], [frontZ, wallTop], [backZ, wallTop]], facing);
  if (room.leftWall) sideWall(-hw);
  if (room.rightWall) sideWall(hw);

  const roof = new QuadSet();
  if (room.roof === "flat") {
    const y = room.height;
    roof.add([v(-hw, y, backZ), v(hw, y, backZ), v(hw, y, frontZ), v(-hw, y, frontZ)], [[-hw, backZ], [hw, backZ], [hw, frontZ], [-hw, frontZ]], facing);
  } else if (room.roof === "pitched") {
    const slope = Math.hypot(hw, room.ridge - room.height);
    for (const side of [-1, 1]) {
      const eave = side * hw;
      roof.add(
        [v(eave, room.height, backZ), v(eave, room.height, frontZ), v(0, room.ridge, frontZ), v(0, room.ridge, backZ)],
        [[backZ, 0], [frontZ, 0], [frontZ, slope], [backZ, slope]],
        facing,
      );
    }
  }

  let floorMaterial: THREE.Material | null = null;
  const surfaces: [string, QuadSet, Surface, boolean][] = [
    ["floor", floor, space.floor ?? DEFAULT_SURFACE, true],
    ["walls", walls, space.walls ?? DEFAULT_SURFACE, false],
    ["roof", roof, space.ceiling ?? space.walls ?? DEFAULT_SURFACE, false],
  ];
  for (const [name, quads, surface, isFloor] of surfaces) {
    const texture = surface.texture && textures ? textures.request(surface.texture, light, isFloor ? null : wallTop) : null;
    const geometry = quads.geometry(texture ? texture.tileM : [1, 1]);
    if (!geometry) continue;
    const material = surfaceMaterial(surface, isFloor);
    if (texture && textures) {
      material.map = texture.albedo;
      if (textures.normalMaps) material.normalMap = texture.normal;
      textures.tint(texture, material, new THREE.Color(surface.color));
    }
    const mesh = new THREE.Mesh(geometry, material);
    mesh.name = name;
    group.add(mesh);
    if (isFloor) floorMaterial = material;
  }
  const drapes = buildDrapes(space, room);
  if (drapes) {
    const mesh = new THREE.Mesh(drapes, new THREE.MeshLambertMaterial({ vertexColors: true }));
    mesh.name = "drapes";
    group.add(mesh);
  }
  const chandeliers = buildChandeliers(space.chandeliers, room);
  if (chandeliers) group.add(chandeliers);
  const garden = buildGarden(space, room, light);
  if (garden) group.add(garden);
  textures?.endRound();
  group.userData.textures = textures;
  return { group, floorMaterial, chandeliers };
}

// The room's own lights (chandeliers) follow the room light, 0..1.
export function setRoomBrightness(room: BuiltRoom, level: number): void {
  if (room.chandeliers) setChandelierBrightness(room.chandeliers, level);
}

function surfaceMaterial(surface: Surface, isFloor: boolean): THREE.MeshLambertMaterial | THREE.MeshStandardMaterial {
  const color = new THREE.Color(surface.color);
  if (!isFloor && surface.roughness >= 0.75) return new THREE.MeshLambertMaterial({ color });
  return new THREE.MeshStandardMaterial({ color, roughness: surface.roughness, metalness: isFloor ? 0.05 : 0 });
}

// Releases every geometry and material of a room; its textures belong to the cache.
export function disposeRoom(room: BuiltRoom): void {
  const textures = room.group.userData.textures as SurfaceTextures | null;
  room.group.removeFromParent();
  room.group.traverse((o) => {
    const mesh = o as THREE.Mesh;
    if (!mesh.isMesh && !(o as THREE.Points).isPoints && !(o as THREE.Line).isLine) return;
    mesh.geometry.dispose();
    for (const m of Array.isArray(mesh.material) ? mesh.material : [mesh.material]) {
      if (textures && "color" in m) textures.release(m as THREE.Material & { color: THREE.Color });
      m.dispose();
    }
  });
}

export { ceilingAt, type RoomBox };

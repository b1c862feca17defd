import * as THREE from "three";
import { VertexBatch, glowDots, glowLines, type VertexRun } from "./glowBatches";
import { dotSprite } from "./textures/pictures";
import { coarseShapeOf } from "./shapes/geometry";

// Fixture parts that many fixtures share (a body box, a lens disc) drawn as one merged mesh per
// kind of part instead of one draw per fixture: a software renderer pays for every draw call
// and, as dearly, for every instance of an instanced draw, while a few thousand vertices moved
// on the CPU and drawn in one call cost it next to nothing.
//
// Each part keeps a proxy mesh inside its fixture. The proxy carries the part's place, bounds
// and visibility (framing, picking and outlines read it like any mesh) but is never drawn: it
// sits on a layer no camera renders. Before each picture `sync` writes every shown proxy's
// vertices, in world space, and colour into its kind's merged mesh. With `setCoarse` the merged
// meshes take each look's coarse shape (fewer segments round), the proxies keep the full one.

export const PROXY_LAYER = 3;

// What a proxy that has no look of its own wears. Never drawn, so never compiled: it holds
// nothing to dispose of and is shared by all.
export const PROXY_MATERIAL = new THREE.MeshBasicMaterial({ visible: false });

export interface PartLook {
  geometry: THREE.BufferGeometry;
  // Drawn with each part's colour multiplied in.
  material: THREE.MeshBasicMaterial | THREE.MeshStandardMaterial | THREE.MeshLambertMaterial;
}

export interface PartInstance {
  readonly proxy: THREE.Mesh;
  // Multiplied with the look's colour; white leaves it as it is.
  readonly color: THREE.Color;
  remove(): void;
}

const INITIAL_CAPACITY = 16;

// Where a part was last written in its merged mesh, so that unchanged parts are not rewritten.
interface Written {
  slot: number;
  matrix: THREE.Matrix4;
  color: THREE.Color;
}

// The vertices one part of a kind writes into its merged mesh.
interface Shape {
  position: ArrayLike<number>;
  normal: ArrayLike<number> | null;
  index: ArrayLike<number> | null;
  vertices: number;
}

const shapeOf = (g: THREE.BufferGeometry): Shape => ({
  position: g.getAttribute("position").array,
  normal: g.getAttribute("normal")?.array ?? null,
  index: g.getIndex()?.array ?? null,
  vertices: g.getAttribute("position").count,
});

class Batch {
  readonly instances = new Map<PartInstance, Written>();
  mesh: THREE.Mesh;
  private capacity = 0;
  private readonly full: Shape;
  // Made when first asked for; the full shape where the look has no coarse one.
  private coarse: Shape | null = null;
  private source: Shape;
  private readonly normalMatrix = new THREE.Matrix3();

  constructor(
    readonly key: string,
    readonly look: PartLook,
    private readonly group: THREE.Group,
    coarse: boolean,
  ) {
    this.full = shapeOf(look.geometry);
    this.source = coarse ? this.coarseShape() : this.full;
    look.material.vertexColors = true;
    this.mesh = this.makeMesh(INITIAL_CAPACITY);
  }

  private coarseShape(): Shape {
    if (!this.coarse) {
      const geometry = coarseShapeOf(this.look.geometry);
      // Only its arrays are kept: it never reaches the GPU itself.
      this.coarse = geometry ? shapeOf(geometry) : this.full;
    }
    return this.coarse;
  }

  // Draws the look's coarse shape, or its full one again; every part is written anew.
  setCoarse(coarse: boolean): void {
    const source = coarse ? this.coarseShape() : this.full;
    if (source === this.source) return;
    this.source = source;
    this.replaceMesh(this.capacity);
  }

  private get vertices(): number {
    return this.source.vertices;
  }

  private makeMesh(capacity: number): THREE.Mesh {
    this.capacity = capacity;
    const geometry = new THREE.BufferGeometry();
    const n = this.vertices * capacity;
    geometry.setAttribute("position", new THREE.BufferAttribute(new Float32Array(n * 3), 3).setUsage(THREE.DynamicDrawUsage));
    if (this.source.normal) geometry.setAttribute("normal", new THREE.BufferAttribute(new Float32Array(n * 3), 3).setUsage(THREE.DynamicDrawUsage));
    geometry.setAttribute("color", new THREE.BufferAttribute(new Float32Array(n * 3), 3).setUsage(THREE.DynamicDrawUsage));
    const index = this.source.index;
    if (index) {
      const merged = new Uint32Array(index.length * capacity);
      for (let k = 0; k < capacity; k++) for (let i = 0; i < index.length; i++) merged[k * index.length + i] = index[i] + k * this.vertices;
      geometry.setIndex(new THREE.BufferAttribute(merged, 1));
    }
    geometry.setDrawRange(0, 0);
    const mesh = new THREE.Mesh(geometry, this.look.material);
    mesh.name = this.key;
    // Parts move every frame; bounds computed once would cull them wrongly. Picking uses the
    // proxies, never the merged mesh.
    mesh.frustumCulled = false;
    mesh.raycast = () => {};
    this.group.add(mesh);
    for (const written of this.instances.values()) written.slot = -1;
    return mesh;
  }

  // Grows the merged mesh when more parts joined than it holds.
  fit(): void {
    if (this.instances.size <= this.capacity) return;
    this.replaceMesh(Math.max(this.capacity * 2, this.instances.size));
  }

  // A new merged mesh in place of the one drawn; every part is written anew into it.
  private replaceMesh(capacity: number): void {
    const old = this.mesh;
    this.mesh = this.makeMesh(capacity);
    old.removeFromParent();
    old.geometry.dispose();
  }

  add(instance: PartInstance): void {
    this.instances.set(instance, { slot: -1, matrix: new THREE.Matrix4(), color: new THREE.Color() });
    this.fit();
  }

  sync(): void {
    const geometry = this.mesh.geometry;
    const position = geometry.getAttribute("position") as THREE.BufferAttribute;
    const normal = geometry.getAttribute("normal") as THREE.BufferAttribute | undefined;
    const color = geometry.getAttribute("color") as THREE.BufferAttribute;
    let n = 0;
    let moved = false;
    let recoloured = false;
    // Parts of one fixture follow each other: their parent's answer serves the next one.
    let parent: THREE.Object3D | null = null;
    let parentShown = false;
    // Every frame, for every part of the rig: no entry pairs made on the way.
    this.instances.forEach((written, instance) => {
      const proxy = instance.proxy;
      if (proxy.parent !== parent) {
        parent = proxy.parent;
        parentShown = parent !== null && shown(parent);
      }
      if (!proxy.visible || !parentShown) {
        // Left out of the drawn range; its slot goes to others and is rewritten when it returns.
        written.slot = -1;
        return;
      }
      const matrix = proxy.matrixWorld;
      if (written.slot !== n || !written.matrix.equals(matrix)) {
        this.writeVertices(n, matrix, position, normal);
        written.matrix.copy(matrix);
        moved = true;
      }
      if (written.slot !== n || !written.color.equals(instance.color)) {
        this.writeColor(n, instance.color, color);
        written.color.copy(instance.color);
        recoloured = true;
      }
      written.slot = n++;
    });
    if (moved) {
      position.needsUpdate = true;
      if (normal) normal.needsUpdate = true;
    }
    if (recoloured) color.needsUpdate = true;
    const per = this.source.index ? this.source.index.length : this.vertices;
    geometry.setDrawRange(0, n * per);
  }

  // Every vertex of a part moved into world space, written straight into the merged arrays (a
  // few thousand vertices a frame while heads move).
  private writeVertices(slot: number, matrix: THREE.Matrix4, position: THREE.BufferAttribute, normal: THREE.BufferAttribute | undefined): void {
    const count = this.vertices;
    const base = slot * count * 3;
    const src = this.source;
    const e = matrix.elements;
    const out = position.array as Float32Array;
    const from = src.position;
    for (let i = 0; i < count * 3; i += 3) {
      const x = from[i];
      const y = from[i + 1];
      const z = from[i + 2];
      out[base + i] = e[0] * x + e[4] * y + e[8] * z + e[12];
      out[base + i + 1] = e[1] * x + e[5] * y + e[9] * z + e[13];
      out[base + i + 2] = e[2] * x + e[6] * y + e[10] * z + e[14];
    }
    if (!normal || !src.normal) return;
    const m = this.normalMatrix.getNormalMatrix(matrix).elements;
    const normals = normal.array as Float32Array;
    const fromNormal = src.normal;
    for (let i = 0; i < count * 3; i += 3) {
      const x = fromNormal[i];
      const y = fromNormal[i + 1];
      const z = fromNormal[i + 2];
      const nx = m[0] * x + m[3] * y + m[6] * z;
      const ny = m[1] * x + m[4] * y + m[7] * z;
      const nz = m[2] * x + m[5] * y + m[8] * z;
      const length = Math.sqrt(nx * nx + ny * ny + nz * nz) || 1;
      normals[base + i] = nx / length;
      normals[base + i + 1] = ny / length;
      normals[base + i + 2] = nz / length;
    }
  }

  private writeColor(slot: number, c: THREE.Color, color: THREE.BufferAttribute): void {
    const out = color.array as Float32Array;
    const end = (slot + 1) * this.vertices * 3;
    for (let i = slot * this.vertices * 3; i < end; i += 3) {
      out[i] = c.r;
      out[i + 1] = c.g;
      out[i + 2] = c.b;
    }
  }

  dispose(): void {
    this.mesh.removeFromParent();
    this.mesh.geometry.dispose();
    this.look.geometry.dispose();
    // A look's own picture (a lens's lenslets) goes with it.
    this.look.material.map?.dispose();
    this.look.material.dispose();
  }
}

// Shown when it and every ancestor are visible and it hangs in a scene.
function shown(object: THREE.Object3D): boolean {
  let top: THREE.Object3D = object;
  for (let o: THREE.Object3D | null = object; o; o = o.parent) {
    if (!o.visible) return false;
    top = o;
  }
  return (top as THREE.Scene).isScene === true;
}

export class PartBatches {
  // Lines and dots of light that fixtures throw into the room, each kind in one draw, made
  // when the first fixture asks for them.
  readonly lines = new VertexBatch(false);
  readonly dots = new VertexBatch(true);
  private glow: { lines: THREE.LineSegments<THREE.BufferGeometry, THREE.Material> | null; dots: THREE.Points<THREE.BufferGeometry, THREE.ShaderMaterial> | null } = { lines: null, dots: null };
  // Added to the scene by the view; holds one merged mesh per kind of part.
  readonly group = new THREE.Group();
  private readonly batches = new Map<string, Batch>();
  private readonly proxyMaterial = new THREE.MeshBasicMaterial({ visible: false });
  private coarse = false;

  constructor() {
    this.group.name = "fixture parts";
  }

  // A run of `capacity` line vertices (two a segment) drawn with every other fixture's.
  addLines(capacity: number): VertexRun {
    if (!this.glow.lines) this.group.add((this.glow.lines = glowLines(this.lines)));
    return this.lines.add(capacity);
  }

  // A run of `capacity` dots drawn with every other fixture's.
  addDots(capacity: number): VertexRun {
    if (!this.glow.dots) this.group.add((this.glow.dots = glowDots(this.dots, dotSprite())));
    return this.dots.add(capacity);
  }

  // A new part of the kind `key`; the first part of a kind makes the kind's look, which is
  // disposed of with the kind's last part.
  add(key: string, makeLook: () => PartLook): PartInstance {
    let batch = this.batches.get(key);
    if (!batch) {
      batch = new Batch(key, makeLook(), this.group, this.coarse);
      this.batches.set(key, batch);
    }
    const proxy = new THREE.Mesh(batch.look.geometry, this.proxyMaterial);
    proxy.layers.set(PROXY_LAYER);
    const owner = batch;
    const instance: PartInstance = {
      proxy,
      color: new THREE.Color(1, 1, 1),
      remove: () => {
        if (!owner.instances.delete(instance)) return;
        proxy.removeFromParent();
        if (owner.instances.size === 0) {
          owner.dispose();
          if (this.batches.get(key) === owner) this.batches.delete(key);
        }
      },
    };
    batch.add(instance);
    return instance;
  }

  // Every kind of part drawn in its coarse shape (fewer segments round), or in its full one.
  setCoarse(coarse: boolean): void {
    this.coarse = coarse;
    for (const batch of this.batches.values()) batch.setCoarse(coarse);
  }

  // Copies every shown part into its batch; call after the scene's world matrices are current.
  sync(): void {
    for (const batch of this.batches.values()) batch.sync();
    this.lines.sync();
    this.dots.sync();
  }

  get kinds(): number {
    return this.batches.size;
  }

  dispose(): void {
    for (const batch of this.batches.values()) batch.dispose();
    this.batches.clear();
    this.proxyMaterial.dispose();
    this.lines.dispose();
    this.dots.dispose();
    this.glow.lines?.material.dispose();
    this.glow.dots?.material.uniforms.uSprite.value.dispose();
    this.glow.dots?.material.dispose();
    this.group.removeFromParent();
  }
}

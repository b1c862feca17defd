import * as THREE from "three";
import type { ShowObject, Vec3 } from "../../show/showDocument";
import { objectKind } from "../../show/objectKinds";
import { normaliseParams } from "../../show/layout/objectParams";
import { boothFront, objectBounds, stopBoxes, type StopBox } from "../../show/layout/objectGeometry";
import { buildModel } from "./models";
import { disposeModel } from "./modelKit";
import { Pool, type PoolItem, type PoolName } from "./pools";
import type { TotemVisual } from "./totemVisual";

// Draws the show's objects: each distinct object as its own model, rebuilt only when its kind
// or parameters change, and the repeated furniture (tables with their chairs, cocktail tables,
// chairs, trees) in instanced pools. It tells the stage which boxes stop light, where the DJ
// booth's front is, and which object a picking ray hit.

const CHAIR_RING_M = 1.2;
const DEG = Math.PI / 180;
const POOLS: PoolName[] = ["table", "cocktail-table", "chair", "trunk", "canopy"];

interface Built {
  key: string;
  root: THREE.Group;
  totem?: TotemVisual;
}

const finite = (v: unknown, fallback = 0): number => (typeof v === "number" && Number.isFinite(v) ? v : fallback);
const turnOf = (o: ShowObject): number => finite(o.rotation?.[1]) * DEG;

export class ObjectLayer {
  readonly group = new THREE.Group();
  private readonly objects = new THREE.Group();
  private readonly built = new Map<string, Built>();
  private readonly pools = new Map<PoolName, Pool>();
  private list: readonly ShowObject[] = [];
  private byId = new Map<string, ShowObject>();
  private stops: StopBox[] = [];

  constructor() {
    this.group.name = "objects";
    this.group.add(this.objects);
    for (const name of POOLS) this.pools.set(name, new Pool(name, this.objects));
  }

  // Hangs objects on their carriers after one moved. The editor lends the show's rule; until
  // then a moved object's load stays where the show put it.
  resolveAttachments: (objects: readonly ShowObject[]) => readonly ShowObject[] = (objects) => objects;

  setObjects(list: readonly ShowObject[]): void {
    this.list = list;
    this.byId = new Map(list.map((o) => [o.id, o]));
    this.draw(list);
  }

  // Redraws the show with one object moved and turned (its attachment dropped), without
  // changing the list the layer answers for: what a gizmo drag shows before it is committed.
  preview(id: string, position: Vec3, turnDeg: number): void {
    const moved = this.list.map((o) => {
      if (o.id !== id) return o;
      const { attach: _dropped, ...rest } = o;
      return { ...rest, position: [...position] as Vec3, rotation: [o.rotation?.[0] ?? 0, turnDeg, o.rotation?.[2] ?? 0] as Vec3 };
    });
    this.draw(this.resolveAttachments(moved));
  }

  private draw(list: readonly ShowObject[]): void {
    this.stops = list.flatMap((o) => stopBoxes(o));
    const items = new Map<PoolName, PoolItem[]>(POOLS.map((p) => [p, []]));
    const keep = new Set<string>();
    for (const object of list) {
      if (object.hidden) continue;
      const [x, y, z] = [finite(object.position?.[0]), Math.max(0, finite(object.position?.[1])), finite(object.position?.[2])];
      const turn = turnOf(object);
      const params = normaliseParams(object.kind, object.params);
      const def = objectKind(object.kind);
      if (def?.render === "instanced") {
        const add = (pool: PoolName, item: Omit<PoolItem, "id">) => items.get(pool)!.push({ id: object.id, ...item });
        if (object.kind === "tree") {
          const scale = finite(params.height, 6) / 6;
          add("trunk", { x, y, z, turn, scale });
          add("canopy", { x, y, z, turn, scale });
        } else if (object.kind === "table") {
          add("table", { x, y, z, turn, scale: 1 });
          const chairs = Math.max(0, Math.round(finite(params.chairs, 10)));
          for (let i = 0; i < chairs; i++) {
            // Around the ring, facing the table; the ring turns with the table.
            const a = ((i + 0.5) / chairs) * 2 * Math.PI + turn;
            add("chair", { x: x + CHAIR_RING_M * Math.sin(a), y, z: z + CHAIR_RING_M * Math.cos(a), turn: a + Math.PI, scale: 1 });
          }
        } else {
          add(object.kind as PoolName, { x, y, z, turn, scale: 1 });
        }
        continue;
      }
      keep.add(object.id);
      const key = `${object.kind}|${JSON.stringify(params)}${object.kind === "speaker" ? `|${y}` : ""}`;
      let entry = this.built.get(object.id);
      if (!entry || entry.key !== key) {
        if (entry) this.drop(object.id);
        const model = buildModel(object, params);
        entry = { key, root: model.root, totem: model.totem };
        entry.root.traverse((o) => (o.userData.objectId = object.id));
        this.built.set(object.id, entry);
        this.objects.add(entry.root);
      }
      entry.root.position.set(x, y, z);
      entry.root.rotation.set(0, turn, 0);
      entry.root.updateMatrixWorld(true);
    }
    for (const id of [...this.built.keys()]) if (!keep.has(id)) this.drop(id);
    for (const [name, pool] of this.pools) pool.sync(items.get(name)!);
  }

  private drop(id: string): void {
    const entry = this.built.get(id);
    if (!entry) return;
    entry.root.removeFromParent();
    disposeModel(entry.root);
    this.built.delete(id);
  }

  has(id: string): boolean {
    return this.byId.has(id);
  }

  objectOf(id: string): ShowObject | null {
    return this.byId.get(id) ?? null;
  }

  idByName(name: string): string | null {
    return this.list.find((o) => o.name === name)?.id ?? null;
  }

  get shown(): readonly ShowObject[] {
    return this.list;
  }

  pool(name: PoolName): Pool {
    return this.pools.get(name)!;
  }

  pickables(): THREE.Object3D[] {
    const out: THREE.Object3D[] = [];
    for (const entry of this.built.values()) entry.root.traverse((o) => (o as THREE.Mesh).isMesh && out.push(o));
    for (const pool of this.pools.values()) if (pool.mesh.count > 0) out.push(pool.mesh);
    return out;
  }

  // The object id of a picking hit: the model's, or the pooled instance's.
  idAt(hit: THREE.Intersection): string | null {
    const pool = hit.object.userData.pool as PoolName | undefined;
    if (pool) return hit.instanceId !== undefined ? (this.pools.get(pool)?.ids[hit.instanceId] ?? null) : null;
    return (hit.object.userData.objectId as string | undefined) ?? null;
  }

  // The object's box, turned and made axis-aligned, from its foot to its top.
  boxOf(id: string, box: THREE.Box3): boolean {
    const o = this.byId.get(id);
    if (!o) return false;
    const b = objectBounds(o) ?? { halfW: 0.25, halfD: 0.25, height: 0.5 };
    const t = turnOf(o);
    const hx = Math.abs(b.halfW * Math.cos(t)) + Math.abs(b.halfD * Math.sin(t));
    const hz = Math.abs(b.halfW * Math.sin(t)) + Math.abs(b.halfD * Math.cos(t));
    const [x, z] = [finite(o.position?.[0]), finite(o.position?.[2])];
    const foot = Math.max(0, finite(o.position?.[1]));
    box.min.set(x - hx, foot, z - hz);
    box.max.set(x + hx, foot + b.height, z + hz);
    return true;
  }

  // The scene object of a drawn model (pooled furniture has none of its own).
  objectRoot(id: string): THREE.Object3D | null {
    return this.built.get(id)?.root ?? null;
  }

  stopBoxes(): StopBox[] {
    return this.stops;
  }

  // The largest front edge of the visible booths, or null.
  boothFront(): number | null {
    let front: number | null = null;
    for (const o of this.list) {
      const z = boothFront(o);
      if (z !== null && (front === null || z > front)) front = z;
    }
    return front;
  }

  totemVisual(id: string): TotemVisual | null {
    return this.built.get(id)?.totem ?? null;
  }

  totemVisuals(): TotemVisual[] {
    return [...this.built.values()].flatMap((e) => (e.totem ? [e.totem] : []));
  }

  dispose(): void {
    for (const id of [...this.built.keys()]) this.drop(id);
    for (const pool of this.pools.values()) pool.dispose();
    this.group.removeFromParent();
  }
}


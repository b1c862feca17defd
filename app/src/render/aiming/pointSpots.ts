import * as THREE from "three";
import { OTHER_COLOR, SELECTED_COLOR, WARNING_COLOR, type AimHost, type V3 } from "./aimHost";

// The rings drawn where moving heads point: a spot (ring around a dark disc) for a head being
// aimed, a mark (thinner ring with a cross) for one only shown. A spot lies on the surface the
// beam meets there, or flat at the point when the beam stops short of it (behind a wall).

export interface PointSpot {
  id: string;
  point: V3;
  selected: boolean;
  mark: boolean;
}

export type SpotColor = "selected" | "other" | "warning";

export interface SpotShown {
  id: string;
  point: V3;
  color: SpotColor;
  flat: boolean;
  mark: boolean;
}

const SPOT_PICK_M = 0.25;
const SHORT_M = 0.3;
const FILL = 0x0e131c;
const FORWARD = new THREE.Vector3(0, 0, 1);

const onTop = (color: number, opacity: number) =>
  new THREE.MeshBasicMaterial({ color, opacity, transparent: true, depthTest: false, depthWrite: false, toneMapped: false, side: THREE.DoubleSide });

class SpotMesh {
  readonly group = new THREE.Group();
  readonly material = onTop(OTHER_COLOR, 0.95);
  private readonly fill = onTop(FILL, 0.55);
  readonly ring: THREE.Mesh;
  readonly disc: THREE.Mesh;
  readonly markRing: THREE.Mesh;
  readonly cross: THREE.Group;

  constructor(parent: THREE.Object3D, shapes: Shapes) {
    this.ring = new THREE.Mesh(shapes.ring, this.material);
    this.disc = new THREE.Mesh(shapes.disc, this.fill);
    this.markRing = new THREE.Mesh(shapes.markRing, this.material);
    this.cross = new THREE.Group();
    for (const turn of [Math.PI / 4, -Math.PI / 4]) {
      const bar = new THREE.Mesh(shapes.bar, this.material);
      bar.rotation.z = turn;
      this.cross.add(bar);
    }
    this.group.add(this.disc, this.ring, this.markRing, this.cross);
    this.group.traverse((o) => (o.renderOrder = 14));
    parent.add(this.group);
  }

  dispose(): void {
    this.group.removeFromParent();
    this.material.dispose();
    this.fill.dispose();
  }
}

interface Shapes {
  ring: THREE.BufferGeometry;
  disc: THREE.BufferGeometry;
  markRing: THREE.BufferGeometry;
  bar: THREE.BufferGeometry;
}

export class PointSpots {
  private readonly shapes: Shapes = {
    ring: new THREE.RingGeometry(0.17, 0.25, 40),
    disc: new THREE.CircleGeometry(0.17, 40),
    markRing: new THREE.RingGeometry(0.19, 0.225, 40),
    bar: new THREE.PlaneGeometry(0.72, 0.035),
  };
  private readonly pool: SpotMesh[] = [];
  private spots: PointSpot[] = [];
  private shown: SpotShown[] = [];

  constructor(private readonly host: AimHost) {}

  set(spots: readonly PointSpot[]): void {
    this.spots = spots.map((s) => ({ ...s, point: [...s.point] as V3 }));
    this.draw();
  }

  get list(): readonly PointSpot[] {
    return this.spots;
  }

  // Moves spots (while they are dragged) and draws them again.
  movePoints(points: ReadonlyMap<string, V3>): void {
    for (const spot of this.spots) {
      const p = points.get(spot.id);
      if (p) spot.point = [...p];
    }
    this.draw();
  }

  private draw(): void {
    while (this.pool.length < this.spots.length) this.pool.push(new SpotMesh(this.host.overlay, this.shapes));
    this.shown = [];
    this.spots.forEach((spot, i) => {
      const mesh = this.pool[i];
      const light = this.host.light(spot.id);
      const point = new THREE.Vector3(...spot.point);
      const reachable = light?.visual.aimAt?.(point) != null;
      const color: SpotColor = !reachable ? "warning" : spot.selected ? "selected" : "other";
      mesh.material.color.setHex(color === "warning" ? WARNING_COLOR : color === "selected" ? SELECTED_COLOR : OTHER_COLOR);
      const normal = light ? this.surfaceAt(light.visual.root.getWorldPosition(new THREE.Vector3()), point) : null;
      const n = new THREE.Vector3(...(normal ?? [0, 1, 0]));
      mesh.group.quaternion.setFromUnitVectors(FORWARD, n);
      mesh.group.position.copy(point).addScaledVector(n, 0.01);
      mesh.group.visible = true;
      mesh.ring.visible = mesh.disc.visible = !spot.mark;
      mesh.markRing.visible = mesh.cross.visible = spot.mark;
      this.shown.push({ id: spot.id, point: [...spot.point], color, flat: normal === null, mark: spot.mark });
    });
    for (let i = this.spots.length; i < this.pool.length; i++) this.pool[i].group.visible = false;
    this.host.invalidate();
  }

  // The normal of the surface the beam from `origin` meets at the point, or null (flat) when
  // the beam stops more than 0.3 m short of it or meets nothing there.
  private surfaceAt(origin: THREE.Vector3, point: THREE.Vector3): V3 | null {
    const d = point.clone().sub(origin);
    const length = d.length();
    if (length < 1e-6) return null;
    d.divideScalar(length);
    const o: V3 = [origin.x, origin.y, origin.z];
    const dir: V3 = [d.x, d.y, d.z];
    const limit = length + SHORT_M;
    const t = this.host.rays.rayDistance(o, dir, limit);
    if (t >= limit || length - t > SHORT_M) return null;
    return this.host.rays.surfaceNormal(o, dir, t);
  }

  // The nearest spot (not a mark) whose centre lies within 0.25 m of the ray, ahead of it; a
  // selected one wins a tie.
  hit(ray: THREE.Ray): PointSpot | null {
    let best: { spot: PointSpot; t: number } | null = null;
    const p = new THREE.Vector3();
    for (const spot of this.spots) {
      if (spot.mark) continue;
      p.set(...spot.point);
      const t = p.clone().sub(ray.origin).dot(ray.direction);
      if (t <= 0 || ray.distanceSqToPoint(p) > SPOT_PICK_M ** 2) continue;
      if (!best || t < best.t - 0.001 || (Math.abs(t - best.t) <= 0.001 && spot.selected && !best.spot.selected)) best = { spot, t };
    }
    return best?.spot ?? null;
  }

  shownSpots(): SpotShown[] {
    return this.shown.map((s) => ({ ...s, point: [...s.point] as V3 }));
  }

  dispose(): void {
    for (const mesh of this.pool) mesh.dispose();
    this.pool.length = 0;
    for (const g of Object.values(this.shapes)) g.dispose();
  }
}

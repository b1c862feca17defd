import * as THREE from "three";
import { movementPath, type Invert, type Movement, type PathPoint } from "../../library/aim";
import { BEAM_REACH_M, OTHER_COLOR, SELECTED_COLOR, WARNING_COLOR, type AimHost, type V3 } from "./aimHost";

// The dashed path a head's movement sweeps on the room around its aim: the movement sampled
// 192 times, each sample's beam cast into the room; pieces that would cut across an edge
// (a wall corner) are left out, pieces outside the head's pan or tilt range are in the
// warning colour.

export interface PointPath {
  id: string;
  point: V3;
  movement: Movement;
  selected: boolean;
  invert: Invert | null;
}

export interface PathSegment {
  from: V3;
  mid: V3;
  to: V3;
  past: boolean;
}

const SAMPLES = 192;

const dist = (a: V3, b: V3) => Math.hypot(a[0] - b[0], a[1] - b[1], a[2] - b[2]);

// Every second sample to the one two further on (wrapping), kept when the middle sample
// lies near the chord between them.
export function pathSegments(samples: readonly (V3 | null)[], past: readonly boolean[]): PathSegment[] {
  const n = samples.length;
  const out: PathSegment[] = [];
  for (let k = 0; k < n; k += 2) {
    const a = samples[k];
    const m = samples[(k + 1) % n];
    const b = samples[(k + 2) % n];
    if (!a || !m || !b) continue;
    const mid: V3 = [(a[0] + b[0]) / 2, (a[1] + b[1]) / 2, (a[2] + b[2]) / 2];
    if (dist(m, mid) > 0.25 * dist(a, b) + 0.05) continue;
    out.push({ from: a, mid: m, to: b, past: past[k] || past[(k + 1) % n] || past[(k + 2) % n] });
  }
  return out;
}

export class PointPaths {
  private readonly group = new THREE.Group();
  private readonly materials = new Map<number, THREE.LineDashedMaterial>();
  private drawn: { id: string; segments: number; past: number }[] = [];

  constructor(private readonly host: AimHost) {
    host.overlay.add(this.group);
  }

  private material(color: number): THREE.LineDashedMaterial {
    let m = this.materials.get(color);
    if (!m) {
      m = new THREE.LineDashedMaterial({ color, dashSize: 0.12, gapSize: 0.08, opacity: 0.9, transparent: true, depthTest: false, depthWrite: false, toneMapped: false });
      this.materials.set(color, m);
    }
    return m;
  }

  set(paths: readonly PointPath[]): void {
    this.clear();
    this.drawn = [];
    for (const path of paths) {
      const light = this.host.light(path.id);
      const visual = light?.visual;
      const aim = visual?.aimAt?.(new THREE.Vector3(...path.point));
      if (!visual?.beamToward || !aim) continue;
      const points: PathPoint[] = movementPath(aim, path.movement, SAMPLES, path.invert);
      const origin = new THREE.Vector3();
      const dir = new THREE.Vector3();
      const samples = points.map((p): V3 | null => {
        visual.beamToward!({ pan: p.pan, tilt: p.tilt }, origin, dir);
        const t = this.host.rays.rayDistance([origin.x, origin.y, origin.z], [dir.x, dir.y, dir.z], BEAM_REACH_M);
        return t < BEAM_REACH_M ? [origin.x + dir.x * t, origin.y + dir.y * t, origin.z + dir.z * t] : null;
      });
      const segments = pathSegments(samples, points.map((p) => p.past));
      for (const past of [false, true]) {
        const pts = segments.filter((s) => s.past === past).flatMap((s) => [s.from, s.mid, s.mid, s.to].map((p) => new THREE.Vector3(...p)));
        if (!pts.length) continue;
        const line = new THREE.LineSegments(new THREE.BufferGeometry().setFromPoints(pts), this.material(past ? WARNING_COLOR : path.selected ? SELECTED_COLOR : OTHER_COLOR));
        line.computeLineDistances();
        line.renderOrder = 13;
        line.frustumCulled = false;
        this.group.add(line);
      }
      this.drawn.push({ id: path.id, segments: segments.length, past: segments.filter((s) => s.past).length });
    }
    this.host.invalidate();
  }

  pathsDrawn(): { id: string; segments: number; past: number }[] {
    return this.drawn.map((d) => ({ ...d }));
  }

  private clear(): void {
    for (const child of [...this.group.children]) {
      child.removeFromParent();
      (child as THREE.LineSegments).geometry.dispose();
    }
  }

  dispose(): void {
    this.clear();
    this.group.removeFromParent();
    for (const m of this.materials.values()) m.dispose();
  }
}

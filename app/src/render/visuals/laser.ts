import * as THREE from "three";
import type { DrawnState, FixtureProfile } from "../../library/fixtureModel";
import { laserPicture, laserPictures } from "../../library/pictures/laser";
import type { FrameContext, VisualContext } from "../fixtureVisual";
import { followRotation } from "../motion/wheelState";
import { box, crossCylinder, disc, ring } from "../shapes/geometry";
import { PartSet, glowLook, housingFinish, partKey, physicalOf } from "./shared";
import { PartVisual } from "./partVisual";
import type { VertexRun } from "../glowBatches";

// A laser: a body with an aperture from which its picture is drawn into the haze as a fan of
// lines and an outline where the lines meet the room. Lies face up: it shoots upward.

const DEG = Math.PI / 180;
const REACH_M = 16;
const MAX_POINTS = 480;
const SPACING = 0.035;
const STEP_CAP_S = 0.25;

// A picture as one resampled path: points (u, v), whether each ends its polyline, and each
// point's share of the path's length (jumps between polylines add none).
export interface LaserPath {
  u: Float32Array;
  v: Float32Array;
  end: Uint8Array;
  share: Float32Array;
  count: number;
}

const paths = new Map<string, LaserPath>();

export function laserPath(name: string | null | undefined): LaserPath {
  const key = name && Object.prototype.hasOwnProperty.call(laserPictures, name) ? name : "circle";
  let path = paths.get(key);
  if (path) return path;
  const polylines = laserPicture(key);
  // Resample each segment so points are at most 0.035 apart, within 480 points in all.
  let total = 0;
  for (const line of polylines) for (let i = 1; i < line.length; i++) total += Math.hypot(line[i][0] - line[i - 1][0], line[i][1] - line[i - 1][1]);
  const budget = MAX_POINTS - polylines.reduce((n, l) => n + 1, 0);
  const spacing = Math.max(SPACING, total / Math.max(1, budget));
  const u: number[] = [];
  const v: number[] = [];
  const end: number[] = [];
  const along: number[] = [];
  let walked = 0;
  for (const line of polylines) {
    if (line.length === 0) continue;
    u.push(line[0][0]);
    v.push(line[0][1]);
    end.push(line.length === 1 ? 1 : 0);
    along.push(walked);
    for (let i = 1; i < line.length; i++) {
      const [x0, y0] = line[i - 1];
      const [x1, y1] = line[i];
      const length = Math.hypot(x1 - x0, y1 - y0);
      const steps = Math.max(1, Math.ceil(length / spacing - 1e-9));
      for (let s = 1; s <= steps; s++) {
        if (u.length >= MAX_POINTS) break;
        u.push(x0 + ((x1 - x0) * s) / steps);
        v.push(y0 + ((y1 - y0) * s) / steps);
        end.push(0);
        along.push(walked + (length * s) / steps);
      }
      walked += length;
    }
    end[end.length - 1] = 1;
  }
  const count = u.length;
  path = {
    u: Float32Array.from(u),
    v: Float32Array.from(v),
    end: Uint8Array.from(end),
    share: Float32Array.from(along.map((a) => Math.min(0.9999, total > 0 ? a / total : 0))),
    count,
  };
  paths.set(key, path);
  return path;
}

export interface LaserOptions {
  sizeM?: [number, number, number];
  // In a housing: a plain box without a yoke of its own.
  housed?: boolean;
}

export class LaserVisual extends PartVisual {
  protected readonly parts: PartSet;
  private readonly aperture = new THREE.Vector3();
  // Two vertices a line: the fan's every fourth point, the outline's every point.
  private readonly fan: VertexRun;
  private readonly outline: VertexRun;
  private readonly k: number;
  private spinDeg = 0;
  private readonly o = new THREE.Vector3();
  private readonly dir = new THREE.Vector3();
  // Handed to the ray caster for each point of the picture.
  private readonly ray: [number, number, number] = [0, 0, 0];
  private hits = new Float32Array(MAX_POINTS * 3);

  constructor(
    id: string,
    profile: FixtureProfile,
    private readonly ctx: VisualContext,
    options: LaserOptions = {},
  ) {
    super(id, profile);
    const ph = physicalOf(profile);
    const cylinderShape = ph.text("shape") === "cylinder" && !options.housed;
    const [w, h, d] = options.sizeM ?? ph.sizeM(cylinderShape ? [190, 130, 125] : [200, 130, 190]);
    this.k = Math.tan((Math.min(80, ph.num("beamAngleDeg", 90, 1)) / 2) * DEG) * 0.4;
    this.parts = new PartSet(ctx, id);
    const finish = housingFinish(profile, null);
    const glass = { color: new THREE.Color(0x203040), roughness: 0.1, metalness: 0.2 };
    const trim = { color: new THREE.Color(0x0a0b0d), roughness: 0.3, metalness: 0.4 };
    const yokeM = ph.has("yokeMm") ? ph.num("yokeMm", 0, 1) / 1000 : cylinderShape ? h / 2 + 0.02 : 0;
    if (cylinderShape) {
      // A tube lying across, hung in its own yoke; the aperture near one end, looking up.
      const radius = Math.min(h, d) / 2;
      const body = this.parts.body(this.root, partKey("laser-tube", radius, w), crossCylinder(radius, w, 16), finish);
      body.proxy.position.y = yokeM;
      if (yokeM > 0) {
        for (const sx of [1, -1]) this.parts.body(this.root, partKey("laser-yoke", 0.01, yokeM, 0.03), box(0.01, yokeM, 0.03), finish).proxy.position.set(sx * (w / 2 + 0.006), yokeM / 2, 0);
        this.parts.body(this.root, partKey("laser-yoke-foot", w + 0.02, 0.01, 0.05), box(w + 0.02, 0.01, 0.05), finish).proxy.position.y = 0.005;
      }
      const ax = w / 2 - 0.04;
      this.parts.trim(this.root, partKey("laser-ring", 0.02, 0.004), ring(0.02, 0.004, 18), trim).proxy.position.set(ax, yokeM + radius + 0.002, 0);
      this.parts.add(this.root, partKey("laser-glass", 0.018), glowLook(disc(0.018, 14))).proxy.position.set(ax, yokeM + radius + 0.003, 0);
      this.aperture.set(ax, yokeM + radius + 0.004, 0);
    } else {
      const lift = options.housed ? 0 : yokeM;
      this.parts.body(this.root, partKey("laser-box", w, d, h), box(w, d, h), finish).proxy.position.y = lift + d / 2;
      this.parts.trim(this.root, partKey("laser-plate", w * 0.9, 0.004, h * 0.8), box(w * 0.9, 0.004, h * 0.8), trim).proxy.position.y = lift + d + 0.002;
      this.parts.add(this.root, partKey("laser-glass", 0.02), glowLook(disc(0.02, 14))).proxy.position.set(0, lift + d + 0.005, 0);
      for (const sx of [1, -1]) this.parts.add(this.root, partKey("laser-lens", 0.008), glowLook(disc(0.008, 10))).proxy.position.set(sx * w * 0.3, lift + d + 0.005, 0);
      if (lift > 0) for (const sx of [1, -1]) this.parts.body(this.root, partKey("laser-yoke", 0.01, lift + d / 2, 0.03), box(0.01, lift + d / 2, 0.03), finish).proxy.position.set(sx * (w / 2 + 0.006), (lift + d / 2) / 2, 0);
      this.aperture.set(0, lift + d + 0.006, 0);
    }
    this.fan = ctx.parts.addLines(2 * (MAX_POINTS / 4 + 1));
    this.outline = ctx.parts.addLines(2 * MAX_POINTS);
  }

  // Line segments drawn last frame: the fan and the outline.
  get drawn(): { fan: number; outline: number } {
    return { fan: this.fan.count / 2, outline: this.outline.count / 2 };
  }

  update(state: DrawnState, ctx: FrameContext): void {
    if (state.kind !== "laser") return;
    const r = this.record;
    r.begin();
    if (this.hidden) return;
    this.spinDeg = followRotation(this.spinDeg, state.spin, Math.min(STEP_CAP_S, Math.max(0, ctx.dt)));
    const colors = state.colors;
    r.see(this.spinDeg);
    r.see(colors.length);
    r.see(ctx.haze);
    if (colors.length === 0 || !state.picture) {
      this.fan.count = this.outline.count = 0;
      return;
    }
    for (const c of colors) r.seeRgb(c);
    const path = laserPath(state.picture);
    this.root.updateWorldMatrix(true, false);
    const m = this.root.matrixWorld;
    this.o.copy(this.aperture).applyMatrix4(m);
    const origin: [number, number, number] = [this.o.x, this.o.y, this.o.z];
    const cos = Math.cos(this.spinDeg * DEG);
    const sin = Math.sin(this.spinDeg * DEG);
    const hits = this.hits;
    for (let i = 0; i < path.count; i++) {
      const u = path.u[i] * cos - path.v[i] * sin;
      const v = path.u[i] * sin + path.v[i] * cos;
      this.dir.set(u * this.k, 1, -v * this.k).normalize().transformDirection(m);
      const t = this.ctx.rays.rayDistance(origin, this.dir.toArray(this.ray), REACH_M);
      hits[i * 3] = origin[0] + this.dir.x * t;
      hits[i * 3 + 1] = origin[1] + this.dir.y * t;
      hits[i * 3 + 2] = origin[2] + this.dir.z * t;
    }
    const colorAt = (i: number) => colors[Math.min(colors.length - 1, Math.floor(path.share[i] * colors.length))];
    // The fan: every fourth point, a line from the aperture fading toward its hit.
    const fan = this.fan;
    const near = 0.3 * ctx.haze * 1.6;
    const far = 0.3 * ctx.haze * 0.25;
    let f = 0;
    for (let i = 0; i < path.count; i += 4) {
      const c = colorAt(i);
      fan.put(2 * f, origin[0], origin[1], origin[2], c[0] * near, c[1] * near, c[2] * near);
      fan.put(2 * f + 1, hits[i * 3], hits[i * 3 + 1], hits[i * 3 + 2], c[0] * far, c[1] * far, c[2] * far);
      f++;
    }
    fan.count = 2 * f;
    // The outline: between consecutive hits within a polyline.
    const outline = this.outline;
    let n = 0;
    for (let i = 0; i + 1 < path.count; i++) {
      if (path.end[i]) continue;
      const c = colorAt(i);
      outline.put(2 * n, hits[i * 3], hits[i * 3 + 1], hits[i * 3 + 2], c[0] * 3, c[1] * 3, c[2] * 3);
      outline.put(2 * n + 1, hits[i * 3 + 3], hits[i * 3 + 4], hits[i * 3 + 5], c[0] * 3, c[1] * 3, c[2] * 3);
      n++;
    }
    outline.count = 2 * n;
  }

  setHidden(hidden: boolean): void {
    super.setHidden(hidden);
    this.fan.shown = this.outline.shown = !hidden;
  }

  beamPoint(distance: number, out: THREE.Vector3): THREE.Vector3 {
    this.root.updateMatrixWorld(true);
    this.dir.set(0, 1, 0).transformDirection(this.root.matrixWorld);
    return out.copy(this.aperture).applyMatrix4(this.root.matrixWorld).addScaledVector(this.dir, distance);
  }

  dispose(): void {
    this.root.removeFromParent();
    this.parts.dispose();
    this.fan.remove();
    this.outline.remove();
  }
}

import * as THREE from "three";
import { ceilingAt, type RoomBox } from "../../show/space";
import { rigBox } from "./rigBox";

// Show mode's camera operator: an endless sequence of shots of eight kinds chosen at random,
// each checked against the room and the objects so the camera never leaves the room or passes
// through the rig, cutting early when the music hits.

export type ShotKind = "wide" | "push" | "orbit" | "crane" | "low" | "side" | "tele" | "detail";
type Framing = "all" | "core" | "target";

const KINDS: Record<ShotKind, { weight: number; ready: [number, number]; length: [number, number]; framing: Framing; tight: boolean }> = {
  wide: { weight: 1, ready: [6.5, 8.5], length: [10, 12], framing: "all", tight: false },
  push: { weight: 1.2, ready: [5, 7.5], length: [9, 11], framing: "core", tight: false },
  orbit: { weight: 1.6, ready: [5, 7.5], length: [9, 12], framing: "core", tight: false },
  crane: { weight: 1.1, ready: [5, 7], length: [8, 10], framing: "core", tight: false },
  low: { weight: 1.1, ready: [5, 6], length: [7, 9], framing: "target", tight: true },
  side: { weight: 1, ready: [5, 7], length: [8, 10], framing: "target", tight: false },
  tele: { weight: 0.9, ready: [6, 8], length: [9, 11], framing: "all", tight: false },
  detail: { weight: 1.2, ready: [5, 6], length: [6, 8], framing: "target", tight: true },
};
const KIND_LIST = Object.keys(KINDS) as ShotKind[];

export const DIRECTOR = { wallM: 0.4, clearM: 0.3, floorM: 1, openTopM: 7, fov: 50, cutAngle: 30, cutScale: 1.5, cutCloser: 2.5, attempts: 48 } as const;
const DEG = Math.PI / 180;

export interface StageFraming {
  stage: THREE.Box3 | null;
  lights: THREE.Box3[];
  obstacles: THREE.Box3[];
  room: RoomBox;
}

export interface Pose {
  position: THREE.Vector3;
  target: THREE.Vector3;
  fov: number;
}

export interface Shot {
  kind: ShotKind;
  from: Pose;
  to: Pose;
  arc: boolean;
  ready: number;
  length: number;
  start: number;
}

const pose = (position: THREE.Vector3, target: THREE.Vector3, fov: number = DIRECTOR.fov): Pose => ({ position, target, fov });
const copyPose = (p: Pose): Pose => pose(p.position.clone(), p.target.clone(), p.fov);

// The pose at eased progress s of a move: straight, or around its target (the target moves
// straight; the offset is interpolated in radius, polar angle and azimuth the short way).
export function poseAlong(from: Pose, to: Pose, s: number, arc: boolean, out: Pose = pose(new THREE.Vector3(), new THREE.Vector3())): Pose {
  out.target.lerpVectors(from.target, to.target, s);
  out.fov = from.fov + (to.fov - from.fov) * s;
  if (!arc) {
    out.position.lerpVectors(from.position, to.position, s);
    return out;
  }
  const a = new THREE.Spherical().setFromVector3(from.position.clone().sub(from.target));
  const b = new THREE.Spherical().setFromVector3(to.position.clone().sub(to.target));
  let dTheta = b.theta - a.theta;
  while (dTheta > Math.PI) dTheta -= 2 * Math.PI;
  while (dTheta < -Math.PI) dTheta += 2 * Math.PI;
  const sp = new THREE.Spherical(a.radius + (b.radius - a.radius) * s, a.phi + (b.phi - a.phi) * s, a.theta + dTheta * s);
  out.position.setFromSpherical(sp).add(out.target);
  return out;
}

const ease = (p: number): number => {
  const t = Math.min(1, Math.max(0, p));
  return 0.6 * t + 0.4 * (0.5 - 0.5 * Math.cos(Math.PI * t));
};

export class ShowDirector {
  private framing: StageFraming | null = null;
  private rig = new THREE.Box3();
  private obstacles: THREE.Box3[] = [];
  private closeUps: THREE.Vector3[] = [];
  private target = new THREE.Vector3();
  private rigTop = 0;
  private fit = 3;
  private aspect = 16 / 9;
  readonly history: ShotKind[] = [];
  shot: Shot | null = null;
  // The planning pass the current shot came from (0: the still fallback).
  pass = 0;
  private readonly lastCut = pose(new THREE.Vector3(), new THREE.Vector3());
  private readonly scratch = pose(new THREE.Vector3(), new THREE.Vector3());

  constructor(private readonly random: () => number = Math.random) {}

  private rnd(a: number, b: number): number {
    return a + (b - a) * this.random();
  }

  private side(): number {
    return this.random() < 0.5 ? -1 : 1;
  }

  get rigBox(): THREE.Box3 {
    return this.rig;
  }

  begin(framing: StageFraming, aspect: number, now: number, position: THREE.Vector3, target: THREE.Vector3): number {
    this.framing = framing;
    this.rig = rigBox(framing.lights, framing.stage, framing.room);
    this.obstacles = [...framing.lights, ...framing.obstacles].map((b) => b.clone().expandByScalar(DIRECTOR.clearM));
    const centres = framing.lights.map((l) => l.getCenter(new THREE.Vector3()));
    const high = centres.filter((c) => c.y >= 1.5);
    this.closeUps = high.length > 0 ? high : centres;
    this.history.length = 0;
    this.lastCut.position.copy(position);
    this.lastCut.target.copy(target);
    this.lastCut.fov = DIRECTOR.fov;
    this.measure(aspect);
    this.plan(now, "wide");
    return this.evaluate(now, position, target);
  }

  update(now: number, hit: boolean, aspect: number, position: THREE.Vector3, target: THREE.Vector3): number {
    const shot = this.shot;
    if (shot) {
      const t = now - shot.start;
      if (t >= shot.length || (hit && t >= shot.ready)) {
        this.evaluate(now, position, target);
        this.lastCut.position.copy(position);
        this.lastCut.target.copy(target);
        this.lastCut.fov = this.scratch.fov;
        if (Math.abs(aspect - this.aspect) > 1e-6) this.measure(aspect);
        this.plan(now);
      }
    }
    return this.evaluate(now, position, target);
  }

  private evaluate(now: number, position: THREE.Vector3, target: THREE.Vector3): number {
    const shot = this.shot!;
    const p = poseAlong(shot.from, shot.to, ease((now - shot.start) / shot.length), shot.arc, this.scratch);
    position.copy(p.position);
    target.copy(p.target);
    return p.fov;
  }

  private measure(aspect: number): void {
    this.aspect = Math.max(0.1, aspect);
    const size = this.rig.getSize(new THREE.Vector3());
    const c = this.rig.getCenter(new THREE.Vector3());
    this.rigTop = this.rig.max.y;
    this.target.set(c.x, Math.min(2.4, Math.max(1, c.y)), c.z + 0.4);
    const t = Math.tan(25 * DEG);
    this.fit = Math.max(3, Math.max(((size.x / 2) * 1.1) / (t * this.aspect), ((size.y / 2) * 1.15) / t) + size.z / 2);
  }

  // ---- Planning

  private plan(now: number, forced?: ShotKind): void {
    const last = this.history[this.history.length - 1];
    const beforeLast = this.history[this.history.length - 2];
    let taken: Shot | null = null;
    for (let pass = 1; pass <= 2 && !taken; pass++) {
      for (let attempt = 0; attempt < DIRECTOR.attempts && !taken; attempt++) {
        const kind = forced && pass === 1 ? forced : this.pick();
        if (kind === last) continue;
        if (kind === "detail" && this.closeUps.length === 0) continue;
        if (pass === 1 && !forced) {
          if (kind === beforeLast) continue;
          if (last && KINDS[last].tight && KINDS[kind].tight) continue;
        }
        const shot = this.fill(kind, now);
        if (!shot || !this.valid(shot)) continue;
        if (pass === 1 && !forced && !this.cutsAway(shot)) continue;
        taken = shot;
        this.pass = pass;
      }
    }
    if (!taken) this.pass = 0;
    this.shot = taken ?? this.still(now);
    this.history.push(this.shot.kind);
    if (this.history.length > 4) this.history.shift();
  }

  private pick(): ShotKind {
    const total = KIND_LIST.reduce((n, k) => n + KINDS[k].weight, 0);
    let r = this.random() * total;
    for (const k of KIND_LIST) {
      r -= KINDS[k].weight;
      if (r < 0) return k;
    }
    return KIND_LIST[KIND_LIST.length - 1];
  }

  private cutsAway(shot: Shot): boolean {
    const a = this.lastCut;
    const b = shot.from;
    const da = a.target.clone().sub(a.position);
    const db = b.target.clone().sub(b.position);
    if (da.lengthSq() > 0 && db.lengthSq() > 0 && da.angleTo(db) >= DIRECTOR.cutAngle * DEG) return true;
    const fov = Math.max(a.fov, b.fov) / Math.max(1e-6, Math.min(a.fov, b.fov));
    if (fov >= DIRECTOR.cutScale) return true;
    const la = da.length();
    const lb = db.length();
    return Math.max(la, lb) / Math.max(1e-6, Math.min(la, lb)) >= DIRECTOR.cutCloser;
  }

  private ceiling(x: number): number {
    const room = this.framing!.room;
    return room.roof === "none" || !Number.isFinite(room.ridge) ? DIRECTOR.openTopM : ceilingAt(room, x);
  }

  private inside(p: THREE.Vector3): boolean {
    const room = this.framing!.room;
    const w = DIRECTOR.wallM;
    if (Math.abs(p.x) > room.halfWidth - w) return false;
    if (p.z < room.backZ + w || p.z > room.frontZ - w) return false;
    if (p.y < DIRECTOR.floorM || p.y > this.ceiling(p.x) - w) return false;
    return !this.obstacles.some((b) => b.containsPoint(p));
  }

  private frames(p: Pose, framing: Framing): boolean {
    if (framing === "target") return p.position.distanceTo(p.target) >= 1.4;
    const box = this.rig.clone();
    let factor = 1.08;
    if (framing === "core") {
      const trim = 0.2 * (box.max.x - box.min.x);
      box.min.x += trim;
      box.max.x -= trim;
      factor = 1.05;
    }
    const f = p.target.clone().sub(p.position).normalize();
    const r = new THREE.Vector3().crossVectors(f, new THREE.Vector3(0, 1, 0));
    if (r.lengthSq() < 1e-9) r.set(1, 0, 0);
    r.normalize();
    const u = new THREE.Vector3().crossVectors(r, f);
    const t = Math.tan((p.fov / 2) * DEG) * factor;
    const c = new THREE.Vector3();
    for (let i = 0; i < 8; i++) {
      c.set(i & 1 ? box.max.x : box.min.x, i & 2 ? box.max.y : box.min.y, i & 4 ? box.max.z : box.min.z).sub(p.position);
      const depth = c.dot(f);
      if (depth < 0.3) return false;
      if (Math.abs(c.dot(u)) > t * depth || Math.abs(c.dot(r)) > t * this.aspect * depth) return false;
    }
    return true;
  }

  private valid(shot: Shot): boolean {
    const framing = KINDS[shot.kind].framing;
    const p = pose(new THREE.Vector3(), new THREE.Vector3());
    for (let i = 0; i <= 16; i++) {
      poseAlong(shot.from, shot.to, i / 16, shot.arc, p);
      if (!this.inside(p.position)) return false;
      if (i % 4 === 0 && !this.frames(p, framing)) return false;
    }
    return true;
  }

  private still(now: number): Shot {
    const room = this.framing!.room;
    const t = this.target;
    const roof = this.ceiling(t.x);
    const position = new THREE.Vector3(t.x, Math.min(roof - 0.4, Math.max(1, t.y + 0.8)), Math.min(room.frontZ - 0.4, t.z + 1.2 * this.fit));
    const fov = Math.min(75, 50 * Math.min(1.6, Math.max(1, (1.2 * this.fit) / Math.max(0.5, position.z - t.z))));
    const still = pose(position, t.clone(), fov);
    return { kind: "wide", from: still, to: copyPose(still), arc: false, ready: 6.5, length: 10, start: now };
  }

  // A point around a centre at an angle, distance and height.
  private around(centre: THREE.Vector3, angle: number, distance: number, height: number): THREE.Vector3 {
    return new THREE.Vector3(centre.x + distance * Math.sin(angle), height, centre.z + distance * Math.cos(angle));
  }

  private fill(kind: ShotKind, now: number): Shot | null {
    const room = this.framing!.room;
    const t = this.target;
    const fit = this.fit;
    const c = Math.min(this.ceiling(t.x) - 0.4, DIRECTOR.openTopM);
    const s = this.side();
    const def = KINDS[kind];
    const make = (from: Pose, to: Pose, arc = false): Shot => ({
      kind, from, to, arc, ready: this.rnd(...def.ready), length: this.rnd(...def.length), start: now,
    });
    const reverse = (shot: Shot, p: number): Shot => (this.random() < p ? { ...shot, from: shot.to, to: shot.from } : shot);
    switch (kind) {
      case "wide": {
        const a = this.rnd(-0.35, 0.35);
        const d = Math.min(fit * this.rnd(1.15, 1.45), room.frontZ - 0.6 - t.z);
        const h = Math.min(this.rnd(2.6, 3.4), c);
        return make(pose(this.around(t, a, d, h), t.clone()), pose(this.around(t, 0.8 * a, 0.88 * d, h - 0.25), t.clone(), 46));
      }
      case "push": {
        const a = s * this.rnd(0.15, 0.6);
        const h = t.y + this.rnd(0.2, 0.7);
        const d = Math.min(1.1 * fit, room.frontZ - 0.6 - t.z);
        return reverse(make(pose(this.around(t, a, d, h), t.clone(), 46), pose(this.around(t, a, 0.62 * d, h - 0.1), t.clone(), 46)), 0.4);
      }
      case "orbit": {
        const a = this.rnd(-1, 1);
        const swing = -Math.sign(a || 1) * this.rnd(0.35, 0.6);
        const d = fit * this.rnd(0.62, 0.85);
        const h = t.y + this.rnd(0.3, 1.3);
        return make(pose(this.around(t, a, d, h), t.clone()), pose(this.around(t, a + swing, d, h + this.rnd(-0.3, 0.3)), t.clone()), true);
      }
      case "crane": {
        const a = this.rnd(-0.6, 0.6);
        const d = fit * this.rnd(0.6, 0.85);
        const from = pose(this.around(t, a, d, 1.15), t.clone().setY(t.y + 0.5));
        const to = pose(this.around(t, a + s * 0.12, 0.95 * d, Math.min(this.rigTop + 1.8, c)), t.clone().setY(t.y - 0.4));
        return reverse(make(from, to), 0.45);
      }
      case "low": {
        const a = this.rnd(-0.4, 0.4);
        const d = fit * this.rnd(0.42, 0.6);
        const h = this.rnd(1.02, 1.25);
        const track = s * this.rnd(0.9, 1.5);
        const base = this.around(t, a, d, h);
        const across = new THREE.Vector3(Math.cos(a), 0, -Math.sin(a));
        const look = new THREE.Vector3(t.x - 0.4 * track, Math.max(t.y, 0.8 * this.rigTop), t.z - 0.4);
        return make(pose(base.clone().addScaledVector(across, -track / 2), look.clone(), 60), pose(base.clone().addScaledVector(across, track / 2), look.clone(), 60));
      }
      case "side": {
        const a = s * this.rnd(1.05, 1.3);
        const d = fit * this.rnd(0.55, 0.75);
        const h = this.rnd(1.6, 2.4);
        return make(pose(this.around(t, a, d, h), t.clone(), 48), pose(this.around(t, a - s * this.rnd(0.2, 0.3), d, h), t.clone(), 48), true);
      }
      case "tele": {
        const z = room.frontZ - 0.7;
        const distance = z - t.z;
        if (distance < 1.6 * fit) return null;
        const size = this.rig.getSize(new THREE.Vector3());
        const x = this.rnd(-0.3, 0.3) * room.halfWidth;
        const h = this.rnd(1.8, 2.6);
        const fov = Math.min(36, Math.max(14, (2 * Math.atan(((Math.max(size.x / this.aspect, size.y) / 2) * 1.08) / Math.max(0.1, distance - size.z / 2))) / DEG));
        return make(pose(new THREE.Vector3(x, h, z), t.clone(), fov), pose(new THREE.Vector3(x + s * 0.6, h + 0.1, z), t.clone(), 0.86 * fov));
      }
      case "detail": {
        const point = this.closeUps[Math.floor(this.random() * this.closeUps.length)] ?? t;
        const a = this.rnd(-0.8, 0.8);
        const d = this.rnd(1.7, 2.5);
        const h = Math.max(1.1, point.y > 2 ? point.y - this.rnd(0.6, 1.1) : point.y + this.rnd(0.6, 1));
        return make(pose(this.around(point, a, d, h), point.clone(), 40), pose(this.around(point, a + s * this.rnd(0.25, 0.4), 0.92 * d, h), point.clone(), 40), true);
      }
    }
  }
}

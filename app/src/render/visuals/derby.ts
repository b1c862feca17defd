import * as THREE from "three";
import type { DerbyState } from "../../library/decoder";
import type { DrawnState, FixtureProfile, Rgb } from "../../library/fixtureModel";
import type { RotationState } from "../../library/wheels";
import { ConeBeam } from "../beams/coneBeam";
import type { FrameContext, VisualContext } from "../fixtureVisual";
import { followRotation } from "../motion/wheelState";
import { box } from "../shapes/geometry";
import { lensletGrid } from "../textures/pictures";
import type { VertexRun } from "../glowBatches";
import { PartSet, housingFinish, lensColor, partKey, physicalOf, splitLight, type Finish } from "./shared";
import { PartVisual } from "./partVisual";
import type { ShowFixture } from "../../show/showDocument";

// A derby: a box with a curved face of lenslets throwing rows of thin beams that sweep as it
// spins, and a dot where each beam meets the room. Lies face up: its beams leave upward.

const DEG = Math.PI / 180;
const BEAM_M = 8;
const ROW_UP_DEG = [16, 0, -16];
const STEP_CAP_S = 0.25;

// A Park-Miller generator: the same derby throws the same pattern on every load.
export function parkMiller(seed: number): () => number {
  let state = seed % 2147483647;
  if (state <= 0) state += 2147483646;
  return () => {
    state = (state * 16807) % 2147483647;
    return (state - 1) / 2147483646;
  };
}

export interface DerbyBeamLayout {
  across: number; // radians, before spin
  up: number; // radians
  color: number; // index into the decoded colours
}

// The beams of a derby with c colours: 6c beams spread over ±H across, on three rows.
export function derbyLayout(colorCount: number, beamAngleDeg: number): { beams: DerbyBeamLayout[]; halfSpread: number } {
  const c = Math.max(1, colorCount);
  const n = 6 * c;
  const H = Math.min(170, beamAngleDeg) / 2;
  const draw = parkMiller(97 + c);
  const beams: DerbyBeamLayout[] = [];
  for (let i = 0; i < n; i++) {
    const across = (-H + (2 * H * (i + 0.5)) / n) * DEG + (draw() - 0.5) * 0.05;
    const up = (ROW_UP_DEG[Math.floor(i / c) % 3] + (draw() - 0.5) * 4) * DEG;
    beams.push({ across, up, color: i % c });
  }
  return { beams, halfSpread: H * DEG };
}

// Wraps an angle into [−h, h].
const wrapInto = (a: number, h: number): number => (h <= 0 ? 0 : ((((a + h) % (2 * h)) + 2 * h) % (2 * h)) - h);

export interface DerbyOptions {
  // The body's size [width, height, depth] in metres (depth standing up), when a housing sets it.
  sizeM?: [number, number, number];
  housed?: boolean;
  // The lens's thickness, when a housing sets it.
  lensM?: number;
}

export class DerbyVisual extends PartVisual {
  protected readonly parts: PartSet;
  private readonly body = new THREE.Group();
  private beams: ConeBeam[] = [];
  private layout: DerbyBeamLayout[] = [];
  private halfSpread: number;
  private spinDeg = 0;
  private readonly lens: THREE.Color;
  private readonly face: number;
  // Where each beam meets the room, drawn with every derby's dots.
  private dots: VertexRun;
  private finish: Finish;
  private readonly hue = new THREE.Color();
  private readonly sum: Rgb = [0, 0, 0];
  private readonly origin = new THREE.Vector3();
  private readonly dir = new THREE.Vector3();
  // Handed to the ray caster for each lit beam.
  private readonly ray: [number, number, number] = [0, 0, 0];
  private static readonly UP = new THREE.Vector3(0, 1, 0);

  constructor(
    id: string,
    profile: FixtureProfile,
    private readonly ctx: VisualContext,
    options: DerbyOptions = {},
  ) {
    super(id, profile);
    const ph = physicalOf(profile);
    const [w, h, d] = options.sizeM ?? ph.sizeM([180, 150, 160]);
    this.parts = new PartSet(ctx, id);
    this.finish = housingFinish(profile, null);
    this.halfSpread = (Math.min(170, ph.num("beamAngleDeg", 120, 1)) / 2) * DEG;
    const lensT = options.lensM ?? (ph.has("lensMm") ? ph.num("lensMm", 0, 1) / 1000 : Math.min(0.08, 0.45 * d));
    const yoke = !options.housed && ph.has("yokeMm") ? ph.num("yokeMm", 85, 1) / 1000 : 0;
    this.root.add(this.body);
    this.body.position.y = yoke;
    const boxH = Math.max(0.01, d - lensT);
    this.parts.body(this.body, partKey("derby-box", w, boxH, h), box(w, boxH, h), this.finish).proxy.position.y = boxH / 2;
    if (yoke > 0) {
      for (const sx of [1, -1]) this.parts.body(this.root, partKey("derby-yoke", 0.012, yoke + boxH / 2, 0.04), box(0.012, yoke + boxH / 2, 0.04), this.finish).proxy.position.set(sx * (w / 2 + 0.008), (yoke + boxH / 2) / 2, 0);
    }
    // The curved face: a 144° sector of a cylinder lying across, its chord 0.86 × the width.
    const facets = ph.list("facets", [7, 3], 1).map((v) => Math.max(1, Math.round(v)));
    const radius = (0.43 * w) / Math.sin(72 * DEG);
    const sag = radius * (1 - Math.cos(72 * DEG));
    const lensPart = this.parts.add(this.body, `derby-lens:${Math.round(w * 1000)}x${Math.round(h * 1000)}:${facets.join("x")}`, () => {
      const g = new THREE.CylinderGeometry(radius, radius, h, 18, 1, true, -72 * DEG, 144 * DEG);
      // Its axis along z, bulging up, its chord on the box.
      g.rotateX(-Math.PI / 2);
      g.translate(0, -radius * Math.cos(72 * DEG), 0);
      g.scale(1, lensT / sag, 1);
      return { geometry: g, material: new THREE.MeshBasicMaterial({ color: 0xffffff, map: lensletGrid(facets[0], facets[1]), side: THREE.DoubleSide }) };
    });
    lensPart.proxy.position.y = boxH;
    this.lens = lensPart.color;
    this.face = boxH + lensT;
    this.dots = ctx.parts.addDots(0);
  }

  get beamCount(): number {
    return this.beams.length;
  }

  private build(colorCount: number): void {
    for (const beam of this.beams) beam.dispose();
    const { beams, halfSpread } = derbyLayout(colorCount, this.halfSpread * 2 / DEG);
    this.halfSpread = halfSpread;
    this.layout = beams;
    this.beams = beams.map(() => {
      const cone = new ConeBeam(this.ctx.air, 1.2, BEAM_M, 0.006);
      cone.mesh.position.y = this.face;
      this.body.add(cone.mesh);
      this.ctx.world.add(cone.halo.mesh);
      return cone;
    });
    const shown = this.dots.shown;
    this.dots.remove();
    this.dots = this.ctx.parts.addDots(beams.length);
    this.dots.shown = shown;
  }

  configure(fixture: ShowFixture): void {
    this.finish = housingFinish(this.profile, fixture);
    this.parts.recolor(this.finish.color);
    this.record.touch();
  }

  update(state: DrawnState, ctx: FrameContext): void {
    if (state.kind !== "derby") return;
    this.record.begin();
    if (this.hidden) return;
    const colors = state.colors;
    if (this.beams.length !== 6 * Math.max(1, colors.length)) this.build(colors.length);
    this.spin(state.spin, ctx.dt);
    const r = this.record;
    r.see(ctx.haze);
    r.see(this.spinDeg);
    // The face shows the sum of the colours.
    const sum = this.sum;
    sum[0] = sum[1] = sum[2] = 0;
    for (const c of colors) {
      sum[0] += c[0];
      sum[1] += c[1];
      sum[2] += c[2];
    }
    lensColor(sum, 2.5, this.lens);
    r.seeRgb(sum);
    this.body.updateWorldMatrix(true, false);
    const world = this.body.matrixWorld;
    this.origin.set(0, this.face, 0).applyMatrix4(world);
    const o: [number, number, number] = [this.origin.x, this.origin.y, this.origin.z];
    let dots = 0;
    let farthest = 0;
    const spin = this.spinDeg * DEG;
    for (let i = 0; i < this.beams.length; i++) {
      const beam = this.beams[i];
      const layout = this.layout[i];
      const c = colors[layout.color] ?? [0, 0, 0];
      const s = splitLight(c, this.hue);
      r.see(s);
      if (s <= 0.001) {
        beam.set(this.hue, 0, ctx.haze);
        continue;
      }
      const a = wrapInto(layout.across + spin, this.halfSpread);
      const u = layout.up;
      this.dir.set(Math.sin(a) * Math.cos(u), Math.cos(a) * Math.cos(u), -Math.sin(u));
      beam.mesh.quaternion.setFromUnitVectors(DerbyVisual.UP, this.dir);
      this.dir.transformDirection(world);
      const hit = this.ctx.rays.rayDistance(o, this.dir.toArray(this.ray), BEAM_M);
      beam.mesh.scale.setScalar(Math.max(0.05, hit / BEAM_M));
      beam.set(this.hue, 1.4 * s, ctx.haze, true);
      if (hit < BEAM_M) {
        const k = 2.2 * s;
        this.dots.put(dots, o[0] + this.dir.x * hit, o[1] + this.dir.y * hit, o[2] + this.dir.z * hit, this.hue.r * k, this.hue.g * k, this.hue.b * k);
        dots++;
        farthest = Math.max(farthest, hit);
      }
    }
    // All of a derby's dots as large as its farthest needs.
    this.dots.count = dots;
    this.dots.size.fill(Math.max(0.06, farthest * 2 * Math.tan(1.2 * DEG) * 2.2), 0, dots);
  }

  private spin(state: RotationState, dt: number): void {
    this.spinDeg = followRotation(this.spinDeg, state, Math.min(STEP_CAP_S, Math.max(0, dt)));
  }

  setHidden(hidden: boolean): void {
    super.setHidden(hidden);
    this.dots.shown = !hidden;
    if (hidden) for (const beam of this.beams) beam.set(this.hue, 0, 0);
  }

  // A point along the derby's axis (straight out of its face).
  beamPoint(distance: number, out: THREE.Vector3): THREE.Vector3 {
    this.body.updateMatrixWorld(true);
    this.dir.set(0, 1, 0).transformDirection(this.body.matrixWorld);
    return out.set(0, this.face, 0).applyMatrix4(this.body.matrixWorld).addScaledVector(this.dir, distance);
  }

  dispose(): void {
    this.root.removeFromParent();
    for (const beam of this.beams) beam.dispose();
    this.beams = [];
    this.parts.dispose();
    this.dots.remove();
  }
}

export type { DerbyState };

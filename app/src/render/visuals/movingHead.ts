import * as THREE from "three";
import type { MovingHeadState } from "../../library/decoder";
import type { DrawnState, FixtureProfile, Rgb } from "../../library/fixtureModel";
import type { ShowFixture } from "../../show/showDocument";
import { aimPanTilt, panTiltDirection, type PanTilt } from "../../library/aim";
import { GoboTexture } from "../../library/pictures/goboTexture";
import { sharedGobos } from "../../library/pictures/sharedGobos";
import type { GoboState } from "../../library/pictures/goboCanvas";
import { BeamMesh, washBeamsMerged } from "../beams/beamMesh";
import type { FrameContext, VisualContext } from "../fixtureVisual";
import type { RoomLightRequest } from "../lights/roomLights";
import { PanTiltMotion, DEFAULT_MOTION } from "../motion/panTiltMotion";
import { WheelState, advanceRotations, advanceWheels, colorWheelColor, goboStateOf } from "../motion/wheelState";
import { buildHeadBody, headDims, type HeadBody, type HeadDims } from "./movingHeadBody";
import { PartSet, housingFinish, lensColor, physicalOf, prismOf, splitLight, type Finish } from "./shared";
import { PartVisual } from "./partVisual";

// A moving head (wash or spot): a base, a yoke that pans and a head that tilts at the speed of
// the real thing, its lenses, one volumetric beam per lens (wash) or per prism facet (spot),
// the lamp that lights the room and, for spots, the gobo picture in the beam and the light.

const BEAM_LIMIT_M = 16;
const DEG = Math.PI / 180;
const MAX_LIGHT_DEG = 80;

export class MovingHeadVisual extends PartVisual {
  readonly dims: HeadDims;
  // The radius of a circle around every lens of the face (a merged wash beam's lens).
  private readonly lensSpan: number;
  protected parts: PartSet;
  private body!: HeadBody;
  private finish: Finish;
  private readonly hasRing: boolean;
  private readonly beams: BeamMesh[] = [];
  private readonly lamp: RoomLightRequest;
  private readonly motion: PanTiltMotion;
  private readonly wheels = new WheelState();
  private readonly gobo = sharedGobos.holder();
  private readonly goboState = {} as GoboState;
  private readonly wash: boolean;
  private readonly facets: number;
  private readonly prismDeg: number;
  private readonly physical: ReturnType<typeof physicalOf>;
  private panSign = 1;
  private tiltSign = 1;
  private hanging = false;
  private beamDegNow = 14;
  // Per-beam glare shares of a wash (how much of the common glare each beam may add).
  readonly shares: number[];
  // Scratch.
  private readonly hue = new THREE.Color();
  private readonly lens = new THREE.Color();
  private readonly rgb: Rgb = [0, 0, 0];
  private readonly origin = new THREE.Vector3();
  private readonly dir = new THREE.Vector3();
  private readonly side = new THREE.Vector3();
  private readonly v = new THREE.Vector3();
  // A point and a direction as the ray caster takes them, kept: asked for every frame of every head.
  private readonly rayAt: [number, number, number] = [0, 0, 0];
  private readonly rayToward: [number, number, number] = [0, 0, 0];
  private readonly m = new THREE.Matrix4();

  constructor(
    id: string,
    profile: FixtureProfile,
    hasRing: boolean,
    private readonly ctx: VisualContext,
  ) {
    super(id, profile);
    this.wash = profile.category !== "moving-head-spot";
    this.physical = physicalOf(profile);
    this.dims = headDims(profile, this.wash);
    this.lensSpan = lensSpanOf(this.dims);
    this.parts = new PartSet(ctx, id);
    this.hasRing = hasRing;
    this.finish = housingFinish(profile, null);
    this.buildBody(this.finish);
    this.motion = new PanTiltMotion({
      panSpeedDegS: this.physical.num("panSpeedDegS", DEFAULT_MOTION.panSpeedDegS, 1),
      tiltSpeedDegS: this.physical.num("tiltSpeedDegS", DEFAULT_MOTION.tiltSpeedDegS, 1),
      accelDegS2: this.physical.num("accelDegS2", DEFAULT_MOTION.accelDegS2, 1),
    });
    const prism = prismOf(profile);
    this.facets = prism.facets;
    this.prismDeg = prism.deg;
    const count = this.wash ? this.dims.lenses.length : this.facets;
    for (let i = 0; i < count; i++) {
      const beam = new BeamMesh(ctx.air);
      ctx.world.add(beam.mesh, beam.halo.mesh);
      this.beams.push(beam);
    }
    this.shares = new Array(count).fill(1 / count);
    this.lamp = ctx.lights.request("spot");
    this.lamp.penumbra = this.wash ? 0.55 : 0.25;
  }

  private buildBody(finish: Finish): void {
    const old = this.body as HeadBody | undefined;
    if (old) {
      old.mount.removeFromParent();
      this.parts.dispose();
    }
    this.body = buildHeadBody(this.parts, this.dims, finish, this.profile, this.hasRing, this.wash);
    if (old) {
      this.body.mount.rotation.copy(old.mount.rotation);
      this.body.yoke.rotation.copy(old.yoke.rotation);
      this.body.head.rotation.copy(old.head.rotation);
    }
    this.root.add(this.body.mount);
  }

  get beamDeg(): number {
    return this.beamDegNow;
  }

  // Pan inversion, turned over once more when hanging.
  get panSense(): number {
    return this.panSign * (this.hanging ? -1 : 1);
  }

  configure(fixture: ShowFixture): void {
    const finish = housingFinish(this.profile, fixture);
    // A light housing has another finish, so other shared parts: the body is built again.
    if (finish.light !== this.finish.light) this.buildBody(finish);
    else this.parts.recolor(finish.color);
    this.finish = finish;
    this.hanging = fixture.placement === "hanging";
    this.body.mount.rotation.z = this.hanging ? Math.PI : 0;
    this.panSign = fixture.invertPan ? -1 : 1;
    this.tiltSign = fixture.invertTilt ? -1 : 1;
    this.record.touch();
  }

  update(state: DrawnState, ctx: FrameContext): void {
    if (state.kind !== "moving-head") return;
    const r = this.record;
    r.begin();
    if (this.hidden) return;
    r.see(ctx.haze);
    // 1. Motion.
    this.motion.update(state.pan * this.panSign, state.tilt * this.tiltSign, state.speed, ctx.dt, state.panStep, state.tiltStep);
    const pan = this.motion.pan.pos;
    const tilt = this.motion.tilt.pos;
    r.see(pan);
    r.see(tilt);
    const home = this.physical.num("panHomeDeg", 0);
    this.body.yoke.rotation.y = (home + pan) * DEG;
    this.body.head.rotation.x = tilt * DEG;
    // 2. Beam angle and the rotating parts.
    this.beamDegNow = Number.isFinite(state.beamDeg) ? Math.max(0, state.beamDeg) : 14;
    r.see(this.beamDegNow);
    advanceRotations(this.wheels, state, ctx.dt);
    // The beams are placed from the head's world matrix alone; the rest of the fixture's
    // matrices are brought up to date with the whole scene's before it is drawn.
    this.body.head.updateWorldMatrix(true, false);
    if (this.wash) this.updateWash(state, ctx);
    else this.updateSpot(state, ctx);
  }

  private updateWash(state: MovingHeadState, ctx: FrameContext): void {
    const r = this.record;
    const a = this.beamDegNow / 2;
    const lean = 1.5 + 0.15 * a;
    this.body.lensGroup.rotation.y = -this.wheels.mirrorDeg * DEG;
    r.see(this.wheels.mirrorDeg);
    const lenses = this.body.lenses;
    const colorOf = (i: number): Rgb => {
      const list = state.lens;
      const c = this.dims.ringLayout && list.length > 0 ? list[i % list.length] : (list[i] ?? list[0]);
      return c ?? [0, 0, 0];
    };
    // The lenses sit centimetres apart and lean a degree or two out: one reach for them all,
    // of the head's axis with a cone wide enough for every lens (a ray cast per lens costs as
    // much as the rest of a head's frame).
    const reach = this.reachOf(a + lean, ctx);
    // Glare shares: the beams together saturate no brighter than one beam.
    let sum = 0;
    for (let i = 0; i < lenses.length; i++) {
      const c = colorOf(i);
      sum += Math.max(c[0], c[1], c[2], 0);
    }
    for (let i = 0; i < lenses.length; i++) {
      const c = colorOf(i);
      this.shares[i] = sum > 0 ? Math.max(c[0], c[1], c[2], 0) / sum : 1 / lenses.length;
    }
    const merged = washBeamsMerged.value && lenses.length > 1;
    const avg = this.rgb;
    avg[0] = avg[1] = avg[2] = 0;
    for (let i = 0; i < lenses.length; i++) {
      const c = colorOf(i);
      lensColor(c, 3.5, lenses[i].color);
      r.seeRgb(c);
      avg[0] += c[0] / lenses.length;
      avg[1] += c[1] / lenses.length;
      avg[2] += c[2] / lenses.length;
      if (merged) {
        this.beams[i].set(this.hue, 0, ctx.haze);
        continue;
      }
      const [x, z] = this.dims.lenses[i];
      this.origin.set(x, this.dims.face, z);
      if (x === 0 && z === 0) this.dir.set(0, 1, 0);
      else {
        this.side.set(x, 0, z).normalize();
        this.dir.set(0, Math.cos(lean * DEG), 0).addScaledVector(this.side, Math.sin(lean * DEG));
      }
      // Lens offsets turn with the lens pattern.
      this.origin.applyEuler(this.body.lensGroup.rotation);
      this.dir.applyEuler(this.body.lensGroup.rotation);
      this.placeBeam(i, a, c, 0.3, this.shares[i], 0.9 * this.dims.lensRadius, ctx, reach);
    }
    if (merged) {
      // One cone around every lens's, as bright as they are together.
      this.origin.set(0, this.dims.face, 0);
      this.dir.set(0, 1, 0);
      this.placeBeam(0, a + lean, avg, 0.3 * lenses.length, 1, this.lensSpan, ctx, reach);
    }
    r.see(merged ? 1 : 0);
    if (this.body.ring) lensColor(state.ring, 3, this.body.ring.color);
    if (this.body.ring) r.seeRgb(state.ring);
    const strength = splitLight(avg, this.hue);
    this.setLamp(this.hue, 25 * strength, Math.min(MAX_LIGHT_DEG, a + lean + 1), 0.55, null);
  }

  private updateSpot(state: MovingHeadState, ctx: FrameContext): void {
    const r = this.record;
    const a = this.beamDegNow / 2;
    const prismIn = state.prism.mode !== "out";
    const n = this.beams.length;
    advanceWheels(this.wheels, state, this.profile, ctx.dt);
    const c = colorWheelColor(this.profile.wheels?.colorWheel, this.wheels.colorWheel, this.rgb);
    const level = Number.isFinite(state.level) ? Math.max(0, state.level) : 0;
    c[0] *= level * 1.6;
    c[1] *= level * 1.6;
    c[2] *= level * 1.6;
    lensColor(c, 3.5, this.body.lenses[0].color);
    if (this.body.ring) {
      lensColor(state.ring, 3, this.body.ring.color);
      r.seeRgb(state.ring);
    }
    r.seeRgb(c);
    r.see(this.wheels.gobo);
    r.see(this.wheels.rotatingGobo);
    r.see(this.wheels.goboDeg);
    r.see(this.wheels.prismDeg);
    // The picture is rebuilt only while the light is on.
    let picture: GoboTexture | null = null;
    if (level > 0.001) {
      const g = goboStateOf(this.wheels, state, this.profile, this.facets, this.prismDeg, ctx.now, this.goboState);
      if (!GoboTexture.isOpen(g)) {
        picture = this.gobo.take(g);
      }
      r.see(g.fixedDeg);
    }
    const blur = Number.isFinite(state.blur) ? state.blur : 0;
    for (let i = 0; i < n; i++) {
      const beam = this.beams[i];
      beam.gobo(picture ? picture.beam : null, blur);
      if (!prismIn && i > 0) {
        beam.set(this.hue, 0, ctx.haze);
        continue;
      }
      this.origin.set(0, this.dims.face, 0);
      if (prismIn) {
        const around = (this.wheels.prismDeg + (i / n) * 360) * DEG;
        this.side.set(Math.cos(around), 0, Math.sin(around));
        this.dir.set(0, Math.cos(this.prismDeg * DEG), 0).addScaledVector(this.side, Math.sin(this.prismDeg * DEG));
      } else {
        this.dir.set(0, 1, 0);
      }
      this.placeBeam(i, a, c, prismIn ? 1 / n : 1, 1, 0.6 * this.dims.lensRadius, ctx);
    }
    const strength = splitLight(c, this.hue);
    const angle = Math.min(MAX_LIGHT_DEG, a + (prismIn ? this.prismDeg : 0) + 0.5);
    this.setLamp(this.hue, (40 * strength) / (prismIn ? n : 1), angle, 0.15 + 0.5 * blur, picture ? picture.light : null);
  }

  // The reach to the room of a cone of the given half angle along the head's axis, from the
  // middle of its face (when the haze shows beams at all).
  private reachOf(halfAngle: number, ctx: FrameContext): number {
    if (ctx.haze <= 0.001) return BEAM_LIMIT_M;
    const head = this.body.head.matrixWorld;
    const o = this.v.set(0, this.dims.face, 0).applyMatrix4(head);
    const d = this.side.set(0, 1, 0).transformDirection(head);
    return this.ctx.rays.coneReach(o.toArray(this.rayAt), d.toArray(this.rayToward), halfAngle, BEAM_LIMIT_M);
  }

  // Places beam i from a head-frame origin and direction: its reach to the room (unless
  // given), its shape and light.
  private placeBeam(i: number, halfAngle: number, c: Readonly<Rgb>, weight: number, share: number, lensRadius: number, ctx: FrameContext, given?: number): void {
    const beam = this.beams[i];
    const head = this.body.head.matrixWorld;
    this.origin.applyMatrix4(head);
    this.dir.transformDirection(head);
    const strength = splitLight(c, this.hue);
    const intensity = 14 * strength * weight;
    let reach = BEAM_LIMIT_M;
    if (intensity > 0.002 && ctx.haze > 0.001) {
      reach = given ?? this.ctx.rays.coneReach(this.origin.toArray(this.rayAt), this.dir.toArray(this.rayToward), halfAngle, BEAM_LIMIT_M);
    }
    beam.shape(this.origin, this.dir, halfAngle, lensRadius, reach);
    beam.set(this.hue, intensity, ctx.haze, share);
    beam.updateCamera(ctx.camera);
    this.record.see(intensity);
    this.record.see(reach);
  }

  private setLamp(hue: THREE.Color, intensity: number, angleDeg: number, penumbra: number, map: THREE.Texture | null): void {
    const lamp = this.lamp;
    lamp.color.copy(hue);
    lamp.intensity = intensity;
    lamp.angle = angleDeg * DEG;
    lamp.penumbra = penumbra;
    lamp.map = map;
    const head = this.body.head.matrixWorld;
    lamp.position.set(0, this.dims.face, 0).applyMatrix4(head);
    lamp.direction.set(0, 1, 0).transformDirection(head);
  }

  changed(): boolean {
    return this.record.changed || this.motion.moving;
  }

  setHidden(hidden: boolean): void {
    super.setHidden(hidden);
    if (hidden) {
      for (const beam of this.beams) beam.set(this.hue, 0, 0);
      this.lamp.intensity = 0;
    }
  }

  // ---- Aiming

  // The frame the aim is solved in: the mount, at the tilt axis, before the yoke turns.
  private aimFrame(out: THREE.Matrix4): THREE.Matrix4 {
    this.root.updateMatrixWorld(true);
    return out.copy(this.body.mount.matrixWorld).multiply(this.m.makeTranslation(0, this.dims.tiltAxis, 0));
  }

  aimAt(point: THREE.Vector3): PanTilt | null {
    const frame = this.aimFrame(new THREE.Matrix4());
    const local = this.v.copy(point).applyMatrix4(frame.invert());
    const aim = aimPanTilt([local.x, local.y, local.z], this.profile.physical ?? {}, { pan: this.panSign < 0, tilt: this.tiltSign < 0 });
    return aim ?? null;
  }

  beamToward(aim: PanTilt, origin: THREE.Vector3, direction: THREE.Vector3): void {
    const frame = this.aimFrame(new THREE.Matrix4());
    const [x, y, z] = panTiltDirection(aim, this.profile.physical ?? {}, { pan: this.panSign < 0, tilt: this.tiltSign < 0 });
    direction.set(x, y, z).transformDirection(frame);
    origin.setFromMatrixPosition(frame).addScaledVector(direction, this.dims.face);
  }

  beamPoint(distance: number, out: THREE.Vector3): THREE.Vector3 {
    this.root.updateMatrixWorld(true);
    const head = this.body.head.matrixWorld;
    this.dir.set(0, 1, 0).transformDirection(head);
    return out.set(0, this.dims.face, 0).applyMatrix4(head).addScaledVector(this.dir, distance);
  }

  dispose(): void {
    this.root.removeFromParent();
    this.parts.dispose();
    for (const beam of this.beams) beam.dispose();
    this.beams.length = 0;
    this.gobo.release();
    this.ctx.lights.release(this.lamp);
  }
}

function lensSpanOf(dims: HeadDims): number {
  let far = 0;
  for (const [x, z] of dims.lenses) far = Math.max(far, Math.hypot(x, z));
  return far + 0.9 * dims.lensRadius;
}

import * as THREE from "three";
import type { CompiledMode, DrawnState, FixtureProfile } from "../../library/fixtureModel";
import type { ShowFixture } from "../../show/showDocument";
import type { FixtureVisual, FrameContext, VisualContext } from "../fixtureVisual";
import { box, cylinder } from "../shapes/geometry";
import { PartSet, housingFinish, partKey, physicalOf } from "./shared";

// A bar (or a stand) of several lights, each drawn by the visual of its own kind, placed where
// the profile puts its unit.

const DEG = Math.PI / 180;
const STAND = { color: new THREE.Color(0x141518), roughness: 0.55, metalness: 0.3 };

export type UnitVisualFactory = (id: string, profile: FixtureProfile, mode: CompiledMode, ctx: VisualContext) => FixtureVisual;

export class MultiUnitVisual implements FixtureVisual {
  readonly root = new THREE.Group();
  readonly units: FixtureVisual[] = [];
  private readonly parts: PartSet;
  private readonly bar = new THREE.Group();

  constructor(
    readonly id: string,
    private readonly profile: FixtureProfile,
    mode: CompiledMode,
    ctx: VisualContext,
    makeUnit: UnitVisualFactory,
  ) {
    this.root.name = `fixture:${id}`;
    const ph = physicalOf(profile);
    const width = ph.sizeM([1000, 60, 50])[0];
    this.parts = new PartSet(ctx, id);
    const finish = housingFinish(profile, null);
    const onStand = profile.mount === "stand";
    const height = onStand ? ph.num("standHeightMm", 1800, 300) / 1000 : 0.03;
    this.root.add(this.bar);
    this.bar.position.y = height;
    this.parts.body(this.bar, partKey("multi-bar", width, 0.06, 0.05), box(width, 0.06, 0.05), finish);
    if (onStand) this.buildStand(height);
    mode.units.forEach((unit) => {
      const visual = makeUnit(`${id}#${unit.unit.id}`, unit.fixture, unit.mode, ctx);
      const [x, y, z] = unit.unit.positionMm.map((v) => (Number.isFinite(v) ? v / 1000 : 0));
      visual.root.position.set(x, y + 0.03, z);
      const [rx, ry, rz] = (unit.unit.rotationDeg ?? [0, 0, 0]).map((v) => (Number.isFinite(v) ? v * DEG : 0));
      visual.root.rotation.set(rx, ry, rz, "YXZ");
      this.bar.add(visual.root);
      for (const p of visual.pickables) p.userData.fixtureId = id;
      this.units.push(visual);
    });
  }

  // A tripod: a bracket and short tube under the bar, a pole from 0.2 m up, a collar at 0.8 m,
  // three legs to feet 0.62 m out with pads, and a brace to each leg.
  private buildStand(height: number): void {
    const p = this.parts;
    const pole = height - 0.2 - 0.05;
    p.trim(this.root, partKey("stand-bracket", 0.12, 0.02, 0.05), box(0.12, 0.02, 0.05), STAND).proxy.position.y = height - 0.04;
    p.trim(this.root, partKey("stand-pole", 0.0175, pole), cylinder(0.0175, 0.0175, pole, 10), STAND).proxy.position.y = 0.2 + pole / 2;
    p.trim(this.root, partKey("stand-collar", 0.03, 0.05), cylinder(0.03, 0.03, 0.05, 10), STAND).proxy.position.y = 0.8;
    const collar = new THREE.Vector3(0, 0.8, 0);
    for (const deg of [90, 210, 330]) {
      const foot = new THREE.Vector3(0.62 * Math.cos(deg * DEG), 0.01, -0.62 * Math.sin(deg * DEG));
      this.strut(collar, foot, 0.011);
      const pad = p.trim(this.root, partKey("stand-pad", 0.03, 0.012), cylinder(0.03, 0.03, 0.012, 10), STAND);
      pad.proxy.position.copy(foot).setY(0.006);
      this.strut(new THREE.Vector3(0, 0.3, 0), collar.clone().lerp(foot, 0.625), 0.007);
    }
  }

  private strut(from: THREE.Vector3, to: THREE.Vector3, radius: number): void {
    const length = from.distanceTo(to);
    const part = this.parts.trim(this.root, partKey("stand-strut", radius, length), cylinder(radius, radius, length, 6), STAND);
    part.proxy.position.copy(from).add(to).multiplyScalar(0.5);
    part.proxy.quaternion.setFromUnitVectors(new THREE.Vector3(0, 1, 0), to.clone().sub(from).normalize());
  }

  get pickables(): readonly THREE.Object3D[] {
    return [...this.parts.pickables, ...this.units.flatMap((u) => u.pickables)];
  }

  // The first unit's pan sense, turned by which way that unit faces.
  get panSense(): number | undefined {
    for (const unit of this.units) {
      const sense = unit.panSense;
      if (sense === undefined) continue;
      const up = new THREE.Vector3(0, 1, 0).applyQuaternion(unit.root.quaternion);
      return sense * (up.y < 0 ? -1 : 1);
    }
    return undefined;
  }

  configure(fixture: ShowFixture): void {
    this.parts.recolor(housingFinish(this.profile, fixture).color);
    for (const unit of this.units) unit.configure(fixture);
  }

  update(state: DrawnState, ctx: FrameContext): void {
    if (state.kind !== "multi") return;
    for (let i = 0; i < this.units.length; i++) {
      const s = state.units[i];
      if (s) this.units[i].update(s, ctx);
    }
  }

  changed(): boolean {
    return this.units.some((u) => u.changed?.() ?? true);
  }

  setHidden(hidden: boolean): void {
    this.root.visible = !hidden;
    for (const unit of this.units) unit.setHidden(hidden);
  }

  beamPoint(distance: number, out: THREE.Vector3): THREE.Vector3 {
    const first = this.units.find((u) => u.beamPoint);
    if (first?.beamPoint) return first.beamPoint(distance, out);
    this.root.updateMatrixWorld(true);
    return out.setFromMatrixPosition(this.bar.matrixWorld).add(new THREE.Vector3(0, distance, 0));
  }

  dispose(): void {
    this.root.removeFromParent();
    for (const unit of this.units) unit.dispose();
    this.units.length = 0;
    this.parts.dispose();
  }
}

import * as THREE from "three";
import type { CompiledMode, DrawnState, FixtureProfile } from "../../library/fixtureModel";
import type { ShowFixture } from "../../show/showDocument";
import type { FixtureVisual, FrameContext, VisualContext } from "../fixtureVisual";
import { DerbyVisual } from "./derby";
import { LaserVisual } from "./laser";
import { StrobeVisual } from "./strobe";
import { box } from "../shapes/geometry";
import { PartSet, housingFinish, partKey, physicalOf } from "./shared";

// A derby, strobe or laser as a fixture of its own: the effect in a yoke on a base plate. The
// yoke stays upright whatever the fixture's tilt and roll; the tilt turns the effect in its
// yoke instead (at tilt 0 it looks toward the audience).

const DEG = Math.PI / 180;

const DEFAULT_SIZE_MM: Record<string, [number, number, number]> = {
  derby: [252, 213, 163],
  flash: [340, 165, 125],
  laser: [200, 130, 190],
};

export class EffectHousing implements FixtureVisual {
  readonly root = new THREE.Group();
  readonly inner: FixtureVisual;
  private readonly parts: PartSet;
  // Cancels the fixture's tilt and roll; turned over when hanging.
  private readonly mount = new THREE.Group();
  private readonly pivot = new THREE.Group();
  private readonly fixedTilt: boolean;

  constructor(
    readonly id: string,
    private readonly profile: FixtureProfile,
    mode: CompiledMode,
    ctx: VisualContext,
  ) {
    this.root.name = `fixture:${id}`;
    const ph = physicalOf(profile);
    const category = profile.category;
    const [w, h, d] = ph.sizeM(DEFAULT_SIZE_MM[category] ?? DEFAULT_SIZE_MM.derby);
    this.parts = new PartSet(ctx, id);
    this.root.add(this.mount);
    this.mount.add(this.pivot);
    const cylinderLaser = category === "laser" && ph.text("shape") === "cylinder";
    this.fixedTilt = cylinderLaser;
    if (cylinderLaser) {
      // A tube laser hangs in its own yoke; its tilt stays fixed.
      this.inner = new LaserVisual(id, profile, ctx);
      this.pivot.position.y = 0;
      this.pivot.add(this.inner.root);
      return;
    }
    const finish = housingFinish(profile, null);
    const innerW = Math.max(0.04, w - 0.066);
    const reach = ph.has("yokeMm") ? ph.num("yokeMm", 0, 1) / 1000 : (h - 0.01 + 0.02) / 2;
    const pivotY = 0.01 + reach;
    const innerH = Math.max(0.03, 2 * Math.min(h - pivotY, reach - 0.02));
    this.pivot.position.y = pivotY;
    // The effect lies face up in its own frame; centred on the pivot, its face toward +y.
    const holder = new THREE.Group();
    holder.position.y = -innerH / 2;
    this.pivot.add(holder);
    if (category === "derby") {
      const lens = ph.has("lensMm") ? ph.num("lensMm", 0, 1) / 1000 : 0.8 * innerH;
      this.inner = new DerbyVisual(id, profile, ctx, { sizeM: [innerW, Math.min(d, innerH * 2), innerH], housed: true, lensM: Math.min(lens, innerH * 0.6) });
    } else if (category === "laser") {
      this.inner = new LaserVisual(id, profile, ctx, { sizeM: [innerW, d * 0.8, innerH], housed: true });
    } else {
      this.inner = new StrobeVisual(id, profile, mode, ctx, { sizeM: [innerW, d * 0.8, innerH], panels: true });
    }
    holder.add(this.inner.root);
    // The yoke: two arms from the base plate to the pivot, and the plate.
    const arm = 0.012;
    for (const sx of [1, -1]) {
      this.parts.body(this.mount, partKey("housing-arm", arm, pivotY + 0.02, 0.04), box(arm, pivotY + 0.02, 0.04), finish).proxy.position.set(sx * (innerW / 2 + arm), (pivotY + 0.02) / 2, 0);
    }
    this.parts.body(this.mount, partKey("housing-bridge", innerW + 3 * arm, 0.012, 0.04), box(innerW + 3 * arm, 0.012, 0.04), finish).proxy.position.y = 0.016;
    const plateW = Math.min(w, d) * 0.9;
    this.parts.body(this.mount, partKey("housing-plate", plateW, 0.01, d * 0.8), box(plateW, 0.01, d * 0.8), finish).proxy.position.y = 0.005;
  }

  get pickables(): readonly THREE.Object3D[] {
    return [...this.parts.pickables, ...this.inner.pickables];
  }

  configure(fixture: ShowFixture): void {
    this.parts.recolor(housingFinish(this.profile, fixture).color);
    this.inner.configure(fixture);
    const [tiltDeg, , rollDeg] = fixture.rotation.map((v) => (Number.isFinite(v) ? v : 0));
    const hanging = fixture.placement === "hanging";
    // The stage turns the root by Y·X·Z; undoing X·Z leaves the yoke upright with its turn only.
    this.mount.rotation.set(-tiltDeg * DEG, 0, -rollDeg * DEG, "ZXY");
    // Hung upside down; the negated pivot below keeps it looking toward the audience.
    if (hanging) this.mount.rotateX(Math.PI);
    const pivot = this.fixedTilt ? 0 : (90 + tiltDeg) * (hanging ? -1 : 1);
    this.pivot.rotation.set(pivot * DEG, 0, 0);
  }

  update(state: DrawnState, ctx: FrameContext): void {
    this.inner.update(state, ctx);
  }

  changed(): boolean {
    return this.inner.changed?.() ?? true;
  }

  setHidden(hidden: boolean): void {
    this.root.visible = !hidden;
    this.inner.setHidden(hidden);
  }

  // Along the effect's axis from its pivot.
  beamPoint(distance: number, out: THREE.Vector3): THREE.Vector3 {
    this.root.updateMatrixWorld(true);
    const m = this.pivot.matrixWorld;
    const dir = new THREE.Vector3(0, 1, 0).transformDirection(m);
    return out.setFromMatrixPosition(m).addScaledVector(dir, distance);
  }

  dispose(): void {
    this.root.removeFromParent();
    this.inner.dispose();
    this.parts.dispose();
  }
}

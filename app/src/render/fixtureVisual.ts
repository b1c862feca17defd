import * as THREE from "three";
import type { ShowFixture } from "../show/showDocument";
import type { DrawnState, FixtureProfile, CompiledMode, Rgb } from "../library/fixtureModel";
import { BeamMesh } from "./beams/beamMesh";
import { ConeBeam } from "./beams/coneBeam";
import type { AirGlow } from "./beams/airGlow";
import type { RoomRays } from "./room/rayCast";
import type { PartBatches, PartInstance, PartLook } from "./partBatches";

// The object that draws one show fixture from its drawn state. The stage view creates one per
// fixture through a factory, so richer visuals (moving heads with yokes, tubes, derbies...)
// plug in without the view changing. The plain visual here is the honest minimum: a body,
// its lens in the colour it shows, and its beam.

export interface FrameContext {
  haze: number;
  dt: number;
  now: number;
  camera: THREE.PerspectiveCamera;
}

export interface VisualContext {
  air: AirGlow | null;
  // A group in world coordinates for parts placed in world space (volumetric beams, halos).
  world: THREE.Group;
  rays: RoomRays;
  // Shared parts drawn in one call for all fixtures (bodies, lenses, cells).
  parts: PartBatches;
}

export interface FixtureVisual {
  readonly root: THREE.Object3D;
  configure(fixture: ShowFixture): void;
  update(state: DrawnState, ctx: FrameContext): void;
  // Whether the last update changed anything it draws (a level, a colour, an aim, a beam);
  // while any visual does, the stage keeps drawing every frame. A visual without it counts
  // as always changing.
  changed?(): boolean;
  setHidden(hidden: boolean): void;
  setLightsHidden(hidden: boolean): void;
  // The world direction its (main) beam shines in as last drawn; focus frames along it.
  beamDirection?(out: THREE.Vector3): THREE.Vector3;
  dispose(): void;
}

export type FixtureVisualFactory = (
  id: string,
  profile: FixtureProfile,
  mode: CompiledMode,
  ctx: VisualContext,
) => FixtureVisual;

const BEAM_LIMIT = 16;
const OFF = new THREE.Color(0x18181c);
const FACE = new THREE.Vector3(0, 0, 1);

type Kind = "uplight" | "pixel-tube" | "moving-head" | "derby" | "flash" | "laser";

const kindOf = (category: string): Kind | "multi" =>
  category === "moving-head-wash" || category === "moving-head-spot"
    ? "moving-head"
    : (["uplight", "pixel-tube", "derby", "flash", "laser", "multi"].includes(category) ? category : "uplight") as Kind | "multi";

// Average of colours; the beam takes its brightest channel as intensity.
function mix(colors: readonly Rgb[], out: THREE.Color): number {
  out.setRGB(0, 0, 0);
  if (colors.length === 0) return 0;
  for (const c of colors) out.setRGB(out.r + c[0], out.g + c[1], out.b + c[2]);
  out.multiplyScalar(1 / colors.length);
  const peak = Math.max(out.r, out.g, out.b);
  if (peak > 0) out.multiplyScalar(1 / peak);
  return peak;
}

function showLens(out: THREE.Color, color: THREE.Color, level: number): void {
  if (level <= 0.002) out.copy(OFF);
  else out.copy(color).multiplyScalar(Math.min(1, 0.25 + level));
}

// The looks of the shared parts: a dark housing and self-lit lenses and cells.
const housing = (geometry: () => THREE.BufferGeometry) => (): PartLook => ({
  geometry: geometry(),
  material: new THREE.MeshStandardMaterial({ color: 0x222226, roughness: 0.6, metalness: 0.3 }),
});
const glowing = (geometry: () => THREE.BufferGeometry) => (): PartLook => ({ geometry: geometry(), material: new THREE.MeshBasicMaterial() });

const LOOKS = {
  headBody: housing(() => new THREE.BoxGeometry(0.34, 0.2, 0.3)),
  headLens: glowing(() => new THREE.CircleGeometry(0.07, 24)),
  tubeCell: glowing(() => new THREE.CylinderGeometry(0.025, 0.025, 1 / 8, 10)),
  flashBody: housing(() => new THREE.BoxGeometry(0.45, 0.08, 0.2)),
  flashPanel: glowing(() => new THREE.PlaneGeometry(0.4, 0.16)),
  canBody: housing(() => new THREE.CylinderGeometry(0.1, 0.12, 0.18, 16)),
  canLens: glowing(() => new THREE.CircleGeometry(0.08, 20)),
};

// One kind's body, lens and beams, placed at an offset inside its fixture.
class KindPart {
  readonly group = new THREE.Group();
  private readonly disposables: { dispose(): void }[] = [];
  private readonly parts: PartInstance[] = [];
  private lensColor = new THREE.Color();
  private readonly cells: THREE.Color[] = [];
  private beam: BeamMesh | null = null;
  private cones: ConeBeam[] = [];
  private hanging = false;
  private readonly color = new THREE.Color();
  private readonly origin = new THREE.Vector3();
  private readonly dir = new THREE.Vector3();
  private readonly euler = new THREE.Euler();
  private readonly localDir = new THREE.Vector3();
  private lens: THREE.Mesh | null = null;
  // What the last update drew, value by value, and whether the update before drew otherwise.
  private readonly drawn: number[] = [];
  private drawnAt = 0;
  changed = true;

  constructor(readonly kind: Kind, private readonly ctx: VisualContext) {
    const add = (look: keyof typeof LOOKS, y = 0) => {
      const part = ctx.parts.add(look, LOOKS[look]);
      this.parts.push(part);
      part.proxy.position.y = y;
      this.group.add(part.proxy);
      return part;
    };
    const addLens = (look: keyof typeof LOOKS, y = 0) => {
      const part = add(look, y);
      this.lensColor = part.color.copy(OFF);
      return part.proxy;
    };
    switch (kind) {
      case "moving-head": {
        add("headBody", -0.1);
        this.lens = addLens("headLens");
        this.beam = new BeamMesh(ctx.air);
        ctx.world.add(this.beam.mesh, this.beam.halo.mesh);
        this.disposables.push(this.beam);
        break;
      }
      case "pixel-tube": {
        const cells = 8;
        for (let i = 0; i < cells; i++) {
          const cell = add("tubeCell", (i + 0.5) / cells);
          this.cells.push(cell.color.copy(OFF));
        }
        break;
      }
      case "flash": {
        add("flashBody", 0.04);
        addLens("flashPanel", 0.081).rotation.x = -Math.PI / 2;
        break;
      }
      default: {
        add("canBody", 0.09);
        addLens("canLens", 0.181).rotation.x = -Math.PI / 2;
        const beams: [number, number, number][] =
          kind === "derby" ? [[-0.35, 0, 5], [0.35, 0, 5], [0, -0.35, 5], [0, 0.35, 5]]
          : kind === "laser" ? [[-0.15, 0, 0.3], [0.15, 0, 0.3]]
          : [[0, 0, 12]];
        for (const [rx, rz, half] of beams) {
          const cone = new ConeBeam(ctx.air, half, kind === "laser" ? 8 : 3, kind === "laser" ? 0.005 : 0.06);
          cone.mesh.position.y = 0.18;
          cone.mesh.rotation.set(rx, 0, rz);
          this.group.add(cone.mesh);
          ctx.world.add(cone.halo.mesh);
          this.cones.push(cone);
          this.disposables.push(cone);
        }
      }
    }
  }

  setHanging(hanging: boolean): void {
    this.hanging = hanging;
    // Hanging lights shine down: the part is turned over.
    this.group.rotation.x = hanging && this.kind !== "pixel-tube" ? Math.PI : 0;
  }

  // The plain visual has no light sources of its own (no lamps lighting the room).
  setLightsHidden(_hidden: boolean): void {}

  private see(value: number): void {
    if (this.drawn[this.drawnAt] !== value) {
      this.drawn[this.drawnAt] = value;
      this.changed = true;
    }
    this.drawnAt++;
  }

  private seeColor(c: THREE.Color): void {
    this.see(c.r);
    this.see(c.g);
    this.see(c.b);
  }

  update(state: DrawnState, ctx: FrameContext): void {
    this.changed = false;
    this.drawnAt = 0;
    this.see(ctx.haze);
    switch (state.kind) {
      case "moving-head": {
        const level = mix(state.lens, this.color);
        showLens(this.lensColor, this.color, level);
        this.see(state.pan);
        this.see(state.tilt);
        this.see(state.beamDeg);
        this.see(level);
        this.seeColor(this.color);
        this.aimHead(state.pan, state.tilt, state.beamDeg, level, ctx);
        break;
      }
      case "uplight": {
        const level = mix([state.color], this.color);
        showLens(this.lensColor, this.color, level);
        this.seeColor(this.lensColor);
        this.setCones([state.color], ctx.haze);
        break;
      }
      case "derby":
      case "laser": {
        const level = mix(state.colors, this.color);
        showLens(this.lensColor, this.color, level);
        this.seeColor(this.lensColor);
        this.setCones(state.colors, ctx.haze);
        break;
      }
      case "flash": {
        const level = mix(state.cells, this.color);
        showLens(this.lensColor, this.color, level);
        this.seeColor(this.lensColor);
        break;
      }
      case "pixel-tube": {
        this.cells.forEach((out, i) => {
          const c = state.cells[Math.floor((i * state.cells.length) / this.cells.length)];
          const level = c ? mix([c], this.color) : 0;
          showLens(out, this.color, level);
          this.seeColor(out);
        });
        break;
      }
      case "multi":
        break;
    }
  }

  private aimHead(pan: number, tilt: number, beamDeg: number, level: number, ctx: FrameContext): void {
    const beam = this.beam;
    if (!beam) return;
    this.group.updateWorldMatrix(true, false);
    // Straight out of the lens (local up; a hanging light is turned over), then pan and tilt.
    this.euler.set((tilt * Math.PI) / 180, (pan * Math.PI) / 180, 0, "YXZ");
    this.localDir.set(0, 1, 0).applyEuler(this.euler);
    this.dir.copy(this.localDir).transformDirection(this.group.matrixWorld);
    this.origin.setFromMatrixPosition(this.group.matrixWorld);
    const reach = this.ctx.rays.coneReach([this.origin.x, this.origin.y, this.origin.z], [this.dir.x, this.dir.y, this.dir.z], beamDeg / 2, BEAM_LIMIT);
    beam.shape(this.origin, this.dir, beamDeg / 2, 0.07, reach);
    beam.set(this.color, level, ctx.haze);
    beam.updateCamera(ctx.camera);
    // The lens faces along the beam.
    this.lens?.quaternion.setFromUnitVectors(FACE, this.localDir);
  }

  private setCones(colors: readonly Rgb[], haze: number): void {
    this.cones.forEach((cone, i) => {
      const c = colors.length ? colors[i % colors.length] : ([0, 0, 0] as Rgb);
      const level = mix([c], this.color);
      this.see(level);
      this.seeColor(this.color);
      cone.set(this.color, level, haze);
    });
  }

  setVisible(visible: boolean): void {
    this.group.visible = visible;
    if (!visible) {
      this.beam?.set(OFF, 0, 0);
      for (const cone of this.cones) cone.set(OFF, 0, 0);
    }
  }

  dispose(): void {
    this.group.removeFromParent();
    for (const d of this.disposables) d.dispose();
    this.disposables.length = 0;
    for (const p of this.parts) p.remove();
    this.parts.length = 0;
  }

  get isHanging(): boolean {
    return this.hanging;
  }

  beamDirection(out: THREE.Vector3): THREE.Vector3 {
    if (this.beam && this.dir.lengthSq() > 0) return out.copy(this.dir);
    this.group.updateWorldMatrix(true, false);
    return out.set(0, 1, 0).transformDirection(this.group.matrixWorld);
  }
}

export class PlainFixtureVisual implements FixtureVisual {
  readonly root = new THREE.Group();
  private readonly parts: KindPart[] = [];
  private hidden = false;

  constructor(readonly id: string, profile: FixtureProfile, _mode: CompiledMode, ctx: VisualContext) {
    this.root.name = `fixture:${id}`;
    const kind = kindOf(profile.category);
    if (kind === "multi") {
      for (const unit of profile.units ?? []) {
        const unitKind = kindOf(unit.kind);
        const part = new KindPart(unitKind === "multi" ? "uplight" : unitKind, ctx);
        part.group.position.set(unit.positionMm[0] / 1000, unit.positionMm[1] / 1000, -unit.positionMm[2] / 1000);
        this.parts.push(part);
      }
    } else {
      this.parts.push(new KindPart(kind, ctx));
    }
    for (const part of this.parts) this.root.add(part.group);
  }

  configure(fixture: ShowFixture): void {
    const hanging = fixture.placement === "hanging" || fixture.placement === "truss-top" ? fixture.placement === "hanging" : fixture.position[1] > 1.5;
    for (const part of this.parts) {
      const y = part.group.position.y;
      part.setHanging(hanging);
      part.group.position.y = y;
    }
  }

  update(state: DrawnState, ctx: FrameContext): void {
    if (this.hidden) return;
    if (state.kind === "multi") this.parts.forEach((p, i) => state.units[i] && p.update(state.units[i], ctx));
    else this.parts[0]?.update(state, ctx);
  }

  changed(): boolean {
    return this.parts.some((p) => p.changed);
  }

  setHidden(hidden: boolean): void {
    this.hidden = hidden;
    this.root.visible = !hidden;
    for (const p of this.parts) p.setVisible(!hidden);
  }

  setLightsHidden(hidden: boolean): void {
    for (const p of this.parts) p.setLightsHidden(hidden);
  }

  beamDirection(out: THREE.Vector3): THREE.Vector3 {
    return this.parts[0]?.beamDirection(out) ?? out.set(0, -1, 0);
  }

  dispose(): void {
    this.root.removeFromParent();
    for (const p of this.parts) p.dispose();
    this.parts.length = 0;
  }
}

export const createPlainFixtureVisual: FixtureVisualFactory = (id, profile, mode, ctx) =>
  new PlainFixtureVisual(id, profile, mode, ctx);

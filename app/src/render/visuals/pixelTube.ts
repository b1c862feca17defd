import * as THREE from "three";
import type { CompiledMode, DrawnState, FixtureProfile, Rgb } from "../../library/fixtureModel";
import type { FrameContext, VisualContext } from "../fixtureVisual";
import type { RoomLightRequest } from "../lights/roomLights";
import type { PartInstance } from "../partBatches";
import { PROXY_LAYER } from "../partBatches";
import { cylinder } from "../shapes/geometry";
import { PartSet, averageColor, glowLook, housingFinish, partKey, physicalOf, splitLight } from "./shared";
import { PartVisual } from "./partVisual";

// A pixel tube standing up: a white diffuser whose cells glow in their own colours, and a lamp
// at its middle lighting the room in their mean colour.

const DIFFUSER = { color: new THREE.Color(0xe8e8e4), roughness: 0.55, metalness: 0 };
const CAP = { color: new THREE.Color(0x9a9ca0), roughness: 0.35, metalness: 0.7 };
const BASE_M = 0.03;

export class PixelTubeVisual extends PartVisual {
  readonly cells: PartInstance[] = [];
  protected readonly parts: PartSet;
  private readonly lamp: RoomLightRequest;
  private readonly pick: THREE.Mesh;
  private readonly middle: number;
  private readonly avg: Rgb = [0, 0, 0];
  private readonly hue = new THREE.Color();

  constructor(
    id: string,
    profile: FixtureProfile,
    mode: CompiledMode,
    private readonly ctx: VisualContext,
  ) {
    super(id, profile);
    const ph = physicalOf(profile);
    const diameter = ph.num("diameterMm", 53, 5) / 1000;
    const length = ph.num("lengthMm", 1436, 50) / 1000;
    const bare = ph.text("shape") === "bare";
    const radius = diameter / 2;
    this.parts = new PartSet(ctx, id);
    const finish = housingFinish(profile, null);
    let bottom: number;
    let tube: number;
    if (bare) {
      const [capD, capL] = ph.list("capMm", [46, 25], 1).map((v) => v / 1000);
      tube = Math.max(0.05, length - 2 * capL);
      bottom = capL;
      for (const y of [capL / 2, capL + tube + capL / 2]) this.parts.trim(this.root, partKey("tube-cap", capD / 2, capL), cylinder(capD / 2, capD / 2, capL, 14), CAP).proxy.position.y = y;
    } else {
      tube = length;
      bottom = BASE_M;
      this.parts.body(this.root, partKey("tube-base", 0.09, BASE_M), cylinder(0.09, 0.1, BASE_M, 18), finish).proxy.position.y = BASE_M / 2;
      for (const y of [bottom, bottom + tube]) this.parts.body(this.root, partKey("tube-plain-cap", radius * 1.05, 0.012), cylinder(radius * 1.05, radius * 1.05, 0.012, 14), finish).proxy.position.y = y;
    }
    this.parts.trim(this.root, partKey("tube-diffuser", radius, tube), cylinder(radius, radius, tube, 14, true), DIFFUSER).proxy.position.y = bottom + tube / 2;
    const n = Math.max(1, mode.cellCount || 8);
    const cell = tube / n;
    const segment = bare ? cell : cell * 0.97;
    for (let i = 0; i < n; i++) {
      const part = this.parts.add(this.root, partKey("tube-cell", 1.01 * radius, segment), glowLook(cylinder(1.01 * radius, 1.01 * radius, segment, 12, true), { blending: THREE.AdditiveBlending, transparent: true, depthWrite: false }));
      part.proxy.position.y = bottom + cell * (i + 0.5);
      part.color.setRGB(0, 0, 0);
      this.cells.push(part);
    }
    // An invisible, fatter cylinder makes the thin tube easy to pick.
    this.pick = new THREE.Mesh(new THREE.CylinderGeometry(0.09, 0.09, tube, 8), new THREE.MeshBasicMaterial({ visible: false }));
    this.pick.layers.set(PROXY_LAYER);
    this.pick.position.y = bottom + tube / 2;
    this.root.add(this.pick);
    this.parts.pickable(this.pick);
    this.middle = bottom + tube / 2;
    this.lamp = ctx.lights.request("point");
  }

  update(state: DrawnState, _ctx: FrameContext): void {
    if (state.kind !== "pixel-tube") return;
    const r = this.record;
    r.begin();
    if (this.hidden) return;
    const cells = state.cells;
    const last = cells[cells.length - 1];
    for (let i = 0; i < this.cells.length; i++) {
      const c = cells[i] ?? last;
      if (c) this.cells[i].color.setRGB(c[0] * 3.2, c[1] * 3.2, c[2] * 3.2);
      else this.cells[i].color.setRGB(0, 0, 0);
      r.seeColor(this.cells[i].color);
    }
    const strength = splitLight(averageColor(cells, this.avg), this.hue);
    this.root.updateWorldMatrix(true, false);
    this.lamp.position.set(0, this.middle, 0).applyMatrix4(this.root.matrixWorld);
    this.lamp.color.copy(this.hue);
    this.lamp.intensity = 4.5 * strength;
  }

  setHidden(hidden: boolean): void {
    super.setHidden(hidden);
    if (hidden) this.lamp.intensity = 0;
  }

  dispose(): void {
    this.root.removeFromParent();
    this.parts.dispose();
    this.pick.geometry.dispose();
    (this.pick.material as THREE.Material).dispose();
    this.ctx.lights.release(this.lamp);
  }
}

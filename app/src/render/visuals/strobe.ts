import * as THREE from "three";
import type { CompiledMode, DrawnState, FixtureProfile, Rgb } from "../../library/fixtureModel";
import type { FrameContext, VisualContext } from "../fixtureVisual";
import type { RoomLightRequest } from "../lights/roomLights";
import { box, disc, panel } from "../shapes/geometry";
import { PartSet, averageColor, glowLook, housingFinish, lensColor, partKey, physicalOf, splitLight } from "./shared";
import { PartVisual } from "./partVisual";
import type { PartInstance } from "../partBatches";

// A strobe or flash panel: a bar of lamps in zones, each showing its zone's colour, and one
// lamp lighting the room from where the bar is brightest. Lies face up.

const DEG = Math.PI / 180;

export interface StrobeOptions {
  // A housing's body size [width, height, depth] (depth standing up), and flat panels instead of round lamps.
  sizeM?: [number, number, number];
  panels?: boolean;
}

export class StrobeVisual extends PartVisual {
  protected readonly parts: PartSet;
  private readonly faces: PartInstance[] = [];
  private readonly zoneX: number[] = [];
  private readonly lamp: RoomLightRequest;
  private readonly faceY: number;
  private readonly avg: Rgb = [0, 0, 0];
  private readonly hue = new THREE.Color();

  constructor(
    id: string,
    profile: FixtureProfile,
    mode: CompiledMode,
    private readonly ctx: VisualContext,
    options: StrobeOptions = {},
  ) {
    super(id, profile);
    const ph = physicalOf(profile);
    const [w, h, d] = options.sizeM ?? ph.sizeM([300, 40, 80]);
    const zones = Math.max(1, mode.cellCount || Math.round(ph.num("zones", 1, 1, 64)));
    this.parts = new PartSet(ctx, id);
    const finish = housingFinish(profile, null);
    const glass = (radius: number) => glowLook(disc(radius, 18));
    if (options.panels) {
      this.parts.body(this.root, partKey("flash-body", w, d, h), box(w, d, h), finish).proxy.position.y = d / 2;
      const pw = (w / zones) * 0.92;
      for (let i = 0; i < zones; i++) {
        const face = this.parts.add(this.root, partKey("flash-panel", pw, h * 0.9), glowLook(panel(pw, h * 0.9)));
        const x = -w / 2 + (w / zones) * (i + 0.5);
        face.proxy.position.set(x, d + 0.001, 0);
        this.parts.pickable(face.proxy);
        this.faces.push(face);
        this.zoneX.push(x);
      }
      this.faceY = d;
    } else {
      const zoneW = Math.min((w / zones) * 0.86, 1.2 * d);
      const radius = 0.42 * Math.min(zoneW, d);
      const lampH = 0.35 * d;
      const barH = d - lampH;
      this.parts.body(this.root, partKey("strobe-bar", w, barH, h), box(w, barH, h), finish).proxy.position.y = barH / 2;
      for (let i = 0; i < zones; i++) {
        const x = -w / 2 + (w / zones) * (i + 0.5);
        const lampD = Math.max(h, 2.2 * radius);
        this.parts.body(this.root, partKey("strobe-lamp", 1.15 * zoneW, lampH, lampD), box(1.15 * zoneW, lampH, lampD), finish).proxy.position.set(x, barH + lampH / 2, 0);
        const face = this.parts.add(this.root, partKey("strobe-glass", radius), glass(radius));
        face.proxy.position.set(x, d + 0.001, 0);
        this.faces.push(face);
        this.zoneX.push(x);
      }
      this.faceY = d;
    }
    this.lamp = ctx.lights.request("spot");
    this.lamp.angle = 60 * DEG;
    this.lamp.penumbra = 0.8;
  }

  update(state: DrawnState, _ctx: FrameContext): void {
    if (state.kind !== "flash") return;
    const r = this.record;
    r.begin();
    if (this.hidden) return;
    let weight = 0;
    let x = 0;
    for (let i = 0; i < this.faces.length; i++) {
      const c = state.cells[i] ?? state.cells[state.cells.length - 1] ?? [0, 0, 0];
      lensColor(c, 2.5, this.faces[i].color);
      r.seeRgb(c);
      const s = Math.max(c[0], c[1], c[2], 0);
      weight += s;
      x += s * this.zoneX[i];
    }
    // The lamp sits where the light is: the strength-weighted mean of the zones.
    const at = weight > 0 ? x / weight : 0;
    const strength = splitLight(averageColor(state.cells, this.avg), this.hue);
    this.root.updateWorldMatrix(true, false);
    const m = this.root.matrixWorld;
    this.lamp.position.set(at, this.faceY + 0.05, 0).applyMatrix4(m);
    this.lamp.direction.set(0, 1, 0).transformDirection(m);
    this.lamp.color.copy(this.hue);
    this.lamp.intensity = 3 * strength;
  }

  // Where the room lamp stands along the bar, in the bar's own frame.
  lampX(): number {
    this.root.updateMatrixWorld(true);
    return this.lamp.position.clone().applyMatrix4(this.root.matrixWorld.clone().invert()).x;
  }

  setHidden(hidden: boolean): void {
    super.setHidden(hidden);
    if (hidden) this.lamp.intensity = 0;
  }

  dispose(): void {
    this.root.removeFromParent();
    this.parts.dispose();
    this.ctx.lights.release(this.lamp);
  }
}

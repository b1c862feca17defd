import * as THREE from "three";
import type { DrawnState, FixtureProfile, Rgb } from "../../library/fixtureModel";
import type { ShowFixture } from "../../show/showDocument";
import { ConeBeam } from "../beams/coneBeam";
import type { FrameContext, VisualContext } from "../fixtureVisual";
import type { RoomLightRequest } from "../lights/roomLights";
import type { PartInstance } from "../partBatches";
import { box, cylinder, disc, rounded } from "../shapes/geometry";
import { ledLayout } from "./ledLayout";
import { rippleLens } from "../textures/pictures";
import { PartSet, glowLook, housingFinish, isDark, lensColor, partKey, physicalOf, splitLight, type Finish } from "./shared";
import { PartVisual } from "./partVisual";

// Uplights: a housing standing on the floor, face up, with LEDs that show the light's colour,
// a surface beam and a lamp lighting the wall above it. Inside a glowing totem the beam and
// lamp go dark (the totem glows in their stead) while the LEDs still show the colour.

const DEG = Math.PI / 180;
const BEAM_M = 3.4;

// A cup or lens that darkens as the light comes on and glows with a share of the LED colour.
export interface Glass {
  part: PartInstance;
  base: THREE.Color;
  // How much darker it is at a light level v (0..1).
  darken: (v: number) => number;
  glow: number;
  zone: number;
}

export const darkens = (k: number) => (v: number) => k * v;

// The uplight kinds share their lamp, beams and glass; each builds its own body.
export abstract class UplightBase extends PartVisual {
  // Everything the light is made of; hung upside down by the kinds that hang.
  protected readonly mount = new THREE.Group();
  protected hangs = false;
  protected readonly parts: PartSet;
  protected readonly leds: { part: PartInstance; zone: number }[] = [];
  protected readonly glasses: Glass[] = [];
  protected readonly beams: { beam: ConeBeam; zone: number }[] = [];
  protected readonly lamp: RoomLightRequest;
  protected finish: Finish;
  protected enclosed = false;
  protected readonly hue = new THREE.Color();
  private readonly led = new THREE.Color();
  private readonly scratch = new THREE.Color();
  protected readonly physical: ReturnType<typeof physicalOf>;

  constructor(
    id: string,
    profile: FixtureProfile,
    protected readonly ctx: VisualContext,
  ) {
    super(id, profile);
    this.root.add(this.mount);
    this.physical = physicalOf(profile);
    this.parts = new PartSet(ctx, id);
    this.finish = housingFinish(profile, null);
    this.lamp = ctx.lights.request("spot");
  }

  protected addBeam(halfAngleDeg: number, startRadius: number, at: THREE.Vector3, direction: THREE.Vector3, zone: number, parent: THREE.Object3D = this.mount): void {
    const beam = new ConeBeam(this.ctx.air, halfAngleDeg, BEAM_M, startRadius);
    beam.mesh.position.copy(at);
    beam.mesh.quaternion.setFromUnitVectors(new THREE.Vector3(0, 1, 0), direction);
    parent.add(beam.mesh);
    this.ctx.world.add(beam.halo.mesh);
    this.beams.push({ beam, zone });
  }

  protected addLed(parent: THREE.Object3D, radius: number, x: number, y: number, z: number, zone: number): void {
    const part = this.parts.add(parent, partKey("uplight-led", radius), glowLook(disc(radius, 10)));
    part.proxy.position.set(x, y, z);
    this.leds.push({ part, zone });
  }

  configure(fixture: ShowFixture): void {
    this.finish = housingFinish(this.profile, fixture);
    this.parts.recolor(this.finish.color);
    this.mount.rotation.x = this.hangs && fixture.placement === "hanging" ? Math.PI : 0;
    this.record.touch();
  }

  setEnclosed(enclosed: boolean): void {
    this.enclosed = enclosed;
    this.record.touch();
  }

  get isEnclosed(): boolean {
    return this.enclosed;
  }

  get beamCount(): number {
    return this.beams.length;
  }

  // The lamp's direction and angle in the light's own frame.
  protected abstract lampAngleDeg(): number;
  protected lampPenumbra(): number {
    return 0.55;
  }
  // A share of the light lost to a wide spread (panels).
  protected spread(): number {
    return 1;
  }
  protected lampAt(): number {
    return 0;
  }

  update(state: DrawnState, _ctx: FrameContext): void {
    if (state.kind !== "uplight") return;
    const r = this.record;
    r.begin();
    if (this.hidden) return;
    // Zone −1 (and any zone of a light without zones) is the light's overall colour.
    const zoneColor = (zone: number): Rgb => (zone >= 0 && state.zones.length > 0 ? state.zones[zone % state.zones.length] : state.color);
    for (const { part, zone } of this.leds) {
      const c = zoneColor(zone);
      lensColor(c, 4, part.color);
    }
    for (const g of this.glasses) {
      // Unlit glass: its own colour, darkening with the light, plus a share of the LED's.
      const c = zoneColor(g.zone);
      const v = Math.min(1, Math.max(c[0], c[1], c[2], 0));
      lensColor(c, 4, this.led);
      g.part.color.copy(g.base).multiplyScalar(0.35 * Math.max(0, 1 - g.darken(v))).add(this.scratch.copy(this.led).multiplyScalar(isDark(c) ? 0 : g.glow));
    }
    r.seeRgb(state.color);
    for (const z of state.zones) r.seeRgb(z);
    r.see(this.enclosed ? 1 : 0);
    r.see(_ctx.haze);
    const strength = splitLight(state.color, this.hue);
    const k = this.enclosed ? 0 : this.spread();
    for (const { beam, zone } of this.beams) {
      const s = splitLight(zoneColor(zone), this.scratch);
      beam.set(this.scratch, this.enclosed ? 0 : 0.9 * s * this.spread(), _ctx.haze);
    }
    this.mount.updateWorldMatrix(true, false);
    const m = this.mount.matrixWorld;
    this.lamp.position.set(0, this.lampAt(), 0).applyMatrix4(m);
    this.lamp.direction.set(0, 1, 0).transformDirection(m);
    this.lamp.color.copy(this.hue);
    this.lamp.intensity = 42 * strength * k;
    this.lamp.angle = this.lampAngleDeg() * DEG;
    this.lamp.penumbra = this.lampPenumbra();
  }

  setHidden(hidden: boolean): void {
    super.setHidden(hidden);
    if (hidden) {
      this.lamp.intensity = 0;
      for (const { beam } of this.beams) beam.set(this.hue, 0, 0);
    }
  }

  beamPoint(distance: number, out: THREE.Vector3): THREE.Vector3 {
    this.root.updateMatrixWorld(true);
    const dir = new THREE.Vector3(0, 1, 0).transformDirection(this.mount.matrixWorld);
    return out.set(0, this.lampAt(), 0).applyMatrix4(this.mount.matrixWorld).addScaledVector(dir, distance);
  }

  dispose(): void {
    this.root.removeFromParent();
    for (const { beam } of this.beams) beam.dispose();
    this.beams.length = 0;
    this.parts.dispose();
    this.ctx.lights.release(this.lamp);
  }
}

const CUP = new THREE.Color(0xdccba0);
const LENS = new THREE.Color(0xece6d8);
const COIN_LENS = new THREE.Color(0xc4c7ca);

// A plain uplight in one of its housings: upright, bracket, coin, round, tower or box.
export class UplightVisual extends UplightBase {
  private readonly half: number;
  private readonly top: number;

  constructor(id: string, profile: FixtureProfile, ctx: VisualContext) {
    super(id, profile, ctx);
    const ph = this.physical;
    const [w, h, d] = ph.sizeM([153, 145, 60]);
    const shape = ph.text("shape") ?? "box";
    this.half = ph.num("beamAngleDeg", 25, 1, 170) / 2;
    const f = this.finish;
    const count = Math.round(ph.num("ledCount", shape === "bracket" ? 3 : shape === "coin" ? 1 : 6, 1, 400));
    const layout = ph.text("ledLayout");
    let top = d;
    switch (shape) {
      case "upright": {
        top = 0.8 * d;
        this.parts.body(this.mount, partKey("uplight-upright", w, d, h), rounded(w, d, h, 0.015), f).proxy.position.y = d / 2;
        break;
      }
      case "tower": {
        const bd = 0.87 * d;
        top = bd;
        this.parts.body(this.mount, partKey("uplight-tower", w, bd, h), box(w, bd, h), f).proxy.position.y = bd / 2;
        this.parts.body(this.mount, partKey("uplight-visor", w, 0.004, h * 0.35), box(w, 0.004, h * 0.35), f).proxy.position.set(0, bd + 0.02, -h / 2 + h * 0.175);
        break;
      }
      case "round": {
        const radius = Math.min(w, h) / 2;
        this.parts.body(this.mount, partKey("uplight-round", radius, d), cylinder(radius, 0.9 * radius, d, 18), f).proxy.position.y = d / 2;
        this.parts.body(this.mount, partKey("uplight-handle", 2 * radius + 0.02, 0.012, 0.02), box(2 * radius + 0.02, 0.012, 0.02), f).proxy.position.y = 0.006;
        break;
      }
      case "coin": {
        const radius = Math.min(w, h) / 2;
        this.parts.body(this.mount, partKey("uplight-coin", radius, d), cylinder(radius, radius, d, 24), { ...f, metalness: 0.35, roughness: 0.3 }).proxy.position.y = d / 2;
        const lens = this.parts.add(this.mount, partKey("uplight-coin-lens", radius * 0.7), () => ({
          geometry: disc(radius * 0.7, 24)(),
          material: new THREE.MeshBasicMaterial({ color: 0xffffff, map: rippleLens() }),
        }));
        lens.proxy.position.y = d + 0.001;
        this.glasses.push({ part: lens, base: COIN_LENS, darken: darkens(0.97), glow: 0.7, zone: -1 });
        break;
      }
      case "bracket": {
        const radius = Math.min(w, h) / 2;
        this.parts.body(this.mount, partKey("uplight-can", radius, d), cylinder(radius, radius, d, 20), f).proxy.position.y = d / 2 + 0.02;
        for (const sx of [1, -1]) this.parts.body(this.mount, partKey("uplight-strap", 0.008, d / 2 + 0.02, 0.03), box(0.008, d / 2 + 0.02, 0.03), f).proxy.position.set(sx * (radius + 0.006), (d / 2 + 0.02) / 2, 0);
        top = d + 0.02;
        const cups = count >= 2 ? Array.from({ length: count }, (_, i) => [0.23 * 2 * radius * Math.cos((2 * Math.PI * i) / count), 0.23 * 2 * radius * Math.sin((2 * Math.PI * i) / count)]) : [[0, 0]];
        const cupR = count >= 2 ? Math.min(0.9 * 0.46 * radius * Math.sin(Math.PI / count), 0.4 * radius) : 0.5 * radius;
        for (const [x, z] of cups) {
          const cup = this.parts.add(this.mount, partKey("uplight-cup", cupR), glowLook(cylinder(cupR, cupR * 0.6, 0.01, 14, true)));
          cup.proxy.position.set(x, top - 0.004, z);
          this.glasses.push({ part: cup, base: CUP, darken: darkens(0.9), glow: 0.22, zone: -1 });
          const lens = this.parts.add(this.mount, partKey("uplight-cup-lens", cupR * 0.8), glowLook(disc(cupR * 0.8, 14)));
          lens.proxy.position.set(x, top + 0.001, z);
          this.glasses.push({ part: lens, base: LENS, darken: darkens(0.9), glow: 0.6, zone: -1 });
          this.addLed(this.mount, cupR * 0.3, x, top + 0.002, z, -1);
        }
        break;
      }
      default:
        this.parts.body(this.mount, partKey("uplight-box", w, d, h), box(w, d, h), f).proxy.position.y = d / 2;
    }
    if (shape !== "bracket" && shape !== "coin") {
      for (const led of ledLayout(count, layout, w * 0.9, h * 0.9, 0)) this.addLed(this.mount, led.radius, led.x, top + 0.001, led.y, -1);
    }
    if (shape === "coin") this.addLed(this.mount, Math.min(w, h) * 0.08, 0, d + 0.002, 0, -1);
    this.top = top;
    this.addBeam(this.half, 0.05, new THREE.Vector3(0, top, 0), new THREE.Vector3(0, 1, 0), -1);
  }

  protected lampAngleDeg(): number {
    return 1.25 * this.half;
  }

  protected lampAt(): number {
    return this.top;
  }
}

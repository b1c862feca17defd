import * as THREE from "three";
import type { FixtureProfile } from "../../library/fixtureModel";
import type { ShowFixture } from "../../show/showDocument";
import type { VisualContext } from "../fixtureVisual";
import { box, disc, panel, sphere } from "../shapes/geometry";
import { ledLayout } from "./ledLayout";
import { UplightBase, darkens } from "./uplight";
import { glowLook, partKey } from "./shared";

// The two uplights with heads of their own: a flat LED panel in a strap yoke, and a fan of
// facets each throwing its own beam.

const CUP = new THREE.Color(0xdccba0);
const LENS = new THREE.Color(0xe4e6ea);
const FACE_PLATE = new THREE.Color(0x6a6c70);

export class PanelUplightVisual extends UplightBase {
  private readonly half: number;
  private readonly face: number;
  private readonly plate: THREE.Color | null = null;

  constructor(id: string, profile: FixtureProfile, ctx: VisualContext) {
    super(id, profile, ctx);
    this.hangs = true;
    const ph = this.physical;
    const [w, h, d] = ph.sizeM([236, 238, 80]);
    const yoke = ph.num("yokeMm", 151, 10) / 1000;
    this.half = ph.num("beamAngleDeg", 15, 1, 170) / 2;
    const f = this.finish;
    // Floor feet, the strap yoke with its knobs, and the panel head facing up.
    this.parts.body(this.mount, partKey("panel-feet", w * 0.8, 0.015, d * 1.6), box(w * 0.8, 0.015, d * 1.6), f).proxy.position.y = 0.0075;
    for (const sx of [1, -1]) {
      this.parts.body(this.mount, partKey("panel-strap", 0.01, yoke, 0.03), box(0.01, yoke, 0.03), f).proxy.position.set(sx * (w / 2 + 0.008), yoke / 2, 0);
      this.parts.body(this.mount, partKey("panel-knob", 0.02), sphere(0.02, 8), f).proxy.position.set(sx * (w / 2 + 0.025), yoke, 0);
    }
    const head = yoke - d / 2;
    this.parts.body(this.mount, partKey("panel-head", w, d, h), box(w, d, h), f).proxy.position.y = head + d / 2;
    this.face = head + d;
    const plate = this.parts.add(this.mount, partKey("panel-plate", w * 0.94, h * 0.94), glowLook(panel(w * 0.94, h * 0.94)));
    plate.proxy.position.y = this.face + 0.001;
    this.plate = plate.color;
    const count = Math.round(ph.num("ledCount", 9, 1, 400));
    const frosted = ph.raw.diffuser === true;
    const leds = ledLayout(count, "grid", w * 0.9, h * 0.9);
    leds.forEach((led, i) => {
      const size = 2.2 * led.radius;
      if (frosted) {
        const cup = this.parts.add(this.mount, partKey("panel-frost", size), glowLook(panel(size, size)));
        cup.proxy.position.set(led.x, this.face + 0.002, led.y);
        this.glasses.push({ part: cup, base: CUP, darken: (v) => Math.min(1, 3 * v), glow: 0.22, zone: i });
        const halo = this.parts.add(this.mount, partKey("panel-halo", size * 1.3), glowLook(disc(size * 0.65, 12), { transparent: true, blending: THREE.AdditiveBlending, depthWrite: false }));
        halo.proxy.position.set(led.x, this.face + 0.003, led.y);
        this.glasses.push({ part: halo, base: new THREE.Color(0, 0, 0), darken: darkens(0), glow: 0.8, zone: i });
      } else {
        const cup = this.parts.add(this.mount, partKey("panel-cup", led.radius * 1.4), glowLook(disc(led.radius * 1.4, 12)));
        cup.proxy.position.set(led.x, this.face + 0.002, led.y);
        this.glasses.push({ part: cup, base: CUP, darken: darkens(0.97), glow: 0.2, zone: i });
        const lens = this.parts.add(this.mount, partKey("panel-lens", led.radius), glowLook(disc(led.radius, 12)));
        lens.proxy.position.set(led.x, this.face + 0.003, led.y);
        this.glasses.push({ part: lens, base: LENS, darken: darkens(0.9), glow: 0.6, zone: i });
      }
      this.addLed(this.mount, led.radius * 0.4, led.x, this.face + 0.004, led.y, i);
    });
    this.addBeam(Math.min(60, this.half), 0.05, new THREE.Vector3(0, this.face, 0), new THREE.Vector3(0, 1, 0), -1);
  }

  configure(fixture: ShowFixture): void {
    super.configure(fixture);
    // On a dark housing the face plate shows lighter.
    if (this.plate) this.plate.copy(this.finish.color).lerp(FACE_PLATE, this.finish.light ? 0 : 0.12).multiplyScalar(0.35);
  }

  protected spread(): number {
    return Math.min(1, 40 / (2 * this.half));
  }

  protected lampAngleDeg(): number {
    return Math.min(1.25 * this.half, 81.8);
  }

  protected lampPenumbra(): number {
    return 2 * this.half > 60 ? 0.8 : 0.55;
  }

  protected lampAt(): number {
    return this.face;
  }
}

export class FanUplightVisual extends UplightBase {
  private readonly fan: number;
  private readonly half: number;
  private readonly top: number;

  constructor(id: string, profile: FixtureProfile, ctx: VisualContext) {
    super(id, profile, ctx);
    this.hangs = true;
    const ph = this.physical;
    const [w, h, d] = ph.sizeM([285, 190, 220]);
    const [columns, rows] = ph.list("facets", [3, 2], 1).map((v) => Math.max(1, Math.round(v)));
    this.fan = ph.num("fanDeg", 20, 0, 80);
    this.half = ph.num("beamAngleDeg", 20, 1, 170) / 2;
    const facets = columns * rows;
    const perFacet = Math.max(1, Math.round(ph.num("ledCount", 4 * facets, 1, 400) / facets));
    const f = this.finish;
    const bodyH = 0.6 * d;
    this.parts.body(this.mount, partKey("fan-body", w, bodyH, h), box(w, bodyH, h), f).proxy.position.y = bodyH / 2;
    const fw = w / columns;
    const fh = h / rows;
    const DEG = Math.PI / 180;
    for (let i = 0; i < columns; i++) {
      for (let j = 0; j < rows; j++) {
        const across = columns > 1 ? this.fan * ((2 * i) / (columns - 1) - 1) : 0;
        const along = rows > 1 ? this.fan * ((2 * j) / (rows - 1) - 1) : 0;
        const facet = new THREE.Group();
        const x = -w / 2 + fw * (i + 0.5);
        const z = -h / 2 + fh * (j + 0.5);
        // Stepped up toward the middle so neighbouring facets meet.
        const step = (Math.abs(across) + Math.abs(along)) * DEG * 0.25 * Math.min(fw, fh);
        facet.position.set(x, bodyH + (d - bodyH) / 2 - step, z);
        facet.rotation.set(along * DEG, 0, -across * DEG, "XYZ");
        this.mount.add(facet);
        this.parts.body(facet, partKey("fan-facet", fw * 0.96, d - bodyH, fh * 0.96), box(fw * 0.96, d - bodyH, fh * 0.96), f);
        const zone = i * rows + j;
        for (const led of ledLayout(perFacet, "grid", fw * 0.8, fh * 0.8)) this.addLed(facet, led.radius, led.x, (d - bodyH) / 2 + 0.001, led.y, zone);
        this.addBeam(this.half, 0.04, new THREE.Vector3(0, (d - bodyH) / 2, 0), new THREE.Vector3(0, 1, 0), zone, facet);
      }
    }
    this.top = d;
  }

  protected lampAngleDeg(): number {
    return Math.min(1.1 * (this.fan + this.half), 81.8);
  }

  protected lampPenumbra(): number {
    return 0.7;
  }

  protected lampAt(): number {
    return this.top;
  }
}

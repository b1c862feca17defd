import * as THREE from "three";
import type { Rgb } from "../../library/colour";
import type { FixtureProfile } from "../../library/profile";
import type { ShowFixture } from "../../show/showDocument";
import type { PartInstance, PartLook } from "../partBatches";
import type { VisualContext } from "../fixtureVisual";

// What every fixture visual shares: reading a profile's drawing sizes safely, the housing's
// colour and finish, the lens and light colour rules, the shared parts a visual is built of,
// and the record of what it drew last (so the stage knows whether a frame changed anything).

export const DARK_GLASS: Rgb = [0.018, 0.018, 0.022];
export const DEFAULT_HOUSING = 0x1b1c20;

// ---- Sizes from a profile's `physical` block: a bad or missing value gives the default.

export type PhysicalOf = ReturnType<typeof physicalOf>;

export function physicalOf(profile: FixtureProfile) {
  const p = (profile.physical && typeof profile.physical === "object" ? profile.physical : {}) as Record<string, unknown>;
  const num = (key: string, fallback: number, min = -Infinity, max = Infinity): number => {
    const v = p[key];
    return typeof v === "number" && Number.isFinite(v) ? Math.min(max, Math.max(min, v)) : fallback;
  };
  const has = (key: string): boolean => typeof p[key] === "number" && Number.isFinite(p[key]);
  const list = (key: string, fallback: readonly number[], min = 0.001): number[] => {
    const v = p[key];
    if (!Array.isArray(v) || v.length < fallback.length) return [...fallback];
    return fallback.map((f, i) => (typeof v[i] === "number" && Number.isFinite(v[i]) && v[i] >= min ? (v[i] as number) : f));
  };
  const text = (key: string): string | undefined => (typeof p[key] === "string" ? (p[key] as string) : undefined);
  // [width, height, depth] in metres.
  const sizeM = (fallbackMm: readonly [number, number, number]): [number, number, number] =>
    list("sizeMm", fallbackMm, 1).map((v) => v / 1000) as [number, number, number];
  return { num, has, list, text, sizeM, raw: p };
}

/** A head's prism: its facets (5 when unset) and how far each facet bends the beam, in degrees. */
export function prismOf(profile: FixtureProfile): { facets: number; deg: number } {
  const physical = physicalOf(profile);
  return { facets: Math.max(1, Math.round(physical.num("prismFacets", 5, 1, 24))), deg: physical.num("prismDeg", 9, 0, 60) };
}

// ---- Housing colour and finish

export interface Finish {
  color: THREE.Color;
  light: boolean;
  roughness: number;
  metalness: number;
}

export function housingFinish(profile: FixtureProfile, fixture: Pick<ShowFixture, "housing"> | null): Finish {
  const housings = Array.isArray(profile.housings) ? profile.housings : [];
  const chosen = housings.find((h) => h.id === fixture?.housing);
  const color = new THREE.Color(DEFAULT_HOUSING);
  if (chosen && /^#[0-9a-fA-F]{6}$/.test(chosen.hex)) color.set(chosen.hex);
  const hsl = { h: 0, s: 0, l: 0 };
  color.getHSL(hsl);
  const light = hsl.l > 0.5;
  return { color, light, roughness: light ? 0.5 : 0.45, metalness: light ? 0.15 : 0.4 };
}

// ---- Colour rules

// What a lens shows for a light colour c and gain g: c × g over a dark glass.
export function lensColor(c: Readonly<Rgb>, gain: number, out: THREE.Color): THREE.Color {
  if (c[0] < 0.004 && c[1] < 0.004 && c[2] < 0.004) return out.setRGB(DARK_GLASS[0], DARK_GLASS[1], DARK_GLASS[2]);
  return out.setRGB(c[0] * gain + DARK_GLASS[0], c[1] * gain + DARK_GLASS[1], c[2] * gain + DARK_GLASS[2]);
}

// A colour as a hue (c / max c) and a strength (max c); black below 0.002. Returns the strength.
export function splitLight(c: Readonly<Rgb>, hue: THREE.Color): number {
  const strength = Math.max(c[0], c[1], c[2]);
  if (!(strength >= 0.002)) {
    hue.setRGB(0, 0, 0);
    return 0;
  }
  hue.setRGB(c[0] / strength, c[1] / strength, c[2] / strength);
  return strength;
}

export const isDark = (c: Readonly<Rgb>): boolean => c[0] < 0.004 && c[1] < 0.004 && c[2] < 0.004;

export function averageColor(colors: readonly Readonly<Rgb>[], out: Rgb = [0, 0, 0]): Rgb {
  out[0] = out[1] = out[2] = 0;
  if (colors.length === 0) return out;
  for (const c of colors) {
    out[0] += c[0];
    out[1] += c[1];
    out[2] += c[2];
  }
  out[0] /= colors.length;
  out[1] /= colors.length;
  out[2] /= colors.length;
  return out;
}

// ---- Shared parts

const mm = (v: number): string => String(Math.round(v * 1000));

// A key naming a part's shape and size, so equal parts of all fixtures share one merged mesh.
export const partKey = (shape: string, ...sizes: number[]): string => `${shape}:${sizes.map(mm).join("x")}`;

export const bodyLook = (geometry: () => THREE.BufferGeometry, finish: Pick<Finish, "roughness" | "metalness">) => (): PartLook => ({
  geometry: geometry(),
  material: new THREE.MeshStandardMaterial({ color: 0xffffff, roughness: finish.roughness, metalness: finish.metalness }),
});

export const glowLook = (geometry: () => THREE.BufferGeometry, options: THREE.MeshBasicMaterialParameters = {}) => (): PartLook => ({
  geometry: geometry(),
  material: new THREE.MeshBasicMaterial({ color: 0xffffff, ...options }),
});

// The parts one visual is built of: it adds them, marks them with the fixture's id for
// picking, and removes them all when the visual goes.
export class PartSet {
  readonly pickables: THREE.Object3D[] = [];
  private readonly parts: PartInstance[] = [];
  // Parts in the housing's colour.
  private readonly housed: PartInstance[] = [];

  constructor(
    private readonly ctx: VisualContext,
    private readonly fixtureId: string,
  ) {}

  // A pickable body part of the given finish; a housing finish follows the housing's colour.
  body(parent: THREE.Object3D, key: string, geometry: () => THREE.BufferGeometry, finish: Pick<Finish, "color" | "roughness" | "metalness">, housing = true): PartInstance {
    const part = this.add(parent, `${key}|${finish.roughness}|${finish.metalness}`, bodyLook(geometry, finish));
    part.color.copy(finish.color);
    if (housing) this.housed.push(part);
    this.pickable(part.proxy);
    return part;
  }

  // A part in a colour of its own (a trim, a stand), pickable.
  trim(parent: THREE.Object3D, key: string, geometry: () => THREE.BufferGeometry, finish: Pick<Finish, "color" | "roughness" | "metalness">): PartInstance {
    return this.body(parent, key, geometry, finish, false);
  }

  recolor(color: THREE.Color): void {
    for (const part of this.housed) part.color.copy(color);
  }

  // A part of a fixed look (a lens, a cell, a trim).
  add(parent: THREE.Object3D, key: string, look: () => PartLook): PartInstance {
    const part = this.ctx.parts.add(key, look);
    parent.add(part.proxy);
    this.parts.push(part);
    return part;
  }

  pickable(object: THREE.Object3D): void {
    object.userData.fixtureId = this.fixtureId;
    this.pickables.push(object);
  }

  dispose(): void {
    for (const p of this.parts) p.remove();
    this.parts.length = 0;
    this.housed.length = 0;
    this.pickables.length = 0;
  }
}

// ---- What a visual drew last

// Values drawn in the last update, compared one by one with the update before: a visual
// whose values all held drew nothing new, and the stage need not draw the frame for it.
export class DrawnRecord {
  private readonly values: number[] = [];
  private at = 0;
  changed = true;

  begin(): void {
    this.changed = false;
    this.at = 0;
  }

  see(value: number): void {
    if (this.values[this.at] !== value) {
      this.values[this.at] = value;
      this.changed = true;
    }
    this.at++;
  }

  seeColor(c: { r: number; g: number; b: number }): void {
    this.see(c.r);
    this.see(c.g);
    this.see(c.b);
  }

  seeRgb(c: Readonly<Rgb>): void {
    this.see(c[0]);
    this.see(c[1]);
    this.see(c[2]);
  }

  // Something outside the values changed (placement, hiding): the next frame is drawn.
  touch(): void {
    this.changed = true;
    this.values.length = 0;
  }
}

export function disposeObject(root: THREE.Object3D): void {
  root.traverse((o) => {
    const mesh = o as THREE.Mesh;
    if (mesh.geometry) mesh.geometry.dispose();
    const material = mesh.material as THREE.Material | THREE.Material[] | undefined;
    if (Array.isArray(material)) material.forEach((m) => m.dispose());
    else material?.dispose();
  });
}

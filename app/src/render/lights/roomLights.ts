import * as THREE from "three";
import { filledChain } from "../textures/mipChain";

// The lights that light the room (floor, walls, furniture) for the fixtures. A three.js light
// per fixture, and a projected gobo per spot, would make every lit material carry all of them:
// within a few dozen fixtures the shaders pass the renderer's uniform and texture-unit limits,
// fail to link and the room goes black. So the room is lit by a small fixed pool of lights,
// given each frame to the strongest of the lights the fixtures ask for; the pool's size never
// changes, so the shader programs stay put. Only as many spots project a gobo as there are free
// texture units; the others light without a picture. Beams, lenses and glows stay per fixture.

export const SPOT_SLOTS = 8;
export const POINT_SLOTS = 2;
// Texture units a lit material may take for its own maps (albedo, normal map, the mirror's three images...).
const MATERIAL_UNITS = 8;
const GOBO_SLOTS_MAX = 4;

export type RoomLightKind = "spot" | "point";

// What one fixture asks of the room: where its light is, which way, how strong, and through
// which picture. The fixture's visual writes it every frame.
export class RoomLightRequest {
  readonly position = new THREE.Vector3();
  readonly direction = new THREE.Vector3(0, -1, 0);
  // The light's hue; intensity carries its strength.
  readonly color = new THREE.Color(1, 1, 1);
  intensity = 0;
  angle = Math.PI / 4;
  penumbra = 0.5;
  map: THREE.Texture | null = null;
  // Where it was drawn last frame (a slot index of its kind), so it keeps its light.
  slot = -1;

  constructor(readonly kind: RoomLightKind) {}
}

export function goboSlotsFor(maxTextureUnits: number): number {
  return Math.max(0, Math.min(GOBO_SLOTS_MAX, Math.floor(maxTextureUnits) - MATERIAL_UNITS));
}

// A white picture: a spot whose slot projects gobos lights plainly through it. It is sampled as
// the gobos' pictures are (sRGB, mipmapped, linear, clamped): a software renderer makes the
// machine code of a lit surface per kind of picture in each slot, so a blank of another kind
// would make every mix of slots with and without a gobo a program of its own, each a second or
// more to make in the frame that first shows it. Its smaller levels are given: a software
// renderer's own mip generation costs ~100 ms the first time, however small the picture.
export function blankPicture(): THREE.Texture {
  const side = 4;
  const levels = filledChain(side, side, [255, 255, 255, 255]);
  const texture = new THREE.DataTexture(levels[0].data, side, side);
  texture.mipmaps = levels;
  texture.colorSpace = THREE.SRGBColorSpace;
  texture.wrapS = THREE.ClampToEdgeWrapping;
  texture.wrapT = THREE.ClampToEdgeWrapping;
  texture.magFilter = THREE.LinearFilter;
  texture.minFilter = THREE.LinearMipmapLinearFilter;
  texture.generateMipmaps = false;
  texture.needsUpdate = true;
  return texture;
}

const byIntensity = (a: RoomLightRequest, b: RoomLightRequest) => b.intensity - a.intensity;

export class RoomLights {
  readonly group = new THREE.Group();
  readonly spots: THREE.SpotLight[] = [];
  readonly points: THREE.PointLight[] = [];
  private readonly requests = new Set<RoomLightRequest>();
  private readonly blank: THREE.Texture;
  private readonly candidates: RoomLightRequest[] = [];
  // Reused each frame: the chosen requests that project their picture.
  private readonly pictured = new Set<RoomLightRequest>();
  private readonly held: (RoomLightRequest | null)[];
  private readonly heldPoints: (RoomLightRequest | null)[];
  private hidden = false;

  constructor(readonly goboSlots: number) {
    this.group.name = "room lights";
    this.blank = blankPicture();
    for (let i = 0; i < SPOT_SLOTS; i++) {
      const light = new THREE.SpotLight(0xffffff, 0, 0, Math.PI / 4, 0.5, 2);
      if (i < goboSlots) light.map = this.blank;
      this.group.add(light, light.target);
      this.spots.push(light);
    }
    for (let i = 0; i < POINT_SLOTS; i++) {
      const light = new THREE.PointLight(0xffffff, 0, 0, 2);
      this.group.add(light);
      this.points.push(light);
    }
    this.held = new Array(SPOT_SLOTS).fill(null);
    this.heldPoints = new Array(POINT_SLOTS).fill(null);
  }

  request(kind: RoomLightKind): RoomLightRequest {
    const r = new RoomLightRequest(kind);
    this.requests.add(r);
    return r;
  }

  release(request: RoomLightRequest): void {
    this.requests.delete(request);
    const held = request.kind === "spot" ? this.held : this.heldPoints;
    if (request.slot >= 0 && held[request.slot] === request) held[request.slot] = null;
    request.slot = -1;
  }

  // Low quality lights the room without the fixtures: the pool leaves the scene's lights.
  setHidden(hidden: boolean): void {
    this.hidden = hidden;
    this.group.visible = !hidden;
  }

  get requestCount(): number {
    return this.requests.size;
  }

  // Gives the pool's lights to the strongest requests of this frame.
  assign(): void {
    this.assignKind("spot", this.spots, this.held);
    this.assignKind("point", this.points, this.heldPoints);
  }

  private assignKind(kind: RoomLightKind, lights: THREE.Light[], held: (RoomLightRequest | null)[]): void {
    const chosen = this.candidates;
    chosen.length = 0;
    if (!this.hidden) {
      for (const r of this.requests) if (r.kind === kind && r.intensity > 0) chosen.push(r);
      chosen.sort(byIntensity);
      if (chosen.length > lights.length) chosen.length = lights.length;
    }
    const gobo = kind === "spot" ? this.goboSlots : 0;
    // The strongest requests with a picture project it, as many as there are slots for it.
    const pictured = this.pictured;
    pictured.clear();
    for (const r of chosen) if (r.map && pictured.size < gobo) pictured.add(r);
    // Each keeps the slot it had when it may stay there; the rest is free (a handful of
    // requests at most, so a scan of the chosen is cheaper than a set built per frame).
    for (let i = 0; i < held.length; i++) {
      const r = held[i];
      if (r && (!chosen.includes(r) || (pictured.has(r) && i >= gobo))) {
        r.slot = -1;
        held[i] = null;
      }
    }
    const place = (r: RoomLightRequest, from: number, to: number): boolean => {
      for (let i = from; i < to; i++) {
        if (held[i]) continue;
        held[i] = r;
        r.slot = i;
        return true;
      }
      return false;
    };
    for (const r of pictured) {
      if (r.slot >= 0) continue;
      if (place(r, 0, gobo)) continue;
      // A plain light in a picture slot makes way.
      for (let i = 0; i < gobo; i++) {
        const other = held[i];
        if (other && !pictured.has(other)) {
          other.slot = -1;
          held[i] = r;
          r.slot = i;
          break;
        }
      }
    }
    for (const r of chosen) if (r.slot < 0 && !place(r, gobo, held.length)) place(r, 0, gobo);
    for (let i = 0; i < lights.length; i++) {
      const r = held[i];
      this.apply(lights[i], r, i < gobo ? (r && pictured.has(r) ? r.map : this.blank) : null);
    }
  }

  // `map` is the picture of a slot that projects one (white when its light has none).
  private apply(light: THREE.Light, r: RoomLightRequest | null, map: THREE.Texture | null): void {
    if (map && light instanceof THREE.SpotLight) light.map = map;
    if (!r) {
      light.intensity = 0;
      return;
    }
    light.color.copy(r.color);
    light.intensity = r.intensity;
    light.position.copy(r.position);
    if (light instanceof THREE.SpotLight) {
      light.angle = Math.min(Math.PI / 2, Math.max(0.001, r.angle));
      light.penumbra = Math.min(1, Math.max(0, r.penumbra));
      light.target.position.copy(r.position).add(r.direction);
      light.target.updateMatrixWorld();
    }
    light.updateMatrixWorld();
  }

  dispose(): void {
    this.group.removeFromParent();
    for (const light of [...this.spots, ...this.points]) light.dispose();
    this.blank.dispose();
    this.requests.clear();
  }
}

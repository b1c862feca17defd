import * as THREE from "three";
import { SURFACE_MATERIALS, generateTexels } from "./surfaceMaterials";
import { filledChain, withMips, type MipLevel, type MippedTexels } from "./mipChain";

// The page's cache of room surface textures. A texture is drawn at once as plain white with a
// flat normal, and filled in place when its texels arrive from the worker.

// Wall heights of the catalogue's spaces: textures fitted to these stay cached.
const STOCK_WALL_HEIGHTS = [3, 4, 4.5, 5, 6];

export interface SurfaceTexture {
  key: string;
  albedo: THREE.DataTexture;
  normal: THREE.DataTexture;
  tileM: [number, number];
  mean: number;
  filling: boolean;
}

interface Entry extends SurfaceTexture {
  kept: boolean;
  used: boolean;
  // Materials waiting for the mean albedo, with the colour they should show.
  waiters: Map<THREE.Material & { color: THREE.Color }, THREE.Color>;
}

export type WorkerFactory = () => Worker | null;

const defaultWorker: WorkerFactory = () =>
  typeof Worker === "undefined" ? null : new Worker(new URL("./roomTextures.worker.ts", import.meta.url), { type: "module" });

export class SurfaceTextures {
  private readonly entries = new Map<string, Entry>();
  private readonly pending = new Map<string, { name: string; light: boolean; wallM: number | null }>();
  private worker: Worker | null | undefined;
  // Anisotropic filtering of new textures (a software renderer pays dearly for it).
  anisotropy = 8;
  // Whether rooms get normal maps (a software renderer draws them flat).
  normalMaps = true;
  // Raised whenever a texture's content arrives, so that a resting stage draws it.
  revision = 0;

  constructor(private readonly makeWorker: WorkerFactory = defaultWorker) {}

  static keyOf(name: string, light: boolean, tileHeight: number): string {
    return `${name}:${light ? "light" : "full"}:${tileHeight}`;
  }

  // Starts a room: every texture requested until endRound counts as used.
  beginRound(): void {
    for (const e of this.entries.values()) e.used = false;
  }

  // After a room is built: unused textures free their GPU copies; one-off ones are dropped.
  endRound(): void {
    for (const [key, e] of this.entries) {
      if (e.used) continue;
      e.albedo.dispose();
      e.normal.dispose();
      if (!e.kept) {
        this.entries.delete(key);
        this.pending.delete(key);
        e.waiters.clear();
      }
    }
  }

  request(name: string, light: boolean, wallM: number | null): SurfaceTexture | null {
    const material = SURFACE_MATERIALS[name];
    if (!material) return null;
    const tileHeight = material.fitHeight && wallM ? wallM : material.tileM[1];
    const key = SurfaceTextures.keyOf(name, light, tileHeight);
    let entry = this.entries.get(key);
    if (!entry) {
      const w = light ? material.px[0] / 2 : material.px[0];
      const h = light ? material.px[1] / 2 : material.px[1];
      entry = {
        key,
        albedo: filledTexture(w, h, [255, 255, 255, 255], true, this.anisotropy),
        normal: filledTexture(w, h, [128, 128, 255, 255], false, this.anisotropy),
        tileM: [material.tileM[0], tileHeight],
        mean: 1,
        filling: true,
        kept: !(material.fitHeight && wallM && !STOCK_WALL_HEIGHTS.includes(wallM)),
        used: true,
        waiters: new Map(),
      };
      this.entries.set(key, entry);
      this.post(key, name, light, material.fitHeight ? wallM : null);
    }
    entry.used = true;
    return entry;
  }

  // Gives a material its colour divided by the texture's mean albedo, now or when it arrives.
  tint(texture: SurfaceTexture, material: THREE.Material & { color: THREE.Color }, color: THREE.Color): void {
    const entry = this.entries.get(texture.key);
    material.color.copy(color).multiplyScalar(1 / texture.mean);
    if (entry?.filling) entry.waiters.set(material, color.clone());
  }

  // Forgets a material that is being disposed of.
  release(material: THREE.Material & { color: THREE.Color }): void {
    for (const e of this.entries.values()) e.waiters.delete(material);
  }

  dispose(): void {
    for (const e of this.entries.values()) {
      e.albedo.dispose();
      e.normal.dispose();
    }
    this.entries.clear();
    this.pending.clear();
    this.worker?.terminate();
    this.worker = null;
  }

  // How many textures are cached (for tests and stats).
  // How many textures are still being made.
  get waiting(): number {
    return this.pending.size;
  }

  get size(): number {
    return this.entries.size;
  }

  private post(key: string, name: string, light: boolean, wallM: number | null): void {
    this.pending.set(key, { name, light, wallM });
    const worker = this.ensureWorker();
    if (worker) worker.postMessage({ key, name, light, wallM });
    else setTimeout(() => this.generateHere(key), 0);
  }

  private ensureWorker(): Worker | null {
    if (this.worker !== undefined) return this.worker;
    try {
      this.worker = this.makeWorker();
    } catch {
      this.worker = null;
    }
    if (this.worker) {
      this.worker.onmessage = (e: MessageEvent<{ key: string; texels: MippedTexels | null }>) => this.arrive(e.data.key, e.data.texels);
      this.worker.onerror = () => {
        // The worker failed: make everything it still owed on the page.
        this.worker?.terminate();
        this.worker = null;
        for (const key of this.pending.keys()) setTimeout(() => this.generateHere(key), 0);
      };
    }
    return this.worker;
  }

  private generateHere(key: string): void {
    const request = this.pending.get(key);
    if (!request) return;
    const texels = generateTexels(request.name, request.light, request.wallM);
    this.arrive(key, texels && withMips(texels));
  }

  private arrive(key: string, texels: MippedTexels | null): void {
    if (!this.pending.delete(key)) return; // no longer wanted
    const entry = this.entries.get(key);
    if (!entry || !texels) return;
    fill(entry.albedo, texels.albedo);
    fill(entry.normal, texels.normal);
    entry.mean = texels.mean;
    entry.filling = false;
    this.revision++;
    for (const [material, color] of entry.waiters) material.color.copy(color).multiplyScalar(1 / texels.mean);
    entry.waiters.clear();
  }
}

// The texture comes with its smaller levels, so the driver never makes them.
function filledTexture(width: number, height: number, rgba: number[], srgb: boolean, anisotropy: number): THREE.DataTexture {
  const levels = filledChain(width, height, rgba);
  const texture = new THREE.DataTexture(levels[0].data, width, height, THREE.RGBAFormat, THREE.UnsignedByteType);
  texture.mipmaps = levels;
  texture.wrapS = texture.wrapT = THREE.RepeatWrapping;
  texture.generateMipmaps = false;
  texture.magFilter = THREE.LinearFilter;
  texture.minFilter = THREE.LinearMipmapLinearFilter;
  texture.anisotropy = anisotropy;
  if (srgb) texture.colorSpace = THREE.SRGBColorSpace;
  texture.needsUpdate = true;
  return texture;
}

function fill(texture: THREE.DataTexture, levels: MipLevel[]): void {
  texture.mipmaps = levels;
  texture.image = levels[0];
  texture.needsUpdate = true;
}

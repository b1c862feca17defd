import * as THREE from "three";
import type { EffectComposer } from "three/examples/jsm/postprocessing/EffectComposer.js";
import { OutputPass } from "three/examples/jsm/postprocessing/OutputPass.js";
import { UnrealBloomPass } from "three/examples/jsm/postprocessing/UnrealBloomPass.js";

// Shaders are compiled ahead of use, so a new fixture, space or quality level does not stall
// the show on a compile: while new programs compile, drawing holds (the last picture stays on
// screen) for at most a second.

export const SHADER_HOLD_MS = 1000;

type Picture = "none" | "drawn" | "cleared";

// When drawing holds for a compilation. Pure bookkeeping: the caller passes the frame clock.
export class ShaderHold {
  private picture: Picture = "none";
  private generation = 0;
  private pending: { generation: number; until: number } | null = null;

  // A compilation that created new programs starts; returns its generation.
  begin(now: number): number {
    this.generation++;
    this.pending = { generation: this.generation, until: now + SHADER_HOLD_MS };
    return this.generation;
  }

  // A compilation finished; only the newest one ends the hold.
  finished(generation: number): void {
    if (this.pending?.generation === generation) this.pending = null;
  }

  drawn(): void {
    this.picture = "drawn";
  }

  // After a resize or pixel-ratio change there is no picture left to keep.
  cleared(): void {
    this.picture = "cleared";
  }

  get pictureState(): Picture {
    return this.picture;
  }

  // True while this frame should be skipped to keep the last picture.
  held(now: number): boolean {
    const p = this.pending;
    if (!p) return false;
    if (now >= p.until) {
      this.pending = null;
      return false;
    }
    return this.picture === "drawn";
  }
}

function highestProgramId(renderer: THREE.WebGLRenderer): number {
  let id = 0;
  for (const program of renderer.info.programs ?? []) id = Math.max(id, program.id);
  return id;
}

// The full-screen materials of the composer's passes that run now: the air, the bloom's
// (when on) and the output's, the last given its defines when it has none yet.
export function passMaterials(composer: EffectComposer, renderer: THREE.WebGLRenderer): THREE.Material[] {
  const out: THREE.Material[] = [];
  for (const pass of composer.passes) {
    if (pass instanceof UnrealBloomPass) {
      if (pass.enabled) out.push(pass.materialHighPassFilter, ...pass.separableBlurMaterials, pass.compositeMaterial, pass.blendMaterial);
    } else if (pass instanceof OutputPass) {
      const material = pass.material;
      if (!material.defines || Object.keys(material.defines).length === 0) {
        material.defines = {};
        if (THREE.ColorManagement.getTransfer(renderer.outputColorSpace) === THREE.SRGBTransfer) material.defines.SRGB_TRANSFER = "";
        if (renderer.toneMapping === THREE.ACESFilmicToneMapping) material.defines.ACES_FILMIC_TONE_MAPPING = "";
        material.needsUpdate = true;
      }
      out.push(material);
    } else {
      const material = (pass as { material?: unknown }).material;
      if (material instanceof THREE.Material) out.push(material);
    }
  }
  return out;
}

export class ShaderWarmup {
  readonly hold = new ShaderHold();
  private sceneDirty = true;
  private objectsDirty = false;
  private lights = -1;
  private readonly quadScene = new THREE.Scene();
  private readonly quadGeometry = new THREE.PlaneGeometry(2, 2);
  private readonly warmGroup = new THREE.Group();
  private readonly warmGeometry = new THREE.BoxGeometry(0.1, 0.1, 0.1);
  private readonly warmMaterial = new THREE.MeshStandardMaterial({ color: 0xffffff });
  private readonly warmInstanced: THREE.InstancedMesh[];

  constructor(
    private readonly renderer: THREE.WebGLRenderer,
    private readonly composer: EffectComposer,
  ) {
    const plain = new THREE.InstancedMesh(this.warmGeometry, this.warmMaterial, 1);
    const coloured = new THREE.InstancedMesh(this.warmGeometry, this.warmMaterial, 1);
    coloured.setColorAt(0, new THREE.Color(0xffffff));
    this.warmInstanced = [plain, coloured];
    this.warmGroup.add(new THREE.Mesh(this.warmGeometry, this.warmMaterial), plain, coloured);
  }

  // The scene's set of shaders may have changed (a visual added or removed, a space, a quality).
  sceneChanged(): void {
    this.sceneDirty = true;
  }

  objectsChanged(): void {
    this.objectsDirty = true;
  }

  // Before a frame: compiles ahead what changed, asynchronously, into the composer's read
  // buffer; a compilation that made new programs holds drawing. True when it compiled.
  compileAhead(now: number, scene: THREE.Scene, camera: THREE.Camera, objects: THREE.Object3D | null): boolean {
    if (!this.sceneDirty && !this.objectsDirty) return false;
    const before = highestProgramId(this.renderer);
    let done: Promise<unknown>;
    if (this.sceneDirty) {
      this.fillQuads(passMaterials(this.composer, this.renderer));
      done = Promise.all([this.compile(scene, camera, null), this.compile(this.quadScene, camera, null)]);
    } else {
      done = objects ? this.compile(objects, camera, scene) : Promise.resolve();
    }
    this.sceneDirty = false;
    this.objectsDirty = false;
    if (highestProgramId(this.renderer) > before) {
      const generation = this.hold.begin(now);
      const end = () => this.hold.finished(generation);
      done.then(end, end);
    }
    return true;
  }

  // When the number of visible lights changed, compiles plain furniture-like meshes against
  // them, so objects placed later need no new programs.
  warmObjects(scene: THREE.Scene, camera: THREE.Camera): void {
    let lights = 0;
    scene.traverseVisible((o) => {
      if ((o as THREE.Light).isLight) lights++;
    });
    if (lights === this.lights) return;
    this.lights = lights;
    void this.compile(this.warmGroup, camera, scene).catch(() => {});
  }

  private compile(what: THREE.Object3D, camera: THREE.Camera, lightsFrom: THREE.Scene | null): Promise<unknown> {
    const renderer = this.renderer;
    const previous = renderer.getRenderTarget();
    renderer.setRenderTarget(this.composer.readBuffer);
    try {
      return renderer.compileAsync(what, camera, lightsFrom);
    } finally {
      renderer.setRenderTarget(previous);
    }
  }

  private fillQuads(materials: THREE.Material[]): void {
    // One quad per material; quads left over from a longer list are dropped.
    const quads = this.quadScene.children as THREE.Mesh[];
    while (quads.length < materials.length) this.quadScene.add(new THREE.Mesh(this.quadGeometry));
    while (quads.length > materials.length) this.quadScene.remove(quads[quads.length - 1]);
    materials.forEach((m, i) => (quads[i].material = m));
  }

  dispose(): void {
    this.quadScene.clear();
    this.quadGeometry.dispose();
    for (const mesh of this.warmInstanced) mesh.dispose();
    this.warmGroup.clear();
    this.warmGeometry.dispose();
    this.warmMaterial.dispose();
  }
}

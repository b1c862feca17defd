import * as THREE from "three";
import type { EffectComposer } from "three/examples/jsm/postprocessing/EffectComposer.js";
import { OutputPass } from "three/examples/jsm/postprocessing/OutputPass.js";
import { UnrealBloomPass } from "three/examples/jsm/postprocessing/UnrealBloomPass.js";
import type { Pass } from "three/examples/jsm/postprocessing/Pass.js";
import { BEAM_LAYER } from "./beams/beamMesh";
import { ProgramQueue, type ProgramJob } from "./programQueue";

// Shaders are compiled ahead of use, one program per task (programQueue.ts), so neither the
// first picture nor a new fixture, space or quality level holds the page's thread for the
// seconds a software renderer spends on a stage's programs. While new programs compile, drawing
// holds (the last picture stays on screen) for at most a second; then, and when there is no
// picture yet, frames draw what is ready and leave the rest out.

export const SHADER_HOLD_MS = 1000;

// While programs come in one by one, a frame shows them at most this often: each frame costs
// a whole picture and WebKit's painting of it, which run on after the program's own task.
export const PROGRESS_FRAME_MS = 400;

// The layer a program's first draw out of sight draws on: the job's object and the lights only.
const FIRST_DRAW_LAYER = 31;

// Runs `draw` with the target a frame draws the object into, bound as that frame binds it.
export type DrawAsInFrame = (object: THREE.Object3D, draw: (target: THREE.WebGLRenderTarget) => void) => void;

type Picture = "none" | "drawn" | "cleared";

// When drawing holds for a compilation. Pure bookkeeping: the caller passes the frame clock.
export class ShaderHold {
  private picture: Picture = "none";
  private generation = 0;
  private pending: { generation: number; until: number } | null = null;

  // A compilation that created new programs starts; returns its generation. With no picture
  // on screen yet there is none to keep: frames draw what is ready meanwhile.
  begin(now: number): number {
    this.generation++;
    this.pending = this.picture === "drawn" ? { generation: this.generation, until: now + SHADER_HOLD_MS } : null;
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

// The full-screen materials of the composer's passes that run now, each with its pass: the
// air, the bloom's (when on) and the output's, the last given its defines when it has none yet.
export function passMaterials(composer: EffectComposer, renderer: THREE.WebGLRenderer): { pass: Pass; material: THREE.Material }[] {
  const out: { pass: Pass; material: THREE.Material }[] = [];
  for (const pass of composer.passes) {
    if (pass instanceof UnrealBloomPass) {
      if (pass.enabled) for (const material of [pass.materialHighPassFilter, ...pass.separableBlurMaterials, pass.compositeMaterial, pass.blendMaterial]) out.push({ pass, material });
    } else if (pass instanceof OutputPass) {
      const material = pass.material;
      if (!material.defines || Object.keys(material.defines).length === 0) {
        material.defines = {};
        if (THREE.ColorManagement.getTransfer(renderer.outputColorSpace) === THREE.SRGBTransfer) material.defines.SRGB_TRANSFER = "";
        if (renderer.toneMapping === THREE.ACESFilmicToneMapping) material.defines.ACES_FILMIC_TONE_MAPPING = "";
        material.needsUpdate = true;
      }
      out.push({ pass, material });
    } else {
      const material = (pass as { material?: unknown }).material;
      if (material instanceof THREE.Material) out.push({ pass, material });
    }
  }
  return out;
}

// Whether a material's program depends on the lights it is drawn with (as three.js decides).
function lit(material: THREE.Material): boolean {
  const m = material as THREE.Material & { lights?: boolean; isShaderMaterial?: boolean };
  if (m.isShaderMaterial) return m.lights === true;
  return material instanceof THREE.MeshStandardMaterial || material instanceof THREE.MeshLambertMaterial || material instanceof THREE.MeshPhongMaterial || material instanceof THREE.MeshToonMaterial || material instanceof THREE.ShadowMaterial;
}

// The lights a lit program is made for: how many of each kind are shown.
function lightsOf(scene: THREE.Scene): string {
  const counts = new Map<string, number>();
  scene.traverseVisible((o) => {
    const light = o as THREE.Light & { map?: unknown };
    if (!light.isLight) return;
    const kind = `${light.type}${light.castShadow ? "+shadow" : ""}${light.map ? "+map" : ""}`;
    counts.set(kind, (counts.get(kind) ?? 0) + 1);
  });
  return [...counts].sort().join(",");
}

// What a material's program is drawn with first: the lit surfaces (the room, bodies, objects),
// then plain ones, then the shader-made beams, halos and glows.
function rank(material: THREE.Material): number {
  if (lit(material)) return 0;
  return (material as { isShaderMaterial?: boolean }).isShaderMaterial ? 2 : 1;
}

// A job for each material drawn under `root` (in the camera's or the beams' layers), with every
// object that wears it, the lit ones first.
function jobsIn(root: THREE.Object3D, camera: THREE.Camera): ProgramJob[] {
  const layers = new THREE.Layers();
  layers.mask = camera.layers.mask;
  layers.enable(BEAM_LAYER);
  const found = new Map<THREE.Material, { object: THREE.Object3D; material: THREE.Material; hide: THREE.Object3D[] }>();
  root.traverseVisible((o) => {
    const drawn = o as THREE.Mesh;
    if (!drawn.material || !(drawn.isMesh || (o as THREE.Points).isPoints || (o as THREE.Line).isLine || (o as THREE.Sprite).isSprite)) return;
    if (!o.layers.test(layers)) return;
    for (const material of Array.isArray(drawn.material) ? drawn.material : [drawn.material]) {
      if (!material.visible) continue;
      const job = found.get(material);
      if (job) job.hide.push(o);
      else found.set(material, { object: o, material, hide: [o] });
    }
  });
  return [...found.values()].sort((a, b) => rank(a.material) - rank(b.material));
}

// A job for each material under the marks, shown or not, drawn as the marks are: onto the
// canvas, without the stage's lights.
function markJobs(marks: readonly THREE.Object3D[]): ProgramJob[] {
  const found = new Map<THREE.Material, ProgramJob>();
  for (const mark of marks) {
    mark.traverse((o) => {
      const drawn = o as THREE.Mesh;
      if (!drawn.material || !((drawn as Partial<THREE.Mesh>).isMesh || (o as Partial<THREE.Line>).isLine || (o as Partial<THREE.Points>).isPoints || (o as Partial<THREE.Sprite>).isSprite)) return;
      for (const material of Array.isArray(drawn.material) ? drawn.material : [drawn.material]) {
        if (!found.has(material)) found.set(material, { object: o, material, hide: [], onCanvas: true });
      }
    });
  }
  return [...found.values()];
}

// Whether the object hangs in the scene (a pass's quad does not).
function inScene(object: THREE.Object3D, scene: THREE.Scene): boolean {
  let at: THREE.Object3D | null = object;
  while (at && at !== scene) at = at.parent;
  return at === scene;
}

export class ShaderWarmup {
  readonly hold = new ShaderHold();
  readonly programs: ProgramQueue;
  // A program became ready: a frame can show more.
  onCompiled: () => void = () => {};
  private sceneDirty = true;
  private objectsDirty = false;
  private lights = -1;
  private lightState = "";
  private holding: number | null = null;
  private scene: THREE.Scene | null = null;
  private camera: THREE.Camera | null = null;
  // The output pass's material: no frame is drawn without its program.
  private needed: THREE.Material | null = null;
  private readonly quadScene = new THREE.Scene();
  // Positions and texture coordinates only, as a pass's own quad has: a normal would be a
  // part of the program's key.
  private readonly quadGeometry = new THREE.PlaneGeometry(2, 2).deleteAttribute("normal");
  private readonly warmGroup = new THREE.Group();
  private readonly warmGeometry = new THREE.BoxGeometry(0.1, 0.1, 0.1);
  // One material a mesh: each of the three makes a program of its own.
  private readonly warmMaterials = [0, 1, 2].map(() => new THREE.MeshStandardMaterial({ color: 0xffffff }));
  private readonly warmInstanced: THREE.InstancedMesh[];
  // When a frame last showed the programs that came in.
  private shownAt = -Infinity;

  // `drawAsInFrame`, given on a software renderer, lets each new program of the scene be drawn
  // once out of sight in a task of its own: llvmpipe makes its machine code in that first draw.
  constructor(
    private readonly renderer: THREE.WebGLRenderer,
    private readonly composer: EffectComposer,
    firstDrawsPerFrame = Infinity,
    private readonly drawAsInFrame: DrawAsInFrame | null = null,
  ) {
    const [single, instanced, colouredInstanced] = this.warmMaterials;
    const plain = new THREE.InstancedMesh(this.warmGeometry, instanced, 1);
    const coloured = new THREE.InstancedMesh(this.warmGeometry, colouredInstanced, 1);
    coloured.setColorAt(0, new THREE.Color(0xffffff));
    this.warmInstanced = [plain, coloured];
    this.warmGroup.add(new THREE.Mesh(this.warmGeometry, single), plain, coloured);
    this.programs = new ProgramQueue({
      compile: (job) => this.compileJob(job),
      schedule: (task) => {
        const timer = setTimeout(task, 0);
        return () => clearTimeout(timer);
      },
      state: (material) => (lit(material) ? this.lightState : ""),
      now: () => performance.now(),
      ...(drawAsInFrame ? { firstDraw: (job: ProgramJob) => this.drawOutOfSight(job) } : {}),
    }, firstDrawsPerFrame);
    this.programs.onProgress = (done) => {
      if (done && this.holding !== null) this.hold.finished(this.holding);
      if (done) this.holding = null;
      // Programs that only a frame brings on are not kept waiting.
      const now = performance.now();
      if (!done && this.programs.awaitingFrames === 0 && now - this.shownAt < PROGRESS_FRAME_MS) return;
      this.shownAt = now;
      this.onCompiled();
    };
  }

  // The scene's set of shaders may have changed (a visual added or removed, a space, a quality).
  sceneChanged(): void {
    this.sceneDirty = true;
  }

  objectsChanged(): void {
    this.objectsDirty = true;
  }

  // True while a frame must wait: the output pass's program is still queued.
  get waiting(): boolean {
    return this.needed !== null && this.programs.isQueued(this.needed);
  }

  // Before a frame: queues the programs of what changed, to compile one per task into the
  // composer's read buffer; new programs hold drawing. True when something was looked at.
  compileAhead(now: number, scene: THREE.Scene, camera: THREE.Camera, objects: THREE.Object3D | null, marks: readonly THREE.Object3D[] = []): boolean {
    if (!this.sceneDirty && !this.objectsDirty) return false;
    this.scene = scene;
    this.camera = camera;
    this.lightState = lightsOf(scene);
    const jobs: ProgramJob[] = [];
    if (this.sceneDirty) {
      const passes = passMaterials(this.composer, this.renderer);
      this.fillQuads(passes.map((p) => p.material));
      const quads = this.quadScene.children;
      const output = passes.findIndex((p) => p.pass instanceof OutputPass);
      this.needed = output >= 0 ? passes[output].material : null;
      const passJobs = passes.map(({ pass, material }, i) => ({ object: quads[i], material, hide: pass instanceof OutputPass ? [] : [pass] }));
      jobs.push(...passJobs.filter((_, i) => i === output), ...jobsIn(scene, camera), ...passJobs.filter((_, i) => i !== output));
      // Last, the marks that nothing shows yet (the gizmo, a selection's outline), so that the
      // first selection does not compile them in its frame.
      jobs.push(...markJobs(marks));
    } else if (objects) {
      jobs.push(...jobsIn(objects, camera));
    }
    this.sceneDirty = false;
    this.objectsDirty = false;
    if (this.programs.add(jobs) > 0 && this.holding === null) this.holding = this.hold.begin(now);
    return true;
  }

  // Draws with the programs that are ready.
  drawReady(draw: () => void): void {
    this.programs.drawReady(draw);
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
    this.scene = scene;
    this.camera = camera;
    this.lightState = lightsOf(scene);
    this.programs.add(this.warmGroup.children.map((object) => ({ object, material: (object as THREE.Mesh).material as THREE.Material, hide: [] })));
  }

  private compileJob(job: ProgramJob): boolean {
    const { renderer, scene, camera } = this;
    if (!scene || !camera) return false;
    const before = highestProgramId(renderer);
    const previous = renderer.getRenderTarget();
    renderer.setRenderTarget(job.onCanvas ? null : this.composer.readBuffer);
    // A pass draws its quad as a scene of its own, without the stage's lights; three.js keys
    // every program by the lights it is drawn with, so a pass's program made with them would
    // be made again in the frame that first draws the pass.
    const alone = job.onCanvas || job.object.parent === this.quadScene;
    try {
      renderer.compile(job.object, camera, alone ? null : scene);
    } finally {
      renderer.setRenderTarget(previous);
    }
    return highestProgramId(renderer) > before;
  }

  // Draws the job's object alone, with the scene's lights, into one pixel of the target a frame
  // draws it into (the next frame draws that target afresh). Not the marks: drawn onto the
  // canvas, they would show the canvas between frames.
  private drawOutOfSight(job: ProgramJob): boolean {
    const { renderer, scene, camera, drawAsInFrame } = this;
    const object = job.object;
    if (!scene || !camera || !drawAsInFrame || job.onCanvas || !inScene(object, scene)) return false;
    scene.traverse((o) => {
      if ((o as THREE.Light).isLight) o.layers.enable(FIRST_DRAW_LAYER);
    });
    const layers = { camera: camera.layers.mask, object: object.layers.mask };
    const { frustumCulled } = object;
    const { autoClear } = renderer;
    const background = scene.background;
    const previous = renderer.getRenderTarget();
    const calls = renderer.info.render.calls;
    let drew = false;
    try {
      camera.layers.set(FIRST_DRAW_LAYER);
      object.layers.enable(FIRST_DRAW_LAYER);
      object.frustumCulled = false;
      renderer.autoClear = false;
      scene.background = null;
      drawAsInFrame(object, (target) => {
        const { viewport, scissor, scissorTest } = target;
        const saved = { viewport: viewport.clone(), scissor: scissor.clone() };
        viewport.set(0, 0, 1, 1);
        scissor.set(0, 0, 1, 1);
        target.scissorTest = true;
        try {
          renderer.setRenderTarget(target);
          renderer.render(scene, camera);
          drew = renderer.info.autoReset ? renderer.info.render.calls > 0 : renderer.info.render.calls > calls;
        } finally {
          viewport.copy(saved.viewport);
          scissor.copy(saved.scissor);
          target.scissorTest = scissorTest;
        }
      });
    } finally {
      camera.layers.mask = layers.camera;
      object.layers.mask = layers.object;
      object.frustumCulled = frustumCulled;
      renderer.autoClear = autoClear;
      scene.background = background;
      renderer.setRenderTarget(previous);
    }
    return drew;
  }

  private fillQuads(materials: THREE.Material[]): void {
    // One quad per material; quads left over from a longer list are dropped.
    const quads = this.quadScene.children as THREE.Mesh[];
    while (quads.length < materials.length) this.quadScene.add(new THREE.Mesh(this.quadGeometry));
    while (quads.length > materials.length) this.quadScene.remove(quads[quads.length - 1]);
    materials.forEach((m, i) => (quads[i].material = m));
  }

  dispose(): void {
    this.programs.clear();
    this.quadScene.clear();
    this.quadGeometry.dispose();
    for (const mesh of this.warmInstanced) mesh.dispose();
    this.warmGroup.clear();
    this.warmGeometry.dispose();
    for (const material of this.warmMaterials) material.dispose();
  }
}

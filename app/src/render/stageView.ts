import * as THREE from "three";
import { OrbitControls } from "three/examples/jsm/controls/OrbitControls.js";
import { EffectComposer } from "three/examples/jsm/postprocessing/EffectComposer.js";
import { RenderPass } from "three/examples/jsm/postprocessing/RenderPass.js";
import type { ShowFixture, ShowObject } from "../show/showDocument";
import { genericStage, type SpaceDefinition } from "../show/space";
import type { AttributeState, CompiledMode, DrawnState, FixtureModel, FixtureProfile } from "../library/fixtureModel";
import { AdaptiveResolution, SOFTWARE_STEPS } from "./adaptiveResolution";
import { AirGlow } from "./beams/airGlow";
import { BeamsPass } from "./beams/beamsPass";
import { PartBatches } from "./partBatches";
import { BloomOutputPass, StageBloomPass } from "./bloom";
import { roomExtent, type Insets, type V3 } from "./cameras";
import { StageCamera } from "./camera/stageCamera";
import { Outlines, bodyBox } from "./camera/outlines";
import { ShaderWarmup } from "./warmup";
import { createPlainFixtureVisual, type FixtureVisual, type FixtureVisualFactory, type FrameContext } from "./fixtureVisual";
import { buildRoom, disposeRoom, setRoomBrightness, type BuiltRoom } from "./room/buildRoom";
import { roomRays, type RoomRays, type StopBox } from "./room/rayCast";
import { SurfaceTextures } from "./textures/surfaceTextures";

// The one object behind every 3D stage of the page: renderer, scene, camera and orbit,
// post-processing (scene, volumetric beams, air glow, bloom, output), one visual per show
// fixture and the room of the show's space. Every frame it decodes each visible fixture's
// values into a drawn state and hands it to the fixture's visual.

export type StageQuality = "low" | "standard" | "max";

export interface StageViewOptions {
  model: FixtureModel;
  quality?: string;
  active?: boolean;
  manual?: boolean;
  adaptive?: boolean;
  visualFactory?: FixtureVisualFactory;
  textures?: SurfaceTextures;
  rays?: RoomRays;
  // Where a light's values come from (players, tester, live DMX), read each frame.
  readValues: (fixture: ShowFixture, mode: CompiledMode, reuse: AttributeState) => AttributeState;
  // Changes whenever readValues could answer differently; while it stays the same, frames
  // keep the values last read. Null (or no counter) reads every frame.
  valuesVersion?: () => number | null;
}

// The object layer (furniture, structures) plugs in here: it draws the show's objects and
// tells ray casting which of them stop light.
export interface ObjectLayer {
  readonly group: THREE.Object3D;
  setObjects(objects: readonly ShowObject[]): void;
  stopBoxes(): StopBox[];
  boothFront(): number | null;
  // The scene object of one show object, for outlines and screen positions.
  objectRoot?(id: string): THREE.Object3D | null;
  dispose(): void;
}

export interface FrameTimeSampler {
  sample(now: number, hidden: boolean): void;
}

interface Entry {
  fixture: ShowFixture;
  def: FixtureProfile;
  mode: CompiledMode;
  visual: FixtureVisual;
  decoded: AttributeState;
  // The values version `decoded` was read at; null reads again on the next frame.
  readAt: number | null;
  key: string;
}

const BACKGROUND = 0x07070a;
const HEMI_SKY = new THREE.Color(0x8890a8);
const HEMI_GROUND = new THREE.Color(0x101014);
const HOUSE = new THREE.Color(0xfff2e0);
const HOUSE_GROUND = new THREE.Color(0x9a9080);
const DECODE_STEP_CAP_MS = 100;

const noop = () => {};

export class StageView {
  readonly renderer: THREE.WebGLRenderer;
  readonly scene = new THREE.Scene();
  readonly camera = new THREE.PerspectiveCamera(50, 1, 0.05, 100);
  readonly controls: OrbitControls;
  readonly composer: EffectComposer;
  private readonly stage = new THREE.Group();
  private readonly world = new THREE.Group();
  private readonly parts = new PartBatches();
  private readonly hemi = new THREE.HemisphereLight(HEMI_SKY, HEMI_GROUND, 0.35);
  private readonly house = new THREE.DirectionalLight(HOUSE, 0);
  private readonly beamsPass: BeamsPass;
  private readonly air: AirGlow;
  private readonly bloom: StageBloomPass;
  private readonly output: BloomOutputPass;
  private readonly model: FixtureModel;
  private readonly visualFactory: FixtureVisualFactory;
  private readonly textures: SurfaceTextures;
  private readonly ownsTextures: boolean;
  private readonly rays: RoomRays;
  private readonly readValues: StageViewOptions["readValues"];
  private readonly valuesVersion: () => number | null;
  private readonly entries = new Map<string, Entry>();
  private readonly light: boolean;
  private readonly manual: boolean;
  private readonly adaptiveWanted: boolean;
  private adaptive: AdaptiveResolution | null = null;
  private readonly ceiling: number;
  // Drawn without a GPU (SwiftShader, llvmpipe): cheaper bloom and texture filtering.
  private readonly software: boolean;
  private ratio: number;
  private quality: StageQuality = "standard";
  private haze = 0.35;
  private roomLight = 0;
  private space: SpaceDefinition | null = null;
  private room: BuiltRoom | null = null;
  private retiredRoom: BuiltRoom | null = null;
  private spaceBase = { background: new THREE.Color(BACKGROUND), sky: HEMI_SKY.clone(), ground: HEMI_GROUND.clone(), intensity: 0.35 };
  private active = false;
  private frame: number | null = null;
  private previousNow: number | null = null;
  private cssSize = { width: 1, height: 1 };
  private readonly observer: ResizeObserver | null;
  private readonly frameContext: FrameContext;
  // Cameras, outlines and shader warm-up live in their own modules.
  private readonly cam: StageCamera;
  private readonly outlines: Outlines;
  private readonly warmup: ShaderWarmup;

  private objectLayer: ObjectLayer | null = null;
  private objects: readonly ShowObject[] = [];

  // Settable hooks; each does nothing until set.
  onCameraRest: () => void = noop;
  frameTimes: FrameTimeSampler | null = null;

  constructor(private readonly host: HTMLElement, options: StageViewOptions) {
    this.model = options.model;
    this.visualFactory = options.visualFactory ?? createPlainFixtureVisual;
    this.textures = options.textures ?? new SurfaceTextures();
    this.ownsTextures = options.textures === undefined;
    this.rays = options.rays ?? roomRays;
    this.readValues = options.readValues;
    this.valuesVersion = options.valuesVersion ?? (() => null);
    this.light = options.quality === "light";
    this.manual = options.manual === true;
    this.adaptiveWanted = !this.manual && !this.light && options.adaptive !== false;

    this.scene.add(this.stage, this.world, this.parts.group, this.hemi, this.house, this.house.target);
    this.house.position.set(3, 12, 9);

    const dpr = typeof devicePixelRatio === "number" && devicePixelRatio > 0 ? devicePixelRatio : 1;
    this.ceiling = this.manual || this.light ? 1 : Math.min(dpr, 2);
    this.ratio = this.ceiling;
    this.renderer = new THREE.WebGLRenderer({
      antialias: false,
      powerPreference: "high-performance",
      preserveDrawingBuffer: this.manual,
    });
    if (!this.renderer.capabilities.isWebGL2) throw new Error("WebGL 2 is not available");
    this.renderer.toneMapping = THREE.ACESFilmicToneMapping;
    this.renderer.toneMappingExposure = 1;
    this.renderer.outputColorSpace = THREE.SRGBColorSpace;
    this.renderer.setPixelRatio(this.ratio);
    this.canvas.dataset.stageQuality = "standard";
    this.scene.background = this.spaceBase.background.clone();
    this.software = isSoftwareRenderer(this.renderer);
    if (this.software) {
      this.textures.anisotropy = 1;
      this.textures.normalMaps = false;
    }
    if (this.adaptiveWanted) this.adaptive = new AdaptiveResolution(this.ceiling, this.software ? SOFTWARE_STEPS : []);

    this.controls = new OrbitControls(this.camera, this.canvas);
    this.controls.enableDamping = true;
    this.controls.dampingFactor = 0.12;
    this.controls.maxPolarAngle = 0.495 * Math.PI;
    this.controls.minDistance = 1;
    this.cam = new StageCamera(this.camera, this.controls);
    this.outlines = new Outlines((id) => this.itemRoot(id));
    this.scene.add(this.outlines.group);

    // Half-float targets cost a software renderer dearly; there the picture is kept in 8 bits
    // (beams saturate a little earlier, before tone mapping).
    this.composer = this.software
      ? new EffectComposer(this.renderer, new THREE.WebGLRenderTarget(1, 1, { type: THREE.UnsignedByteType }))
      : new EffectComposer(this.renderer);
    this.composer.setPixelRatio(this.ratio);
    this.composer.addPass(new RenderPass(this.scene, this.camera));
    this.beamsPass = new BeamsPass(this.scene, this.camera, this.software ? THREE.UnsignedByteType : THREE.HalfFloatType);
    this.air = new AirGlow(this.composer, this.camera, this.light, this.beamsPass.target.texture, prefersReducedMotion);
    this.composer.addPass(this.beamsPass);
    this.composer.addPass(this.air.pass);
    this.bloom = new StageBloomPass(new THREE.Vector2(256, 256), 0.85, 0.55, 0.82);
    // Half-float targets are slow on software renderers; 8-bit bloom targets look nearly alike.
    if (this.software) {
      for (const target of [this.bloom.renderTargetBright, ...this.bloom.renderTargetsHorizontal, ...this.bloom.renderTargetsVertical]) {
        target.texture.type = THREE.UnsignedByteType;
      }
    }
    this.composer.addPass(this.bloom);
    this.output = new BloomOutputPass(this.bloom);
    this.composer.addPass(this.output);
    this.warmup = new ShaderWarmup(this.renderer, this.composer);

    this.frameContext = { haze: this.haze, dt: 0, now: 0, camera: this.camera };
    this.setSpace(genericStage);
    this.setRoomLight(0);
    this.jumpToView("front");

    host.appendChild(this.canvas);
    this.observer = typeof ResizeObserver === "undefined" ? null : new ResizeObserver(() => this.resize());
    this.observer?.observe(host);
    this.resize();
    if (!this.manual && options.active !== false) this.setActive(true);
  }

  get canvas(): HTMLCanvasElement {
    return this.renderer.domElement;
  }

  // ---- Feeding the show

  setFixtures(fixtures: readonly ShowFixture[]): void {
    const wanted = new Set(fixtures.map((f) => f.id));
    for (const [id, entry] of this.entries) {
      if (!wanted.has(id)) {
        entry.visual.dispose();
        this.entries.delete(id);
        this.warmup.sceneChanged();
      }
    }
    for (const fixture of fixtures) {
      const resolved = this.model.resolve(fixture.fixtureId, fixture.modeId);
      let entry = this.entries.get(fixture.id);
      // A light the library lacks keeps the visual it has; a new one gets none.
      if (!resolved && !entry) continue;
      if (resolved) {
        const key = `${fixture.fixtureId}#${fixture.modeId}#${resolved.revisionKey}`;
        if (!entry || entry.key !== key) {
          entry?.visual.dispose();
          const visual = this.visualFactory(fixture.id, resolved.profile, resolved.mode, { air: this.air, world: this.world, rays: this.rays, parts: this.parts });
          visual.setLightsHidden(this.quality === "low");
          this.stage.add(visual.root);
          this.warmup.sceneChanged();
          entry = { fixture, def: resolved.profile, mode: resolved.mode, visual, key, decoded: entry?.decoded ?? { head: {}, ring: {}, cells: [], live: false }, readAt: null };
          this.entries.set(fixture.id, entry);
        }
      }
      if (!entry) continue;
      entry.fixture = fixture;
      entry.readAt = null;
      entry.visual.setHidden(fixture.hidden === true);
      entry.visual.configure(fixture);
      entry.visual.root.position.set(...fixture.position);
      entry.visual.root.rotation.set(
        THREE.MathUtils.degToRad(fixture.rotation[0]),
        THREE.MathUtils.degToRad(fixture.rotation[1]),
        THREE.MathUtils.degToRad(fixture.rotation[2]),
        "YXZ",
      );
    }
    this.warmObjects();
  }

  setObjects(objects: readonly ShowObject[]): void {
    this.objects = objects;
    const layer = this.objectLayer;
    if (!layer) return;
    layer.setObjects(objects);
    this.rays.setStopBoxes(layer.stopBoxes());
    this.rays.setBoothFront(layer.boothFront());
    this.warmup.objectsChanged();
    this.warmObjects();
  }

  // Installs the object layer (replacing and disposing of a previous one).
  setObjectLayer(layer: ObjectLayer | null): void {
    if (this.objectLayer) this.objectLayer.dispose();
    this.objectLayer = layer;
    if (layer) {
      this.scene.add(layer.group);
      this.setObjects(this.objects);
    } else {
      this.rays.setStopBoxes([]);
      this.rays.setBoothFront(null);
    }
  }

  setHaze(haze: number): void {
    this.haze = Math.min(1, Math.max(0, haze));
  }

  setRoomLight(level: number): void {
    this.roomLight = Math.min(1, Math.max(0, level));
    const base = this.spaceBase;
    this.hemi.color.copy(base.sky).lerp(HOUSE, this.roomLight);
    this.hemi.groundColor.copy(base.ground).lerp(HOUSE_GROUND, this.roomLight);
    this.hemi.intensity = base.intensity + 1.6 * this.roomLight + (this.quality === "low" ? 0.6 : 0);
    this.house.intensity = 2.2 * this.roomLight;
    if (this.room) setRoomBrightness(this.room, this.roomLight);
  }

  setSpace(space: SpaceDefinition): void {
    if (space === this.space) return;
    this.space = space;
    const room = buildRoom(space, this.light, this.textures);
    if (this.retiredRoom) disposeRoom(this.retiredRoom);
    if (this.room) {
      this.room.group.removeFromParent();
      this.retiredRoom = this.room;
    }
    this.room = room;
    this.scene.add(room.group);
    this.cam.setRoom(roomExtent(space));
    this.warmup.sceneChanged();
    this.rays.setRoom(space);
    this.spaceBase = {
      background: new THREE.Color(space.background ?? BACKGROUND),
      sky: new THREE.Color(space.ambient?.sky ?? HEMI_SKY),
      ground: new THREE.Color(space.ambient?.ground ?? HEMI_GROUND),
      intensity: space.ambient?.intensity ?? 0.35,
    };
    (this.scene.background as THREE.Color).copy(this.spaceBase.background);
    this.setRoomLight(this.roomLight);
  }

  // ---- Drawing

  setStageQuality(quality: StageQuality): void {
    const effective: StageQuality = this.light ? "standard" : quality;
    const wasLow = this.quality === "low";
    if (effective !== this.quality) this.warmup.sceneChanged();
    this.quality = effective;
    this.canvas.dataset.stageQuality = effective;
    const low = effective === "low";
    if (low !== wasLow) this.setLow(low);
  }

  setLow(low: boolean): void {
    for (const entry of this.entries.values()) entry.visual.setLightsHidden(low);
    this.bloom.enabled = !low;
    this.bloom.invalidate();
    this.air.setFlat(low);
    this.setRoomLight(this.roomLight);
    if (low) {
      this.adaptive = null;
      this.setPixelRatio(1);
    } else if (this.adaptiveWanted) {
      this.adaptive = new AdaptiveResolution(this.ceiling, this.software ? SOFTWARE_STEPS : []);
      this.setPixelRatio(this.ceiling);
    } else {
      this.setPixelRatio(this.ceiling);
    }
  }

  get pixelRatio(): number {
    return this.ratio;
  }

  setPixelRatio(ratio: number): void {
    this.ratio = ratio;
    this.renderer.setPixelRatio(ratio);
    this.composer.setPixelRatio(ratio);
    this.resize();
  }

  // The level adaptive resolution has settled at (its pixel ratio), or null when it is off.
  get adaptiveRatio(): number | null {
    return this.adaptive ? this.adaptive.ratio : null;
  }

  setActive(active: boolean): void {
    if (active === this.active) return;
    this.active = active;
    if (active) {
      this.previousNow = null;
      if (!this.manual) this.frame = requestAnimationFrame(this.onFrame);
    } else {
      this.onCameraRest();
      if (this.frame !== null) cancelAnimationFrame(this.frame);
      this.frame = null;
    }
  }

  private readonly onFrame = (now: number): void => {
    this.frame = requestAnimationFrame(this.onFrame);
    const hidden = typeof document !== "undefined" && document.hidden;
    this.frameTimes?.sample(now, hidden);
    const ratio = this.adaptive?.sample(now, hidden);
    if (ratio != null) this.setPixelRatio(ratio);
    if (!hidden && !this.holdForShaders(now)) this.step(now);
  };

  step(now: number, render = true): void {
    if (this.cam.update(now)) this.onCameraRest();

    const dt = this.previousNow === null ? 0 : Math.max(0, (now - this.previousNow) / 1000);
    this.previousNow = now;
    const stepMs = Math.min(dt * 1000, DECODE_STEP_CAP_MS);
    const ctx = this.frameContext;
    ctx.haze = this.haze;
    ctx.dt = dt;
    ctx.now = now;
    this.camera.updateMatrixWorld();

    this.air.begin(now);
    const version = this.valuesVersion();
    for (const entry of this.entries.values()) {
      if (entry.fixture.hidden) continue;
      // Drawn states still follow the clock (strobes, wheels, movement), so only the read is skipped.
      if (version === null || entry.readAt !== version) {
        entry.decoded = this.readValues(entry.fixture, entry.mode, entry.decoded);
        entry.readAt = version;
      }
      const drawn = this.model.decodeFixture(entry.def, entry.mode, entry.decoded, now, entry.fixture.address, stepMs);
      entry.visual.update(drawn, ctx);
    }
    this.beamsPass.enabled = this.air.end(this.haze);
    // Beams cost a software renderer dearly: there they are drawn at half resolution. Below a
    // pixel ratio of 1 (software renderers only) they follow it, as bloom does, so that every
    // step of adaptive resolution makes the whole frame cheaper.
    this.beamsPass.setScale((this.quality === "low" || this.software ? 0.5 : 1) * Math.min(1, this.ratio));

    this.outlines.update(now);

    if (render) {
      this.stage.updateMatrixWorld();
      this.parts.sync();
      this.composer.render();
      this.warmup.hold.drawn();
      if (this.retiredRoom) {
        disposeRoom(this.retiredRoom);
        this.retiredRoom = null;
      }
    }
  }

  stats(): { lights: number; lit: number; programs: number } {
    let lit = 0;
    for (const e of this.entries.values()) if (!e.fixture.hidden) lit++;
    return { lights: this.entries.size, lit, programs: this.renderer.info.programs?.length ?? 0 };
  }

  // ---- Cameras (camera/stageCamera.ts), outlines (camera/outlines.ts), warm-up (warmup.ts)

  setView(id: string): void {
    this.cam.setView(id);
  }

  jumpToView(id: string): void {
    this.cam.jumpToView(id);
  }

  setCamera(position: V3, target: V3): void {
    this.cam.setCamera(position, target);
  }

  cameraPose(): { position: V3; target: V3 } {
    return this.cam.cameraPose();
  }

  get cameraTarget(): THREE.Vector3 {
    return this.cam.target;
  }

  // Frames one fixture: its body and the first 2.5 m of its beam.
  focus(id: string): void {
    const entry = this.entries.get(id);
    if (!entry) return;
    const root = entry.visual.root;
    const origin = root.getWorldPosition(new THREE.Vector3());
    const beam = entry.visual.beamDirection?.(new THREE.Vector3()) ?? null;
    this.cam.focusOn(bodyBox(root), origin, beam);
  }

  // Pixels of the stage covered by the interface around it; the picture is framed in the rest.
  setInsets(insets: Insets): void {
    this.cam.setInsets(insets);
  }

  get framedInsets(): Insets {
    return this.cam.framedInsets;
  }

  // The interface around the stage changed. Nothing drawn here keeps clear of page elements
  // yet (measure chips and the point tag will re-read their positions here).
  chromeResized(): void {}

  // Normalised device coordinates of a stage point.
  ndcOf(x: number, y: number, z: number): [number, number, number] {
    const p = new THREE.Vector3(x, y, z).project(this.camera);
    return [p.x, p.y, p.z];
  }

  // Page coordinates of a fixture's origin, or null.
  screenPosition(id: string): { x: number; y: number } | null {
    const entry = this.entries.get(id);
    if (!entry) return null;
    return this.cam.pageOf(entry.visual.root.getWorldPosition(new THREE.Vector3()), this.canvas.getBoundingClientRect());
  }

  // Page coordinates of an object's box centre, or null.
  objectScreenPosition(id: string): { x: number; y: number } | null {
    const root = this.objectLayer?.objectRoot?.(id) ?? null;
    if (!root) return null;
    const box = bodyBox(root);
    const centre = box.isEmpty() ? root.getWorldPosition(new THREE.Vector3()) : box.getCenter(new THREE.Vector3());
    return this.cam.pageOf(centre, this.canvas.getBoundingClientRect());
  }

  // Blinks a fixture's box for 1600 ms; null ends a blink.
  identify(id: string | null): void {
    this.outlines.identify(id);
  }

  endIdentify(): void {
    this.outlines.endIdentify();
  }

  // Outlines around the fixtures or objects a pending change would touch.
  setPreview(ids: readonly string[]): void {
    this.outlines.setPreview(ids);
  }

  private itemRoot(id: string): THREE.Object3D | null {
    return this.entries.get(id)?.visual.root ?? this.objectLayer?.objectRoot?.(id) ?? null;
  }

  // The drawn state a fixture shows now, decoded afresh with a zero time step, or null.
  lookOf(id: string): DrawnState | null {
    const entry = this.entries.get(id);
    if (!entry) return null;
    const values = this.readValues(entry.fixture, entry.mode, { head: {}, ring: {}, cells: [], live: false });
    const now = this.previousNow ?? (typeof performance === "undefined" ? 0 : performance.now());
    return this.model.decodeFixture(entry.def, entry.mode, values, now, entry.fixture.address, 0);
  }

  // Before a frame: compiles ahead what changed; true while the frame is to be skipped so
  // the last picture stays on screen.
  holdForShaders(now: number): boolean {
    this.compileAhead(now);
    return this.warmup.hold.held(now);
  }

  compileAhead(now: number): void {
    if (!this.warmup.compileAhead(now, this.scene, this.camera, this.objectLayer?.group ?? null)) return;
    if (this.retiredRoom) {
      disposeRoom(this.retiredRoom);
      this.retiredRoom = null;
    }
  }

  canvasCleared(): void {
    this.warmup.hold.cleared();
  }

  warmObjects(): void {
    this.warmup.warmObjects(this.scene, this.camera);
  }

  resize(): void {
    const width = Math.max(1, Math.floor(this.host.clientWidth));
    const height = Math.max(1, Math.floor(this.host.clientHeight));
    this.cssSize = { width, height };
    this.cam.resize(width, height);
    this.canvasCleared();
    this.renderer.setSize(width, height);
    this.composer.setSize(width, height);
    // Bloom works from the canvas's CSS size, or from its drawing buffer when that is smaller.
    // A software renderer drawing below full resolution blooms at half that again: bloom is
    // its costliest pass, and a blur loses little at a quarter of the pixels.
    const below = this.ratio < 1 && this.software ? this.ratio / 2 : Math.min(1, this.ratio);
    this.bloom.setSize(Math.max(1, Math.round(width * below)), Math.max(1, Math.round(height * below)));
    // There the glow is also refreshed every second frame, when the output pass keeps adding
    // the latest one in between (the bloom's own blend would leave it out).
    this.bloom.refreshEvery = this.ratio < 1 && this.software && this.output.folded ? 2 : 1;
    this.beamsPass.setCssSize(width, height);
  }

  dispose(): void {
    this.setActive(false);
    this.observer?.disconnect();
    for (const entry of this.entries.values()) entry.visual.dispose();
    this.entries.clear();
    if (this.room) disposeRoom(this.room);
    if (this.retiredRoom) disposeRoom(this.retiredRoom);
    this.room = this.retiredRoom = null;
    this.setObjectLayer(null);
    this.cam.dispose();
    this.outlines.dispose();
    this.warmup.dispose();
    this.controls.dispose();
    this.beamsPass.dispose();
    this.parts.dispose();
    this.air.dispose();
    this.bloom.dispose();
    this.composer.dispose();
    if (this.ownsTextures) this.textures.dispose();
    this.renderer.dispose();
    this.renderer.forceContextLoss();
    this.canvas.remove();
  }
}

function isSoftwareRenderer(renderer: THREE.WebGLRenderer): boolean {
  const gl = renderer.getContext();
  const info = gl.getExtension("WEBGL_debug_renderer_info");
  const name = String(gl.getParameter(info ? info.UNMASKED_RENDERER_WEBGL : gl.RENDERER));
  return /swiftshader|llvmpipe|software/i.test(name);
}

function prefersReducedMotion(): boolean {
  return typeof matchMedia === "function" && matchMedia("(prefers-reduced-motion: reduce)").matches;
}

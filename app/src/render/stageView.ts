import * as THREE from "three";
import { OrbitControls } from "three/examples/jsm/controls/OrbitControls.js";
import type { ShowFixture, ShowObject } from "../show/showDocument";
import { genericStage, type SpaceDefinition } from "../show/space";
import type { FixtureModel } from "../library/fixtureModel";
import { PartBatches } from "./partBatches";
import { BeamInstances } from "./beams/beamInstances";
import { BEAM_LAYER } from "./beams/beamMesh";
import { roomExtent } from "./cameras";
import { StageCamera } from "./camera/stageCamera";
import { Outlines } from "./camera/outlines";
import { StillFrames } from "./stillFrames";
import type { FixtureVisualFactory, VisualContext } from "./fixtureVisual";
import { createFixtureVisual } from "./visuals/createFixtureVisual";
import { RoomLights, goboSlotsFor } from "./lights/roomLights";
import { linkTotems } from "./objects/totemLinks";
import { StagePerformance, type PerformanceHost } from "./director/stagePerformance";
import { fixtureBoxes, stageFraming } from "./director/stageFraming";
import { buildRoom, disposeRoom, setRoomBrightness, type BuiltRoom } from "./room/buildRoom";
import { roomRays, type RoomRays } from "./room/rayCast";
import { SurfaceTextures } from "./textures/surfaceTextures";
import { FrameLoop, type QualityLevel } from "./stage/frameLoop";
import { PassChain } from "./stage/passChain";
import { EditorSide } from "./stage/editorSide";
import { STAGE_CONTEXT_ATTRIBUTES, takeHeldCanvas } from "./heldContext";
import type { Entry, FrameTimeSampler, ObjectLayer, StageViewOptions } from "./stage/stageTypes";
import { SelfPlacedGroup } from "./stage/selfPlacedGroup";

export type { FrameTimeSampler, ObjectLayer, StageQuality, StageViewOptions } from "./stage/stageTypes";

// The one object behind every 3D stage of the page: renderer, scene, camera and orbit, one
// visual per show fixture and the room of the show's space. Its parts have one job each: the
// frame loop and its budget (`frames`), the pass chain and the quality ladder's rung
// (`passes`), and what the editor asks of the stage (`editor`); cameras (`cam`), outlines and
// the reveal and show mode (`performance`) have modules of their own, reached directly.

const BACKGROUND = 0x07070a;
const HEMI_SKY = new THREE.Color(0x8890a8);
const HEMI_GROUND = new THREE.Color(0x101014);
const HOUSE = new THREE.Color(0xfff2e0);
const HOUSE_GROUND = new THREE.Color(0x9a9080);

const noop = () => {};
// Marks the options of a view whose start's steps its caller runs.
const IN_STEPS = Symbol("in steps");
type InSteps = StageViewOptions & { [IN_STEPS]?: { renderer: THREE.WebGLRenderer } };

// The WebGL context without a GPU takes 50-80 ms to make: a start in steps makes it in a step
// of its own, unless the page made it before its first paint (`holdStageContext`).
function makeRenderer(manual: boolean): THREE.WebGLRenderer {
  const { antialias, powerPreference } = STAGE_CONTEXT_ATTRIBUTES;
  const canvas = manual ? null : takeHeldCanvas();
  const renderer = new THREE.WebGLRenderer({
    ...(canvas ? { canvas } : {}),
    antialias,
    powerPreference,
    preserveDrawingBuffer: manual,
  });
  if (!renderer.capabilities.isWebGL2) {
    dropRenderer(renderer);
    throw new Error("WebGL 2 is not available");
  }
  return renderer;
}

// Its context given back at once: WebKit keeps only a few alive.
function dropRenderer(renderer: THREE.WebGLRenderer): void {
  renderer.dispose();
  renderer.forceContextLoss();
}

export class StageView {
  readonly renderer: THREE.WebGLRenderer;
  readonly scene = new THREE.Scene();
  readonly camera = new THREE.PerspectiveCamera(50, 1, 0.05, 100);
  readonly controls: OrbitControls;
  // The fixtures' visuals.
  readonly stage = new THREE.Group();
  readonly world = new SelfPlacedGroup();
  readonly parts = new PartBatches();
  readonly beamInstances = new BeamInstances();
  // The lights that light the room for the fixtures: a fixed pool, so programs stay put.
  readonly roomLights: RoomLights;
  private readonly visualContext: VisualContext;
  private readonly hemi = new THREE.HemisphereLight(HEMI_SKY, HEMI_GROUND, 0.35);
  private readonly house = new THREE.DirectionalLight(HOUSE, 0);
  readonly model: FixtureModel;
  private readonly visualFactory: FixtureVisualFactory;
  readonly textures: SurfaceTextures;
  private readonly ownsTextures: boolean;
  readonly rays: RoomRays;
  readonly readValues: StageViewOptions["readValues"];
  readonly valuesVersion: () => number | null;
  readonly valuesChangedSince: NonNullable<StageViewOptions["valuesChangedSince"]>;
  readonly entries = new Map<string, Entry>();
  private readonly light: boolean;
  private air = 0.35;
  private houseLight = 0;
  private space: SpaceDefinition | null = null;
  private room: BuiltRoom | null = null;
  private retiredRoom: BuiltRoom | null = null;
  private spaceBase = { background: new THREE.Color(BACKGROUND), sky: HEMI_SKY.clone(), ground: HEMI_GROUND.clone(), intensity: 0.35 };
  private observer: ResizeObserver | null = null;
  // Cameras, outlines, the reveal and show mode live in their own modules.
  readonly cam: StageCamera;
  readonly outlines: Outlines;
  readonly performance: StagePerformance;
  // Which frames are drawn: one that cannot look different from the last is skipped.
  readonly still = new StillFrames();
  // The view's jobs: the frame loop and budget, the pass chain and ladder, the editor's asks.
  readonly frames: FrameLoop;
  readonly passes: PassChain;
  // Made in one of the start's steps (see `startInSteps`).
  private editorSide: EditorSide | null = null;

  private layer: ObjectLayer | null = null;
  private objects: readonly ShowObject[] = [];

  // Settable hooks; each does nothing until set.
  onCameraRest: () => void = noop;
  onRevealEnd: () => void = noop;
  // When the quality ladder's rung changes.
  onQualityLevel: (level: QualityLevel) => void = noop;
  frameTimes: FrameTimeSampler | null = null;
  // After each drawn frame, with the frame time and the values version it was drawn from.
  onFrameDrawn: ((now: number, valuesVersion: number | null) => void) | null = null;

  constructor(
    readonly host: HTMLElement,
    options: StageViewOptions,
  ) {
    this.model = options.model;
    this.visualFactory = options.visualFactory ?? createFixtureVisual;
    this.textures = options.textures ?? new SurfaceTextures();
    this.ownsTextures = options.textures === undefined;
    this.rays = options.rays ?? roomRays;
    this.readValues = options.readValues;
    this.valuesVersion = options.valuesVersion ?? (() => null);
    this.valuesChangedSince = options.valuesChangedSince ?? (() => true);
    this.light = options.quality === "light";
    const manual = options.manual === true;

    this.scene.add(this.stage, this.world, this.parts.group, this.beamInstances.group, this.hemi, this.house, this.house.target);
    this.house.position.set(3, 12, 9);

    const inSteps = (options as InSteps)[IN_STEPS];
    this.renderer = inSteps?.renderer ?? makeRenderer(manual);
    this.renderer.toneMapping = THREE.ACESFilmicToneMapping;
    this.renderer.toneMappingExposure = 1;
    this.renderer.outputColorSpace = THREE.SRGBColorSpace;
    this.passes = new PassChain(this, this.light, manual, options.rendererName);
    this.scene.background = this.spaceBase.background.clone();

    this.controls = new OrbitControls(this.camera, this.canvas);
    this.controls.enableDamping = true;
    this.controls.dampingFactor = 0.12;
    this.controls.maxPolarAngle = 0.495 * Math.PI;
    this.controls.minDistance = 1;
    this.cam = new StageCamera(this.camera, this.controls);
    this.cam.onTakeover = () => this.performance.endReveal();
    this.outlines = new Outlines(
      (id) => this.itemRoot(id),
      (id, box) => this.layer?.boxOf?.(id, box) ?? false,
    );
    this.scene.add(this.outlines.group);

    this.roomLights = new RoomLights(goboSlotsFor(this.renderer.capabilities.maxTextures));
    this.scene.add(this.roomLights.group);
    // The beams pass draws this scene again on the beams' layer. With every light on that layer
    // too, both passes set up the same lights, and three.js keeps each lit material's program
    // instead of looking it up anew (its whole cache key rebuilt) after every beams pass.
    this.scene.traverse((o) => {
      if ((o as THREE.Light).isLight) o.layers.enable(BEAM_LAYER);
    });
    this.visualContext = { air: this.passes.pipeline.air, world: this.world, rays: this.rays, parts: this.parts, lights: this.roomLights };
    this.performance = new StagePerformance(this.performanceHost(options.dmx));

    this.frames = new FrameLoop(this, manual, !manual && !this.light && options.adaptive !== false, options.ladderMemory ?? null);
    if (!inSteps) for (const step of this.startSteps(options)) step();
  }

  // The view made in steps, the page given a breath (a task of its own) before each: the
  // renderer, its passes, the room, the editing side, the first size and ladder.
  // Without a GPU each step takes 40-130 ms; the whole view at once held the page 350-450 ms.
  static async startInSteps(host: HTMLElement, options: StageViewOptions, breathe: () => Promise<void>): Promise<StageView> {
    await breathe();
    const renderer = makeRenderer(options.manual === true);
    let view: StageView;
    try {
      await breathe();
      view = new StageView(host, { ...options, [IN_STEPS]: { renderer } } as InSteps);
    } catch (failure) {
      dropRenderer(renderer);
      throw failure;
    }
    try {
      for (const step of view.startSteps(options)) {
        await breathe();
        step();
      }
    } catch (failure) {
      view.dispose();
      throw failure;
    }
    return view;
  }

  private startSteps(options: StageViewOptions): (() => void)[] {
    const manual = options.manual === true;
    return [
      () => {
        this.setSpace(options.space ?? genericStage);
        this.setRoomLight(0);
        this.cam.jumpToView("front");
        this.host.appendChild(this.canvas);
      },
      () => {
        this.editorSide = new EditorSide(this);
      },
      () => {
        this.observer = typeof ResizeObserver === "undefined" ? null : new ResizeObserver(() => this.passes.resize());
        this.observer?.observe(this.host);
        this.passes.resize();
        this.frames.rebuildLadder();
        if (!manual && options.active !== false) this.frames.setActive(true);
      },
    ];
  }

  // What the editor asks of the stage.
  get editor(): EditorSide {
    if (!this.editorSide) throw new Error("the stage view is still starting");
    return this.editorSide;
  }

  get canvas(): HTMLCanvasElement {
    return this.renderer.domElement;
  }

  get haze(): number {
    return this.air;
  }

  get roomLight(): number {
    return this.houseLight;
  }

  // The object layer in place, or null.
  get objectLayer(): ObjectLayer | null {
    return this.layer;
  }

  // Something the next frame must show changed.
  invalidate(): void {
    this.still.invalidate();
  }

  // ---- Feeding the show

  setFixtures(fixtures: readonly ShowFixture[]): void {
    this.invalidate();
    const wanted = new Set(fixtures.map((f) => f.id));
    for (const [id, entry] of this.entries) {
      if (!wanted.has(id)) {
        entry.visual.dispose();
        this.entries.delete(id);
        this.passes.warmup.sceneChanged();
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
          const visual = this.visualFactory(fixture.id, resolved.profile, resolved.mode, this.visualContext);
          this.stage.add(visual.root);
          this.passes.warmup.sceneChanged();
          entry = { fixture, def: resolved.profile, mode: resolved.mode, visual, key, decoded: entry?.decoded ?? { head: {}, ring: {}, cells: [], live: false }, readAt: null, readTime: 0 };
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
    this.linkTotems();
    this.passes.warmObjects();
    this.editor.editing.refresh();
  }

  // The glow colour of the totem a light sits inside, or null.
  totemGlow(id: string): [number, number, number] | null {
    return this.entries.get(id)?.glow?.glow ?? null;
  }

  private linkTotems(): void {
    const layer = this.layer;
    linkTotems(this.entries.values(), layer?.totemVisual ? (id) => layer.totemVisual!(id) : null, layer?.totemVisuals?.() ?? []);
  }

  setObjects(objects: readonly ShowObject[]): void {
    this.objects = objects;
    this.invalidate();
    const layer = this.layer;
    if (!layer) return;
    layer.setObjects(objects);
    this.rays.setStopBoxes(layer.stopBoxes());
    this.rays.setBoothFront(layer.boothFront());
    this.linkTotems();
    this.passes.warmup.objectsChanged();
    this.passes.warmObjects();
    this.editor.editing.refresh();
  }

  // Installs the object layer (replacing and disposing of a previous one).
  setObjectLayer(layer: ObjectLayer | null): void {
    this.invalidate();
    if (this.layer) this.layer.dispose();
    this.layer = layer;
    if (layer) {
      this.scene.add(layer.group);
      this.setObjects(this.objects);
    } else {
      this.rays.setStopBoxes([]);
      this.rays.setBoothFront(null);
    }
  }

  setHaze(haze: number): void {
    this.air = Math.min(1, Math.max(0, haze));
    this.invalidate();
  }

  setRoomLight(level: number): void {
    this.houseLight = Math.min(1, Math.max(0, level));
    this.invalidate();
    const base = this.spaceBase;
    this.hemi.color.copy(base.sky).lerp(HOUSE, this.roomLight);
    this.hemi.groundColor.copy(base.ground).lerp(HOUSE_GROUND, this.roomLight);
    this.hemi.intensity = base.intensity + 1.6 * this.roomLight + (this.passes.rung.roomLights ? 0 : 0.6);
    this.house.intensity = 2.2 * this.roomLight;
    if (this.room) setRoomBrightness(this.room, this.roomLight);
  }

  setSpace(space: SpaceDefinition): void {
    if (space === this.space) return;
    this.space = space;
    this.invalidate();
    const room = buildRoom(space, this.light, this.textures);
    if (this.retiredRoom) disposeRoom(this.retiredRoom);
    if (this.room) {
      this.room.group.removeFromParent();
      this.retiredRoom = this.room;
    }
    this.room = room;
    if (room.floorMaterial) room.floorMaterial.userData.mirrorFloor = true;
    this.scene.add(room.group);
    this.cam.setRoom(roomExtent(space));
    this.performance.restartDirector();
    this.passes.warmup.sceneChanged();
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

  // The room of the previous space stays until the new one is drawn or compiled, so that
  // its shaders and textures are not dropped while the new ones are still being built.
  releaseRetiredSpace(): void {
    if (!this.retiredRoom) return;
    disposeRoom(this.retiredRoom);
    this.retiredRoom = null;
  }

  private itemRoot(id: string): THREE.Object3D | null {
    return this.entries.get(id)?.visual.root ?? this.layer?.objectRoot?.(id) ?? null;
  }

  private performanceHost(dmx: PerformanceHost["dmx"]): PerformanceHost {
    const visibleRoots = () => [...this.entries.values()].filter((e) => !e.fixture.hidden).map((e) => e.visual.root);
    return {
      camera: this.camera,
      controls: this.controls,
      cam: this.cam,
      setExposure: (exposure) => (this.renderer.toneMappingExposure = exposure),
      setBloom: (factor) => (this.passes.pipeline.bloom.strength = 0.85 * factor),
      dmx,
      interacting: () => this.cam.userMoving,
      fixtureBoxes: () => fixtureBoxes(visibleRoots()),
      framing: () => {
        const layer = this.layer;
        return stageFraming(fixtureBoxes(visibleRoots()), this.objects, layer?.boxOf ? (id, box) => layer.boxOf!(id, box) : null, this.space ?? genericStage);
      },
      aspect: () => this.camera.aspect,
      onRevealEnd: () => this.onRevealEnd(),
    };
  }

  dispose(): void {
    this.performance.dispose();
    this.editorSide?.dispose();
    this.frames.setActive(false);
    this.observer?.disconnect();
    for (const entry of this.entries.values()) entry.visual.dispose();
    this.entries.clear();
    if (this.room) disposeRoom(this.room);
    if (this.retiredRoom) disposeRoom(this.retiredRoom);
    this.room = this.retiredRoom = null;
    this.setObjectLayer(null);
    this.cam.dispose();
    this.outlines.dispose();
    this.controls.dispose();
    this.passes.dispose();
    this.parts.dispose();
    this.beamInstances.dispose();
    this.roomLights.dispose();
    if (this.ownsTextures) this.textures.dispose();
    dropRenderer(this.renderer);
    this.canvas.remove();
  }
}

import * as THREE from "three";
import { OrbitControls } from "three/examples/jsm/controls/OrbitControls.js";
import type { ShowFixture, ShowObject } from "../show/showDocument";
import { genericStage, type SpaceDefinition } from "../show/space";
import type { AttributeState, CompiledMode, DrawnState, FixtureModel, FixtureProfile } from "../library/fixtureModel";
import { FrameBudget, givenUp, ladderFrom, sameRung, type Rung } from "./qualityLadder";
import { translate } from "../base/i18n";
import { PartBatches } from "./partBatches";
import { BeamInstances } from "./beams/beamInstances";
import { StagePipeline } from "./pipeline";
import { policyFor, type RendererPolicy } from "./rendererPolicy";
import { roomExtent, type Insets, type V3 } from "./cameras";
import { StageCamera } from "./camera/stageCamera";
import { Outlines, bodyBox } from "./camera/outlines";
import { ShaderWarmup } from "./warmup";
import { StillFrames, type FrameState } from "./stillFrames";
import type { FixtureVisual, FixtureVisualFactory, FrameContext, VisualContext } from "./fixtureVisual";
import { createFixtureVisual } from "./visuals/createFixtureVisual";
import { RoomLights, goboSlotsFor } from "./lights/roomLights";
import { glowOf, linkTotems, type TotemGlow } from "./objects/totemLinks";
import { StagePerformance, type PerformanceHost } from "./director/stagePerformance";
import { fixtureBoxes, stageFraming } from "./director/stageFraming";
import { buildRoom, disposeRoom, setRoomBrightness, type BuiltRoom } from "./room/buildRoom";
import { roomRays, type RoomRays, type StopBox } from "./room/rayCast";
import { SurfaceTextures } from "./textures/surfaceTextures";
import { StageEditing } from "./editing/stageEditing";
import { rayAt } from "./editing/surfacePick";
import { AimingTools } from "./aiming/aimingTools";
import type { AimHost } from "./aiming/aimHost";
import type { EditHost, EditObjects, V3 as EditV3 } from "./editing/editCallbacks";
import type { PanTilt } from "../library/aim";
import { MirrorFloor } from "./mirror/mirrorFloor";

// The one object behind every 3D stage of the page: renderer, scene, camera and orbit, one
// visual per show fixture and the room of the show's space. Every frame it decodes each
// visible fixture's values into a drawn state and hands it to the fixture's visual. The
// post-processing chain is in pipeline.ts, what a software renderer changes in
// rendererPolicy.ts; cameras, outlines and shader warm-up have modules of their own, which
// the view's methods of those groups hand on to.

export type StageQuality = "low" | "standard" | "max";

export interface StageViewOptions {
  model: FixtureModel;
  quality?: string;
  active?: boolean;
  manual?: boolean;
  adaptive?: boolean;
  // The GL renderer that draws the page as the program's shell found it (WebKit masks the name
  // a page reads); null or absent when nobody said.
  rendererName?: string | null;
  visualFactory?: FixtureVisualFactory;
  textures?: SurfaceTextures;
  rays?: RoomRays;
  // Where a light's values come from (players, tester, live DMX), read each frame.
  readValues: (fixture: ShowFixture, mode: CompiledMode, reuse: AttributeState) => AttributeState;
  // Changes whenever readValues could answer differently; while it stays the same, frames
  // keep the values last read. Null (or no counter) reads every frame.
  valuesVersion?: () => number | null;
  // The DMX the reveal and show mode listen to for musical hits, handed in as the light
  // values are (the view reads no page store of its own).
  dmx: PerformanceHost["dmx"];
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
  // Covered totems, whose covers glow in the colour of the light inside.
  totemVisual?(id: string): TotemGlow | null;
  totemVisuals?(): TotemGlow[];
  boxOf?(id: string, box: THREE.Box3): boolean;
  // What picking, box selection and gizmo drags need (the stage's own layer has them all).
  pickables?(): THREE.Object3D[];
  idAt?(hit: THREE.Intersection): string | null;
  objectOf?(id: string): ShowObject | null;
  idByName?(name: string): string | null;
  readonly shown?: readonly ShowObject[];
  preview?(id: string, position: [number, number, number], turnDeg: number): void;
  dispose(): void;
}

const editObjectsOf = (layer: ObjectLayer | null): EditObjects | null =>
  layer && layer.pickables && layer.idAt && layer.boxOf && layer.objectOf && layer.objectRoot && layer.idByName && layer.preview && layer.shown
    ? (layer as unknown as EditObjects)
    : null;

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
  // The totem whose cover this light lights, if any.
  glow?: TotemGlow | null;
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
  readonly pipeline: StagePipeline;
  private readonly stage = new THREE.Group();
  private readonly world = new THREE.Group();
  private readonly parts = new PartBatches();
  private readonly beamInstances = new BeamInstances();
  // The lights that light the room for the fixtures: a fixed pool, so programs stay put.
  readonly roomLights: RoomLights;
  private readonly visualContext: VisualContext;
  private readonly hemi = new THREE.HemisphereLight(HEMI_SKY, HEMI_GROUND, 0.35);
  private readonly house = new THREE.DirectionalLight(HOUSE, 0);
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
  // The quality ladder under the chosen quality, and the budget that picks its rung.
  private budget: FrameBudget | null = null;
  private rung: Rung;
  private readonly ceiling: number;
  private readonly policy: RendererPolicy;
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
  // The editing and aiming marks (gizmo, place and front marks, spots, paths, measures), which
  // the mirror floor leaves out of its reflection.
  private readonly editingMarks: THREE.Object3D[] = [];
  private readonly mirror = new MirrorFloor(this.scene, () => this.editingMarks);
  private readonly warmup: ShaderWarmup;
  private readonly performance: StagePerformance;
  // Which frames are drawn: one that cannot look different from the last is skipped.
  private readonly still = new StillFrames();
  private moving = true;
  private cameraAt: number | null = null;

  private objectLayer: ObjectLayer | null = null;
  private objects: readonly ShowObject[] = [];
  // Selecting, placing and moving items on the stage (editing/stageEditing.ts).
  readonly editing: StageEditing;
  // Point spots, throws and their tag, pins, the grid and measure marks (aiming/aimingTools.ts);
  // its callbacks are `aiming.callbacks`.
  readonly aiming: AimingTools;
  private readonly overlay = new THREE.Group();
  private framedAt = new THREE.Matrix4();
  // Each frame's framing, compared with the last one the overlays followed (no allocation per frame).
  private readonly framing = new THREE.Matrix4();

  // Settable hooks; each does nothing until set.
  onCameraRest: () => void = noop;
  onRevealEnd: () => void = noop;
  // When the quality ladder's rung changes.
  onQualityLevel: (level: StageView["qualityLevel"]) => void = noop;
  frameTimes: FrameTimeSampler | null = null;
  // After each drawn frame, with the frame time and the values version it was drawn from.
  onFrameDrawn: ((now: number, valuesVersion: number | null) => void) | null = null;

  constructor(private readonly host: HTMLElement, options: StageViewOptions) {
    this.model = options.model;
    this.visualFactory = options.visualFactory ?? createFixtureVisual;
    this.textures = options.textures ?? new SurfaceTextures();
    this.ownsTextures = options.textures === undefined;
    this.rays = options.rays ?? roomRays;
    this.readValues = options.readValues;
    this.valuesVersion = options.valuesVersion ?? (() => null);
    this.light = options.quality === "light";
    this.manual = options.manual === true;
    this.adaptiveWanted = !this.manual && !this.light && options.adaptive !== false;

    this.scene.add(this.stage, this.world, this.parts.group, this.beamInstances.group, this.hemi, this.house, this.house.target);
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
    this.policy = policyFor(this.renderer, options.rendererName);
    this.policy.configureTextures(this.textures);
    this.rung = this.topRung();

    this.controls = new OrbitControls(this.camera, this.canvas);
    this.controls.enableDamping = true;
    this.controls.dampingFactor = 0.12;
    this.controls.maxPolarAngle = 0.495 * Math.PI;
    this.controls.minDistance = 1;
    this.cam = new StageCamera(this.camera, this.controls);
    this.cam.onTakeover = () => this.performance.endReveal();
    this.outlines = new Outlines(
      (id) => this.itemRoot(id),
      (id, box) => this.objectLayer?.boxOf?.(id, box) ?? false,
    );
    this.scene.add(this.outlines.group);

    this.pipeline = new StagePipeline(this.renderer, this.scene, this.camera, this.policy, this.light, this.ratio);
    this.roomLights = new RoomLights(goboSlotsFor(this.renderer.capabilities.maxTextures));
    this.scene.add(this.roomLights.group);
    this.visualContext = { air: this.pipeline.air, world: this.world, rays: this.rays, parts: this.parts, lights: this.roomLights };
    this.warmup = new ShaderWarmup(this.renderer, this.pipeline.composer);
    this.performance = new StagePerformance(this.performanceHost(options.dmx));

    this.frameContext = { haze: this.haze, dt: 0, now: 0, camera: this.camera };
    this.setSpace(genericStage);
    this.setRoomLight(0);
    this.jumpToView("front");

    host.appendChild(this.canvas);
    // The editing and aiming tools put their page layers (box, tag, pins, chips) beside the canvas.
    this.editing = new StageEditing(this.editHost());
    this.overlay.name = "aiming";
    this.scene.add(this.overlay);
    this.aiming = new AimingTools(this.aimHost());
    this.editingMarks.push(this.overlay, ...this.editing.marks);
    this.editing.spotPress = (e) => this.aiming.press(e);
    this.editing.spotDragging = () => this.aiming.spotDragging;
    this.editing.aimPointerMove = (e) => this.aiming.hoverSpot(e.clientX, e.clientY);
    // A new frame (a resize, new insets) moves every stage point on screen: pins, chips and the
    // tag follow at once, before the next frame is drawn.
    this.cam.onFramingChange = () => this.aiming.framingChanged();
    this.observer = typeof ResizeObserver === "undefined" ? null : new ResizeObserver(() => this.resize());
    this.observer?.observe(host);
    this.resize();
    this.rebuildLadder();
    if (!this.manual && options.active !== false) this.setActive(true);
  }

  get canvas(): HTMLCanvasElement {
    return this.renderer.domElement;
  }

  // ---- Feeding the show

  setFixtures(fixtures: readonly ShowFixture[]): void {
    this.invalidate();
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
          const visual = this.visualFactory(fixture.id, resolved.profile, resolved.mode, this.visualContext);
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
    this.linkTotems();
    this.warmObjects();
    this.editing.refresh();
  }

  // The glow colour of the totem a light sits inside, or null.
  totemGlow(id: string): [number, number, number] | null {
    return this.entries.get(id)?.glow?.glow ?? null;
  }

  private linkTotems(): void {
    const layer = this.objectLayer;
    linkTotems(this.entries.values(), layer?.totemVisual ? (id) => layer.totemVisual!(id) : null, layer?.totemVisuals?.() ?? []);
  }

  setObjects(objects: readonly ShowObject[]): void {
    this.objects = objects;
    this.invalidate();
    const layer = this.objectLayer;
    if (!layer) return;
    layer.setObjects(objects);
    this.rays.setStopBoxes(layer.stopBoxes());
    this.rays.setBoothFront(layer.boothFront());
    this.linkTotems();
    this.warmup.objectsChanged();
    this.warmObjects();
    this.editing.refresh();
  }

  // Installs the object layer (replacing and disposing of a previous one).
  setObjectLayer(layer: ObjectLayer | null): void {
    this.invalidate();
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
    this.invalidate();
  }

  setRoomLight(level: number): void {
    this.roomLight = Math.min(1, Math.max(0, level));
    this.invalidate();
    const base = this.spaceBase;
    this.hemi.color.copy(base.sky).lerp(HOUSE, this.roomLight);
    this.hemi.groundColor.copy(base.ground).lerp(HOUSE_GROUND, this.roomLight);
    this.hemi.intensity = base.intensity + 1.6 * this.roomLight + (this.rung.roomLights ? 0 : 0.6);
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
    this.invalidate();
    if (effective === this.quality) return;
    this.warmup.sceneChanged();
    this.quality = effective;
    this.canvas.dataset.stageQuality = effective;
    this.rebuildLadder();
  }

  // The chosen quality's picture: the top of the ladder.
  private topRung(): Rung {
    const low = this.quality === "low";
    return {
      ratio: low ? 1 : this.ceiling,
      bloom: low ? 0 : 1,
      mirror: this.quality === "max",
      air: low ? "flat" : this.policy.airScale(this.ceiling) !== null ? "folded" : "full",
      closedBeams: false,
      roomLights: !low,
      label: "",
    };
  }

  private rebuildLadder(): void {
    const top = this.topRung();
    this.budget = this.adaptiveWanted ? new FrameBudget(ladderFrom(top, this.policy.kind)) : null;
    this.applyRung(top);
  }

  private applyRung(rung: Rung): void {
    const before = this.rung;
    this.rung = rung;
    // The new rung's programs (lights, passes, their defines) compile ahead, not in its first
    // frames.
    if (!sameRung(before, rung)) this.warmup.sceneChanged();
    this.roomLights.setHidden(!rung.roomLights);
    this.pipeline.applyRung(rung);
    this.setRoomLight(this.roomLight);
    this.canvas.dataset.stageLevel = String(this.budget?.level ?? 0);
    this.invalidate();
    if (rung.ratio !== this.ratio) this.setPixelRatio(rung.ratio);
    this.onQualityLevel(this.qualityLevel);
  }

  // The rung of the quality ladder in force: 0 is the chosen quality; the label says what
  // was given up to keep up.
  get qualityLevel(): { level: number; rungs: number; givenUp: string[] } {
    const level = this.budget?.level ?? 0;
    return { level, rungs: this.budget?.rungs.length ?? 1, givenUp: this.budget ? givenUp(this.budget.rungs, level, translate) : [] };
  }

  get pixelRatio(): number {
    return this.ratio;
  }

  setPixelRatio(ratio: number): void {
    this.ratio = ratio;
    this.renderer.setPixelRatio(ratio);
    this.pipeline.setPixelRatio(ratio);
    this.resize();
  }

  // The pixel ratio the quality ladder has settled at, or null when it is off.
  get adaptiveRatio(): number | null {
    return this.budget ? this.rung.ratio : null;
  }

  setActive(active: boolean): void {
    if (active === this.active) return;
    this.active = active;
    if (active) {
      this.previousNow = null;
      this.invalidate();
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
    if (!hidden) this.advanceCamera(now);
    const need = hidden ? "none" : this.still.need(now, this.frameState());
    // Frame times count only frames drawn back to back; a skipped frame, or one held while
    // shaders compile, starts them afresh.
    const counted = need === "full" && !this.warmup.hold.held(now);
    this.frameTimes?.sample(now, !counted);
    // A frame far over the budget steps down before the next one is drawn.
    if (this.budget?.sample(now, !counted) != null) this.applyRung(this.budget.rung);
    if (need !== "none" && !this.holdForShaders(now)) this.step(now);
  };

  private frameState(): FrameState {
    return {
      values: this.valuesVersion(),
      camera: this.camera,
      scene: this.textures.revision,
      moving: this.moving,
      drifting: this.pipeline.air.pass.enabled,
    };
  }

  // Moves the camera once per frame time (the frame loop does it before judging the frame).
  private advanceCamera(now: number): void {
    if (this.cameraAt === now) return;
    this.cameraAt = now;
    // The reveal and show mode move the camera before it is judged.
    this.performance.step(now);
    if (this.cam.update(now)) this.onCameraRest();
    this.camera.updateMatrixWorld();
  }

  // Something the next frame must show changed.
  private invalidate(): void {
    this.still.invalidate();
  }

  step(now: number, render = true): void {
    this.advanceCamera(now);
    this.camera.updateMatrixWorld();

    const dt = this.previousNow === null ? 0 : Math.max(0, (now - this.previousNow) / 1000);
    this.previousNow = now;
    const stepMs = Math.min(dt * 1000, DECODE_STEP_CAP_MS);
    const ctx = this.frameContext;
    ctx.haze = this.haze * this.performance.hazeFactor;
    ctx.dt = dt;
    ctx.now = now;

    this.pipeline.beginFrame(now);
    const version = this.valuesVersion();
    let moving = false;
    for (const entry of this.entries.values()) {
      if (entry.fixture.hidden) continue;
      // Drawn states still follow the clock (strobes, wheels, movement), so only the read is skipped.
      if (version === null || entry.readAt !== version) {
        entry.decoded = this.readValues(entry.fixture, entry.mode, entry.decoded);
        entry.readAt = version;
      }
      const drawn = this.model.decodeFixture(entry.def, entry.mode, entry.decoded, now, entry.fixture.address, stepMs);
      entry.visual.update(drawn, ctx);
      entry.glow?.setGlow(glowOf(drawn));
      moving ||= entry.visual.changed?.() ?? true;
    }
    this.roomLights.assign();
    this.pipeline.endFrame(ctx.haze, this.quality === "low", this.ratio);

    this.editing.update();
    this.aiming.update();
    this.followFraming();
    this.outlines.update(now);
    this.moving = moving || this.outlines.identifying !== null || this.performance.performing;

    if (render) {
      this.stage.updateMatrixWorld();
      this.parts.sync();
      this.beamInstances.sync(this.world);
      if (this.rung.mirror) this.mirror.render(this.renderer, this.camera);
      else this.mirror.off();
      this.pipeline.render();
      this.warmup.hold.drawn();
      this.releaseRetiredSpace();
      this.still.drawn(now, { values: version, camera: this.camera, scene: this.textures.revision });
      this.onFrameDrawn?.(now, version);
    }
  }

  stats(): { lights: number; lit: number; programs: number; reflections: number; level: number; ratio: number; givenUp: string[] } {
    let lit = 0;
    for (const e of this.entries.values()) if (!e.fixture.hidden) lit++;
    const { level, givenUp } = this.qualityLevel;
    return { lights: this.entries.size, lit, programs: this.renderer.info.programs?.length ?? 0, reflections: this.mirror.passes, level, ratio: this.ratio, givenUp };
  }

  // The drawn state a fixture shows now, decoded afresh with a zero time step, or null.
  lookOf(id: string): DrawnState | null {
    const entry = this.entries.get(id);
    if (!entry) return null;
    const values = this.readValues(entry.fixture, entry.mode, { head: {}, ring: {}, cells: [], live: false });
    const now = this.previousNow ?? (typeof performance === "undefined" ? 0 : performance.now());
    return this.model.decodeFixture(entry.def, entry.mode, values, now, entry.fixture.address, 0);
  }

  // ---- Cameras: the camera module (camera/stageCamera.ts) moves and frames the view; the
  // view hands these on and adds what needs its fixtures and objects.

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
    const tip = entry.visual.beamPoint?.(1, new THREE.Vector3()) ?? null;
    const start = entry.visual.beamPoint?.(0, new THREE.Vector3()) ?? null;
    this.cam.focusOn(bodyBox(root), start ?? origin, tip && start ? tip.sub(start) : null);
  }

  // Pixels of the stage covered by the interface around it; the picture is framed in the rest.
  setInsets(insets: Insets): void {
    this.cam.setInsets(insets);
  }

  get framedInsets(): Insets {
    return this.cam.framedInsets;
  }

  // The interface around the stage changed: measure chips and the point tag keep clear of it.
  chromeResized(): void {
    this.aiming.framingChanged();
  }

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

  // ---- Editing (editing/stageEditing.ts): selection, placing, the gizmo; its callbacks are
  // `editing.callbacks`.

  setSelected(id: string | null, also: readonly string[] = []): void {
    this.editing.setSelected(id, also);
  }

  setPlacing(mode: string | null): void {
    this.editing.setPlacing(mode);
  }

  setTool(tool: "translate" | "rotate"): void {
    this.editing.setTool(tool);
  }

  setHandles(on: boolean): void {
    this.editing.setHandles(on);
  }

  setSnap(step: number, angleDeg: number): void {
    this.editing.setSnap(step, angleDeg);
  }

  setCenterLines(on: boolean): void {
    this.editing.setCenterLines(on);
  }

  get centerLinesShown(): boolean {
    return this.editing.centerLinesShown;
  }

  setHoverWanted(on: boolean): void {
    this.editing.setHoverWanted(on);
  }

  pickAt(event: { clientX: number; clientY: number }): string | null {
    return this.editing.pickAt(event);
  }

  frontMarkState() {
    return this.editing.frontMarkState();
  }

  objectIdByName(name: string): string | null {
    return this.editing.objectIdByName(name);
  }

  // For each light that can aim, the aim that points it at the point.
  aimsToward(point: EditV3, ids: readonly string[]): Map<string, PanTilt> {
    const out = new Map<string, PanTilt>();
    const target = new THREE.Vector3(...point);
    for (const id of ids) {
      const aim = this.entries.get(id)?.visual.aimAt?.(target) ?? null;
      if (aim) out.set(id, aim);
    }
    return out;
  }

  // Where each light's beam toward its point would land: the first surface on the way (up to
  // 5 cm past the point), else the point itself.
  landings(aims: Iterable<{ id: string; point: EditV3 }>): Map<string, EditV3> {
    const out = new Map<string, EditV3>();
    for (const { id, point } of aims) {
      const entry = this.entries.get(id);
      if (!entry) continue;
      const o = entry.visual.root.getWorldPosition(new THREE.Vector3());
      const d = new THREE.Vector3(...point).sub(o);
      const length = d.length();
      if (length < 1e-9) {
        out.set(id, [...point]);
        continue;
      }
      d.divideScalar(length);
      const limit = length + 0.05;
      const t = this.rays.rayDistance([o.x, o.y, o.z], [d.x, d.y, d.z], limit);
      out.set(id, t < limit ? [o.x + d.x * t, o.y + d.y * t, o.z + d.z * t] : [...point]);
    }
    return out;
  }

  // ---- Aiming and measuring overlays (aiming/aimingTools.ts)

  setPointSpots(...args: Parameters<AimingTools["setPointSpots"]>): void {
    this.aiming.setPointSpots(...args);
  }

  pointSpotsShown() {
    return this.aiming.pointSpotsShown();
  }

  setPointPaths(...args: Parameters<AimingTools["setPointPaths"]>): void {
    this.aiming.setPointPaths(...args);
  }

  pointPathsDrawn() {
    return this.aiming.pointPathsDrawn();
  }

  setPointThrows(...args: Parameters<AimingTools["setPointThrows"]>): void {
    this.aiming.setPointThrows(...args);
  }

  movePointThrows(...args: Parameters<AimingTools["movePointThrows"]>): void {
    this.aiming.movePointThrows(...args);
  }

  throwOf(id: string, point: EditV3) {
    return this.aiming.throwOf(id, point);
  }

  pointOutlines() {
    return this.aiming.pointOutlines();
  }

  setSurfaceObjects(...args: Parameters<AimingTools["setSurfaceObjects"]>): void {
    this.aiming.setSurfaceObjects(...args);
  }

  refreshPointTag(): void {
    this.aiming.refreshPointTag();
  }

  pointTagShown(): string | null {
    return this.aiming.pointTagShown();
  }

  setPointGrid(on: boolean): void {
    this.aiming.setPointGrid(on);
  }

  pointGridShown(): boolean {
    return this.aiming.pointGridShown();
  }

  setPins(...args: Parameters<AimingTools["setPins"]>): void {
    this.aiming.setPins(...args);
  }

  setMeasure(...args: Parameters<AimingTools["setMeasure"]>): void {
    this.aiming.setMeasure(...args);
  }

  measureDrawn() {
    return this.aiming.measureDrawn();
  }

  // Pins, chips and the tag sit on stage points: they follow every camera move.
  private followFraming(): void {
    this.camera.updateMatrixWorld();
    const m = this.framing.multiplyMatrices(this.camera.projectionMatrix, this.camera.matrixWorldInverse);
    if (m.equals(this.framedAt)) return;
    this.framedAt.copy(m);
    this.aiming.framingChanged();
  }

  private aimHost(): AimHost {
    const entries = this.entries;
    return {
      camera: this.camera,
      canvas: this.canvas,
      overlay: this.overlay,
      rays: this.rays,
      controls: this.controls,
      light: (id) => {
        const entry = entries.get(id);
        if (!entry) return null;
        const physical = (entry.def.physical ?? {}) as { panDeg?: number; tiltDeg?: number; beamAngleDeg?: number };
        const wash = entry.def.category === "moving-head-wash";
        return {
          id,
          visual: entry.visual,
          profileBeamDeg: wash ? 5 : (physical.beamAngleDeg ?? 14),
          panDeg: physical.panDeg ?? 540,
          tiltDeg: physical.tiltDeg ?? 270,
        };
      },
      insets: () => this.cam.framedInsets,
      invalidate: () => this.invalidate(),
      rayAt: (x, y) => rayAt(this.editing.host, x, y),
      surfaceUnder: (x, y) => this.editing.surfaceUnder(x, y),
      hidePlaceMark: () => this.editing.hidePlaceMark(),
    };
  }

  private editHost(): EditHost {
    const light = (entry: Entry | undefined) => (entry ? { fixture: entry.fixture, category: entry.def.category, visual: entry.visual } : null);
    const entries = this.entries;
    return {
      camera: this.camera,
      canvas: this.canvas,
      scene: this.scene,
      rays: this.rays,
      controls: this.controls,
      light: (id) => light(entries.get(id)),
      *lights() {
        for (const entry of entries.values()) yield light(entry)!;
      },
      objects: () => editObjectsOf(this.objectLayer),
      orbitTarget: () => this.cam.target,
      orbiting: () => this.cam.userMoving,
      identifying: () => this.outlines.identifying,
      endReveal: () => this.performance.endReveal(),
      invalidate: () => this.invalidate(),
      showSelection: (id, also) => {
        this.outlines.select(id);
        this.outlines.setGroup(also);
        this.invalidate();
      },
    };
  }

  // ---- Outlines (camera/outlines.ts)

  // Blinks a fixture's box for 1600 ms; null ends a blink.
  identify(id: string | null): void {
    this.invalidate();
    this.outlines.identify(id);
  }

  endIdentify(): void {
    this.invalidate();
    this.outlines.endIdentify();
  }

  // Outlines around the fixtures or objects a pending change would touch.
  setPreview(ids: readonly string[]): void {
    this.invalidate();
    this.outlines.setPreview(ids);
  }

  private itemRoot(id: string): THREE.Object3D | null {
    return this.entries.get(id)?.visual.root ?? this.objectLayer?.objectRoot?.(id) ?? null;
  }

  // ---- Shader warm-up (warmup.ts) and the space's hand-over

  // Before a frame: compiles ahead what changed; true while the frame is to be skipped so
  // the last picture stays on screen.
  holdForShaders(now: number): boolean {
    this.compileAhead(now);
    return this.warmup.hold.held(now);
  }

  compileAhead(now: number): void {
    if (this.rung.mirror) this.mirror.prepare();
    if (this.warmup.compileAhead(now, this.scene, this.camera, this.objectLayer?.group ?? null)) this.releaseRetiredSpace();
  }

  // The room of the previous space stays until the new one is drawn or compiled, so that
  // its shaders and textures are not dropped while the new ones are still being built.
  releaseRetiredSpace(): void {
    if (!this.retiredRoom) return;
    disposeRoom(this.retiredRoom);
    this.retiredRoom = null;
  }

  canvasCleared(): void {
    this.invalidate();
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
    this.pipeline.setSize(width, height, this.ratio);
  }

  // ---- Reveal and show mode

  reveal(moveCamera: boolean): void {
    this.performance.reveal(moveCamera);
    this.invalidate();
  }

  get revealing(): boolean {
    return this.performance.revealing;
  }

  setShowMode(on: boolean, directed = true): void {
    this.performance.setShowMode(on, directed);
    this.invalidate();
  }

  get showing(): boolean {
    return this.performance.showing;
  }

  private performanceHost(dmx: PerformanceHost["dmx"]): PerformanceHost {
    const visibleRoots = () => [...this.entries.values()].filter((e) => !e.fixture.hidden).map((e) => e.visual.root);
    return {
      camera: this.camera,
      controls: this.controls,
      cam: this.cam,
      setExposure: (exposure) => (this.renderer.toneMappingExposure = exposure),
      setBloom: (factor) => (this.pipeline.bloom.strength = 0.85 * factor),
      dmx,
      interacting: () => this.cam.userMoving,
      fixtureBoxes: () => fixtureBoxes(visibleRoots()),
      framing: () => {
        const layer = this.objectLayer;
        return stageFraming(fixtureBoxes(visibleRoots()), this.objects, layer?.boxOf ? (id, box) => layer.boxOf!(id, box) : null, this.space ?? genericStage);
      },
      aspect: () => this.camera.aspect,
      onRevealEnd: () => this.onRevealEnd(),
    };
  }

  dispose(): void {
    this.performance.dispose();
    this.editing.dispose();
    this.aiming.dispose();
    this.overlay.removeFromParent();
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
    this.pipeline.dispose();
    this.mirror.dispose();
    this.parts.dispose();
    this.beamInstances.dispose();
    this.roomLights.dispose();
    if (this.ownsTextures) this.textures.dispose();
    this.renderer.dispose();
    this.renderer.forceContextLoss();
    this.canvas.remove();
  }
}

import type * as THREE from "three";
import { givenUp, startLevel, type FrameBudget, type Rung } from "../qualityLadder";
import { translate } from "../../base/i18n";
import { glowOf } from "../objects/totemLinks";
import type { FrameState } from "../stillFrames";
import type { FrameContext } from "../fixtureVisual";
import type { DrawnState, FixtureModel } from "../../library/fixtureModel";
import type { PartBatches } from "../partBatches";
import type { BeamInstances } from "../beams/beamInstances";
import type { RoomLights } from "../lights/roomLights";
import type { StageCamera } from "../camera/stageCamera";
import type { Outlines } from "../camera/outlines";
import type { StagePerformance } from "../director/stagePerformance";
import type { StillFrames } from "../stillFrames";
import type { SurfaceTextures } from "../textures/surfaceTextures";
import type { PassChain } from "./passChain";
import { InputFirst } from "./inputFirst";
import type { Entry, FrameTimeSampler, KeptLevel, LadderMemory, StageViewOptions } from "./stageTypes";

// The stage's frame loop: which frames are drawn, each frame's decoding of every visible
// fixture into its visual, and the frame budget that steps the quality ladder (pass chain)
// down when frames run long and back up when there is room.

const DECODE_STEP_CAP_MS = 100;

export interface QualityLevel {
  level: number;
  rungs: number;
  givenUp: string[];
}

// What the frame loop needs of the stage view.
export interface LoopHost {
  readonly renderer: THREE.WebGLRenderer;
  readonly camera: THREE.PerspectiveCamera;
  readonly canvas: HTMLCanvasElement;
  readonly scene: THREE.Scene;
  readonly parts: PartBatches;
  // What every fixture has many of, drawn instanced from the world group's beams and halos.
  readonly beamInstances: BeamInstances;
  readonly world: THREE.Object3D;
  readonly roomLights: RoomLights;
  readonly entries: ReadonlyMap<string, Entry>;
  readonly model: FixtureModel;
  readonly readValues: StageViewOptions["readValues"];
  readonly valuesVersion: () => number | null;
  readonly valuesChangedSince: NonNullable<StageViewOptions["valuesChangedSince"]>;
  readonly textures: SurfaceTextures;
  readonly haze: number;
  readonly cam: StageCamera;
  readonly outlines: Outlines;
  readonly performance: StagePerformance;
  readonly still: StillFrames;
  readonly passes: PassChain;
  readonly editor: { update(): void };
  readonly frameTimes: FrameTimeSampler | null;
  onCameraRest(): void;
  onQualityLevel(level: QualityLevel): void;
  readonly onFrameDrawn: ((now: number, valuesVersion: number | null) => void) | null;
  invalidate(): void;
  releaseRetiredSpace(): void;
}

export class FrameLoop {
  // The quality ladder's budget, null when the ladder is off.
  budget: FrameBudget | null = null;
  private active = false;
  private frame: number | null = null;
  private previousNow: number | null = null;
  private readonly frameContext: FrameContext;
  private moving = true;
  private cameraAt: number | null = null;
  readonly input = new InputFirst();
  // The frame time of the animation frame left undrawn after a press, if the last one was.
  private pressAt: number | null = null;
  // What was last told to the memory (or started at).
  private kept: KeptLevel = { level: 0, restAbove: 0 };

  constructor(
    private readonly view: LoopHost,
    private readonly manual: boolean,
    private readonly adaptive: boolean,
    private readonly memory: LadderMemory | null = null,
  ) {
    this.frameContext = { haze: view.haze, dt: 0, now: 0, camera: view.camera };
  }

  // A new ladder for the chosen quality: with a memory, from the level kept for it.
  rebuildLadder(): void {
    const passes = this.view.passes;
    const budget = this.adaptive ? passes.ladder() : null;
    if (budget && this.memory) {
      const kept = this.memory.kept(passes.quality, budget.rungs);
      budget.startAt(startLevel(budget.rungs, passes.policy.kind, kept?.level ?? null), kept?.restAbove, kept?.roomAbove);
    }
    this.budget = budget;
    this.kept = { level: budget?.level ?? 0, restAbove: budget?.restAbove ?? 0, roomAbove: budget?.roomAbove ?? 0 };
    this.applyRung(budget?.rung ?? passes.topRung());
  }

  // A level the ladder judged and holds (not one being tried), and its rest and room before the
  // next try above, go to the memory.
  private keepLevel(): void {
    const budget = this.budget;
    if (!budget || !this.memory || budget.trying) return;
    if (budget.level === this.kept.level && budget.restAbove === this.kept.restAbove && budget.roomAbove === this.kept.roomAbove) return;
    this.kept = { level: budget.level, restAbove: budget.restAbove, roomAbove: budget.roomAbove };
    this.memory.settled(this.view.passes.quality, budget.rungs, this.kept);
  }

  applyRung(rung: Rung): void {
    this.view.passes.applyRung(rung);
    this.view.canvas.dataset.stageLevel = String(this.budget?.level ?? 0);
    this.view.invalidate();
    if (rung.ratio !== this.view.passes.pixelRatio) this.view.passes.setPixelRatio(rung.ratio);
    this.view.onQualityLevel(this.qualityLevel);
  }

  // The rung of the quality ladder in force: 0 is the chosen quality; the label says what
  // was given up to keep up.
  get qualityLevel(): QualityLevel {
    const level = this.budget?.level ?? 0;
    return { level, rungs: this.budget?.rungs.length ?? 1, givenUp: this.budget ? givenUp(this.budget.rungs, level, translate) : [] };
  }

  // The pixel ratio the quality ladder has settled at, or null when it is off.
  get adaptiveRatio(): number | null {
    return this.budget ? this.view.passes.rung.ratio : null;
  }

  setActive(active: boolean): void {
    if (active === this.active) return;
    this.active = active;
    if (active) {
      this.previousNow = null;
      this.view.invalidate();
      if (!this.manual) {
        this.input.listen(typeof window === "undefined" ? null : window);
        this.frame = requestAnimationFrame(this.onFrame);
      }
    } else {
      this.view.onCameraRest();
      if (this.frame !== null) cancelAnimationFrame(this.frame);
      this.frame = null;
      this.input.stop();
      this.pressAt = null;
    }
  }

  private readonly onFrame = (now: number): void => {
    this.frame = requestAnimationFrame(this.onFrame);
    // Left undrawn, not skipped: the frame times go on from the last frame drawn, less the
    // time the press was given.
    if (this.input.takePress() && this.pressAt === null) {
      this.pressAt = now;
      return;
    }
    const given = this.pressAt === null ? 0 : now - this.pressAt;
    this.pressAt = null;
    const hidden = typeof document !== "undefined" && document.hidden;
    if (!hidden) this.advanceCamera(now);
    let need = hidden ? "none" : this.view.still.need(now, this.frameState());
    const budget = this.budget;
    // A rung being tried draws its frames at rest too.
    if (need !== "full" && !hidden && budget?.trying) need = "full";
    const passes = this.view.passes;
    // Frame times count only frames drawn back to back; a skipped frame, or one held while
    // shaders compile, starts them afresh. A tried rung is judged by whole frames only.
    const counted = need === "full" && !passes.warmup.hold.held(now) && !(budget?.trying && passes.warmup.programs.pending > 0);
    this.view.frameTimes?.sample(now, !counted);
    // A frame far over the budget steps down before the next one is drawn.
    if (budget?.sample(now, !counted, given) != null) this.applyRung(budget.rung);
    // At rest, once every program is compiled, the rung above may be tried.
    else if (need !== "full" && !hidden && passes.warmup.programs.pending === 0 && budget?.rest(now) != null) this.applyRung(budget.rung);
    this.keepLevel();
    if (need !== "none" && !passes.holdForShaders(now)) this.step(now);
  };

  private frameState(): FrameState {
    const view = this.view;
    return {
      values: view.valuesVersion(),
      camera: view.camera,
      scene: view.textures.revision,
      moving: this.moving,
      drifting: view.passes.pipeline.air.pass.enabled,
    };
  }

  // Moves the camera once per frame time (the frame loop does it before judging the frame).
  private advanceCamera(now: number): void {
    if (this.cameraAt === now) return;
    this.cameraAt = now;
    // The reveal and show mode move the camera before it is judged.
    this.view.performance.step(now);
    if (this.view.cam.update(now)) this.view.onCameraRest();
    this.view.camera.updateMatrixWorld();
  }

  step(now: number, render = true): void {
    const view = this.view;
    const { camera, passes, editor } = view;
    this.advanceCamera(now);
    camera.updateMatrixWorld();

    const dt = this.previousNow === null ? 0 : Math.max(0, (now - this.previousNow) / 1000);
    this.previousNow = now;
    const stepMs = Math.min(dt * 1000, DECODE_STEP_CAP_MS);
    const ctx = this.frameContext;
    ctx.haze = view.haze * view.performance.hazeFactor;
    ctx.dt = dt;
    ctx.now = now;

    passes.pipeline.beginFrame(now);
    const version = view.valuesVersion();
    // Nothing feeds the store while this loop runs: one read time stands for every light.
    const readTime = performance.now();
    let moving = false;
    for (const entry of view.entries.values()) {
      if (entry.fixture.hidden) continue;
      // Drawn states still follow the clock (strobes, wheels, movement), so only the read is skipped.
      if (version === null || entry.readAt !== version) {
        // A light whose own channels stayed quiet keeps what was read (most of a rig, while
        // DMX moves a few lights).
        if (version === null || entry.readAt === null || view.valuesChangedSince(entry.fixture, entry.mode, entry.readTime)) {
          entry.decoded = view.readValues(entry.fixture, entry.mode, entry.decoded);
          entry.readTime = readTime;
        }
        entry.readAt = version;
      }
      const drawn = view.model.decodeFixture(entry.def, entry.mode, entry.decoded, now, entry.fixture.address, stepMs);
      entry.visual.update(drawn, ctx);
      entry.glow?.setGlow(glowOf(drawn));
      moving ||= entry.visual.changed?.() ?? true;
    }
    view.roomLights.assign();
    passes.pipeline.endFrame(ctx.haze, passes.quality === "low", passes.pixelRatio);

    editor.update();
    view.outlines.update(now);
    this.moving = moving || view.outlines.identifying !== null || view.performance.performing;

    if (render) {
      // One walk of the whole scene's matrices a frame: the visuals brought only the nodes they
      // read up to date, the merged parts and instances read the rest, and the passes draw
      // with three.js's own walk turned off.
      view.scene.updateMatrixWorld();
      view.parts.sync();
      view.beamInstances.sync(view.world);
      passes.render();
      view.releaseRetiredSpace();
      view.still.drawn(now, { values: version, camera, scene: view.textures.revision });
      view.onFrameDrawn?.(now, version);
    }
  }

  stats(): { lights: number; lit: number; programs: number; reflections: number; level: number; ratio: number; givenUp: string[] } {
    const view = this.view;
    let lit = 0;
    for (const e of view.entries.values()) if (!e.fixture.hidden) lit++;
    const { level, givenUp } = this.qualityLevel;
    return { lights: view.entries.size, lit, programs: view.renderer.info.programs?.length ?? 0, reflections: view.passes.mirror.passes, level, ratio: view.passes.pixelRatio, givenUp };
  }

  // The drawn state a fixture shows now, decoded afresh with a zero time step, or null.
  lookOf(id: string): DrawnState | null {
    const view = this.view;
    const entry = view.entries.get(id);
    if (!entry) return null;
    const values = view.readValues(entry.fixture, entry.mode, { head: {}, ring: {}, cells: [], live: false });
    const now = this.previousNow ?? (typeof performance === "undefined" ? 0 : performance.now());
    return view.model.decodeFixture(entry.def, entry.mode, values, now, entry.fixture.address, 0);
  }
}

import type * as THREE from "three";
import { Vector2 } from "three";
import { ladderFrom, sameRung, type Rung, FrameBudget } from "../qualityLadder";
import { StagePipeline } from "../pipeline";
import { policyFor, type RendererPolicy } from "../rendererPolicy";
import { ShaderWarmup } from "../warmup";
import { FIRST_DRAWS_PER_FRAME_SOFTWARE } from "../programQueue";
import { MirrorFloor } from "../mirror/mirrorFloor";
import type { StageCamera } from "../camera/stageCamera";
import type { RoomLights } from "../lights/roomLights";
import type { PartBatches } from "../partBatches";
import type { BeamInstances } from "../beams/beamInstances";
import type { SurfaceTextures } from "../textures/surfaceTextures";
import type { StillFrames } from "../stillFrames";
import type { ObjectLayer, StageQuality } from "./stageTypes";

// The stage's passes (scene, beams, air, bloom, output in pipeline.ts, and the mirror floor)
// and what the quality ladder's rung turns on and off in them: the chosen quality is the top
// rung, the frame loop's budget picks the one in force. Also the drawing size and the shader
// warm-up that keeps a changed pass from stalling its first frames.
//
// The passes draw at the rung's resolution. The canvas follows it, and the page scales it up
// smoothly, except while a mark that must stay legible is on show (the gizmo, the outlines,
// the editing and aiming marks): then the canvas holds the top rung's resolution, the output
// pass brings the picture up to it with a bilinear read, and the marks are drawn after it,
// over the picture, at the canvas's resolution.

// What the pass chain needs of the stage view.
export interface PassHost {
  readonly renderer: THREE.WebGLRenderer;
  readonly scene: THREE.Scene;
  readonly camera: THREE.PerspectiveCamera;
  // The fixtures' roots: their places and the proxies of what the merged parts and the
  // instanced beams draw, never a mesh drawn itself.
  readonly stage: THREE.Object3D;
  readonly canvas: HTMLCanvasElement;
  readonly host: HTMLElement;
  readonly textures: SurfaceTextures;
  readonly cam: Pick<StageCamera, "resize">;
  readonly roomLights: Pick<RoomLights, "setHidden">;
  readonly parts: Pick<PartBatches, "setCoarse">;
  readonly beamInstances: Pick<BeamInstances, "setSimpler" | "setCoarse" | "setFlatHaze">;
  readonly roomLight: number;
  readonly objectLayer: ObjectLayer | null;
  readonly frames: { rebuildLadder(): void };
  readonly still: Pick<StillFrames, "resized">;
  // The editing and aiming marks, which the mirror floor leaves out of its reflection.
  readonly editor: { readonly marks: readonly THREE.Object3D[] };
  readonly outlines: { readonly group: THREE.Object3D };
  setRoomLight(level: number): void;
  invalidate(): void;
  releaseRetiredSpace(): void;
}

export class PassChain {
  readonly pipeline: StagePipeline;
  readonly policy: RendererPolicy;
  readonly warmup: ShaderWarmup;
  readonly mirror: MirrorFloor;
  private readonly ceiling: number;
  private current: Rung;
  private ratio: number;
  private chosen: StageQuality = "standard";
  cssSize = { width: 1, height: 1 };
  // Whether the canvas always holds the top rung's resolution while the passes draw at the
  // rung's, not only while a mark is on show. Off: in WebKit's CPU-painted path a full-size
  // canvas is read back and painted whole every frame, which halved the frame rate of 100
  // mixed heads at the lowest rung (8.8 against 16.8 fps).
  upscaled = false;
  // Whether a mark is on show, so the canvas holds the top rung's resolution.
  private marksShown = false;
  private readonly drawingSize = new Vector2();

  constructor(
    private readonly view: PassHost,
    private readonly light: boolean,
    manual: boolean,
    rendererName: string | null | undefined,
  ) {
    const { renderer, scene, camera } = view;
    const dpr = typeof devicePixelRatio === "number" && devicePixelRatio > 0 ? devicePixelRatio : 1;
    this.ceiling = manual || light ? 1 : Math.min(dpr, 2);
    this.ratio = this.ceiling;
    renderer.setPixelRatio(this.ratio);
    view.canvas.dataset.stageQuality = "standard";
    this.policy = policyFor(renderer, rendererName);
    this.policy.configureTextures(view.textures);
    this.current = this.topRung();
    this.mirror = new MirrorFloor(scene, () => view.editor.marks);
    this.pipeline = new StagePipeline(renderer, scene, camera, this.policy, light, this.ratio);
    const software = this.policy.software;
    this.warmup = new ShaderWarmup(renderer, this.pipeline.composer, software ? FIRST_DRAWS_PER_FRAME_SOFTWARE : Infinity, software ? (object, draw) => this.pipeline.drawAsInFrame(object, draw) : null);
    this.warmup.onCompiled = () => view.invalidate();
  }

  get quality(): StageQuality {
    return this.chosen;
  }

  // The rung of the quality ladder in force.
  get rung(): Rung {
    return this.current;
  }

  setStageQuality(quality: StageQuality): void {
    const effective: StageQuality = this.light ? "standard" : quality;
    this.view.invalidate();
    if (effective === this.chosen) return;
    this.warmup.sceneChanged();
    this.chosen = effective;
    this.view.canvas.dataset.stageQuality = effective;
    this.view.frames.rebuildLadder();
  }

  // The chosen quality's picture: the top of the ladder.
  topRung(): Rung {
    const low = this.chosen === "low";
    return {
      ratio: low ? 1 : this.ceiling,
      bloom: low ? 0 : 1,
      mirror: this.chosen === "max",
      air: low ? "flat" : this.policy.airScale(this.ceiling) !== null ? "folded" : "full",
      closedBeams: false,
      roomLights: !low,
      simpleShapes: false,
      label: "",
    };
  }

  // The ladder under the chosen quality, for a frame budget to step along.
  ladder(): FrameBudget {
    return new FrameBudget(ladderFrom(this.topRung(), this.policy.kind));
  }

  applyRung(rung: Rung): void {
    const before = this.current;
    this.current = rung;
    // The new rung's programs (lights, passes, their defines) compile ahead, not in its first
    // frames.
    if (!sameRung(before, rung)) this.warmup.sceneChanged();
    this.view.roomLights.setHidden(!rung.roomLights);
    this.view.parts.setCoarse(rung.simpleShapes);
    this.view.beamInstances.setSimpler(rung.closedBeams);
    this.view.beamInstances.setCoarse(rung.simpleShapes);
    this.view.beamInstances.setFlatHaze(rung.air === "flat");
    this.pipeline.applyRung(rung);
    this.view.setRoomLight(this.view.roomLight);
  }

  get pixelRatio(): number {
    return this.ratio;
  }

  setPixelRatio(ratio: number): void {
    this.ratio = ratio;
    this.view.renderer.setPixelRatio(this.canvasRatio);
    this.pipeline.setPixelRatio(ratio);
    this.resize();
  }

  // The canvas's drawing buffer per CSS pixel: the top rung's while upscaled or a mark is on
  // show, else the rung's.
  get canvasRatio(): number {
    return this.upscaled || this.marksShown ? Math.max(this.ratio, this.topRung().ratio) : this.ratio;
  }

  // Before a frame: the canvas takes the resolution its marks need (a new size clears it, and
  // this frame draws it afresh).
  private fitCanvasTo(overlays: readonly THREE.Object3D[]): void {
    const shown = overlays.some(drawsSomething);
    if (shown === this.marksShown) return;
    this.marksShown = shown;
    if (this.view.renderer.getPixelRatio() !== this.canvasRatio) this.setPixelRatio(this.ratio);
  }

  resize(): void {
    const width = Math.max(1, Math.floor(this.view.host.clientWidth));
    const height = Math.max(1, Math.floor(this.view.host.clientHeight));
    this.cssSize = { width, height };
    this.view.cam.resize(width, height);
    this.canvasCleared();
    this.view.renderer.setSize(width, height);
    this.pipeline.setSize(width, height, this.ratio);
  }

  // Draws the frame: the mirror floor's reflection when the rung has it, then the chain.
  // The mirror, the scene and the beams each draw the same scene, whose matrices the caller
  // has brought up to date: three.js's own walk is off meanwhile, where each draw would walk
  // every object of the rig again (with a few hundred lights, several milliseconds a walk on
  // a software frame).
  //
  // The fixtures' own nodes are hidden from every pass meanwhile: they draw nothing, but three.js
  // visits every node of a scene in each draw of it (about 46 a fixture; with 300 fixtures that
  // walk cost JavaScriptCore about 2 ms a pass).
  render(): void {
    const { renderer, camera, scene, stage } = this.view;
    const stageShown = stage.visible;
    const overlays = this.shownOverlays();
    this.fitCanvasTo(overlays);
    scene.matrixWorldAutoUpdate = false;
    stage.visible = false;
    for (const overlay of overlays) overlay.visible = false;
    try {
      const { width, height } = this.cssSize;
      // What still waits for its program is left out (warmup.ts).
      this.warmup.drawReady(() => {
        if (this.current.mirror) this.mirror.render(renderer, camera, this.drawingSize.set(Math.floor(width * this.ratio), Math.floor(height * this.ratio)));
        else this.mirror.off();
        this.pipeline.render();
        for (const overlay of overlays) overlay.visible = true;
        this.drawOverlays(overlays);
      });
    } finally {
      for (const overlay of overlays) overlay.visible = true;
      stage.visible = stageShown;
      scene.matrixWorldAutoUpdate = true;
    }
    this.warmup.hold.drawn();
  }

  // The marks drawn over the picture, those shown, in the order they are drawn (the gizmo last).
  private shownOverlays(): THREE.Object3D[] {
    return [this.view.outlines.group, ...this.view.editor.marks].filter((o) => o.visible);
  }

  // Straight onto the canvas after the output pass: they draw without depth, so nothing of
  // the scene is needed but the camera; three tone-maps them as the output pass does.
  private drawOverlays(overlays: readonly THREE.Object3D[]): void {
    const renderer = this.view.renderer;
    const autoClear = renderer.autoClear;
    renderer.autoClear = false;
    renderer.setRenderTarget(null);
    try {
      for (const overlay of overlays) renderer.render(overlay, this.view.camera);
    } finally {
      renderer.autoClear = autoClear;
    }
  }

  // ---- Shader warm-up (warmup.ts)

  // Before a frame: compiles ahead what changed; true while the frame is to be skipped so
  // the last picture stays on screen.
  holdForShaders(now: number): boolean {
    this.compileAhead(now);
    return this.warmup.hold.held(now) || this.warmup.waiting;
  }

  compileAhead(now: number): void {
    const { scene, camera, objectLayer } = this.view;
    if (this.current.mirror) this.mirror.prepare();
    if (this.warmup.compileAhead(now, scene, camera, objectLayer?.group ?? null, [this.view.outlines.group, ...this.view.editor.marks])) this.view.releaseRetiredSpace();
  }

  canvasCleared(): void {
    this.view.still.resized();
    this.warmup.hold.cleared();
  }

  warmObjects(): void {
    this.warmup.warmObjects(this.view.scene, this.view.camera);
  }

  dispose(): void {
    this.warmup.dispose();
    this.pipeline.dispose();
    this.mirror.dispose();
  }
}

// Whether anything under the object is drawn: a mark's group stays visible with nothing in it.
function drawsSomething(root: THREE.Object3D): boolean {
  let found = false;
  root.traverseVisible((o) => {
    const d = o as Partial<THREE.Mesh & THREE.Line & THREE.Points & THREE.Sprite>;
    if (d.isMesh || d.isLine || d.isPoints || d.isSprite) found = true;
  });
  return found;
}

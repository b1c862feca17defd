import * as THREE from "three";
import { EffectComposer } from "three/examples/jsm/postprocessing/EffectComposer.js";
import { RenderPass } from "three/examples/jsm/postprocessing/RenderPass.js";
import { AirGlow } from "./beams/airGlow";
import { BeamsPass } from "./beams/beamsPass";
import { BEAM_LAYER, beamClosedFormUniform, beamQuadratureUniform, washBeamsMerged } from "./beams/beamMesh";
import { BloomOutputPass, StageBloomPass } from "./bloom";
import { prefersReducedMotion } from "./reducedMotion";
import type { RendererPolicy } from "./rendererPolicy";
import type { Rung } from "./qualityLadder";

// The stage's post-processing chain, in the order it draws: the scene, the volumetric beams
// (into a target of their own), the air glow that lays them and the haze over the picture,
// the bloom, and the output pass (tone mapping, colour space and the bloom's glow). On a
// software renderer the air is drawn small into a target of its own and the output pass adds
// it with the beams, which the bloom's bright-pass adds to what it reads.

export class StagePipeline {
  readonly composer: EffectComposer;
  readonly beams: BeamsPass;
  readonly air: AirGlow;
  readonly bloom: StageBloomPass;
  readonly output: BloomOutputPass;
  // The bloom's size as a share of what the policy gives it (the quality ladder's rung).
  private bloomShare = 1;
  private css = { width: 1, height: 1 };
  private ratio: number;

  constructor(
    renderer: THREE.WebGLRenderer,
    scene: THREE.Scene,
    camera: THREE.PerspectiveCamera,
    private readonly policy: RendererPolicy,
    light: boolean,
    ratio: number,
  ) {
    this.ratio = ratio;
    const type = policy.targetType;
    this.composer =
      type === THREE.HalfFloatType
        ? new EffectComposer(renderer)
        : new EffectComposer(renderer, new THREE.WebGLRenderTarget(1, 1, { type }));
    this.composer.setPixelRatio(ratio);
    this.composer.addPass(new RenderPass(scene, camera));
    this.beams = new BeamsPass(scene, camera, type);
    this.air = new AirGlow(this.composer, camera, light, this.beams.target.texture, prefersReducedMotion);
    this.composer.addPass(this.beams);
    this.composer.addPass(this.air.pass);
    // The bloom keeps three's half-float targets even where the picture's are 8-bit: its glow
    // fades far into dark haze, and 8-bit linear levels show that fade as steps and squares.
    this.bloom = new StageBloomPass(new THREE.Vector2(256, 256), 0.85, 0.55, 0.82);
    this.composer.addPass(this.bloom);
    this.output = new BloomOutputPass(this.bloom);
    this.composer.addPass(this.output);
    beamQuadratureUniform.value = policy.beamQuadrature ? 1 : 0;
    this.bloom.addBeams(this.beams.target.texture);
    this.foldAir(policy.airScale(ratio) !== null, ratio);
  }

  // Whether the output pass adds the air (drawn small) and the beams, instead of the air pass
  // laying them over the picture at full resolution.
  foldAir(on: boolean, ratio: number): void {
    const scale = this.policy.airScale(ratio) ?? 0.25 * Math.min(1, ratio);
    this.air.setFolded(on && this.output.canFold ? scale : null, this.policy.targetType);
    if (!this.air.folded) {
      this.output.addAir(null, null);
      this.bloom.setBeamsOn(false);
    }
  }

  setPixelRatio(ratio: number): void {
    this.ratio = ratio;
    this.composer.setPixelRatio(ratio);
  }

  // What a rung of the quality ladder draws: the bloom's size (or none), the air's pass and
  // the beams' way. The pixel ratio is set apart, with the canvas's size.
  applyRung(rung: Rung): void {
    const bloomOn = rung.bloom > 0;
    if (bloomOn !== this.bloom.enabled || rung.bloom !== this.bloomShare) this.bloom.invalidate();
    this.bloom.enabled = bloomOn;
    this.bloomShare = bloomOn ? rung.bloom : 1;
    this.air.setFlat(rung.air === "flat");
    const fold = rung.air !== "full";
    if (fold !== this.air.folded) this.foldAir(fold, this.ratio);
    beamClosedFormUniform.value = rung.closedBeams ? 1 : 0;
    // Simpler beams take a wash's lenses as one beam too.
    washBeamsMerged.value = rung.closedBeams;
    this.setSize(this.css.width, this.css.height, this.ratio);
  }

  // The canvas's size in CSS pixels and its pixel ratio.
  setSize(width: number, height: number, ratio: number): void {
    this.css = { width, height };
    this.ratio = ratio;
    this.composer.setSize(width, height);
    // Bloom works from the canvas's CSS size, or from its drawing buffer when that is smaller.
    const bloom = this.policy.bloomScale(ratio) * this.bloomShare;
    this.bloom.setSize(Math.max(1, Math.round(width * bloom)), Math.max(1, Math.round(height * bloom)));
    this.bloom.refreshEvery = this.policy.bloomRefreshEvery(ratio, this.output.folded);
    this.beams.setCssSize(width, height);
    this.air.setCssSize(width, height);
    if (this.air.folded) this.foldAir(true, ratio);
  }

  // Before the lights of a frame add their light to the air.
  beginFrame(now: number): void {
    this.air.begin(now);
  }

  // After the lights of a frame: whether the beams are drawn, and at which resolution.
  endFrame(haze: number, low: boolean, ratio: number): void {
    this.beams.enabled = this.air.end(haze);
    this.beams.setScale(this.policy.beamScale(low, ratio));
    if (this.air.folded) {
      const beams = this.beams.enabled ? this.beams.target.texture : null;
      this.output.addAir(beams, this.air.foldedAir);
      this.bloom.setBeamsOn(beams !== null);
    }
  }

  render(): void {
    this.composer.render();
  }

  // Runs `draw` with the target a frame draws the object into, and what that pass binds with
  // it: the beams' layer into the beams' target against the scene's depth, the rest into the
  // scene's picture.
  drawAsInFrame(object: THREE.Object3D, draw: (target: THREE.WebGLRenderTarget) => void): void {
    const picture = this.composer.readBuffer;
    if (object.layers.isEnabled(BEAM_LAYER) && !object.layers.isEnabled(0)) this.beams.withSceneDepth(picture, () => draw(this.beams.target));
    else draw(picture);
  }

  dispose(): void {
    this.beams.dispose();
    this.air.dispose();
    this.bloom.dispose();
    this.composer.dispose();
  }
}

import type * as THREE from "three";
import { OutputPass } from "three/examples/jsm/postprocessing/OutputPass.js";
import { UnrealBloomPass } from "three/examples/jsm/postprocessing/UnrealBloomPass.js";
import { notPowerOfTwo } from "./targetSize";

// The stage's bloom: three's bloom, whose glow can be recomputed only every few frames. Its
// 13 passes cost a software renderer far more for their number than for their pixels; there,
// below full resolution, the glow is refreshed every second frame and the output pass adds the
// latest one, a frame old at most.
export class StageBloomPass extends UnrealBloomPass {
  refreshEvery = 1;
  // Glows computed so far.
  refreshes = 0;
  private age = 0;
  private stale = true;

  // When the air pass is folded into the output pass, the picture the bloom reads lacks the
  // beams: its bright-pass adds them (the air, at most 0.02, stays under the threshold).
  addBeams(beams: THREE.Texture): void {
    const material = this.materialHighPassFilter;
    const read = "vec4 texel = texture2D( tDiffuse, vUv );";
    if (!material.fragmentShader.includes(read)) return;
    const uniforms = this.highPassUniforms as Record<string, THREE.IUniform>;
    uniforms.tBeams = { value: beams };
    uniforms.beamsOn = { value: 0 };
    material.fragmentShader = material.fragmentShader
      .replace("uniform sampler2D tDiffuse;", "uniform sampler2D tDiffuse;\nuniform sampler2D tBeams;\nuniform float beamsOn;")
      .replace(read, `${read}\ntexel.rgb += beamsOn * texture2D( tBeams, vUv ).rgb;`);
    material.needsUpdate = true;
  }

  setBeamsOn(on: boolean): void {
    const uniforms = this.highPassUniforms as Record<string, THREE.IUniform>;
    if (uniforms.beamsOn) uniforms.beamsOn.value = on ? 1 : 0;
  }

  // The next frame computes the glow afresh (after a resize, or when the bloom comes back on).
  invalidate(): void {
    this.stale = true;
  }

  // Its targets halve down from the picture's size, so at some sizes the small ones come out a
  // power of two wide or high and at others not (see targetSize.ts): five blurs' code made anew
  // in the first frame at a new rung.
  override setSize(width: number, height: number): void {
    super.setSize(width, height);
    const fit = (target: THREE.WebGLRenderTarget) => {
      const [w, h] = [notPowerOfTwo(target.width), notPowerOfTwo(target.height)];
      if (w !== target.width || h !== target.height) target.setSize(w, h);
    };
    fit(this.renderTargetBright);
    for (let i = 0; i < this.nMips; i++) {
      const target = this.renderTargetsHorizontal[i];
      fit(target);
      fit(this.renderTargetsVertical[i]);
      (this.separableBlurMaterials[i].uniforms.invSize.value as THREE.Vector2).set(1 / target.width, 1 / target.height);
    }
    this.stale = true;
  }

  override render(renderer: THREE.WebGLRenderer, writeBuffer: THREE.WebGLRenderTarget, readBuffer: THREE.WebGLRenderTarget, deltaTime: number, maskActive: boolean): void {
    if (!this.stale && ++this.age < this.refreshEvery) return;
    this.age = 0;
    this.stale = false;
    this.refreshes++;
    super.render(renderer, writeBuffer, readBuffer, deltaTime, maskActive);
  }
}

// The output pass that also adds the bloom's glow. The bloom's own last step blends its glow
// over the whole picture in a pass of its own, at full resolution with blending, which a
// software renderer pays dearly for; the output pass reads every pixel of the picture anyway,
// so the glow is added there, before tone mapping, as the blend would have left it.

const READ = "gl_FragColor = texture2D( tDiffuse, vUv );";
const DECLARE = "uniform sampler2D tDiffuse;";

export class BloomOutputPass extends OutputPass {
  // False when this three.js's output shader is not the one expected.
  readonly canFold: boolean;
  private fold = false;

  constructor(private readonly bloom: StageBloomPass) {
    super();
    const material = this.material;
    this.canFold = material.fragmentShader.includes(READ) && material.fragmentShader.includes(DECLARE);
    if (!this.canFold) return;
    this.uniforms.tBloom = { value: null };
    this.uniforms.bloomOn = { value: 0 };
    // The beams and the air, when the air pass is folded in here (airGlow.ts); the air comes
    // scaled to its full range of 0.02.
    this.uniforms.tBeams = { value: null };
    this.uniforms.beamsOn = { value: 0 };
    this.uniforms.tAir = { value: null };
    this.uniforms.airOn = { value: 0 };
    material.onBeforeCompile = (shader) => {
      shader.fragmentShader = shader.fragmentShader
        .replace(DECLARE, `${DECLARE}\nuniform sampler2D tBloom;\nuniform float bloomOn;\nuniform sampler2D tBeams;\nuniform float beamsOn;\nuniform sampler2D tAir;\nuniform float airOn;`)
        .replace(
          READ,
          `${READ}\ngl_FragColor.rgb += bloomOn * texture2D( tBloom, vUv ).rgb + beamsOn * texture2D( tBeams, vUv ).rgb + airOn * 0.02 * texture2D( tAir, vUv ).rgb;`,
        );
    };
    material.customProgramCacheKey = () => "lumvik-bloom-output";
    this.folded = true;
  }

  // The beams and air this pass adds (null textures: none).
  addAir(beams: THREE.Texture | null, air: THREE.Texture | null): void {
    if (!this.canFold) return;
    this.uniforms.tBeams.value = beams;
    this.uniforms.beamsOn.value = beams ? 1 : 0;
    this.uniforms.tAir.value = air;
    this.uniforms.airOn.value = air ? 1 : 0;
  }

  // Whether the glow is added here; when not, the bloom blends it over the picture itself.
  get folded(): boolean {
    return this.fold;
  }

  set folded(on: boolean) {
    this.fold = on && this.canFold;
    this.bloom.blendMaterial.visible = !this.fold;
    // A glow kept between refreshes is only drawn when added here.
    if (!this.fold) this.bloom.refreshEvery = 1;
  }

  override render(renderer: THREE.WebGLRenderer, writeBuffer: THREE.WebGLRenderTarget, readBuffer: THREE.WebGLRenderTarget, deltaTime: number, maskActive: boolean): void {
    if (this.canFold) {
      // The bloom leaves its composited glow in its first horizontal target.
      this.uniforms.tBloom.value = this.bloom.renderTargetsHorizontal[0].texture;
      this.uniforms.bloomOn.value = this.fold && this.bloom.enabled ? 1 : 0;
    }
    super.render(renderer, writeBuffer, readBuffer, deltaTime, maskActive);
  }
}

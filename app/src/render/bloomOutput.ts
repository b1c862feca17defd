import type * as THREE from "three";
import { OutputPass } from "three/examples/jsm/postprocessing/OutputPass.js";
import type { UnrealBloomPass } from "three/examples/jsm/postprocessing/UnrealBloomPass.js";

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

  constructor(private readonly bloom: UnrealBloomPass) {
    super();
    const material = this.material;
    this.canFold = material.fragmentShader.includes(READ) && material.fragmentShader.includes(DECLARE);
    if (!this.canFold) return;
    this.uniforms.tBloom = { value: null };
    this.uniforms.bloomOn = { value: 0 };
    material.onBeforeCompile = (shader) => {
      shader.fragmentShader = shader.fragmentShader
        .replace(DECLARE, `${DECLARE}\nuniform sampler2D tBloom;\nuniform float bloomOn;`)
        .replace(READ, `${READ}\ngl_FragColor.rgb += bloomOn * texture2D( tBloom, vUv ).rgb;`);
    };
    material.customProgramCacheKey = () => "lumvik-bloom-output";
    this.folded = true;
  }

  // Whether the glow is added here; when not, the bloom blends it over the picture itself.
  get folded(): boolean {
    return this.fold;
  }

  set folded(on: boolean) {
    this.fold = on && this.canFold;
    this.bloom.blendMaterial.visible = !this.fold;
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

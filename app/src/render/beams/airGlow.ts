import * as THREE from "three";
import { Pass, FullScreenQuad } from "three/examples/jsm/postprocessing/Pass.js";
import type { EffectComposer } from "three/examples/jsm/postprocessing/EffectComposer.js";
import { AIR_BINS, AirRecord } from "../airRecord";
import { DEFAULT_HAZE_CONTRAST, HAZE_GLSL, HazeNoise, hazeContrast, hazeUniforms } from "./haze";
import { sampledSize } from "../targetSize";

// The light the haze scatters toward the camera along every view ray, from a coarse record
// of where the show's light is; also adds the beams pass's picture onto the scene.

const MAX_RAY = 40;

const fragmentShader = /* glsl */ `
${HAZE_GLSL}
uniform sampler2D tDiffuse;
uniform sampler2D tBeams;
uniform sampler2D tDepth;
uniform float uFlat;
uniform float uFold;
uniform mat4 uProjectionInverse;
uniform mat4 uCameraWorld;
uniform vec3 uCameraPos;
uniform float uCameraNear;
uniform float uCameraFar;
uniform float uRig;
uniform vec3 uBinCenter[${AIR_BINS}];
uniform float uBinSize2[${AIR_BINS}];
uniform vec3 uBinColor[${AIR_BINS}];
varying vec2 vUv;

void main() {
  vec4 base = vec4(0.0);
  vec3 beams = vec3(0.0);
  if (uFold < 0.5) {
    base = texture2D(tDiffuse, vUv);
    beams = texture2D(tBeams, vUv).rgb;
  }
  if (uFlat > 0.5) {
    gl_FragColor = vec4(base.rgb + beams, base.a);
    return;
  }
  vec4 ndc = vec4(vUv * 2.0 - 1.0, 1.0, 1.0);
  vec4 view = uProjectionInverse * ndc;
  vec3 viewDir = normalize(view.xyz / view.w);
  float d = texture2D(tDepth, vUv).x;
  float T = ${MAX_RAY.toFixed(1)};
  if (d < 1.0) {
    float z = d * 2.0 - 1.0;
    float viewZ = (2.0 * uCameraNear * uCameraFar) / (uCameraFar + uCameraNear - z * (uCameraFar - uCameraNear));
    T = min(T, viewZ / max(-viewDir.z, 1e-5));
  }
  vec3 dir = normalize(mat3(uCameraWorld) * viewDir);
  vec3 sum = vec3(0.0);
  for (int i = 0; i < ${AIR_BINS}; i++) {
    // An empty bin adds nothing; skipping it spares a software renderer its arithmetic.
    if (dot(uBinColor[i], vec3(1.0)) <= 0.0) continue;
    vec3 lc = uBinCenter[i] - uCameraPos;
    float tc = dot(lc, dir);
    float h = sqrt(max(dot(lc, lc) - tc * tc, 0.0) + uBinSize2[i]);
    sum += uBinColor[i] * (atan((T - tc) / h) + atan(tc / h)) / h * exp(-h / 3.5);
  }
  sum *= mix(1.0, hazeDensity(uCameraPos + dir * min(T, uRig)), 0.5);
  vec3 air = 1.0 - exp(-sum / 0.02);
  // Folded: the air alone, scaled to its full range, for the output pass to add.
  if (uFold > 0.5) gl_FragColor = vec4(air, 1.0);
  else gl_FragColor = vec4(base.rgb + beams + 0.02 * air, base.a);
}
`;

const vertexShader = /* glsl */ `
varying vec2 vUv;
void main() {
  vUv = uv;
  gl_Position = vec4(position.xy, 0.0, 1.0);
}
`;

export class AirPass extends Pass {
  readonly material: THREE.ShaderMaterial;
  private readonly quad: FullScreenQuad;
  // When set, the pass draws the air alone into this (smaller) target and the output pass adds
  // it with the beams: the air is smooth, and a full-resolution pass of its own costs a
  // software renderer dearly.
  foldedInto: THREE.WebGLRenderTarget | null = null;

  constructor(private readonly camera: THREE.PerspectiveCamera, beams: THREE.Texture) {
    super();
    this.material = new THREE.ShaderMaterial({
      uniforms: {
        ...hazeUniforms,
        tDiffuse: { value: null },
        tBeams: { value: beams },
        tDepth: { value: null },
        uFlat: { value: 0 },
        uFold: { value: 0 },
        uProjectionInverse: { value: new THREE.Matrix4() },
        uCameraWorld: { value: new THREE.Matrix4() },
        uCameraPos: { value: new THREE.Vector3() },
        uCameraNear: { value: 0.05 },
        uCameraFar: { value: 100 },
        uRig: { value: 8 },
        uBinCenter: { value: Array.from({ length: AIR_BINS }, () => new THREE.Vector3(0, -100, 0)) },
        uBinSize2: { value: new Array(AIR_BINS).fill(1) },
        uBinColor: { value: Array.from({ length: AIR_BINS }, () => new THREE.Vector3()) },
      },
      vertexShader,
      fragmentShader,
      depthTest: false,
      depthWrite: false,
    });
    this.quad = new FullScreenQuad(this.material);
  }

  render(renderer: THREE.WebGLRenderer, writeBuffer: THREE.WebGLRenderTarget, readBuffer: THREE.WebGLRenderTarget): void {
    const u = this.material.uniforms;
    u.tDiffuse.value = readBuffer.texture;
    u.tDepth.value = readBuffer.depthTexture;
    u.uProjectionInverse.value.copy(this.camera.projectionMatrixInverse);
    u.uCameraWorld.value.copy(this.camera.matrixWorld);
    u.uCameraPos.value.setFromMatrixPosition(this.camera.matrixWorld);
    u.uCameraNear.value = this.camera.near;
    u.uCameraFar.value = this.camera.far;
    u.uFold.value = this.foldedInto ? 1 : 0;
    this.needsSwap = !this.foldedInto;
    renderer.setRenderTarget(this.foldedInto ?? (this.renderToScreen ? null : writeBuffer));
    this.quad.render(renderer);
  }

  dispose(): void {
    this.material.dispose();
    this.quad.dispose();
  }
}

// One per view: collects the frame's light and drives the air pass (and with it the beams pass).
export class AirGlow {
  readonly record = new AirRecord();
  readonly pass: AirPass;
  private clock = 0;
  private lastNow: number | null = null;
  private flat = false;
  private rig = 8;
  private readonly scratch = new THREE.Vector3();
  // The air's own target while the air is folded into the output pass.
  private fold: { target: THREE.WebGLRenderTarget; scale: number } | null = null;
  private css = { width: 1, height: 1 };
  private beamsOn = false;

  constructor(
    composer: EffectComposer,
    private readonly camera: THREE.PerspectiveCamera,
    private readonly light: boolean,
    beams: THREE.Texture,
    private readonly reducedMotion: () => boolean = () => false,
  ) {
    HazeNoise.use();
    for (const target of [composer.renderTarget1, composer.renderTarget2]) {
      if (!target.depthTexture) {
        target.depthTexture = new THREE.DepthTexture(target.width, target.height);
        target.depthBuffer = true;
      }
    }
    this.pass = new AirPass(camera, beams);
    this.pass.enabled = false;
  }

  begin(now: number): void {
    if (this.lastNow !== null && !this.reducedMotion()) this.clock += Math.max(0, now - this.lastNow) / 1000;
    this.lastNow = now;
    const t = this.clock;
    const frac = (v: number) => v - Math.floor(v);
    hazeUniforms.uHazeDrift1.value.set(frac(0.021 * t), frac(0.007 * t), frac(-0.013 * t));
    hazeUniforms.uHazeDrift2.value.set(frac(-0.031 * t), frac(0.021 * t), frac(0.024 * t));
    hazeUniforms.uHazeDetail.value = this.light || this.flat ? 0 : 1;
    this.record.clear();
  }

  add(r: number, g: number, b: number, power: number, x: number, y: number, z: number, soft: number): void {
    this.record.add(r, g, b, power, x, y, z, soft);
  }

  // Finishes the frame; true when the air (and beams) pass runs.
  end(haze: number): boolean {
    hazeUniforms.uHazeContrast.value = hazeContrast(haze);
    const u = this.pass.material.uniforms;
    for (let i = 0; i < AIR_BINS; i++) {
      const bin = this.record.bin(i, haze);
      u.uBinCenter.value[i].set(...bin.center);
      u.uBinSize2.value[i] = bin.size2;
      u.uBinColor.value[i].set(...bin.color);
    }
    const centre = this.record.center();
    if (centre) this.rig = this.scratch.set(...centre).distanceTo(this.camera.position);
    u.uRig.value = this.rig;
    this.beamsOn = this.record.totalPower() > 0 && haze > 0.001;
    // Folded and flat, there is no air to draw: the output pass adds the beams alone.
    this.pass.enabled = this.beamsOn && !(this.fold && this.flat);
    return this.beamsOn;
  }

  setFlat(on: boolean): void {
    this.flat = on;
    this.pass.material.uniforms.uFlat.value = on ? 1 : 0;
  }

  // Folds the air into the output pass, drawn at `scale` of the canvas's CSS size (null: the
  // air pass lays the beams and the air over the picture itself).
  setFolded(scale: number | null, type: THREE.TextureDataType): void {
    if (scale === null) {
      this.fold?.target.dispose();
      this.fold = null;
    } else if (!this.fold) {
      this.fold = { target: new THREE.WebGLRenderTarget(1, 1, { type, depthBuffer: false }), scale };
    } else {
      this.fold.scale = scale;
    }
    this.pass.foldedInto = this.fold?.target ?? null;
    this.sizeFold();
  }

  get folded(): boolean {
    return this.fold !== null;
  }

  // What the output pass adds while folded: the beams' picture when they are drawn, the air's
  // when it is drawn.
  get foldedAir(): THREE.Texture | null {
    return this.fold && this.pass.enabled ? this.fold.target.texture : null;
  }

  get beamsDrawn(): boolean {
    return this.beamsOn;
  }

  setCssSize(width: number, height: number): void {
    this.css = { width, height };
    this.sizeFold();
  }

  private sizeFold(): void {
    const f = this.fold;
    if (!f) return;
    const [w, h] = sampledSize(this.css.width * f.scale, this.css.height * f.scale);
    if (w !== f.target.width || h !== f.target.height) f.target.setSize(w, h);
  }

  dispose(): void {
    this.pass.dispose();
    this.fold?.target.dispose();
    hazeUniforms.uHazeDrift1.value.set(0, 0, 0);
    hazeUniforms.uHazeDrift2.value.set(0, 0, 0);
    hazeUniforms.uHazeContrast.value = DEFAULT_HAZE_CONTRAST;
    hazeUniforms.uHazeDetail.value = 1;
  }
}

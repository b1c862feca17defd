import * as THREE from "three";
import { HAZE_GLSL, hazeUniforms } from "./haze";
import { CONE_RAY_GLSL } from "./coneRay";
import { additiveMaterial, unitCone } from "./instancedDraw";
import { LensHalo, type HaloLight } from "./lensHalo";
import type { AirGlow } from "./airGlow";
import type { ClosedBeamSource } from "./closedBeams";

// A volumetric beam: each back-face pixel marches its view ray through the cone, clipped at
// the lens and at the scene's depth. Lives on layer 1, drawn by the beams pass.

export const BEAM_LAYER = 1;

const UP = new THREE.Vector3(0, 1, 0);

// Shared by every beam: 1 takes each ray's light by Gauss-Legendre quadrature (a software
// renderer's choice, the same picture without the grain), 0 by the jittered march of uSteps.
export const beamQuadratureUniform = { value: 0 };
// Shared by every beam: 1 takes each ray's light in closed form (the quality ladder's
// cheaper beams), which overrides both of the above. Beams in closed form are drawn together
// in one call (closedBeams.ts), not each by its own mesh.
export const beamClosedFormUniform = { value: 0 };
// Shared by every wash: true draws its lenses as one beam (with the closed form).
export const washBeamsMerged = { value: false };

// Depth inputs shared by every beam; the beams pass sets them around its draw.
export const beamDepthUniforms = {
  uDepth: { value: null as THREE.Texture | null },
  uDepthTexel: { value: new THREE.Vector2(1, 1) },
  uDepthOn: { value: 0 },
  uCameraNear: { value: 0.05 },
  uCameraFar: { value: 100 },
};

const vertexShader = /* glsl */ `
varying vec3 vPos;
varying float vViewZ;
void main() {
  vPos = position;
  vec4 mv = modelViewMatrix * vec4(position, 1.0);
  vViewZ = -mv.z;
  gl_Position = projectionMatrix * mv;
}
`;

const fragmentShader = /* glsl */ `
${HAZE_GLSL}
${CONE_RAY_GLSL}
uniform vec3 uColor;
uniform float uIntensity;
uniform float uHaze;
uniform vec3 uCam;
uniform vec3 uScale;
uniform float uY0;
uniform sampler2D uGobo;
uniform float uUseGobo;
uniform float uBlur;
uniform float uSoft;
uniform float uGlare;
uniform int uSteps;
uniform mat4 uModel;
uniform float uQuadrature;
uniform float uClosedForm;
varying vec3 vPos;
varying float vViewZ;

// What a sample at ray parameter t adds (w0 and wd: the ray's world start and direction);
// haze, when not negative, stands for the haze's density there.
float beamSample(vec3 ro, vec3 rd, float t, vec3 w0, vec3 wd, vec3 apex, float haze) {
  vec3 p = ro + rd * t;
  if (p.y <= 0.0) return 0.0;
  vec2 q = p.xz / p.y;
  float u = length(q);
  if (u >= 1.0) return 0.0;
  float edge = beamEdge(p, uSoft);
  float r = p.y * uScale.x;
  float density = 1.0 / (1.0 + 40.0 * r * r);
  float start = smoothstep(uY0, uY0 + 0.04, p.y);
  float g = 1.0;
  if (uUseGobo > 0.5) g = textureLod(uGobo, q * 0.5 + 0.5, 3.0 * uBlur).r;
  vec3 w = w0 + wd * t;
  if (haze < 0.0) haze = hazeDensity(w);
  return edge * density * start * g * haze * hazePhase(dot(normalize(w - apex), normalize(cameraPosition - w)));
}

// Four-point Gauss-Legendre quadrature of a ray's samples over [a, b]: the integrand is a
// smooth bump across the cone, which four well-placed samples take as closely as fourteen
// jittered ones, without their grain. The haze, whose pattern is metres across, is read once
// in the middle: its noise is what costs a software renderer most.
float beamQuadrature(vec3 ro, vec3 rd, float a, float b, vec3 w0, vec3 wd, vec3 apex) {
  float m = 0.5 * (a + b);
  float h = 0.5 * (b - a);
  float haze = hazeDensity(w0 + wd * m);
  float s = 0.3478548451 * (beamSample(ro, rd, m - 0.8611363116 * h, w0, wd, apex, haze) + beamSample(ro, rd, m + 0.8611363116 * h, w0, wd, apex, haze))
          + 0.6521451549 * (beamSample(ro, rd, m - 0.3399810436 * h, w0, wd, apex, haze) + beamSample(ro, rd, m + 0.3399810436 * h, w0, wd, apex, haze));
  return s * h;
}

// The ray's light in closed form, the gobo read where its other factors are.
float beamClosedForm(vec3 ro, vec3 rd, float tA, float tB, vec3 w0, vec3 wd, vec3 apex) {
  vec3 at;
  float light = closedBeamLight(ro, rd, tA, tB, w0, wd, apex, uScale.x / uScale.y, uSoft, at);
  if (uUseGobo > 0.5 && at.y > 0.0) light *= textureLod(uGobo, (at.xz / at.y) * 0.5 + 0.5, 3.0 * uBlur).r;
  return light;
}

float jitter(vec2 p) {
  vec3 p3 = fract(p.xyx * 0.1031);
  p3 += dot(p3, p3.yzx + 33.33);
  return fract((p3.x + p3.y) * p3.z);
}

void main() {
  vec3 ro = uCam;
  vec3 toFace = vPos - ro;
  float faceDist = length(toFace);
  vec3 rd = toFace / faceDist;
  float tA, tB;
  if (!coneSpan(ro, rd, faceDist, uY0, vViewZ, tA, tB)) discard;

  // World positions are linear along the ray: one transform for its start, one for its step.
  vec3 wd = mat3(uModel) * rd;
  vec3 w0 = (uModel * vec4(ro, 1.0)).xyz;
  vec3 apex = (uModel * vec4(0.0, 0.0, 0.0, 1.0)).xyz;
  float integral;
  if (uClosedForm > 0.5) {
    integral = beamClosedForm(ro, rd, tA, tB, w0, wd, apex);
  } else if (uQuadrature > 0.5) {
    // A ray along the beam (long in metres) is split in two halves.
    if ((tB - tA) * length(wd) > 2.0) {
      float mid = 0.5 * (tA + tB);
      integral = beamQuadrature(ro, rd, tA, mid, w0, wd, apex) + beamQuadrature(ro, rd, mid, tB, w0, wd, apex);
    } else {
      integral = beamQuadrature(ro, rd, tA, tB, w0, wd, apex);
    }
  } else {
    int steps = min(uSteps, 32);
    float dt = (tB - tA) / float(steps);
    float j = jitter(gl_FragCoord.xy);
    float sum = 0.0;
    for (int i = 0; i < 32; i++) {
      if (i >= steps) break;
      sum += beamSample(ro, rd, tA + (float(i) + j) * dt, w0, wd, apex, -1.0);
    }
    integral = sum * dt;
  }
  float a = uIntensity * uHaze * integral * length(wd);
  a = uGlare * (1.0 - exp(-a / uGlare));
  gl_FragColor = vec4(uColor * a, 1.0);
}
`;

export class BeamMesh implements ClosedBeamSource {
  readonly mesh: THREE.Mesh<THREE.BufferGeometry, THREE.ShaderMaterial>;
  readonly halo: LensHalo;
  private visible = false;
  private readonly mid = new THREE.Vector3();
  private length = 1;
  private readonly inverse = new THREE.Matrix4();
  private readonly scratch = new THREE.Vector3();

  constructor(private readonly air: AirGlow | null, steps = 14) {
    // Shared with its halo.
    const light: HaloLight = { uColor: { value: new THREE.Color() }, uIntensity: { value: 0 }, uHaze: { value: 0 } };
    const material = additiveMaterial({
      uniforms: {
        ...hazeUniforms,
        ...beamDepthUniforms,
        ...light,
        uCam: { value: new THREE.Vector3() },
        uScale: { value: new THREE.Vector3(1, 1, 1) },
        uY0: { value: 0 },
        uGobo: { value: null },
        uUseGobo: { value: 0 },
        uBlur: { value: 0 },
        uSoft: { value: 0.25 },
        uGlare: { value: 1.5 },
        uSteps: { value: steps },
        uModel: { value: new THREE.Matrix4() },
        uQuadrature: beamQuadratureUniform,
        uClosedForm: beamClosedFormUniform,
      },
      vertexShader,
      fragmentShader,
      side: THREE.BackSide,
    });
    this.mesh = new THREE.Mesh(unitCone(1, 0.0001, 24), material);
    this.mesh.layers.set(BEAM_LAYER);
    this.mesh.renderOrder = 10;
    this.mesh.frustumCulled = false;
    this.mesh.visible = false;
    // Drawn by another view (the mirror floor) the depth buffer clips it instead.
    this.mesh.onBeforeRender = () => {
      material.depthTest = beamDepthUniforms.uDepthOn.value === 0;
    };
    this.halo = new LensHalo(light, 0.06, 0.12);
    this.mesh.userData.beam = this;
  }

  // What the closed form's batch reads.
  get lit(): boolean {
    return this.visible;
  }

  get matrix(): THREE.Matrix4 {
    return this.mesh.matrixWorld;
  }

  get color(): THREE.Color {
    return this.mesh.material.uniforms.uColor.value;
  }

  get strength(): number {
    const u = this.mesh.material.uniforms;
    return u.uIntensity.value * u.uHaze.value;
  }

  get lensAt(): number {
    return this.mesh.material.uniforms.uY0.value;
  }

  get soft(): number {
    return this.mesh.material.uniforms.uSoft.value;
  }

  get glare(): number {
    return this.mesh.material.uniforms.uGlare.value;
  }

  get hasGobo(): boolean {
    return this.mesh.material.uniforms.uUseGobo.value > 0.5;
  }

  // Places the cone: apex behind the lens so that the lens has the given radius.
  shape(origin: THREE.Vector3, direction: THREE.Vector3, halfAngleDeg: number, lensRadius: number, reach: number): void {
    const a = Math.tan((Math.max(0.3, halfAngleDeg) * Math.PI) / 180);
    const o = lensRadius / a;
    const s = o + Math.max(0.05, reach);
    this.mesh.position.copy(origin).addScaledVector(direction, -o);
    this.mesh.quaternion.setFromUnitVectors(UP, direction);
    this.mesh.scale.set(a * s, s, a * s);
    this.mesh.updateMatrixWorld();
    const u = this.mesh.material.uniforms;
    u.uY0.value = o / s;
    u.uModel.value.copy(this.mesh.matrixWorld);
    this.length = s - o;
    this.mid.copy(origin).addScaledVector(direction, this.length / 2);
    this.halo.setCenter(origin, direction, Math.max(0.12, 6 * lensRadius));
  }

  set(color: THREE.Color, intensity: number, haze: number, glareScale = 1): void {
    const u = this.mesh.material.uniforms;
    u.uColor.value.copy(color);
    u.uIntensity.value = intensity;
    u.uHaze.value = haze;
    u.uGlare.value = 1.5 * glareScale;
    this.visible = intensity > 0.002 && haze > 0.001;
    this.mesh.visible = this.visible && beamClosedFormUniform.value === 0;
    this.halo.mesh.visible = intensity > 0.002;
    if (this.visible) this.air?.add(color.r, color.g, color.b, intensity / 7, this.mid.x, this.mid.y, this.mid.z, 0.3 * this.length);
  }

  gobo(texture: THREE.Texture | null, blur: number): void {
    const u = this.mesh.material.uniforms;
    u.uGobo.value = texture;
    u.uUseGobo.value = texture ? 1 : 0;
    u.uBlur.value = blur;
    u.uSoft.value = 0.12 + 0.5 * blur;
    u.uSteps.value = texture ? 22 : 14;
  }

  updateCamera(camera: THREE.Camera): void {
    if (!this.mesh.visible) return;
    this.inverse.copy(this.mesh.matrixWorld).invert();
    this.scratch.setFromMatrixPosition(camera.matrixWorld).applyMatrix4(this.inverse);
    const u = this.mesh.material.uniforms;
    u.uCam.value.copy(this.scratch);
    u.uScale.value.copy(this.mesh.scale);
  }

  dispose(): void {
    this.mesh.removeFromParent();
    this.mesh.geometry.dispose();
    this.mesh.material.dispose();
    this.halo.dispose();
  }
}

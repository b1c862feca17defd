import * as THREE from "three";
import { HAZE_GLSL, hazeUniforms } from "./haze";
import { CLOSED_FORM_GLSL } from "./closedForm";
import { InstancedDraw } from "./instancedDraw";

// Every volumetric beam in closed form, in one instanced draw (the quality ladder's cheaper
// beams): each instance is a beam's cone with its colour, strength, soft edge and glare. The
// ray's light is the closed form of beamMesh.ts's, taken in the cone's own frame; the camera's
// place in that frame is found per vertex. A gobo cannot be read per instance: its beam is
// dimmed by what a gobo lets through on average instead.

// What a gobo lets through of an open beam, about (the plainer picture's stand-in for it).
export const GOBO_TRANSMISSION = 0.5;

const vertexShader = /* glsl */ `
attribute mat4 iModel;
attribute vec4 iColor;
attribute vec4 iShape;
varying vec3 vPos;
varying float vViewZ;
flat varying vec3 vCam;
flat varying vec4 vColor;
flat varying vec4 vShape;
flat varying mat3 vLinear;
flat varying vec3 vApex;
flat varying float vSlope;
void main() {
  vPos = position;
  vCam = (inverse(iModel) * vec4(cameraPosition, 1.0)).xyz;
  vColor = iColor;
  vShape = iShape;
  vLinear = mat3(iModel);
  vApex = iModel[3].xyz;
  vSlope = length(iModel[0].xyz) / length(iModel[1].xyz);
  vec4 mv = viewMatrix * iModel * vec4(position, 1.0);
  vViewZ = -mv.z;
  gl_Position = projectionMatrix * mv;
}
`;

const fragmentShader = /* glsl */ `
${HAZE_GLSL}
${CLOSED_FORM_GLSL}
uniform sampler2D uDepth;
uniform vec2 uDepthTexel;
uniform float uDepthOn;
uniform float uCameraNear;
uniform float uCameraFar;
varying vec3 vPos;
varying float vViewZ;
flat varying vec3 vCam;
flat varying vec4 vColor;
flat varying vec4 vShape;
flat varying mat3 vLinear;
flat varying vec3 vApex;
flat varying float vSlope;

float beamEdge(vec3 p, float soft) {
  if (p.y <= 0.0) return 0.0;
  return 1.0 - smoothstep(1.0 - soft, 1.0, length(p.xz) / p.y);
}

void main() {
  float y0 = vShape.x;
  float soft = vShape.y;
  vec3 ro = vCam;
  vec3 toFace = vPos - ro;
  float faceDist = length(toFace);
  vec3 rd = toFace / faceDist;
  float tA = 0.0;
  float tB = faceDist;
  if (abs(rd.y) < 1e-6) {
    if (ro.y < y0 || ro.y > 1.0) discard;
  } else {
    float t0 = (y0 - ro.y) / rd.y;
    float t1 = (1.0 - ro.y) / rd.y;
    tA = max(tA, min(t0, t1));
    tB = min(tB, max(t0, t1));
  }
  float qa = rd.x * rd.x + rd.z * rd.z - rd.y * rd.y;
  float qb = 2.0 * (ro.x * rd.x + ro.z * rd.z - ro.y * rd.y);
  float qc = ro.x * ro.x + ro.z * ro.z - ro.y * ro.y;
  float disc = qb * qb - 4.0 * qa * qc;
  if (qa > 1e-6 && disc > 0.0) {
    float s = sqrt(disc);
    tA = max(tA, (-qb - s) / (2.0 * qa));
    tB = min(tB, (-qb + s) / (2.0 * qa));
  }
  if (uDepthOn > 0.5) {
    float d = texture2D(uDepth, gl_FragCoord.xy * uDepthTexel).x;
    if (d < 1.0) {
      float z = d * 2.0 - 1.0;
      float viewZ = (2.0 * uCameraNear * uCameraFar) / (uCameraFar + uCameraNear - z * (uCameraFar - uCameraNear));
      tB = min(tB, faceDist * viewZ / max(vViewZ, 1e-5));
    }
  }
  if (tB <= tA) discard;

  vec3 wd = vLinear * rd;
  vec3 w0 = cameraPosition;
  vec3 e = w0 - vApex;
  float m = factorPoint(e, wd, tA, tB);
  float h = 0.38729833 * (tB - tA);
  float edge = (5.0 * beamEdge(ro + rd * max(tA, m - h), soft) + 8.0 * beamEdge(ro + rd * m, soft) + 5.0 * beamEdge(ro + rd * min(tB, m + h), soft)) / 18.0;
  vec3 w = w0 + wd * m;
  float phase = hazePhase(dot(normalize(w - vApex), normalize(cameraPosition - w)));
  float integral = pointLightIntegral(e, wd, 40.0 * vSlope * vSlope, tA, tB) * edge * vShape.w * hazeDensityOnce(w) * phase;
  float glare = vShape.z;
  float a = vColor.w * integral * length(wd);
  a = glare * (1.0 - exp(-a / glare));
  gl_FragColor = vec4(vColor.rgb * a, 1.0);
}
`;

// What one beam hands the batch each frame (a BeamMesh).
export interface ClosedBeamSource {
  // Lit and in haze: drawn.
  readonly lit: boolean;
  // The cone's frame: the unit cone x² + z² <= y² (y up to 1) to world space (wherever the
  // batch hangs).
  readonly matrix: THREE.Matrix4;
  readonly color: THREE.Color;
  // Intensity times haze.
  readonly strength: number;
  // Where the lens cuts the unit cone (0..1), the edge's softness, the glare's ceiling.
  readonly lensAt: number;
  readonly soft: number;
  readonly glare: number;
  readonly hasGobo: boolean;
}

const FIELDS = { iModel: 16, iColor: 4, iShape: 4 } as const;

export class ClosedBeams {
  private readonly draw: InstancedDraw<keyof typeof FIELDS>;

  constructor(layer: number, depth: Record<string, THREE.IUniform>) {
    const shape = new THREE.CylinderGeometry(1, 0.0001, 1, 24, 1, true);
    shape.translate(0, 0.5, 0);
    const material = new THREE.ShaderMaterial({
      uniforms: { ...hazeUniforms, ...depth },
      vertexShader,
      fragmentShader,
      blending: THREE.AdditiveBlending,
      transparent: true,
      depthWrite: false,
      side: THREE.BackSide,
    });
    this.draw = new InstancedDraw(shape, material, FIELDS);
    const mesh = this.draw.mesh;
    mesh.name = "beams in closed form";
    mesh.layers.set(layer);
    mesh.renderOrder = 10;
    // Drawn by another view (the mirror floor) the depth buffer clips them instead.
    mesh.onBeforeRender = () => {
      material.depthTest = depth.uDepthOn.value === 0;
    };
  }

  get mesh(): THREE.Mesh {
    return this.draw.mesh;
  }

  // Packs the lit beams of this frame.
  sync(sources: Iterable<ClosedBeamSource>): void {
    const layout = this.draw.layout;
    layout.begin();
    for (const beam of sources) {
      if (!beam.lit) continue;
      const i = layout.push();
      beam.matrix.toArray(layout.arrays.iModel, i * 16);
      layout.put("iColor", i, beam.color.r, beam.color.g, beam.color.b, beam.strength);
      layout.put("iShape", i, beam.lensAt, beam.soft, beam.glare, beam.hasGobo ? GOBO_TRANSMISSION : 1);
    }
    this.draw.commit();
  }

  dispose(): void {
    this.draw.dispose();
  }
}

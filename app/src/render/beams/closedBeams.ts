import * as THREE from "three";
import { HAZE_GLSL, hazeUniforms, setHazeFlat } from "./haze";
import { CONE_RAY_GLSL } from "./coneRay";
import { InstancedDraw, coneHull } from "./instancedDraw";
import { pushBeam, type BeamField, type InstanceLayout } from "./instanceLayout";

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
${CONE_RAY_GLSL}
varying vec3 vPos;
varying float vViewZ;
flat varying vec3 vCam;
flat varying vec4 vColor;
flat varying vec4 vShape;
flat varying mat3 vLinear;
flat varying vec3 vApex;
flat varying float vSlope;
void main() {
  vec3 ro = vCam;
  vec3 toFace = vPos - ro;
  float faceDist = length(toFace);
  vec3 rd = toFace / faceDist;
  float tA, tB;
  if (!coneSpan(ro, rd, faceDist, vShape.x, vViewZ, tA, tB)) discard;
  vec3 wd = vLinear * rd;
  vec3 at;
  float integral = closedBeamLight(ro, rd, tA, tB, cameraPosition, wd, vApex, vSlope, vShape.y, at) * vShape.w;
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

const FIELDS: Record<BeamField, number> = { iModel: 16, iColor: 4, iShape: 4 };

function writeBeam(layout: InstanceLayout<BeamField>, beam: ClosedBeamSource): void {
  if (!beam.lit) return;
  const i = pushBeam(layout, beam.matrix, beam.color, beam.strength);
  layout.put("iShape", i, beam.lensAt, beam.soft, beam.glare, beam.hasGobo ? GOBO_TRANSMISSION : 1);
}

export class ClosedBeams {
  private readonly draw: InstancedDraw<BeamField>;

  constructor(layer: number, depth: Record<string, THREE.IUniform>) {
    const look = { uniforms: { ...hazeUniforms, ...depth }, vertexShader, fragmentShader, side: THREE.BackSide };
    this.draw = new InstancedDraw("beams in closed form", coneHull(24), look, FIELDS, 10, coneHull(12));
    const mesh = this.draw.mesh;
    mesh.layers.set(layer);
    // Drawn by another view (the mirror floor) the depth buffer clips them instead.
    mesh.onBeforeRender = () => {
      mesh.material.depthTest = depth.uDepthOn.value === 0;
    };
  }

  get mesh(): THREE.Mesh {
    return this.draw.mesh;
  }

  // Fewer sides to each beam's hull (the cone is found per pixel all the same).
  setCoarse(coarse: boolean): void {
    this.draw.setCoarse(coarse);
  }

  // The haze taken as flat: no read of its pattern.
  setFlatHaze(flat: boolean): void {
    setHazeFlat(this.draw.mesh.material, flat);
  }

  // Packs the lit beams of this frame.
  sync(sources: Iterable<ClosedBeamSource>): void {
    this.draw.pack(sources, writeBeam);
  }

  dispose(): void {
    this.draw.dispose();
  }
}

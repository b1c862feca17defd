import * as THREE from "three";
import { HAZE_GLSL, hazeUniforms, setHazeFlat } from "./haze";
import { beamClosedFormUniform } from "./beamMesh";
import { InstancedDraw, unitCone } from "./instancedDraw";
import { pushBeam, type BeamField, type InstanceLayout } from "./instanceLayout";

// Every cheap surface beam of the stage (coneBeam.ts) in one instanced draw: the same shading,
// each cone's frame, size and light per instance. The shape is one open cylinder of unit
// radius and height that each instance widens into its cone.
//
// With the simpler beams a cone is drawn by its far side only, twice as bright, and reads the
// haze once between its two walls: half the pixels shaded and a quarter of the haze reads, the
// larger part of a frame for a rig of derbies and uplights. The far side, because a camera
// inside a cone sees only that side.

const vertexShader = /* glsl */ `
attribute mat4 iModel;
attribute vec4 iColor;
attribute vec3 iShape;
varying vec3 vWorld;
varying vec3 vNormal;
varying float vAlong;
varying float vRadius;
flat varying vec4 vColor;
flat varying vec3 vAxis;
void main() {
  float len = iShape.x;
  float start = iShape.y;
  float spread = iShape.z;
  float y = position.y * len;
  float r = start + spread * y;
  vAlong = position.y;
  vRadius = r;
  vec4 w = iModel * vec4(position.x * r, y, position.z * r, 1.0);
  vWorld = w.xyz;
  // The cone's side leans by its spread, as a cylinder geometry of those radii has it.
  vNormal = normalize(mat3(iModel) * normalize(vec3(position.x, -spread, position.z)));
  vColor = iColor;
  vAxis = normalize(mat3(iModel) * vec3(0.0, 1.0, 0.0));
  gl_Position = projectionMatrix * viewMatrix * w;
}
`;

const fragmentShader = /* glsl */ `
${HAZE_GLSL}
uniform float uClosedForm;
varying vec3 vWorld;
varying vec3 vNormal;
varying float vAlong;
varying float vRadius;
flat varying vec4 vColor;
flat varying vec3 vAxis;
void main() {
  vec3 toCam = normalize(cameraPosition - vWorld);
  float facing = abs(dot(normalize(vNormal), toCam));
  float edge = pow(facing, 2.2);
  float along = pow(max(1.0 - vAlong, 0.0), 1.7) * smoothstep(0.0, 0.05, vAlong);
  float a = vColor.w * edge * along;
  float inward = gl_FrontFacing ? -1.0 : 1.0;
  vec3 inside = vWorld + inward * toCam * vRadius * facing;
  if (uClosedForm > 0.5) a *= 2.0 * hazeDensityOnce(0.5 * (vWorld + inside));
  else a *= 0.5 * (hazeDensity(vWorld) + hazeDensity(inside));
  a *= hazePhase(dot(vAxis, toCam));
  gl_FragColor = vec4(vColor.rgb * a, 1.0);
}
`;

// What one cone hands the batch each frame (a ConeBeam).
export interface ConeSource {
  readonly shown: boolean;
  // The cone's own frame (its apex end at the origin, along +y) to world space.
  readonly matrix: THREE.Matrix4;
  readonly color: THREE.Color;
  // Intensity times haze.
  readonly strength: number;
  readonly length: number;
  readonly startRadius: number;
  readonly spread: number;
}

const FIELDS: Record<BeamField, number> = { iModel: 16, iColor: 4, iShape: 3 };

function writeCone(layout: InstanceLayout<BeamField>, cone: ConeSource): void {
  if (!cone.shown) return;
  const i = pushBeam(layout, cone.matrix, cone.color, cone.strength);
  layout.put("iShape", i, cone.length, cone.startRadius, cone.spread);
}

// Sides of a cone on the simplest rung. There the cones are a few pixels across and their edges
// fade out, so a hexagon reads as round; the rig's cones (most of them a derby's needles) cost
// the page's thread by the triangle: 12 sides took about 5 ms a frame more with 300 fixtures.
const COARSE_SIDES = 6;

export class ConeInstances {
  private readonly draw = new InstancedDraw("surface beams", unitCone(1, 1, 40), { uniforms: { ...hazeUniforms, uClosedForm: beamClosedFormUniform }, vertexShader, fragmentShader }, FIELDS, 10, unitCone(1, 1, COARSE_SIDES));

  get mesh(): THREE.Mesh {
    return this.draw.mesh;
  }

  // Set with the rung, before the programs it needs are compiled ahead (the side is part of one).
  setSimpler(simpler: boolean): void {
    const side = simpler ? THREE.BackSide : THREE.DoubleSide;
    const material = this.draw.mesh.material;
    if (material.side === side) return;
    material.side = side;
    material.needsUpdate = true;
  }

  setCoarse(coarse: boolean): void {
    this.draw.setCoarse(coarse);
  }

  // The haze taken as flat where the simpler beams read it once.
  setFlatHaze(flat: boolean): void {
    setHazeFlat(this.draw.mesh.material, flat);
  }

  sync(sources: Iterable<ConeSource>): void {
    this.draw.pack(sources, writeCone);
  }

  dispose(): void {
    this.draw.dispose();
  }
}

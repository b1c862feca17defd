import * as THREE from "three";
import { HAZE_GLSL, hazeUniforms } from "./haze";
import { InstancedDraw } from "./instancedDraw";

// Every cheap surface beam of the stage (coneBeam.ts) in one instanced draw: the same shading,
// each cone's frame, size and light per instance. The shape is one open cylinder of unit
// radius and height that each instance widens into its cone.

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
  a *= 0.5 * (hazeDensity(vWorld) + hazeDensity(inside));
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

const FIELDS = { iModel: 16, iColor: 4, iShape: 3 } as const;

export class ConeInstances {
  private readonly draw: InstancedDraw<keyof typeof FIELDS>;

  constructor() {
    const shape = new THREE.CylinderGeometry(1, 1, 1, 40, 1, true);
    shape.translate(0, 0.5, 0);
    const material = new THREE.ShaderMaterial({
      uniforms: { ...hazeUniforms },
      vertexShader,
      fragmentShader,
      blending: THREE.AdditiveBlending,
      transparent: true,
      depthWrite: false,
      side: THREE.DoubleSide,
    });
    this.draw = new InstancedDraw(shape, material, FIELDS);
    this.draw.mesh.name = "surface beams";
    this.draw.mesh.renderOrder = 10;
  }

  get mesh(): THREE.Mesh {
    return this.draw.mesh;
  }

  sync(sources: Iterable<ConeSource>): void {
    const layout = this.draw.layout;
    layout.begin();
    for (const cone of sources) {
      if (!cone.shown) continue;
      const i = layout.push();
      cone.matrix.toArray(layout.arrays.iModel, i * 16);
      layout.put("iColor", i, cone.color.r, cone.color.g, cone.color.b, cone.strength);
      layout.put("iShape", i, cone.length, cone.startRadius, cone.spread);
    }
    this.draw.commit();
  }

  dispose(): void {
    this.draw.dispose();
  }
}

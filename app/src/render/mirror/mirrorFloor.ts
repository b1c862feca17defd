import * as THREE from "three";
import { FullScreenQuad } from "three/examples/jsm/postprocessing/Pass.js";
import { BEAM_LAYER } from "../beams/beamMesh";
import { MATTE_ROUGHNESS, isPatched, mirrorUniforms, patchMaterial, type MirrorUniforms } from "./mirrorShader";
import { sampledSize } from "../targetSize";

// The glossy floor's reflection: before each drawn frame, the scene is drawn upside down
// below the floor into a half-size image, blurred twice more for rougher surfaces, and the
// floor materials (the room's floor, every dance floor) blend it into their specular light.
// Nothing is drawn while no glossy mirror material is in the scene.

const blurShader = {
  uniforms: { source: { value: null as THREE.Texture | null }, step: { value: new THREE.Vector2() } },
  vertexShader: /* glsl */ `
varying vec2 vUv;
void main() { vUv = uv; gl_Position = vec4(position.xy, 0.0, 1.0); }`,
  // A 9-tap Gaussian read between texels: five samples.
  fragmentShader: /* glsl */ `
uniform sampler2D source;
uniform vec2 step;
varying vec2 vUv;
void main() {
  vec4 sum = texture2D(source, vUv) * 0.2270270270;
  vec2 near = step * 1.3846153846;
  vec2 far = step * 3.2307692308;
  sum += (texture2D(source, vUv + near) + texture2D(source, vUv - near)) * 0.3162162162;
  sum += (texture2D(source, vUv + far) + texture2D(source, vUv - far)) * 0.0702702703;
  gl_FragColor = sum;
}`,
};

const REFLECT_Y = new THREE.Matrix4().makeScale(1, -1, 1);
const FLIP_X = new THREE.Matrix4().makeScale(-1, 1, 1);
const FLOOR = new THREE.Plane(new THREE.Vector3(0, 1, 0), 0);

const isMirrorMaterial = (material: THREE.Material): material is THREE.MeshStandardMaterial =>
  material.userData.mirrorFloor === true && material instanceof THREE.MeshStandardMaterial;

interface BeamUniforms {
  uCam: THREE.IUniform<THREE.Vector3>;
}

export class MirrorFloor {
  readonly uniforms: MirrorUniforms = mirrorUniforms();
  private readonly camera = new THREE.PerspectiveCamera();
  private readonly targets: THREE.WebGLRenderTarget[];
  private readonly blur = new THREE.ShaderMaterial({ ...blurShader, uniforms: THREE.UniformsUtils.clone(blurShader.uniforms), depthTest: false, depthWrite: false });
  private readonly quad = new FullScreenQuad(this.blur);
  private readonly size = new THREE.Vector2();
  private readonly scratch = { plane: new THREE.Plane(), clip: new THREE.Vector4(), q: new THREE.Vector4(), v: new THREE.Vector3(), inverse: new THREE.Matrix4() };
  /** How many reflections were drawn (tests and benchmarks read it). */
  passes = 0;

  constructor(
    private readonly scene: THREE.Scene,
    private readonly excluded: () => readonly THREE.Object3D[] = () => [],
  ) {
    const options = { type: THREE.HalfFloatType, minFilter: THREE.LinearFilter, magFilter: THREE.LinearFilter, depthBuffer: false };
    this.targets = [
      new THREE.WebGLRenderTarget(1, 1, { ...options, depthBuffer: true }),
      ...Array.from({ length: 4 }, () => new THREE.WebGLRenderTarget(1, 1, options)),
    ];
    this.camera.layers.enable(BEAM_LAYER);
    this.camera.matrixAutoUpdate = false;
    this.camera.matrixWorldAutoUpdate = false;
  }

  // Patches every mirror material of the scene (before the scene's shaders are compiled ahead,
  // so the patched floors compile with it); true when one of them is glossy enough to show a
  // reflection. Beams found on the way are collected for `render`.
  prepare(beams: THREE.Mesh[] = []): boolean {
    let glossy = false;
    this.scene.traverseVisible((object) => {
      const mesh = object as THREE.Mesh;
      if (!mesh.isMesh) return;
      if (mesh.layers.isEnabled(BEAM_LAYER) && beamUniforms(mesh)) beams.push(mesh);
      for (const material of materialsOf(mesh)) {
        if (!isMirrorMaterial(material)) continue;
        if (!isPatched(material)) patchMaterial(material, this.uniforms);
        if (material.roughness < MATTE_ROUGHNESS) glossy = true;
      }
    });
    return glossy;
  }

  // The mirror term off (below the highest quality, or with only matte floors).
  off(): void {
    this.uniforms.mirrorOn.value = 0;
  }

  // `size`: the picture's drawing size in pixels, which the floor's screen positions are read in.
  render(renderer: THREE.WebGLRenderer, camera: THREE.PerspectiveCamera, size: THREE.Vector2): void {
    const beams: THREE.Mesh[] = [];
    if (!this.prepare(beams)) return this.off();
    this.size.copy(size);
    this.resize();
    this.placeCamera(camera);

    // The scene upside down, without the lines, the editing marks and the floors themselves.
    const hidden: THREE.Object3D[] = [];
    for (const child of this.scene.children) if (child.visible && (child as THREE.Line).isLine) hidden.push(child);
    for (const object of this.excluded()) if (object.visible) hidden.push(object);
    for (const object of hidden) object.visible = false;
    const cameras = beams.map((mesh) => {
      const u = beamUniforms(mesh)!;
      const kept = u.uCam.value.clone();
      u.uCam.value.copy(this.v(this.camera.matrixWorld)).applyMatrix4(this.scratch.inverse.copy(mesh.matrixWorld).invert());
      return { u, kept };
    });
    // The floors discard themselves here, but a texture still bound to them while it is being
    // drawn into makes WebGL refuse their draws (a feedback loop), every frame.
    const u = this.uniforms;
    u.mirrorOn.value = 0;
    u.mirrorDiscard.value = 1;
    u.mirrorSharp.value = u.mirrorBlur1.value = u.mirrorBlur2.value = null;
    const target = renderer.getRenderTarget();
    const [sharp, first, second, third, fourth] = this.targets;
    renderer.setRenderTarget(sharp);
    renderer.clear();
    renderer.render(this.scene, this.camera);
    u.mirrorDiscard.value = 0;
    for (const object of hidden) object.visible = true;
    for (const { u, kept } of cameras) u.uCam.value.copy(kept);

    this.blurInto(renderer, sharp, first, 2 / first.width, 0);
    this.blurInto(renderer, first, second, 0, 2.2 / second.height);
    this.blurInto(renderer, second, third, 2 / third.width, 0);
    this.blurInto(renderer, third, fourth, 0, 2.2 / fourth.height);
    renderer.setRenderTarget(target);

    u.mirrorSharp.value = sharp.texture;
    u.mirrorBlur1.value = second.texture;
    u.mirrorBlur2.value = fourth.texture;
    u.mirrorSize.value.copy(this.size);
    // The camera's row that maps view positions to world height.
    const e = camera.matrixWorld.elements;
    u.mirrorHeightRow.value.set(e[1], e[5], e[9], e[13]);
    u.mirrorOn.value = 1;
    this.passes++;
  }

  // The floors' materials keep their patch: they go with the room or the object they belong to.
  dispose(): void {
    for (const target of this.targets) target.dispose();
    this.blur.dispose();
    this.quad.dispose();
  }

  private v(matrix: THREE.Matrix4): THREE.Vector3 {
    return this.scratch.v.setFromMatrixPosition(matrix);
  }

  private resize(): void {
    const w = Math.max(1, Math.round(this.size.x / 2));
    const h = Math.max(1, Math.round(this.size.y / 2));
    // The half-size image, then two blurs at a quarter and two at an eighth of the picture.
    const divisors = [1, 2, 2, 4, 4];
    this.targets.forEach((target, i) => {
      const [tw, th] = sampledSize(w / divisors[i], h / divisors[i]);
      if (target.width !== tw || target.height !== th) target.setSize(tw, th);
    });
  }

  // The camera's view reflected in the floor, flipped left to right so faces keep their
  // winding, with the floor as its near plane (an oblique clip plane) so that nothing below
  // the floor is drawn.
  private placeCamera(camera: THREE.PerspectiveCamera): void {
    const mirror = this.camera;
    mirror.near = camera.near;
    mirror.far = camera.far;
    mirror.matrixWorld.multiplyMatrices(REFLECT_Y, camera.matrixWorld);
    mirror.matrixWorldInverse.copy(mirror.matrixWorld).invert();
    mirror.projectionMatrix.copy(camera.projectionMatrix);

    const { plane, clip, q } = this.scratch;
    plane.copy(FLOOR).applyMatrix4(mirror.matrixWorldInverse);
    clip.set(plane.normal.x, plane.normal.y, plane.normal.z, plane.constant);
    const p = mirror.projectionMatrix.elements;
    q.set((Math.sign(clip.x) + p[8]) / p[0], (Math.sign(clip.y) + p[9]) / p[5], -1, (1 + p[10]) / p[14]);
    clip.multiplyScalar(2 / clip.dot(q));
    p[2] = clip.x;
    p[6] = clip.y;
    p[10] = clip.z + 1;
    p[14] = clip.w;
    mirror.projectionMatrix.premultiply(FLIP_X);
    mirror.projectionMatrixInverse.copy(mirror.projectionMatrix).invert();
  }

  private blurInto(renderer: THREE.WebGLRenderer, from: THREE.WebGLRenderTarget, to: THREE.WebGLRenderTarget, x: number, y: number): void {
    this.blur.uniforms.source.value = from.texture;
    this.blur.uniforms.step.value.set(x, y);
    renderer.setRenderTarget(to);
    this.quad.render(renderer);
  }
}

function materialsOf(mesh: THREE.Mesh): THREE.Material[] {
  return Array.isArray(mesh.material) ? mesh.material : [mesh.material];
}

function beamUniforms(mesh: THREE.Mesh): BeamUniforms | null {
  const u = (mesh.material as THREE.ShaderMaterial).uniforms as Partial<BeamUniforms> | undefined;
  return u?.uCam ? (u as BeamUniforms) : null;
}

import * as THREE from "three";
import { Pass } from "three/examples/jsm/postprocessing/Pass.js";
import { BEAM_LAYER, beamDepthUniforms } from "./beamMesh";
import { sampledSize } from "../targetSize";

// Draws the volumetric beams (layer 1) into a target of their own, possibly at reduced
// resolution, clipped against the scene's depth. Leaves the composer's buffers untouched.

export class BeamsPass extends Pass {
  readonly target: THREE.WebGLRenderTarget;
  scale = 1;
  private cssWidth = 1;
  private cssHeight = 1;
  private readonly clearColor = new THREE.Color();

  constructor(
    private readonly scene: THREE.Scene,
    private readonly camera: THREE.PerspectiveCamera,
    type: THREE.TextureDataType = THREE.HalfFloatType,
  ) {
    super();
    this.needsSwap = false;
    this.target = new THREE.WebGLRenderTarget(1, 1, { type, depthBuffer: false });
  }

  // Sized from the canvas's size in CSS pixels, not its drawing buffer.
  setCssSize(width: number, height: number): void {
    this.cssWidth = width;
    this.cssHeight = height;
    this.resizeTarget();
  }

  setScale(scale: number): void {
    this.scale = scale;
    this.resizeTarget();
  }

  override setSize(): void {
    // The composer passes drawing-buffer sizes; the target follows CSS pixels instead.
  }

  private resizeTarget(): void {
    const [w, h] = sampledSize(this.cssWidth * this.scale, this.cssHeight * this.scale);
    if (w !== this.target.width || h !== this.target.height) this.target.setSize(w, h);
  }

  render(renderer: THREE.WebGLRenderer, _writeBuffer: THREE.WebGLRenderTarget, readBuffer: THREE.WebGLRenderTarget): void {
    this.bindDepth(readBuffer);
    const layers = this.camera.layers.mask;
    const autoClear = renderer.autoClear;
    renderer.getClearColor(this.clearColor);
    const clearAlpha = renderer.getClearAlpha();
    const background = this.scene.background;
    this.scene.background = null;
    this.camera.layers.set(BEAM_LAYER);
    renderer.setRenderTarget(this.target);
    renderer.setClearColor(0x000000, 0);
    renderer.clear(true, false, false);
    renderer.autoClear = false;
    renderer.render(this.scene, this.camera);
    this.unbindDepth();
    this.scene.background = background;
    this.camera.layers.mask = layers;
    renderer.autoClear = autoClear;
    renderer.setClearColor(this.clearColor, clearAlpha);
  }

  // Runs `draw` with the scene's depth bound as this pass binds it (a beam's program drawn out
  // of a frame meets the same textures as in one).
  withSceneDepth(readBuffer: THREE.WebGLRenderTarget, draw: () => void): void {
    this.bindDepth(readBuffer);
    try {
      draw();
    } finally {
      this.unbindDepth();
    }
  }

  private bindDepth(readBuffer: THREE.WebGLRenderTarget): void {
    beamDepthUniforms.uDepth.value = readBuffer.depthTexture;
    beamDepthUniforms.uDepthTexel.value.set(1 / this.target.width, 1 / this.target.height);
    beamDepthUniforms.uDepthOn.value = 1;
    beamDepthUniforms.uCameraNear.value = this.camera.near;
    beamDepthUniforms.uCameraFar.value = this.camera.far;
  }

  private unbindDepth(): void {
    beamDepthUniforms.uDepth.value = null;
    beamDepthUniforms.uDepthOn.value = 0;
  }

  dispose(): void {
    this.target.dispose();
  }
}

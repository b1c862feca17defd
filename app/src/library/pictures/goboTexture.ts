// GoboTexture: the two textures a spot's beam and light use, recomposed only when
// the rounded gobo state changes (a spinning gobo at most once per whole degree).
import { CanvasTexture, ClampToEdgeWrapping, SRGBColorSpace } from "three";
import { composeGobo, goboKey, isOpenGobo, makeCanvas, type GoboState } from "./goboCanvas";
import { GOBO_SIZE } from "./gobos";

export class GoboTexture {
  readonly beam: CanvasTexture;
  readonly light: CanvasTexture;
  key = "";

  constructor(size = GOBO_SIZE) {
    this.beam = GoboTexture.texture(size);
    this.light = GoboTexture.texture(size);
  }

  private static texture(size: number): CanvasTexture {
    const texture = new CanvasTexture(makeCanvas(size) as HTMLCanvasElement);
    texture.colorSpace = SRGBColorSpace;
    texture.wrapS = ClampToEdgeWrapping;
    texture.wrapT = ClampToEdgeWrapping;
    return texture;
  }

  static isOpen(state: Pick<GoboState, "fixed" | "rotating">): boolean {
    return isOpenGobo(state);
  }

  /** Recomposes when the rounded state changed; returns whether it did. */
  update(state: GoboState): boolean {
    const key = goboKey(state);
    if (key === this.key) return false;
    this.key = key;
    composeGobo(state, this.beam.image as HTMLCanvasElement, this.light.image as HTMLCanvasElement);
    this.beam.needsUpdate = true;
    this.light.needsUpdate = true;
    return true;
  }

  dispose(): void {
    this.beam.dispose();
    this.light.dispose();
  }
}

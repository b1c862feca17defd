import * as THREE from "three";
import { TOTEM } from "../../show/layout/objectGeometry";
import { canvasTexture } from "../textures/pictures";
import { ModelKit, boxTruss } from "./modelKit";
import { TRUSS_FINISH, TRUSS_METAL, TRUSS_SECTION } from "./finishes";

// A truss totem: a base plate, a top plate and between them a bare truss or a cover sleeve.
// A covered totem glows in the colour of the light standing inside it: the sleeve's glow is
// an emissive picture, bright at the foot where the light is and fading toward the top.

const COVER = { white: 0xf2f2ee, black: 0x151518 } as const;
const GLOW_GAIN = { white: 1.5, black: 0.08 } as const;

type Cover = keyof typeof COVER;

// The glow picture: white at the foot through #e6e6e6 to #3a3a3a at the top, and, with a truss
// inside, its chords and zig-zag as shadows on the sleeve.
function sleevePictures(height: number, truss: boolean): { glow: THREE.Texture; shade: THREE.Texture } {
  const tall = Math.max(32, Math.round(160 * height));
  const lines = (g: CanvasRenderingContext2D, w: number, h: number, alpha: number) => {
    if (!truss) return;
    g.strokeStyle = `rgba(0,0,0,${alpha})`;
    g.lineWidth = 3;
    const left = w * 0.12;
    const right = w * 0.88;
    g.beginPath();
    g.moveTo(left, 0);
    g.lineTo(left, h);
    g.moveTo(right, 0);
    g.lineTo(right, h);
    const bay = Math.max(8, (w * 0.76) | 0);
    for (let y = 0, k = 0; y < h; y += bay, k++) {
      g.moveTo(k % 2 ? right : left, y);
      g.lineTo(k % 2 ? left : right, Math.min(h, y + bay));
    }
    g.stroke();
  };
  const glow = canvasTexture(64, tall, (g, w, h) => {
    const grad = g.createLinearGradient(0, h, 0, 0);
    grad.addColorStop(0, "#ffffff");
    grad.addColorStop(Math.min(0.5, 0.35 / height), "#e6e6e6");
    grad.addColorStop(1, "#3a3a3a");
    g.fillStyle = grad;
    g.fillRect(0, 0, w, h);
    lines(g, w, h, 0.55);
  });
  const shade = canvasTexture(64, tall, (g, w, h) => {
    g.fillStyle = "#ffffff";
    g.fillRect(0, 0, w, h);
    lines(g, w, h, 0.08);
  });
  return { glow, shade };
}

export class TotemVisual {
  readonly group = new THREE.Group();
  private readonly sleeve: THREE.Mesh<THREE.BufferGeometry, THREE.MeshStandardMaterial> | null = null;
  private readonly cover: Cover | null;
  private glowColor: [number, number, number] | null;

  constructor(height: number, cover: string, truss: boolean) {
    const kit = new ModelKit();
    const metal = TRUSS_FINISH;
    kit.box(0.6, TOTEM.base, 0.6, 0, 0, 0, TRUSS_METAL, metal);
    kit.box(TOTEM.topSize, TOTEM.topThickness, TOTEM.topSize, 0, height - TOTEM.topThickness, 0, TRUSS_METAL, metal);
    this.cover = cover === "white" || cover === "black" ? cover : null;
    const bottom = TOTEM.base;
    const top = height - TOTEM.topThickness;
    if (!this.cover) {
      boxTruss(kit, new THREE.Vector3(0, bottom, 0), new THREE.Vector3(0, top, 0), TRUSS_SECTION, TRUSS_METAL, metal);
    }
    kit.build(this.group);
    this.glowColor = this.cover ? [0, 0, 0] : null;
    if (this.cover) {
      const sleeveHeight = Math.max(0.01, top - bottom);
      const { glow, shade } = sleevePictures(sleeveHeight, truss);
      const material = new THREE.MeshStandardMaterial({
        color: COVER[this.cover],
        roughness: 0.92,
        map: shade,
        emissive: 0x000000,
        emissiveMap: glow,
      });
      const geometry = new THREE.BoxGeometry(TOTEM.cover, sleeveHeight, TOTEM.cover);
      // The ends are closed by the plates; the sleeve's picture runs up its sides.
      const sleeve = new THREE.Mesh(geometry, material);
      sleeve.position.y = bottom + sleeveHeight / 2;
      this.sleeve = sleeve;
      this.group.add(sleeve);
    }
  }

  get pickables(): THREE.Object3D[] {
    return this.group.children;
  }

  // The cover's glow colour, or null for a bare truss.
  get glow(): [number, number, number] | null {
    return this.glowColor;
  }

  setGlow(c: readonly [number, number, number]): void {
    if (!this.sleeve || !this.cover || !this.glowColor) return;
    const gain = GLOW_GAIN[this.cover];
    this.glowColor[0] = c[0];
    this.glowColor[1] = c[1];
    this.glowColor[2] = c[2];
    this.sleeve.material.emissive.setRGB(c[0] * gain, c[1] * gain, c[2] * gain);
  }

  dispose(): void {
    this.group.removeFromParent();
  }
}

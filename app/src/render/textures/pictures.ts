import * as THREE from "three";

// Small pictures painted once for the visuals: the round sprite of a beam's dot, a derby's
// lenslet grid, a coin uplight's ripple lens and a totem cover's glow.

export function canvasTexture(width: number, height: number, paint: (g: CanvasRenderingContext2D, w: number, h: number) => void): THREE.CanvasTexture {
  const canvas = document.createElement("canvas");
  canvas.width = width;
  canvas.height = height;
  const g = canvas.getContext("2d");
  if (g) paint(g, width, height);
  const texture = new THREE.CanvasTexture(canvas);
  texture.colorSpace = THREE.SRGBColorSpace;
  return texture;
}

// Opaque white at the centre, 0.8 at 45 % of the radius, clear at the rim.
export const dotSprite = (): THREE.Texture =>
  canvasTexture(32, 32, (g, w) => {
    const r = w / 2;
    const grad = g.createRadialGradient(r, r, 0, r, r, r);
    grad.addColorStop(0, "rgba(255,255,255,1)");
    grad.addColorStop(0.45, "rgba(255,255,255,0.8)");
    grad.addColorStop(1, "rgba(255,255,255,0)");
    g.fillStyle = grad;
    g.fillRect(0, 0, w, w);
  });

// A grid of lenslets: cells of 32 pixels on a dark ground, each a radial gradient inset by 3.
export const lensletGrid = (columns: number, rows: number): THREE.Texture =>
  canvasTexture(32 * columns, 32 * rows, (g, w, h) => {
    g.fillStyle = "#1a1a1a";
    g.fillRect(0, 0, w, h);
    for (let c = 0; c < columns; c++) {
      for (let r = 0; r < rows; r++) {
        const cx = c * 32 + 16;
        const cy = r * 32 + 16;
        const grad = g.createRadialGradient(cx, cy, 0, cx, cy, 13);
        grad.addColorStop(0, "#ffffff");
        grad.addColorStop(1, "#8a8a8a");
        g.fillStyle = grad;
        g.beginPath();
        g.arc(cx, cy, 13, 0, Math.PI * 2);
        g.fill();
      }
    }
  });

// A coin light's lens: rings of cos(2π × 11 r) over a grey glass.
export const rippleLens = (): THREE.Texture =>
  canvasTexture(128, 128, (g, w) => {
    const image = g.createImageData(w, w);
    for (let y = 0; y < w; y++) {
      for (let x = 0; x < w; x++) {
        const r = Math.hypot(x - w / 2 + 0.5, y - w / 2 + 0.5) / (w / 2);
        const v = Math.round(200 + 55 * Math.cos(2 * Math.PI * 11 * r));
        const i = (y * w + x) * 4;
        image.data[i] = image.data[i + 1] = image.data[i + 2] = Math.max(0, Math.min(255, v));
        image.data[i + 3] = 255;
      }
    }
    g.putImageData(image, 0, 0);
  });

import * as THREE from "three";
import type { V3 } from "./aimHost";

// Labelled pins over the stage (the places a user can point heads at with one click): one
// button per pin, moved onto its point whenever the camera or the frame changes.

export interface StagePin {
  id: string;
  label: string;
  point: V3;
}

export class StagePins {
  onPin: (id: string) => void = () => {};
  private readonly layer: HTMLDivElement;
  private pins: StagePin[] = [];
  private key = "";
  private readonly buttons = new Map<string, HTMLButtonElement>();

  constructor(
    private readonly canvas: HTMLCanvasElement,
    private readonly camera: THREE.Camera,
  ) {
    this.layer = document.createElement("div");
    this.layer.className = "stage-pins";
    Object.assign(this.layer.style, { position: "absolute", inset: "0", pointerEvents: "none", zIndex: "2" });
    canvas.parentElement?.appendChild(this.layer);
  }

  set(pins: readonly StagePin[], enabled: boolean): void {
    this.pins = pins.map((p) => ({ ...p, point: [...p.point] as V3 }));
    const key = JSON.stringify(pins.map((p) => [p.id, p.label]));
    if (key !== this.key) {
      this.key = key;
      this.layer.replaceChildren();
      this.buttons.clear();
      for (const pin of pins) {
        const button = document.createElement("button");
        button.type = "button";
        button.className = "stage-pin";
        button.style.position = "absolute";
        button.style.pointerEvents = "auto";
        button.style.transform = "translate(-50%, -50%)";
        const dot = document.createElement("span");
        dot.className = "stage-pin-dot";
        const label = document.createElement("span");
        label.className = "stage-pin-label";
        label.textContent = pin.label;
        button.append(dot, label);
        button.addEventListener("click", () => this.onPin(pin.id));
        this.layer.appendChild(button);
        this.buttons.set(pin.id, button);
      }
    }
    for (const button of this.buttons.values()) button.disabled = !enabled;
    this.place();
  }

  // Puts each pin on its projected point; a pin whose point lies outside the view hides.
  place(): void {
    if (this.pins.length === 0) return;
    const rect = this.canvas.getBoundingClientRect();
    const v = new THREE.Vector3();
    for (const pin of this.pins) {
      const button = this.buttons.get(pin.id);
      if (!button) continue;
      v.set(...pin.point).project(this.camera);
      const inView = v.z < 1 && Math.abs(v.x) <= 1 && Math.abs(v.y) <= 1;
      button.hidden = !inView;
      if (!inView) continue;
      button.style.left = `${((v.x + 1) / 2) * rect.width}px`;
      button.style.top = `${((1 - v.y) / 2) * rect.height}px`;
    }
  }

  dispose(): void {
    this.layer.remove();
    this.buttons.clear();
  }
}

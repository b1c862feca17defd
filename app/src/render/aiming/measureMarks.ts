import * as THREE from "three";
import type { V3 } from "./aimHost";
import { toolsTopBelow } from "./toolsBelow";

// Measure lines on the stage with their length chips, and the chip of the selection: each
// line drawn over a dark halo with short end ticks; chips kept inside the frame, below the
// room chip, and slid along (then across) their line when they would cover another.

export interface MeasureMark {
  from: V3;
  to: V3;
  label: string;
}

export interface MeasureChip {
  name: string;
  detail: string | null;
  at: V3;
}

const LINE_COLOR = 0xb7d8f4;
const HALO_COLOR = 0x05080d;
const TICK_M = 0.1;
const EDGE_PX = 6;
const CLEAR_PX = 3;
const RAISE_PX = 22;

interface Rect {
  left: number;
  top: number;
  right: number;
  bottom: number;
}
const overlaps = (a: Rect, b: Rect, clear = 0) => a.left < b.right + clear && b.left < a.right + clear && a.top < b.bottom + clear && b.top < a.bottom + clear;

// The tick across a mark's end: horizontal across a floor line, vertical along a raised one.
function tickAxis(from: V3, to: V3): THREE.Vector3 {
  const d = new THREE.Vector3(to[0] - from[0], to[1] - from[1], to[2] - from[2]);
  if (d.lengthSq() < 1e-12) return new THREE.Vector3(1, 0, 0);
  d.normalize();
  if (Math.abs(d.y) > 0.7) return new THREE.Vector3(1, 0, 0);
  const floor = Math.abs(from[1]) < 0.05 && Math.abs(to[1]) < 0.05;
  return floor ? new THREE.Vector3(-d.z, 0, d.x).normalize() : new THREE.Vector3(0, 1, 0);
}

export class MeasureMarks {
  private readonly group = new THREE.Group();
  private readonly line = new THREE.LineBasicMaterial({ color: LINE_COLOR, depthTest: false, depthWrite: false, transparent: true, toneMapped: false });
  private readonly halo = new THREE.LineBasicMaterial({ color: HALO_COLOR, opacity: 0.7, depthTest: false, depthWrite: false, transparent: true, toneMapped: false });
  private readonly layer: HTMLDivElement;
  private marks: MeasureMark[] = [];
  private chip: MeasureChip | null = null;

  constructor(
    parent: THREE.Object3D,
    private readonly canvas: HTMLCanvasElement,
    private readonly camera: THREE.Camera,
  ) {
    this.group.renderOrder = 11;
    parent.add(this.group);
    this.layer = document.createElement("div");
    this.layer.className = "stage-measures";
    Object.assign(this.layer.style, { position: "absolute", inset: "0", pointerEvents: "none", zIndex: "2" });
    canvas.parentElement?.appendChild(this.layer);
  }

  set(marks: readonly MeasureMark[], chip: MeasureChip | null): void {
    this.marks = marks.map((m) => ({ ...m }));
    this.chip = chip;
    this.clearLines();
    const points: THREE.Vector3[] = [];
    for (const m of marks) {
      const a = new THREE.Vector3(...m.from);
      const b = new THREE.Vector3(...m.to);
      const t = tickAxis(m.from, m.to).multiplyScalar(TICK_M);
      points.push(a, b, a.clone().add(t), a.clone().sub(t), b.clone().add(t), b.clone().sub(t));
    }
    if (points.length) {
      const geometry = new THREE.BufferGeometry().setFromPoints(points);
      const halo = new THREE.LineSegments(geometry, this.halo);
      const line = new THREE.LineSegments(geometry, this.line);
      halo.renderOrder = 11;
      line.renderOrder = 12;
      halo.frustumCulled = line.frustumCulled = false;
      this.group.add(halo, line);
    }
    this.layer.replaceChildren();
    for (const m of marks) {
      const el = document.createElement("div");
      el.className = "measure-chip";
      el.textContent = m.label;
      el.style.position = "absolute";
      this.layer.appendChild(el);
    }
    if (chip) {
      const el = document.createElement("div");
      el.className = "measure-chip sel";
      el.style.position = "absolute";
      el.append(Object.assign(document.createElement("b"), { textContent: chip.name }));
      if (chip.detail) el.append(` · ${chip.detail}`);
      this.layer.appendChild(el);
    }
    this.place();
  }

  // Moves the chips onto their marks (after the camera or the frame changed).
  place(): void {
    const chips = [...this.layer.children] as HTMLElement[];
    if (chips.length === 0) return;
    const rect = this.canvas.getBoundingClientRect();
    const toolsTop = toolsTopBelow(this.canvas, rect);
    const roomChip = this.canvas.ownerDocument.querySelector(".measure-room-chip")?.getBoundingClientRect();
    const bottomEdge = (toolsTop !== null ? Math.min(rect.height, toolsTop) : rect.height) - EDGE_PX;
    const screen = (p: V3) => {
      const v = new THREE.Vector3(...p).project(this.camera);
      return { x: ((v.x + 1) / 2) * rect.width, y: ((1 - v.y) / 2) * rect.height, behind: v.z > 1 };
    };
    const taken: Rect[] = [];
    if (roomChip) taken.push({ left: roomChip.left - rect.left, top: roomChip.top - rect.top, right: roomChip.right - rect.left, bottom: roomChip.bottom - rect.top });
    const items = this.marks.map((m) => {
      const a = screen(m.from);
      const b = screen(m.to);
      const at = screen([(m.from[0] + m.to[0]) / 2, (m.from[1] + m.to[1]) / 2, (m.from[2] + m.to[2]) / 2]);
      const dx = b.x - a.x;
      const dy = b.y - a.y;
      const l = Math.hypot(dx, dy) || 1;
      return { at, dir: { x: dx / l, y: dy / l } };
    });
    if (this.chip) {
      const at = screen(this.chip.at);
      items.push({ at: { ...at, y: at.y - RAISE_PX }, dir: { x: 1, y: 0 } });
    }
    chips.forEach((el, i) => {
      const { at, dir } = items[i];
      const w = el.offsetWidth;
      const h = el.offsetHeight;
      const off = at.behind || at.x < 0 || at.x > rect.width || at.y < 0 || at.y > rect.height;
      el.hidden = off;
      if (off) return;
      const clamp = (x: number, y: number): Rect => {
        const left = Math.min(Math.max(x - w / 2, EDGE_PX), rect.width - EDGE_PX - w);
        const top = Math.min(Math.max(y - h / 2, EDGE_PX), bottomEdge - h);
        return { left, top, right: left + w, bottom: top + h };
      };
      let box = clamp(at.x, at.y);
      if (roomChip && overlaps(box, taken[0])) box = clamp(at.x, taken[0].bottom + h / 2 + CLEAR_PX);
      const free = (r: Rect) => !taken.some((t) => overlaps(r, t, CLEAR_PX));
      if (!free(box)) {
        const tries: Rect[] = [];
        const cx = (box.left + box.right) / 2;
        const cy = (box.top + box.bottom) / 2;
        const step = Math.max(w, h);
        for (let k = 1; k <= 6; k++) for (const s of [1, -1]) tries.push(clamp(cx + s * k * step * dir.x, cy + s * k * step * dir.y));
        for (let k = 1; k <= 4; k++) for (const s of [1, -1]) tries.push(clamp(cx - s * k * h * dir.y, cy + s * k * h * dir.x));
        box = tries.find(free) ?? box;
      }
      taken.push(box);
      el.style.left = `${box.left}px`;
      el.style.top = `${box.top}px`;
    });
  }

  drawn(): { labels: string[]; chip: string | null } {
    return { labels: this.marks.map((m) => m.label), chip: this.chip ? [this.chip.name, this.chip.detail].filter(Boolean).join(" · ") : null };
  }

  private clearLines(): void {
    for (const child of [...this.group.children]) {
      child.removeFromParent();
      (child as THREE.LineSegments).geometry.dispose();
    }
  }

  dispose(): void {
    this.clearLines();
    this.group.removeFromParent();
    this.line.dispose();
    this.halo.dispose();
    this.layer.remove();
  }
}

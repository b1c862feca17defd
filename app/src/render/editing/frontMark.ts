import * as THREE from "three";
import { bodyBox } from "../camera/outlines";
import type { EditLight } from "./editCallbacks";

// The mark at a selected fixture's foot in rotate mode: a fan pointing to the fixture's front
// and, for a light that pans, an arc with an arrowhead showing the way pan moves.

export interface FrontMarkState {
  visible: boolean;
  front: [number, number];
  pan: number;
}

const COLOR = 0x15b8e8;
const ARC_COLOR = 0xb7d8f4;
const STRIPS = 16;
const FAN_ROOT_HALF_M = 0.07;
const FAN_LENGTH_M = 1.1;
const FAN_SPREAD_DEG = 26;
const ARC_FROM_DEG = 18;
const ARC_TO_DEG = 115;
const ARC_WIDTH_M = 0.07;

const onTop = (opacity: number, color: number) =>
  new THREE.MeshBasicMaterial({ color, transparent: true, opacity, depthTest: false, depthWrite: false, toneMapped: false, side: THREE.DoubleSide, vertexColors: true });

// A flat fan along +z in the xz plane, fading toward its sides.
function fanGeometry(): THREE.BufferGeometry {
  const positions: number[] = [];
  const colors: number[] = [];
  const spread = (FAN_SPREAD_DEG * Math.PI) / 180;
  for (let i = 0; i <= STRIPS; i++) {
    const u = i / STRIPS - 0.5;
    const a = u * spread;
    const fade = 1 - Math.abs(u) * 2;
    positions.push(u * 2 * FAN_ROOT_HALF_M, 0, 0, Math.sin(a) * FAN_LENGTH_M + u * 2 * FAN_ROOT_HALF_M, 0, Math.cos(a) * FAN_LENGTH_M);
    colors.push(fade, fade, fade, fade * 0.6, fade * 0.6, fade * 0.6);
  }
  const index: number[] = [];
  for (let i = 0; i < STRIPS; i++) index.push(2 * i, 2 * i + 1, 2 * i + 2, 2 * i + 1, 2 * i + 3, 2 * i + 2);
  const g = new THREE.BufferGeometry();
  g.setAttribute("position", new THREE.Float32BufferAttribute(positions, 3));
  g.setAttribute("color", new THREE.Float32BufferAttribute(colors, 3));
  g.setIndex(index);
  return g;
}

// An arc around the foot from 18° to 115°, brighter toward its end, with an arrowhead.
function arcGeometry(radius: number): THREE.BufferGeometry {
  const positions: number[] = [];
  const colors: number[] = [];
  const steps = 24;
  for (let i = 0; i <= steps; i++) {
    const t = i / steps;
    const a = ((ARC_FROM_DEG + (ARC_TO_DEG - ARC_FROM_DEG) * t) * Math.PI) / 180;
    const level = 0.1 + 0.85 * t;
    for (const r of [radius, radius + ARC_WIDTH_M]) {
      positions.push(Math.sin(a) * r, 0, Math.cos(a) * r);
      colors.push(level, level, level);
    }
  }
  const index: number[] = [];
  for (let i = 0; i < steps; i++) index.push(2 * i, 2 * i + 1, 2 * i + 2, 2 * i + 1, 2 * i + 3, 2 * i + 2);
  // The arrowhead past the arc's end.
  const end = (ARC_TO_DEG * Math.PI) / 180;
  const tip = ((ARC_TO_DEG + 12) * Math.PI) / 180;
  const base = positions.length / 3;
  const mid = radius + ARC_WIDTH_M / 2;
  positions.push(Math.sin(end) * (mid - 0.08), 0, Math.cos(end) * (mid - 0.08), Math.sin(end) * (mid + 0.08), 0, Math.cos(end) * (mid + 0.08), Math.sin(tip) * mid, 0, Math.cos(tip) * mid);
  colors.push(0.95, 0.95, 0.95, 0.95, 0.95, 0.95, 0.95, 0.95, 0.95);
  index.push(base, base + 1, base + 2);
  const g = new THREE.BufferGeometry();
  g.setAttribute("position", new THREE.Float32BufferAttribute(positions, 3));
  g.setAttribute("color", new THREE.Float32BufferAttribute(colors, 3));
  g.setIndex(index);
  return g;
}

export class FrontMark {
  private readonly group = new THREE.Group();
  private readonly fan = new THREE.Mesh(fanGeometry(), onTop(0.5, COLOR));
  private arc: THREE.Mesh | null = null;
  private arcFor: { radius: number; sense: number } | null = null;
  private readonly arcMaterial = onTop(1, ARC_COLOR);
  private readonly box = new THREE.Box3();
  private current: FrontMarkState = { visible: false, front: [0, 1], pan: 0 };

  constructor(parent: THREE.Object3D) {
    this.group.visible = false;
    this.group.renderOrder = 12;
    this.fan.renderOrder = 12;
    this.group.add(this.fan);
    parent.add(this.group);
  }

  follow(light: EditLight | null): void {
    if (!light) {
      this.group.visible = false;
      this.current = { visible: false, front: [0, 1], pan: 0 };
      return;
    }
    const root = light.visual.root;
    root.updateWorldMatrix(true, true);
    const box = bodyBox(root, this.box);
    const origin = root.getWorldPosition(new THREE.Vector3());
    const forward = new THREE.Vector3(0, 0, 1).transformDirection(root.matrixWorld);
    forward.y = 0;
    if (forward.lengthSq() < 1e-9) forward.set(0, 0, 1);
    forward.normalize();
    const size = box.isEmpty() ? new THREE.Vector3(0.3, 0.3, 0.3) : box.getSize(new THREE.Vector3());
    const footprint = Math.max(size.x, size.z) / 2;
    const foot = box.isEmpty() ? origin.y : box.min.y;
    this.group.position.set(origin.x, foot + 0.01, origin.z);
    this.group.rotation.set(0, Math.atan2(forward.x, forward.z), 0);
    this.fan.position.set(0, 0, footprint);
    const sense = Math.sign(light.visual.panSense ?? 0);
    this.fitArc(sense === 0 ? null : { radius: footprint + 0.08, sense });
    this.group.visible = true;
    this.current = { visible: true, front: [forward.x, forward.z], pan: sense };
  }

  private fitArc(want: { radius: number; sense: number } | null): void {
    if (want && this.arcFor && Math.abs(this.arcFor.radius - want.radius) < 1e-3 && this.arcFor.sense === want.sense) return;
    if (this.arc) {
      this.arc.removeFromParent();
      this.arc.geometry.dispose();
      this.arc = null;
    }
    this.arcFor = want;
    if (!want) return;
    this.arc = new THREE.Mesh(arcGeometry(want.radius), this.arcMaterial);
    this.arc.renderOrder = 12;
    // Mirrored for a light whose pan runs the other way.
    this.arc.scale.x = want.sense;
    this.group.add(this.arc);
  }

  state(): FrontMarkState {
    return { ...this.current, front: [...this.current.front] };
  }

  dispose(): void {
    this.fitArc(null);
    this.group.removeFromParent();
    this.fan.geometry.dispose();
    this.fan.material.dispose();
    this.arcMaterial.dispose();
  }
}

import * as THREE from "three";
import type { RoomBox } from "../../show/space";
import { OTHER_COLOR } from "./aimHost";

// Faint lines on the floor at every whole metre, to judge distances while aiming.

const MAX_HALF_M = 30;

export class PointGrid {
  private readonly lines = new THREE.LineSegments(
    new THREE.BufferGeometry(),
    new THREE.LineBasicMaterial({ color: OTHER_COLOR, opacity: 0.13, transparent: true, depthWrite: false, toneMapped: false }),
  );
  private fitted: RoomBox | null = null;

  constructor(parent: THREE.Object3D) {
    this.lines.visible = false;
    this.lines.renderOrder = 4;
    this.lines.frustumCulled = false;
    parent.add(this.lines);
  }

  set(on: boolean, room: RoomBox | null): void {
    if (on && room && room !== this.fitted) this.fit(room);
    this.lines.visible = on;
  }

  get shown(): boolean {
    return this.lines.visible;
  }

  private fit(room: RoomBox): void {
    this.fitted = room;
    const half = Math.min(Number.isFinite(room.halfWidth) ? room.halfWidth : MAX_HALF_M, MAX_HALF_M);
    const back = Math.max(room.backZ, -MAX_HALF_M);
    const front = Math.min(Number.isFinite(room.frontZ) ? room.frontZ : MAX_HALF_M, MAX_HALF_M);
    const y = 0.025;
    const p: number[] = [];
    for (let x = Math.ceil(-half); x <= half; x++) p.push(x, y, back, x, y, front);
    for (let z = Math.ceil(back); z <= front; z++) p.push(-half, y, z, half, y, z);
    this.lines.geometry.dispose();
    this.lines.geometry = new THREE.BufferGeometry().setAttribute("position", new THREE.Float32BufferAttribute(p, 3));
  }

  dispose(): void {
    this.lines.removeFromParent();
    this.lines.geometry.dispose();
    this.lines.material.dispose();
  }
}

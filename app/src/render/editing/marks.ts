import * as THREE from "three";
import type { V3 } from "./editCallbacks";

// Small overlays of the editing tools, drawn on top of the scene: the ring that shows where a
// click would place, the snap guides, and the centre lines on the floor.

export const PLACE_COLOR = 0x15b8e8;
export const GUIDE_COLOR = 0xe1b75b;
export const CENTER_LINE_COLOR = 0xb7d8f4;

const onTop = <M extends THREE.Material>(m: M): M => {
  m.depthTest = false;
  m.depthWrite = false;
  m.transparent = true;
  m.toneMapped = false;
  return m;
};

export class PlaceMark {
  readonly mesh = new THREE.Mesh(
    new THREE.RingGeometry(0.25, 0.32, 48),
    onTop(new THREE.MeshBasicMaterial({ color: PLACE_COLOR, opacity: 0.9, side: THREE.DoubleSide })),
  );
  private readonly up = new THREE.Vector3(0, 0, 1);

  constructor(parent: THREE.Object3D) {
    this.mesh.visible = false;
    this.mesh.renderOrder = 15;
    parent.add(this.mesh);
  }

  // Lies on the surface, 0.01 m off it.
  show(point: V3, normal: V3): void {
    const n = new THREE.Vector3(...normal).normalize();
    this.mesh.quaternion.setFromUnitVectors(this.up, n);
    this.mesh.position.set(...point).addScaledVector(n, 0.01);
    this.mesh.visible = true;
  }

  hide(): void {
    this.mesh.visible = false;
  }

  dispose(): void {
    this.mesh.removeFromParent();
    this.mesh.geometry.dispose();
    this.mesh.material.dispose();
  }
}

// Up to three snap guides.
export class SnapGuides {
  private readonly lines: THREE.Line[] = [];
  private readonly material = onTop(new THREE.LineBasicMaterial({ color: GUIDE_COLOR }));

  constructor(parent: THREE.Object3D) {
    for (let i = 0; i < 3; i++) {
      const geometry = new THREE.BufferGeometry().setAttribute("position", new THREE.Float32BufferAttribute(new Float32Array(6), 3));
      const line = new THREE.Line(geometry, this.material);
      line.visible = false;
      line.renderOrder = 16;
      line.frustumCulled = false;
      this.lines.push(line);
      parent.add(line);
    }
  }

  set(guides: readonly { from: V3; to: V3 }[]): void {
    this.lines.forEach((line, i) => {
      const g = guides[i];
      line.visible = g !== undefined;
      if (!g) return;
      const attr = line.geometry.getAttribute("position") as THREE.BufferAttribute;
      attr.setXYZ(0, ...g.from);
      attr.setXYZ(1, ...g.to);
      attr.needsUpdate = true;
    });
  }

  get shown(): number {
    return this.lines.filter((l) => l.visible).length;
  }

  dispose(): void {
    for (const line of this.lines) {
      line.removeFromParent();
      line.geometry.dispose();
    }
    this.material.dispose();
  }
}

// Two floor lines along x = 0 and z = 0 across the room.
export class CenterLines {
  readonly group = new THREE.Group();
  private readonly material = onTop(new THREE.LineBasicMaterial({ color: CENTER_LINE_COLOR, opacity: 0.6 }));

  constructor(parent: THREE.Object3D) {
    this.group.visible = false;
    this.group.renderOrder = 5;
    parent.add(this.group);
  }

  fit(halfWidth: number, backZ: number, frontZ: number): void {
    for (const child of [...this.group.children]) {
      child.removeFromParent();
      (child as THREE.Line).geometry.dispose();
    }
    const line = (a: V3, b: V3) => {
      const l = new THREE.Line(new THREE.BufferGeometry().setFromPoints([new THREE.Vector3(...a), new THREE.Vector3(...b)]), this.material);
      l.renderOrder = 5;
      this.group.add(l);
    };
    line([0, 0.005, backZ], [0, 0.005, frontZ]);
    line([-halfWidth, 0.005, 0], [halfWidth, 0.005, 0]);
  }

  set visible(on: boolean) {
    this.group.visible = on;
  }

  get visible(): boolean {
    return this.group.visible;
  }

  dispose(): void {
    this.fit(0, 0, 0);
    for (const child of [...this.group.children]) (child as THREE.Line).geometry.dispose();
    this.group.removeFromParent();
    this.material.dispose();
  }
}

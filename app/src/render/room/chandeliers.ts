import * as THREE from "three";
import type { ChandelierSpec, RoomBox } from "../../show/space";
import { MeshBuilder, placed } from "./meshBuilder";

// Chandeliers hanging from a flat ceiling: one unlit, vertex-coloured mesh for all of them,
// its grey level following the room light.

const METAL = new THREE.Color(0.32, 0.22, 0.1).multiplyScalar(0.35);
const BRASS = new THREE.Color(1, 0.85, 0.65).multiplyScalar(0.7);
const BULB = new THREE.Color(1, 0.62, 0.3).multiplyScalar(2.2);
// Arms per tier, its radius (share of the chandelier's radius) and height (share of the drop).
const TIERS = [
  { arms: 10, radius: 1, at: 0.28 },
  { arms: 6, radius: 0.6, at: 0.55 },
];

export function buildChandeliers(spec: ChandelierSpec | undefined, room: RoomBox): THREE.Mesh | null {
  if (!spec || room.roof !== "flat" || !Number.isFinite(room.height) || spec.at.length === 0) return null;
  const d = spec.diameterM / 2;
  const h = spec.dropM;
  if (!(d > 0) || !(h > 0)) return null;
  const builder = new MeshBuilder();
  const rod = new THREE.CylinderGeometry(0.02, 0.02, 1, 6, 1, true);
  const bowl = new THREE.ConeGeometry(1, 1, 10);
  const candle = new THREE.CylinderGeometry(0.012, 0.012, 0.08, 5);
  const bulb = new THREE.SphereGeometry(0.03, 6, 4);
  const drop = new THREE.OctahedronGeometry(0.025);
  const rings = TIERS.map((t) => new THREE.TorusGeometry(t.radius * d, 0.012, 3, 28).rotateX(Math.PI / 2));
  for (const [x, z] of spec.at) {
    const foot = room.height - h;
    builder.addShape(rod, placed(x, foot + h / 2, z, [1, h, 1]), METAL);
    // Upturned: the cone's point at the foot.
    builder.addShape(bowl, placed(x, foot + 0.11 * h, z, [0.1 * d, -0.22 * h, 0.1 * d]), METAL);
    TIERS.forEach((tier, i) => {
      const y = foot + tier.at * h;
      const r = tier.radius * d;
      builder.addShape(rings[i], placed(x, y, z), BRASS);
      for (let arm = 0; arm < tier.arms; arm++) {
        const a = (arm / tier.arms) * 2 * Math.PI;
        const ax = x + r * Math.cos(a);
        const az = z + r * Math.sin(a);
        builder.addShape(candle, placed(ax, y + 0.04, az), BRASS);
        builder.addShape(bulb, placed(ax, y + 0.08 + 0.03 * 1.4, az, [1, 1.4, 1]), BULB);
      }
      for (let k = 0; k < 2 * tier.arms; k++) {
        const a = ((k + 0.5) / (2 * tier.arms)) * 2 * Math.PI;
        builder.addShape(drop, placed(x + r * Math.cos(a), y - 0.07 - 0.025 * 2, z + r * Math.sin(a), [1, 2, 1]), BRASS);
      }
    });
  }
  for (const shape of [rod, bowl, candle, bulb, drop, ...rings]) shape.dispose();
  const geometry = builder.build(false);
  if (!geometry) return null;
  const mesh = new THREE.Mesh(geometry, new THREE.MeshBasicMaterial({ vertexColors: true }));
  mesh.name = "chandeliers";
  return mesh;
}

// The chandeliers follow the room light (0..1).
export function setChandelierBrightness(mesh: THREE.Mesh, level: number): void {
  const l = Math.min(1, Math.max(0, level));
  (mesh.material as THREE.MeshBasicMaterial).color.setScalar(0.12 + 0.88 * l);
}

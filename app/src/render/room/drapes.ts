import * as THREE from "three";
import type { RoomBox, SpaceDefinition } from "../../show/space";
import { mulberry32 } from "../random";

// Pleated drapes: every drape becomes panels of seeded folds, so the pleats are the same on
// every load. All panels merge into one vertex-coloured mesh.

const COLUMNS_PER_FOLD = 8;
const ROWS = 13;

interface PanelFrame {
  // World position of (across, up, out).
  at(across: number, up: number, out: number): THREE.Vector3;
  from: number;
  to: number;
  length: number;
  billow: number;
  inward: THREE.Vector3;
}

export function buildDrapes(space: SpaceDefinition, room: RoomBox): THREE.BufferGeometry | null {
  const positions: number[] = [];
  const colors: number[] = [];
  const indices: number[] = [];
  const wallHeight = Number.isFinite(room.height) ? room.height : 3;
  const hw = room.halfWidth;
  (space.drapes ?? []).forEach((drape, drapeIndex) => {
    const frames: PanelFrame[] = [];
    const height = Math.min(drape.heightM, wallHeight);
    const lo = Math.min(drape.fromM, drape.toM);
    const hi = Math.max(drape.fromM, drape.toM);
    const wallFrame = (at: PanelFrame["at"], inward: THREE.Vector3, from: number, to: number): PanelFrame => ({ at, from, to, length: height, billow: 0, inward });
    switch (drape.wall) {
      case "back":
        frames.push(wallFrame((a, u, o) => new THREE.Vector3(a, u, room.backZ + o), new THREE.Vector3(0, 0, 1), Math.max(-hw, lo), Math.min(hw, hi)));
        break;
      case "front":
        frames.push(wallFrame((a, u, o) => new THREE.Vector3(a, u, room.frontZ - o), new THREE.Vector3(0, 0, -1), Math.max(-hw, lo), Math.min(hw, hi)));
        break;
      case "left":
        frames.push(wallFrame((a, u, o) => new THREE.Vector3(-hw + o, u, a), new THREE.Vector3(1, 0, 0), lo, hi));
        break;
      case "right":
        frames.push(wallFrame((a, u, o) => new THREE.Vector3(hw - o, u, a), new THREE.Vector3(-1, 0, 0), lo, hi));
        break;
      case "roof": {
        if (room.roof !== "pitched") break;
        const rise = room.ridge - room.height;
        const slope = Math.hypot(hw, rise);
        for (const side of [-1, 1]) {
          // Up the slope from the eave; out is the slope's normal into the room.
          const upDir = new THREE.Vector3(-side * hw, rise, 0).normalize();
          const inward = new THREE.Vector3(-side * rise, -hw, 0).normalize();
          const eave = new THREE.Vector3(side * hw, room.height, 0);
          frames.push({
            at: (a, u, o) => eave.clone().addScaledVector(upDir, u).addScaledVector(inward, o).setZ(a),
            from: lo, to: hi, length: slope, billow: 0.03, inward,
          });
        }
        break;
      }
    }
    frames.forEach((frame, panelIndex) => {
      if (frame.to - frame.from <= 0) return;
      addPanel(frame, 1 + drapeIndex * 7919 + panelIndex * 104729, drape.pitchM ?? 0.25, drape.foldM ?? 0.07, new THREE.Color(drape.color), positions, colors, indices);
    });
  });
  if (indices.length === 0) return null;
  const geometry = new THREE.BufferGeometry();
  geometry.setAttribute("position", new THREE.Float32BufferAttribute(positions, 3));
  geometry.setAttribute("color", new THREE.Float32BufferAttribute(colors, 3));
  geometry.setIndex(indices);
  geometry.computeVertexNormals();
  return geometry;
}

function addPanel(
  frame: PanelFrame, seed: number, pitch: number, foldM: number, color: THREE.Color,
  positions: number[], colors: number[], indices: number[],
): void {
  const random = mulberry32(seed);
  const width = frame.to - frame.from;
  const c = 0.08 - frame.billow;
  const l = Math.min(foldM, c);
  const n = Math.max(1, Math.round(width / pitch));
  const shares = Array.from({ length: n }, () => 0.55 + 0.9 * random());
  const total = shares.reduce((a, b) => a + b, 0);
  const phi = random() * 2 * Math.PI;
  const base = positions.length / 3;
  const shades: number[] = [];
  const points: THREE.Vector3[] = [];
  let y = 0;
  let columns = 0;
  for (let f = 0; f < n; f++) {
    const foldWidth = (shares[f] / total) * width;
    const factor = 1 + 0.22 * Math.sin((2 * Math.PI * y) / 1.9 + phi) + 0.12 * Math.sin((2 * Math.PI * y) / 0.7);
    const depth = Math.min(c, l * (0.6 + 0.6 * random()) * factor);
    const crest = 0.5 + (random() - 0.5) * 0.4;
    const sway = random() * 2 * Math.PI;
    const wavelength = 1.4 + random();
    const count = f === n - 1 ? COLUMNS_PER_FOLD + 1 : COLUMNS_PER_FOLD;
    for (let col = 0; col < count; col++) {
      const e = col / COLUMNS_PER_FOLD;
      const mapped = e < crest ? (e / crest) * 0.5 : 0.5 + ((e - crest) / (1 - crest)) * 0.5;
      const k = 0.5 - 0.5 * Math.cos(2 * Math.PI * mapped);
      for (let row = 0; row < ROWS; row++) {
        const r = row / (ROWS - 1);
        const across = Math.min(width, Math.max(0, y + e * foldWidth + 0.012 * (1 - r) * Math.sin((2 * Math.PI * r * frame.length) / wavelength + sway)));
        const up = Math.max(0.01, r * frame.length);
        const out = 0.02 + depth * (0.75 + 0.25 * r) * k + frame.billow * Math.sin(Math.PI * r);
        points.push(frame.at(frame.from + across, up, out));
        shades.push(0.55 + 0.45 * Math.sqrt(k));
      }
      columns++;
    }
    y += foldWidth;
  }
  const meanShade = shades.reduce((a, b) => a + b, 0) / shades.length;
  points.forEach((p, i) => {
    positions.push(p.x, p.y, p.z);
    const s = shades[i] / meanShade;
    colors.push(color.r * s, color.g * s, color.b * s);
  });
  // Wind the faces toward the room.
  const a = points[0], b = points[ROWS], d = points[1];
  const normal = new THREE.Vector3().subVectors(b, a).cross(new THREE.Vector3().subVectors(d, a));
  const flip = normal.dot(frame.inward) < 0;
  for (let col = 0; col < columns - 1; col++) {
    for (let row = 0; row < ROWS - 1; row++) {
      const i0 = base + col * ROWS + row;
      const i1 = i0 + ROWS;
      if (flip) indices.push(i0, i0 + 1, i1, i1, i0 + 1, i1 + 1);
      else indices.push(i0, i1, i0 + 1, i1, i1 + 1, i0 + 1);
    }
  }
}

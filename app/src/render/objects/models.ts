import * as THREE from "three";
import type { ShowObject } from "../../show/showDocument";
import type { Params } from "../../show/layout/objectParams";
import { TRUSS_HALF_SECTION, speakerParts } from "../../show/layout/objectGeometry";
import { boothModel, speakerModel, standModel, type BoothModel } from "../../show/objectModels";
import { ModelKit, boxTruss, type Finish } from "./modelKit";
import { TRUSS_FINISH, TRUSS_METAL, TRUSS_SECTION, WIRE_FRAME } from "./finishes";
import { TotemVisual } from "./totemVisual";

// The model of each kind of show object that is drawn on its own (not pooled), built about
// the object's foot: booths, speakers, stands, totems, trusses, boxes and risers, festoons
// and dance floors. A kind this system does not know is drawn as a wireframe cube.

export interface BuiltModel {
  root: THREE.Group;
  totem?: TotemVisual;
}

const MATTE: Finish = { roughness: 0.8 };
const num = (p: Params, key: string, fallback: number): number => (typeof p[key] === "number" && Number.isFinite(p[key]) ? (p[key] as number) : fallback);
const text = (p: Params, key: string): string => (typeof p[key] === "string" ? (p[key] as string) : "");

function truss(p: Params): THREE.Group {
  const kit = new ModelKit();
  const w = num(p, "width", 5.4);
  const h = num(p, "height", 2.95);
  const top = h + TRUSS_HALF_SECTION;
  for (const x of [-w / 2, w / 2]) {
    boxTruss(kit, new THREE.Vector3(x, 0.02, 0), new THREE.Vector3(x, top, 0), TRUSS_SECTION, TRUSS_METAL, TRUSS_FINISH);
    kit.box(0.6, 0.02, 0.6, x, 0, 0, TRUSS_METAL, TRUSS_FINISH);
  }
  boxTruss(kit, new THREE.Vector3(-w / 2 - TRUSS_HALF_SECTION, h, 0), new THREE.Vector3(w / 2 + TRUSS_HALF_SECTION, h, 0), TRUSS_SECTION, TRUSS_METAL, TRUSS_FINISH);
  return kit.build();
}

function stand(p: Params): THREE.Group {
  const m = standModel(p.model);
  const color = m.colors.find((c) => c.id === p.color)?.hex ?? m.colors[0].hex;
  const finish: Finish = { roughness: 0.5, metalness: 0.15 };
  const kit = new ModelKit();
  const height = num(p, "height", 1.9);
  const base = m.base.thicknessMm / 1000;
  const pole = m.pole.diameterMm / 2000;
  const ext = m.pole.extensionMm / 2000;
  const split = base + (height - base) * 0.55;
  kit.box(m.base.sizeMm[0] / 1000, base, m.base.sizeMm[1] / 1000, 0, 0, 0, color, finish);
  kit.tube(new THREE.Vector3(0, base, 0), new THREE.Vector3(0, split, 0), pole, color, finish, 10);
  kit.tube(new THREE.Vector3(0, split, 0), new THREE.Vector3(0, height, 0), ext, color, finish, 10);
  kit.tube(new THREE.Vector3(0, split - 0.03, 0), new THREE.Vector3(0, split + 0.03, 0), pole * 1.5, color, finish, 10);
  const under = ext * 2 * 2.4;
  kit.box(under, 0.01, under, 0, height - 0.01, 0, color, finish);
  kit.box(m.top.sizeMm[0] / 1000, m.top.thicknessMm / 1000, m.top.sizeMm[1] / 1000, 0, height, 0, color, finish);
  return kit.build();
}

function speaker(object: ShowObject, p: Params): THREE.Group {
  const m = speakerModel(p.model);
  const colors = m.colors.find((c) => c.id === p.color) ?? m.colors[0];
  const foot = Number.isFinite(object.position[1]) ? Math.max(0, object.position[1]) : 0;
  const kit = new ModelKit();
  const body: Finish = { roughness: 0.55 };
  const grille: Finish = { roughness: 0.9 };
  // Parts come in world heights: a top standing on something is lowered by what it stands on.
  for (const part of speakerParts(m.id, foot)) {
    const [w, h, d] = part.size;
    const y = part.bottom - foot;
    if (part.kind === "legs") {
      const hub = new THREE.Vector3(0, y + h, 0);
      for (let i = 0; i < 3; i++) {
        const a = (i * 2 * Math.PI) / 3;
        kit.tube(hub, new THREE.Vector3((Math.sin(a) * w) / 2, y, (Math.cos(a) * d) / 2), 0.011, colors.body, body);
      }
      continue;
    }
    kit.box(w, h, d, 0, y, 0, colors.body, body);
    const face = part.kind === "cabinet" ? [0.9, 0.86] : part.kind === "array" ? [0.84, 0.97] : null;
    if (face) kit.panel(w * face[0], h * face[1], 0, y + h / 2, d / 2 + 0.002, colors.grille, grille);
  }
  return kit.build();
}

function booth(p: Params): THREE.Group {
  const m: BoothModel = boothModel(p.model);
  const pair = m.colors.find((c) => c.id === p.color) ?? m.colors[0];
  const frame: Finish = { roughness: 0.45, metalness: 0.3 };
  const scrim: Finish = { roughness: 0.85, doubleSided: true };
  const kit = new ModelKit();
  const [w, h, d] = m.sizeMm.map((v) => v / 1000);
  let worktopTop: number | null = null;
  const worktop = () => {
    if (!m.worktop) return;
    const t = (m.worktop.thicknessMm ?? 25) / 1000;
    const top = m.worktop.heightMm / 1000;
    kit.box(m.worktop.sizeMm[0] / 1000, t, m.worktop.sizeMm[1] / 1000, 0, top - t, 0, pair.frame, frame);
    worktopTop = top;
  };
  switch (m.shape) {
    case "box":
      kit.box(w, h, d, 0, 0, 0, pair.frame, frame);
      kit.panel(w * 0.96, h * 0.9, 0, h / 2, d / 2 + 0.002, pair.scrim, scrim);
      worktopTop = h;
      break;
    case "facade": {
      const t = 0.035;
      for (const x of [-w / 2 + t / 2, w / 2 - t / 2]) for (const z of [-d / 2 + t / 2, d / 2 - t / 2]) kit.box(t, h, t, x, 0, z, pair.frame, frame);
      for (const y of [0, h - t]) {
        for (const z of [-d / 2 + t / 2, d / 2 - t / 2]) kit.box(w, t, t, 0, y, z, pair.frame, frame);
        for (const x of [-w / 2 + t / 2, w / 2 - t / 2]) kit.box(t, t, d, x, y, 0, pair.frame, frame);
      }
      kit.panel(w - 2 * t, h - 2 * t, 0, h / 2, d / 2, pair.scrim, scrim);
      kit.panel(d - 2 * t, h - 2 * t, -w / 2, h / 2, 0, pair.scrim, scrim, -Math.PI / 2);
      kit.panel(d - 2 * t, h - 2 * t, w / 2, h / 2, 0, pair.scrim, scrim, Math.PI / 2);
      if (m.front) kit.panel(m.front.sizeMm[0] / 1000, m.front.sizeMm[1] / 1000, 0, h / 2, d / 2 + 0.004, pair.frame, frame);
      worktop();
      break;
    }
    case "podium": {
      const base = m.base ? m.base.sizeMm.map((v) => v / 1000) : [w * 0.7, d * 0.7];
      const column = m.column ? m.column.sizeMm.map((v) => v / 1000) : [w * 0.4, d * 0.5];
      kit.box(base[0], 0.02, base[1], 0, 0, 0, pair.frame, frame);
      const top = m.worktop ? m.worktop.heightMm / 1000 - (m.worktop.thicknessMm ?? 25) / 1000 : h;
      kit.box(column[0], Math.max(0.01, top - 0.02), column[1], 0, 0.02, 0, pair.scrim, scrim);
      worktop();
      break;
    }
    case "panels": {
      const count = m.panels?.count ?? 4;
      const [pw, ph] = (m.panels?.sizeMm ?? [700, 1200]).map((v) => v / 1000);
      const angle = ((m.panels?.angleDeg ?? 20) * Math.PI) / 180;
      const step = pw * Math.cos(angle);
      for (let i = 0; i < count; i++) {
        const turn = i % 2 === 0 ? angle : -angle;
        const x = -((count - 1) * step) / 2 + i * step;
        kit.panel(pw * 0.94, ph * 0.94, x, ph / 2, 0, pair.scrim, scrim, turn);
        kit.box(pw, 0.03, 0.03, x, ph - 0.03, 0, pair.frame, frame, turn);
        kit.box(pw, 0.03, 0.03, x, 0, 0, pair.frame, frame, turn);
      }
      break;
    }
  }
  if (worktopTop !== null && m.worktop) kit.box(0.55, 0.05, 0.3, 0, worktopTop, 0, 0x222226, { roughness: 0.5 });
  return kit.build();
}

function festoon(p: Params): THREE.Group {
  const length = num(p, "length", 6);
  const height = num(p, "height", 3);
  const sag = num(p, "sag", 0.35);
  const n = Math.max(2, Math.round(length / 0.6));
  const points: THREE.Vector3[] = [];
  for (let i = 0; i <= n; i++) {
    const f = i / n;
    points.push(new THREE.Vector3(-length / 2 + length * f, height - 4 * sag * f * (1 - f), 0));
  }
  const group = new THREE.Group();
  group.add(new THREE.Line(new THREE.BufferGeometry().setFromPoints(points), new THREE.LineBasicMaterial({ color: 0x111111 })));
  const bulb = new THREE.SphereGeometry(0.04, 8, 6);
  const bulbs = new THREE.InstancedMesh(bulb, new THREE.MeshBasicMaterial({ color: new THREE.Color(0xffb35c).multiplyScalar(2.2) }), Math.max(1, n - 1));
  const m = new THREE.Matrix4();
  for (let i = 1; i < n; i++) bulbs.setMatrixAt(i - 1, m.makeTranslation(points[i].x, points[i].y - 0.08, 0));
  bulbs.count = n - 1;
  group.add(bulbs);
  if (text(p, "poles") === "yes") {
    const kit = new ModelKit();
    for (const x of [-length / 2, length / 2]) kit.shape(new THREE.CylinderGeometry(0.04, 0.05, height + 0.15, 8).translate(x, (height + 0.15) / 2, 0), new THREE.Matrix4(), 0x2a2a2e, { roughness: 0.6 });
    kit.build(group);
  }
  return group;
}

const FLOORS = { wood: [0x8a5a34, 0.4], white: [0xe6e6e6, 0.6] } as const;

function danceFloor(p: Params): THREE.Group {
  const w = num(p, "w", 4);
  const d = num(p, "d", 4);
  const group = new THREE.Group();
  if (text(p, "style") === "checker") {
    const cols = Math.max(1, Math.round(w / 0.6));
    const rows = Math.max(1, Math.round(d / 0.6));
    const material = new THREE.MeshStandardMaterial({ roughness: 0.35 });
    material.userData.mirrorFloor = true;
    const tiles = new THREE.InstancedMesh(new THREE.BoxGeometry(w / cols, 0.02, d / rows), material, cols * rows);
    const m = new THREE.Matrix4();
    const dark = new THREE.Color(0x141416);
    const light = new THREE.Color(0xdcdcdc);
    for (let i = 0; i < cols; i++)
      for (let j = 0; j < rows; j++) {
        const k = i * rows + j;
        tiles.setMatrixAt(k, m.makeTranslation(-w / 2 + (w / cols) * (i + 0.5), 0.01, -d / 2 + (d / rows) * (j + 0.5)));
        tiles.setColorAt(k, (i + j) % 2 ? light : dark);
      }
    group.add(tiles);
    return group;
  }
  const [color, roughness] = FLOORS[text(p, "style") === "white" ? "white" : "wood"];
  const material = new THREE.MeshStandardMaterial({ color, roughness });
  material.userData.mirrorFloor = true;
  const slab = new THREE.Mesh(new THREE.BoxGeometry(w, 0.02, d), material);
  slab.position.y = 0.01;
  group.add(slab);
  return group;
}

function plainBox(p: Params): THREE.Group {
  const kit = new ModelKit();
  kit.box(num(p, "w", 1), num(p, "h", 1), num(p, "d", 1), 0, 0, 0, text(p, "color") || 0x2a2a2e, MATTE);
  return kit.build();
}

function unknown(): THREE.Group {
  const group = new THREE.Group();
  const cube = new THREE.Mesh(new THREE.BoxGeometry(0.5, 0.5, 0.5), new THREE.MeshBasicMaterial({ color: WIRE_FRAME, wireframe: true }));
  cube.position.y = 0.25;
  group.add(cube);
  return group;
}

export function buildModel(object: ShowObject, p: Params): BuiltModel {
  switch (object.kind) {
    case "truss":
      return { root: truss(p) };
    case "stand":
      return { root: stand(p) };
    case "speaker":
      return { root: speaker(object, p) };
    case "booth":
      return { root: booth(p) };
    case "festoon":
      return { root: festoon(p) };
    case "dance-floor":
      return { root: danceFloor(p) };
    case "box":
    case "riser":
      return { root: plainBox(p) };
    case "totem": {
      const totem = new TotemVisual(num(p, "height", 1.5), text(p, "cover"), text(p, "truss") !== "no");
      const root = new THREE.Group();
      root.add(totem.group);
      return { root, totem };
    }
    default:
      return { root: unknown() };
  }
}

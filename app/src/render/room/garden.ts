import * as THREE from "three";
import type { HedgeSpec, RoomBox, SkySpec, SpaceDefinition, StringLightSpec, TreeLineSpec } from "../../show/space";
import { hash3, valueNoise2 } from "../random";
import { MeshBuilder, placed } from "./meshBuilder";

// Open-air dressing: a sky dome with stars that travels with the camera, hedges, string lights
// on posts and a line of trees around the space. Each kind is one draw call (two or three for
// string lights), however many pieces it has.

const SKY_RADIUS = 85;
const MAX_STARS = 20000;
const HEDGE_STEP = 0.2;
const WIRE_STEP = 0.5;
const POST = new THREE.Color(0x1c1c20);
const WIRE = new THREE.Color(0x0e0e0e);
const BULB = new THREE.Color(0xffb35c).multiplyScalar(1.8);
const TRUNK = new THREE.Color(0x1e1712);

export function buildGarden(space: SpaceDefinition, room: RoomBox, light: boolean): THREE.Group | null {
  const candidates: (THREE.Object3D | null)[] = [
    space.sky ? buildSky(space.sky, light) : null,
    space.hedges?.length ? buildHedges(space.hedges) : null,
    space.stringLights?.length ? buildStringLights(space.stringLights) : null,
    space.treeLine ? buildTreeLine(space.treeLine, room) : null,
  ];
  const parts = candidates.filter((p): p is THREE.Object3D => p !== null);
  if (parts.length === 0) return null;
  const group = new THREE.Group();
  group.name = "garden";
  group.add(...parts);
  return group;
}

// ---- Sky

// Keeps a sky object centred on whichever camera draws it, so the sky never comes nearer.
function followCamera(this: THREE.Object3D, _r: THREE.WebGLRenderer, _s: THREE.Scene, camera: THREE.Camera): void {
  const e = camera.matrixWorld.elements;
  this.matrixWorld.makeTranslation(e[12], e[13], e[14]);
}

export function skyColorAt(sky: SkySpec, height: number, horizon = new THREE.Color(sky.horizon), zenith = new THREE.Color(sky.zenith)): THREE.Color {
  if (height >= 0) return horizon.clone().lerp(zenith, Math.pow(Math.min(1, height / SKY_RADIUS), 0.45));
  return horizon.clone().multiplyScalar(Math.max(0.15, 1 + (3 * height) / SKY_RADIUS));
}

function buildSky(sky: SkySpec, light: boolean): THREE.Group {
  const group = new THREE.Group();
  group.name = "sky";
  const domeGeometry = new THREE.SphereGeometry(SKY_RADIUS, 32, 24);
  const position = domeGeometry.getAttribute("position");
  const colors = new Float32Array(position.count * 3);
  const horizon = new THREE.Color(sky.horizon);
  const zenith = new THREE.Color(sky.zenith);
  for (let i = 0; i < position.count; i++) skyColorAt(sky, position.getY(i), horizon, zenith).toArray(colors, i * 3);
  domeGeometry.setAttribute("color", new THREE.BufferAttribute(colors, 3));
  const dome = new THREE.Mesh(
    domeGeometry,
    new THREE.MeshBasicMaterial({ vertexColors: true, side: THREE.BackSide, depthWrite: false, fog: false }),
  );
  dome.name = "sky-dome";
  dome.renderOrder = -2;
  group.add(dome);

  const count = Math.min(MAX_STARS, Math.max(0, Math.floor(light ? sky.stars / 2 : sky.stars)));
  if (count > 0) {
    const points = new Float32Array(count * 3);
    const tints = new Float32Array(count * 3);
    const r = 0.97 * SKY_RADIUS;
    for (let i = 0; i < count; i++) {
      const elevation = Math.asin(0.12 + 0.88 * hash3(i, 1, 501));
      const bearing = 2 * Math.PI * hash3(i, 2, 501);
      points.set([r * Math.cos(elevation) * Math.cos(bearing), r * Math.sin(elevation), r * Math.cos(elevation) * Math.sin(bearing)], i * 3);
      const brightness = 0.12 + 0.6 * hash3(i, 3, 501) ** 4;
      const warm = 0.4 * (hash3(i, 4, 501) - 0.5);
      tints.set([brightness * (1 + warm), brightness, brightness * (1 - warm)], i * 3);
    }
    const starGeometry = new THREE.BufferGeometry();
    starGeometry.setAttribute("position", new THREE.BufferAttribute(points, 3));
    starGeometry.setAttribute("color", new THREE.BufferAttribute(tints, 3));
    const stars = new THREE.Points(
      starGeometry,
      new THREE.PointsMaterial({ size: 1.6, sizeAttenuation: false, vertexColors: true, depthWrite: false, fog: false }),
    );
    stars.name = "stars";
    stars.renderOrder = -1;
    group.add(stars);
  }
  for (const child of group.children) {
    child.frustumCulled = false;
    child.onBeforeRender = followCamera;
  }
  return group;
}

// ---- Hedges

interface OutlinePoint {
  across: number;
  up: number;
  // Outward normal in the cross-section.
  nAcross: number;
  nUp: number;
  // Distance along the outline (for the noise).
  arc: number;
}

// A hedge's cross-section: straight sides and a top with rounded corners, sampled every 0.2 m,
// a little narrower at the top.
export function hedgeOutline(depth: number, height: number): OutlinePoint[] {
  const half = depth / 2;
  const rc = Math.min(0.25, depth / 3, height / 3);
  const side = height - rc;
  const top = depth - 2 * rc;
  const corner = (Math.PI / 2) * rc;
  const length = 2 * side + top + 2 * corner;
  const n = Math.max(6, Math.ceil(length / HEDGE_STEP));
  const points: OutlinePoint[] = [];
  for (let i = 0; i <= n; i++) {
    let s = (i / n) * length;
    let p: Omit<OutlinePoint, "arc">;
    if (s <= side) p = { across: -half, up: s, nAcross: -1, nUp: 0 };
    else if ((s -= side) <= corner) {
      const a = Math.PI - (s / corner) * (Math.PI / 2);
      p = { across: -half + rc + rc * Math.cos(a), up: side + rc * Math.sin(a), nAcross: Math.cos(a), nUp: Math.sin(a) };
    } else if ((s -= corner) <= top) p = { across: -half + rc + s, up: height, nAcross: 0, nUp: 1 };
    else if ((s -= top) <= corner) {
      const a = Math.PI / 2 - (s / corner) * (Math.PI / 2);
      p = { across: half - rc + rc * Math.cos(a), up: side + rc * Math.sin(a), nAcross: Math.cos(a), nUp: Math.sin(a) };
    } else p = { across: half, up: Math.max(0, side - (s - corner)), nAcross: 1, nUp: 0 };
    const taper = 1 - 0.07 * (p.up / height);
    points.push({ ...p, across: p.across * taper, arc: (i / n) * length });
  }
  return points;
}

export function buildHedgeGeometry(hedges: readonly HedgeSpec[]): THREE.BufferGeometry | null {
  const builder = new MeshBuilder();
  const shade = new THREE.Color();
  hedges.forEach((hedge, index) => {
    const seed = 601 + index * 13;
    const dx = hedge.to[0] - hedge.from[0];
    const dz = hedge.to[1] - hedge.from[1];
    const length = Math.hypot(dx, dz);
    if (!(length > 0) || !(hedge.heightM > 0) || !(hedge.depthM > 0)) return;
    const ux = dx / length;
    const uz = dz / length;
    // Across: the horizontal perpendicular (to the hedge's left when walking from `from`).
    const vx = uz;
    const vz = -ux;
    const outline = hedgeOutline(hedge.depthM, hedge.heightM);
    const steps = Math.max(1, Math.ceil(length / HEDGE_STEP));
    const color = new THREE.Color(hedge.color);
    const rings: number[][] = [];
    const centres: [number, number, number][] = [];
    for (let k = 0; k <= steps; k++) {
      const t = (k / steps) * length;
      const toEnd = Math.min(t, length - t);
      const pinch = toEnd < 0.3 ? 0.4 * (0.3 - toEnd) : 0;
      const ring: number[] = [];
      for (const p of outline) {
        const b = 0.6 * valueNoise2(t / 0.4, p.arc / 0.4, seed) + 0.4 * valueNoise2(t / 0.15, p.arc / 0.15, seed + 1);
        const push = (0.06 * b - pinch) * (p.up <= 1e-6 ? 0.4 : 1);
        const across = p.across + push * p.nAcross;
        const up = Math.max(0, p.up + push * p.nUp);
        shade.copy(color).multiplyScalar((0.55 + 0.45 * Math.sqrt(Math.min(1, up / hedge.heightM))) * (0.85 + 0.3 * (b / 2 + 0.5)));
        ring.push(builder.vertex(hedge.from[0] + ux * t + vx * across, up, hedge.from[1] + uz * t + vz * across, shade));
      }
      rings.push(ring);
      centres.push([hedge.from[0] + ux * t, hedge.heightM * 0.45, hedge.from[1] + uz * t]);
    }
    for (let k = 0; k < steps; k++) {
      for (let j = 0; j < outline.length - 1; j++) {
        const a = rings[k][j], b = rings[k + 1][j], c = rings[k][j + 1], d = rings[k + 1][j + 1];
        builder.triangle(a, b, c);
        builder.triangle(c, b, d);
      }
    }
    // Close both ends with a fan, a little darker.
    shade.copy(color).multiplyScalar(0.7);
    for (const [k, outward] of [[0, -1], [steps, 1]] as const) {
      const [cx, cy, cz] = centres[k];
      const centre = builder.vertex(cx, cy, cz, shade);
      const ring = rings[k];
      for (let j = 0; j < ring.length - 1; j++) {
        if (outward > 0) builder.triangle(centre, ring[j + 1], ring[j]);
        else builder.triangle(centre, ring[j], ring[j + 1]);
      }
    }
  });
  return builder.build(true);
}

function buildHedges(hedges: readonly HedgeSpec[]): THREE.Mesh | null {
  const geometry = buildHedgeGeometry(hedges);
  if (!geometry) return null;
  const mesh = new THREE.Mesh(geometry, new THREE.MeshStandardMaterial({ vertexColors: true, roughness: 0.95, metalness: 0 }));
  mesh.name = "hedges";
  return mesh;
}

// ---- String lights

export interface StringLightLayout {
  posts: [number, number][];
  // Wire points per span, [x, y, z, share of the span].
  wires: [number, number, number, number][][];
}

export function stringLightLayout(run: StringLightSpec): StringLightLayout {
  const dx = run.to[0] - run.from[0];
  const dz = run.to[1] - run.from[1];
  const length = Math.hypot(dx, dz);
  const spans = Math.max(1, Math.ceil(length / Math.max(0.5, run.spanM) - 1e-9));
  const posts: [number, number][] = [];
  for (let k = 0; k <= spans; k++) posts.push([run.from[0] + (dx * k) / spans, run.from[1] + (dz * k) / spans]);
  const wires = [];
  for (let k = 0; k < spans; k++) {
    const [x0, z0] = posts[k];
    const [x1, z1] = posts[k + 1];
    const n = Math.max(2, Math.ceil(length / spans / WIRE_STEP));
    const wire: [number, number, number, number][] = [];
    for (let i = 0; i <= n; i++) {
      const f = i / n;
      wire.push([x0 + (x1 - x0) * f, run.heightM - run.sagM * 4 * f * (1 - f), z0 + (z1 - z0) * f, f]);
    }
    wires.push(wire);
  }
  return { posts, wires };
}

function buildStringLights(runs: readonly StringLightSpec[]): THREE.Group | null {
  const posts = new MeshBuilder();
  const bulbs = new MeshBuilder();
  const wire: number[] = [];
  const bulbShape = new THREE.SphereGeometry(0.03, 6, 4);
  for (const run of runs) {
    if (!(run.heightM > 0)) continue;
    const layout = stringLightLayout(run);
    const postHeight = run.heightM + 0.1;
    const postShape = new THREE.CylinderGeometry(0.035, 0.045, postHeight, 6);
    for (const [x, z] of layout.posts) posts.addShape(postShape, placed(x, postHeight / 2, z), POST);
    postShape.dispose();
    for (const points of layout.wires) {
      for (let i = 0; i < points.length; i++) {
        const [x, y, z, f] = points[i];
        if (i > 0) wire.push(...points[i - 1].slice(0, 3), x, y, z);
        if (f >= 0.02 && f <= 0.98) bulbs.addShape(bulbShape, placed(x, y - 0.07, z), BULB);
      }
    }
  }
  bulbShape.dispose();
  const group = new THREE.Group();
  group.name = "string-lights";
  const postGeometry = posts.build(true);
  if (postGeometry) {
    const mesh = new THREE.Mesh(postGeometry, new THREE.MeshLambertMaterial({ vertexColors: true }));
    mesh.name = "posts";
    group.add(mesh);
  }
  if (wire.length > 0) {
    const geometry = new THREE.BufferGeometry();
    geometry.setAttribute("position", new THREE.Float32BufferAttribute(wire, 3));
    const lines = new THREE.LineSegments(geometry, new THREE.LineBasicMaterial({ color: WIRE }));
    lines.name = "wire";
    group.add(lines);
  }
  const bulbGeometry = bulbs.build(false);
  if (bulbGeometry) {
    const mesh = new THREE.Mesh(bulbGeometry, new THREE.MeshBasicMaterial({ vertexColors: true }));
    mesh.name = "bulbs";
    group.add(mesh);
  }
  return group.children.length > 0 ? group : null;
}

// ---- Tree line

export interface TreePlacement {
  x: number;
  z: number;
  height: number;
  crownRadius: number;
  tone: number;
}

// Three rows of trees outside each side of the room, placed by hashes so they never move.
export function treeLinePlacements(line: TreeLineSpec, room: RoomBox): TreePlacement[] {
  const trees: TreePlacement[] = [];
  const hw = room.halfWidth;
  const [low, high] = line.heightM[0] <= line.heightM[1] ? line.heightM : [line.heightM[1], line.heightM[0]];
  // Each side: its line's fixed coordinate, along which axis it runs, and which way is out.
  const sides = [
    { alongX: true, fixed: room.backZ, out: -1, from: -hw, to: hw },
    { alongX: true, fixed: room.frontZ, out: 1, from: -hw, to: hw },
    { alongX: false, fixed: -hw, out: -1, from: room.backZ, to: room.frontZ },
    { alongX: false, fixed: hw, out: 1, from: room.backZ, to: room.frontZ },
  ];
  const rows = [
    { distance: 0, spacing: 3.2 },
    { distance: 3.5, spacing: 3.2 },
    { distance: 1.7, spacing: 2.2 },
  ];
  sides.forEach((side, s) => {
    rows.forEach((row, r) => {
      const seed = 701 + s * 10 + r;
      const distance = line.offsetM + row.distance;
      const start = side.from - distance;
      const span = side.to + distance - start;
      const count = Math.floor(span / row.spacing) + 1;
      for (let i = 0; i < count; i++) {
        const along = start + i * row.spacing + (hash3(i, 1, seed) - 0.5) * row.spacing;
        const out = side.fixed + side.out * (distance + 1.5 * hash3(i, 2, seed));
        const height = r === 2 ? 3 + 1.5 * hash3(i, 3, seed) : low + (high - low) * hash3(i, 3, seed);
        trees.push({
          x: side.alongX ? along : out,
          z: side.alongX ? out : along,
          height,
          crownRadius: height * (0.27 + 0.06 * hash3(i, 4, seed)),
          tone: 0.8 + 0.4 * hash3(i, 5, seed),
        });
      }
    });
  });
  return trees;
}

function buildTreeLine(line: TreeLineSpec, room: RoomBox): THREE.Mesh | null {
  const builder = new MeshBuilder();
  const crownShape = new THREE.IcosahedronGeometry(1, 0);
  const trunkShape = new THREE.CylinderGeometry(0.6, 1, 1, 5, 1, true);
  const unit = crownShape.getAttribute("position");
  const base = new THREE.Color(line.color);
  const tone = new THREE.Color();
  const p = new THREE.Vector3();
  treeLinePlacements(line, room).forEach((tree, index) => {
    const r = tree.crownRadius;
    const tall = 1.3 * r;
    const centreY = tree.height - tall;
    const trunkR = 0.05 + 0.012 * tree.height;
    builder.addShape(trunkShape, placed(tree.x, centreY / 2, tree.z, [trunkR, centreY, trunkR]), TRUNK);
    tone.copy(base).multiplyScalar(tree.tone);
    // The crown's vertices move by their direction only, so the shared corners stay joined.
    for (let i = 0; i < unit.count; i += 3) {
      const corners = [0, 1, 2].map((k) => {
        p.fromBufferAttribute(unit, i + k).normalize();
        const bumps = 1 + 0.22 * valueNoise2(p.x * 1.8 + p.y * 1.1 + index * 17, p.z * 1.8 - p.y * 0.7, 911);
        return builder.vertex(tree.x + p.x * r * bumps, centreY + p.y * tall * bumps, tree.z + p.z * r * bumps, tone);
      });
      builder.triangle(corners[0], corners[1], corners[2]);
    }
  });
  crownShape.dispose();
  trunkShape.dispose();
  const geometry = builder.build(false);
  if (!geometry) return null;
  const mesh = new THREE.Mesh(geometry, new THREE.MeshLambertMaterial({ vertexColors: true, flatShading: true }));
  mesh.name = "tree-line";
  return mesh;
}

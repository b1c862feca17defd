import * as THREE from "three";
import type { FixtureProfile } from "../../library/profile";
import type { PartInstance } from "../partBatches";
import { box, crossCylinder, cylinder, disc, ring, rounded } from "../shapes/geometry";
import { PartSet, glowLook, partKey, physicalOf, type Finish } from "./shared";

// The body of a moving head from its profile's sizes: a base, a yoke that pans and a head that
// tilts, with its lenses and LED ring. Metres; the head's own frame has the beam along +y.

export interface HeadDims {
  w: number;
  h: number;
  d: number;
  base: "feet" | "stem" | "box";
  baseHeight: number;
  yokeFoot: number;
  yokeWidth: number;
  arm: number;
  tiltAxis: number;
  headShape: "beam" | "box" | "cylinder";
  headRadius: number;
  face: number;
  lensRadius: number;
  // Lens centres in the face plane (x, z); the first is the centre lens where there is one.
  lenses: [number, number][];
  ringLayout: boolean;
}

const TRIM = new THREE.Color(0x0a0b0d);
const TRIM_FINISH = { color: TRIM, roughness: 0.3, metalness: 0.4 };
const DISC_M = 0.012;

export function headDims(profile: FixtureProfile, wash: boolean): HeadDims {
  const ph = physicalOf(profile);
  const [w, h, d] = ph.sizeM([280, 400, 240]);
  const baseKind = ph.text("base");
  const base = baseKind === "feet" ? "feet" : baseKind === "stem" ? "stem" : "box";
  const baseHeight = base === "stem" ? 0.035 : ph.has("baseHeightMm") ? ph.num("baseHeightMm", 0, 0.005) / 1000 : 0.24 * h;
  const hasBaseMm = Array.isArray(ph.raw.baseMm);
  const yokeWidth = base === "feet" && !hasBaseMm ? 0.88 * w : w;
  const yokeFoot = baseHeight + (base === "feet" ? DISC_M : 0);
  const arm = ph.num("yokeArmMm", 0.1 * w * 1000, 2) / 1000;
  const headKind = ph.text("head");
  const headShape = headKind === "beam" ? "beam" : headKind === "box" ? "box" : "cylinder";
  const headMm = ph.list("headMm", [2 * Math.min(yokeWidth / 2 - arm - 0.008, 0.48 * d) * 1000, 0.5 * h * 1000], 1);
  const headRadius = headShape === "beam" ? headMm[0] / 2000 : Math.max(0.02, Math.min(yokeWidth / 2 - arm - 0.008, 0.48 * d));
  const tiltAxis = ph.has("tiltAxisMm") ? ph.num("tiltAxisMm", 0, 0.01) / 1000 : yokeFoot + 0.42 * h;
  const headLength = headShape === "beam" ? headMm[1] / 1000 : 0.5 * h;
  const lensFront = ph.num("lensFrontMm", (headLength / 2) * 1000, 1) / 1000;
  const face = headShape === "beam" ? lensFront - 0.006 : 0.25 * h + 0.002;
  const k = ph.num("lensSpacingMm", 66, 1) / 1000;
  const lensRadius = wash ? Math.min(0.45 * k, headRadius / 3.4) : headShape === "beam" ? 0.66 * headRadius : 0.42 * headRadius;
  const ringLayout = wash && ph.text("lensLayout") === "ring";
  const lenses: [number, number][] = [];
  if (!wash) lenses.push([0, 0]);
  else {
    const around = Math.min(k, 0.95 * (headRadius - lensRadius));
    if (!ringLayout) lenses.push([0, 0]);
    for (let i = 0; i < 6; i++) {
      const a = (i * Math.PI) / 3;
      // A ring starts on the head's z axis, a centre-and-six layout on its x axis.
      lenses.push(ringLayout ? [around * Math.sin(a), around * Math.cos(a)] : [around * Math.cos(a), around * Math.sin(a)]);
    }
  }
  return { w, h, d, base, baseHeight, yokeFoot, yokeWidth, arm, tiltAxis, headShape, headRadius, face, lensRadius, lenses, ringLayout };
}

export interface HeadBody {
  mount: THREE.Group;
  yoke: THREE.Group;
  head: THREE.Group;
  lensGroup: THREE.Group;
  lenses: PartInstance[];
  ring: PartInstance | null;
}

export function buildHeadBody(parts: PartSet, dims: HeadDims, finish: Finish, profile: FixtureProfile, hasRing: boolean, wash: boolean): HeadBody {
  const ph = physicalOf(profile);
  const { w, h, d, baseHeight: b, yokeWidth: y, arm, headRadius: r } = dims;
  const mount = new THREE.Group();
  const yoke = new THREE.Group();
  const head = new THREE.Group();
  const lensGroup = new THREE.Group();
  mount.add(yoke);
  yoke.add(head);
  head.add(lensGroup);
  yoke.position.y = dims.yokeFoot;
  head.position.y = dims.tiltAxis - dims.yokeFoot;

  const place = (part: PartInstance, x: number, py: number, z: number) => {
    part.proxy.position.set(x, py, z);
    return part;
  };

  // ---- Base
  if (dims.base === "feet") {
    const [bw, bd] = Array.isArray(ph.raw.baseMm) ? ph.list("baseMm", [0.88 * w * 1000, d * 1000], 1).map((v) => v / 1000) : [0.88 * w, d];
    const foot = 0.13 * b;
    const body = b - foot;
    place(parts.body(mount, partKey("head-base-feet", bw, body, bd), rounded(bw, body, bd, 0.02), finish), 0, foot + body / 2, 0);
    for (const [sx, sz] of [[1, 1], [1, -1], [-1, 1], [-1, -1]]) {
      place(parts.trim(mount, partKey("head-foot", foot), cylinder(0.018, 0.018, foot, 8), TRIM_FINISH), sx * (bw / 2 - 0.03), foot / 2, sz * (bd / 2 - 0.03));
    }
    if (Array.isArray(ph.raw.baseMm)) {
      for (const sx of [1, -1]) place(parts.body(mount, partKey("head-side", 0.012, body, bd), box(0.012, body, bd), finish), sx * (w / 2 - 0.006), foot + body / 2, 0);
    } else {
      for (const sx of [1, -1]) place(parts.trim(mount, partKey("head-handle", (w - bw) / 2 + 0.01, 0.025, 0.6 * bd), box(Math.max(0.01, (w - bw) / 2 + 0.01), 0.025, 0.6 * bd), TRIM_FINISH), sx * (bw / 2 + Math.max(0.005, (w - bw) / 4)), foot + body * 0.7, 0);
    }
    place(parts.add(mount, partKey("head-display", 0.06, 0.025), glowLook(box(0.06, 0.025, 0.004))), 0, foot + body * 0.6, bd / 2 + 0.002).color.setRGB(0.05, 0.12, 0.2);
    const discR = Math.min(0.08, Math.max(0.075, 0.3 * bw));
    place(parts.trim(mount, partKey("head-turntable", discR), cylinder(discR, discR, DISC_M, 18), TRIM_FINISH), 0, b + DISC_M / 2, 0);
  } else if (dims.base === "stem") {
    place(parts.body(mount, partKey("head-stem", b), cylinder(0.022, 0.022, b, 10), finish), 0, b / 2, 0);
  } else {
    place(parts.body(mount, partKey("head-base", w, b, d), box(w, b, d), finish), 0, b / 2, 0);
  }

  // ---- Yoke: two arms and the plate joining them
  const plate = ph.num("yokePlateMm", 0.05 * h * 1000, 1) / 1000;
  const yokeDepth = ph.num("yokeDepthMm", 0.36 * d * 1000, 1) / 1000;
  const armHeight = dims.headShape === "beam" ? dims.tiltAxis - dims.yokeFoot + 0.42 * r : 0.62 * h;
  const armShape = dims.base === "feet" ? rounded(arm, armHeight, yokeDepth, 0.012) : box(arm, armHeight, yokeDepth);
  for (const sx of [1, -1]) {
    place(parts.body(yoke, partKey(dims.base === "feet" ? "head-arm-round" : "head-arm", arm, armHeight, yokeDepth), armShape, finish), sx * (y / 2 - arm / 2), armHeight / 2, 0);
  }
  place(parts.body(yoke, partKey("head-plate", y, plate, yokeDepth), box(y, plate, yokeDepth), finish), 0, plate / 2, 0);

  // ---- Head
  if (dims.headShape === "beam") {
    const length = ph.list("headMm", [2 * r * 1000, 0.5 * h * 1000], 1)[1] / 1000;
    const front = dims.face + 0.006;
    place(parts.body(head, partKey("head-beam", r, length), cylinder(r, 0.55 * r, length, 18), finish), 0, front - length / 2, 0);
    place(parts.trim(head, partKey("head-bezel", 0.71 * r), cylinder(0.71 * r, 0.71 * r, 0.008, 18), TRIM_FINISH), 0, dims.face + 0.001, 0);
    place(parts.trim(head, partKey("head-axle", y - arm), crossCylinder(0.015, y - arm, 8), TRIM_FINISH), 0, 0, 0);
  } else if (dims.headShape === "box") {
    place(parts.body(head, partKey("head-box", 2 * r, 0.5 * h, 1.9 * r), rounded(2 * r, 0.5 * h, 1.9 * r, 0.02), finish), 0, 0, 0);
  } else {
    place(parts.body(head, partKey("head-can", r, 0.5 * h), cylinder(r, 0.92 * r, 0.5 * h, 18), finish), 0, 0, 0);
  }

  // ---- Lenses and ring (not pickable: picking lands on the body)
  const lenses = dims.lenses.map(([x, z]) => {
    const lens = parts.add(lensGroup, partKey("lens", dims.lensRadius), glowLook(disc(dims.lensRadius, 16)));
    lens.proxy.position.set(x, dims.face + 0.002, z);
    return lens;
  });
  let ringPart: PartInstance | null = null;
  if (hasRing) {
    const tube = wash ? 0.008 : 0.006;
    ringPart = parts.add(head, partKey("head-ring", 0.9 * r, tube), glowLook(ring(0.9 * r, tube, 28)));
    ringPart.proxy.position.y = dims.face + 0.004;
  }
  return { mount, yoke, head, lensGroup, lenses, ring: ringPart };
}

// The size of each object for placement and beam blocking, from its normalised parameters:
// its bounds, the top it offers as a surface, the boxes that stop light, a truss's beam and
// a booth's front edge. All in metres about the object's position, before its turn.
import type { ShowObject } from "../showDocument";
import { objectKind } from "../objectKinds";
import { normaliseParams, type Params } from "./objectParams";
import { boothModel, speakerModel, standModel } from "../objectModels";

export interface Bounds {
  halfW: number;
  halfD: number;
  height: number;
}

// An upright box turned about y: what stops light.
export interface StopBox {
  x: number;
  z: number;
  halfWidth: number;
  halfDepth: number;
  bottom: number;
  top: number;
  turnDeg: number;
}

export interface TrussGeometry {
  // Beam underside (where fixtures hang) and beam top (where fixtures stand), in world height.
  under: number;
  onTop: number;
  halfLength: number;
}

// A truss's section is 0.29 m: half of it above and below the beam's line.
export const TRUSS_HALF_SECTION = 0.145;
export const TOTEM = { base: 0.012, topSize: 0.35, topThickness: 0.01, cover: 0.34, truss: 0.29 } as const;

type ObjectLike = Pick<ShowObject, "kind" | "position"> & Partial<Pick<ShowObject, "rotation" | "params" | "hidden">>;

// Normalised parameters by the params object they came from: a drag reads every object's
// size many times, and params objects are replaced, never changed, by edits.
const normalisedCache = new WeakMap<object, { kind: string; params: Params }>();
const paramsOf = (object: ObjectLike): Params => {
  const raw = object.params;
  if (!raw) return normaliseParams(object.kind, raw);
  const hit = normalisedCache.get(raw);
  if (hit && hit.kind === object.kind) return hit.params;
  const params = normaliseParams(object.kind, raw);
  normalisedCache.set(raw, { kind: object.kind, params });
  return params;
};
const num = (p: Params, key: string): number => p[key] as number;
const footOf = (object: ObjectLike): number => (Number.isFinite(object.position[1]) ? Math.max(0, object.position[1]) : 0);

// ---- Speakers

export type SpeakerPartKind = "cabinet" | "array" | "pole" | "legs";

export interface SpeakerPart {
  kind: SpeakerPartKind;
  // World height of its bottom, and its size [width, height, depth] in metres.
  bottom: number;
  size: [number, number, number];
}

const LEGS: [number, number, number] = [1.1, 0.75, 1.1];
const DEFAULT_POLE: [number, number] = [0.035, 0.035];
const GAP = 0.001;

// The parts of a speaker standing with its foot at `foot` (a top stands on what carries it).
export function speakerParts(modelId: unknown, foot: number): SpeakerPart[] {
  const m = speakerModel(modelId);
  const h = m.heightMm / 1000;
  const cab = m.cabinet.map((v) => v / 1000) as [number, number, number];
  const poleOf = (bottom: number, top: number): SpeakerPart => {
    const [w, d] = m.pole ? [m.pole[0] / 1000, m.pole[1] / 1000] : DEFAULT_POLE;
    return { kind: "pole", bottom, size: [w, top - bottom, d] };
  };
  if (m.kind === "sub") return [{ kind: "cabinet", bottom: foot, size: cab }];
  if (m.kind === "column") {
    const parts: SpeakerPart[] = [{ kind: "cabinet", bottom: foot, size: cab }];
    if (m.array) {
      const arr = m.array.map((v) => v / 1000) as [number, number, number];
      const bottom = Math.max(cab[1], h - arr[1]);
      if (m.pole && bottom - cab[1] > GAP) parts.push(poleOf(foot + cab[1], foot + bottom));
      parts.push({ kind: "array", bottom: foot + bottom, size: arr });
    }
    return parts;
  }
  const cabBottom = Math.max(foot, h - cab[1]);
  const parts: SpeakerPart[] = [];
  if (foot <= GAP) parts.push({ kind: "legs", bottom: foot, size: [...LEGS] });
  if (cabBottom - foot > GAP) parts.push(poleOf(foot, cabBottom));
  parts.push({ kind: "cabinet", bottom: cabBottom, size: cab });
  return parts;
}

// ---- Bounds

export function objectBounds(object: ObjectLike): Bounds | null {
  const def = objectKind(object.kind);
  if (!def) return null;
  const p = paramsOf(object);
  switch (object.kind) {
    case "booth": {
      const [w, h, d] = boothModel(p.model).sizeMm;
      return { halfW: w / 2000, halfD: d / 2000, height: h / 1000 };
    }
    case "speaker": {
      const foot = footOf(object);
      const parts = speakerParts(p.model, foot);
      let halfW = 0;
      let halfD = 0;
      let top = foot;
      for (const part of parts) {
        halfW = Math.max(halfW, part.size[0] / 2);
        halfD = Math.max(halfD, part.size[2] / 2);
        top = Math.max(top, part.bottom + part.size[1]);
      }
      return { halfW, halfD, height: top - foot };
    }
    case "totem":
      return { halfW: 0.3, halfD: 0.3, height: num(p, "height") };
    case "stand": {
      const m = standModel(p.model);
      return {
        halfW: Math.max(m.base.sizeMm[0], m.top.sizeMm[0]) / 2000,
        halfD: Math.max(m.base.sizeMm[1], m.top.sizeMm[1]) / 2000,
        height: num(p, "height") + m.top.thicknessMm / 1000,
      };
    }
    case "tree": {
      const r = (2.1 * num(p, "height")) / 6;
      return { halfW: r, halfD: r, height: num(p, "height") };
    }
    case "festoon":
      return { halfW: num(p, "length") / 2, halfD: 0.1, height: num(p, "height") + 0.15 };
    case "truss":
      return { halfW: num(p, "width") / 2 + TRUSS_HALF_SECTION, halfD: TRUSS_HALF_SECTION, height: num(p, "height") + TRUSS_HALF_SECTION };
    case "box":
    case "riser":
      return { halfW: num(p, "w") / 2, halfD: num(p, "d") / 2, height: num(p, "h") };
    case "dance-floor":
      return { halfW: num(p, "w") / 2, halfD: num(p, "d") / 2, height: 0.02 };
    case "table": {
      const r = num(p, "chairs") > 0 ? 1.5 : 0.9;
      return { halfW: r, halfD: r, height: 0.76 };
    }
    case "cocktail-table":
      return { halfW: 0.4, halfD: 0.4, height: 1.1 };
    case "chair":
      return { halfW: 0.21, halfD: 0.21, height: 0.9 };
    default:
      return null;
  }
}

// ---- Surfaces

export function isSurface(object: ObjectLike): boolean {
  const def = objectKind(object.kind);
  if (!def?.surface) return false;
  if (object.kind === "speaker") return speakerModel(paramsOf(object).model).kind === "sub";
  return true;
}

// The half sizes of the top a surface offers, or null for an object that is no surface.
export function surfaceHalf(object: ObjectLike): { halfW: number; halfD: number } | null {
  if (!isSurface(object)) return null;
  if (object.kind === "totem") return { halfW: TOTEM.topSize / 2, halfD: TOTEM.topSize / 2 };
  if (object.kind === "stand") {
    const top = standModel(paramsOf(object).model).top.sizeMm;
    return { halfW: top[0] / 2000, halfD: top[1] / 2000 };
  }
  const b = objectBounds(object);
  return b ? { halfW: b.halfW, halfD: b.halfD } : null;
}

// ---- Beam blocking

const turnOf = (object: ObjectLike): number => {
  const t = object.rotation?.[1];
  return typeof t === "number" && Number.isFinite(t) ? t : 0;
};

// The boxes that stop light: a speaker's parts (without its legs), any other solid object's
// box; nothing for a hidden object or one that is not solid.
export function stopBoxes(object: ObjectLike): StopBox[] {
  if (object.hidden) return [];
  const def = objectKind(object.kind);
  if (!def?.solid) return [];
  const [x, , z] = object.position;
  const turnDeg = turnOf(object);
  if (!Number.isFinite(x) || !Number.isFinite(z)) return [];
  if (object.kind === "speaker") {
    return speakerParts(paramsOf(object).model, footOf(object))
      .filter((part) => part.kind !== "legs")
      .map((part) => ({ x, z, halfWidth: part.size[0] / 2, halfDepth: part.size[2] / 2, bottom: part.bottom, top: part.bottom + part.size[1], turnDeg }));
  }
  const b = objectBounds(object);
  if (!b) return [];
  const foot = footOf(object);
  return [{ x, z, halfWidth: b.halfW, halfDepth: b.halfD, bottom: foot, top: foot + b.height, turnDeg }];
}

// ---- Trusses and booths

export function trussGeometry(object: ObjectLike): TrussGeometry | null {
  if (object.kind !== "truss") return null;
  const p = paramsOf(object);
  const y = footOf(object);
  const h = num(p, "height");
  return { under: y + h - TRUSS_HALF_SECTION, onTop: y + h + TRUSS_HALF_SECTION, halfLength: num(p, "width") / 2 - 0.25 };
}

// The z of a visible booth's front edge, or null.
export function boothFront(object: ObjectLike): number | null {
  if (object.kind !== "booth" || object.hidden) return null;
  const b = objectBounds(object)!;
  if (!Number.isFinite(object.position[2])) return null;
  const t = (turnOf(object) * Math.PI) / 180;
  return object.position[2] + Math.abs(b.halfD * Math.cos(t)) + Math.abs(b.halfW * Math.sin(t));
}

import { fitDressing } from "./fitDressing";
import { spaceKey, type ShowDocument } from "../showDocument";
import type { SpaceDefinition, Surface } from "../space";
import { isKnownSpace, spaceById } from "./spaceCatalogue";

// The user's changes to a space (its size, walls and roof), checked, and the space they make.

export interface SpaceEdit {
  widthM?: number;
  depthM?: number;
  heightM?: number;
  ridgeM?: number;
  backWall?: boolean;
  leftWall?: boolean;
  rightWall?: boolean;
  frontWall?: boolean;
  roof?: SpaceDefinition["roof"];
}

type NumberKey = "widthM" | "depthM" | "heightM" | "ridgeM";
type WallKey = "backWall" | "leftWall" | "rightWall" | "frontWall";

export const SPACE_LIMITS: Record<NumberKey, [number, number]> = {
  widthM: [4, 50],
  depthM: [4, 50],
  heightM: [2.4, 15],
  ridgeM: [2.9, 20],
};
const NUMBER_KEYS = Object.keys(SPACE_LIMITS) as NumberKey[];
const WALL_KEYS: WallKey[] = ["backWall", "leftWall", "rightWall", "frontWall"];
const ROOFS: readonly SpaceDefinition["roof"][] = ["none", "flat", "pitched"];
const DEFAULT_HEIGHT_M = 4;
const WALL_SURFACE: Surface = { color: "#5a5a62", roughness: 0.92 };
// The most a space reaches from its back edge to its front.
const MAX_LENGTH_M = 50;

const mm = (v: number) => Math.round(v * 1000) / 1000;
const clampTo = (key: NumberKey, v: number) => Math.min(SPACE_LIMITS[key][1], Math.max(SPACE_LIMITS[key][0], v));

// Keeps the known keys with values of their type; against a known space, numbers are clamped,
// rounded to the millimetre and kept only where they differ from the space's own. Nothing left:
// undefined.
export function checkSpaceEdit(raw: unknown, space: SpaceDefinition | null): SpaceEdit | undefined {
  if (typeof raw !== "object" || raw === null || Array.isArray(raw)) return undefined;
  const input = raw as Record<string, unknown>;
  const edit: SpaceEdit = {};
  for (const key of NUMBER_KEYS) {
    const v = input[key];
    if (typeof v !== "number" || !Number.isFinite(v)) continue;
    const value = space ? mm(clampTo(key, v)) : v;
    if (space && space[key] === value) continue;
    edit[key] = value;
  }
  for (const key of WALL_KEYS) {
    const v = input[key];
    if (typeof v !== "boolean" || (space && space[key] === v)) continue;
    edit[key] = v;
  }
  const roof = input.roof;
  if (typeof roof === "string" && (ROOFS as readonly string[]).includes(roof) && !(space && space.roof === roof)) {
    edit.roof = roof as SpaceDefinition["roof"];
  }
  return Object.keys(edit).length > 0 ? edit : undefined;
}

// The space with the changes applied and its dressing refitted to the new size.
export function applySpaceEdit(space: SpaceDefinition, edit: SpaceEdit | undefined): SpaceDefinition {
  if (!edit) return space;
  const next: SpaceDefinition = { ...space, ...edit };
  for (const key of NUMBER_KEYS) {
    const v = next[key];
    if (typeof v === "number") next[key] = clampTo(key, v);
  }
  if (next.backWall) delete next.behindM;
  next.depthM = Math.min(next.depthM, MAX_LENGTH_M - (next.behindM ?? 0));
  const walled = WALL_KEYS.some((k) => next[k]);
  if ((walled || next.roof !== "none") && next.heightM === undefined) next.heightM = DEFAULT_HEIGHT_M;
  if (next.roof === "pitched") {
    const height = next.heightM ?? DEFAULT_HEIGHT_M;
    const ridge = next.ridgeM ?? Math.round((height + 0.2 * next.widthM) * 10) / 10;
    next.ridgeM = mm(Math.min(20, Math.max(height + 0.5, ridge)));
  } else {
    delete next.ridgeM;
  }
  if (walled && !space.walls) next.walls = { ...WALL_SURFACE };
  if (next.roof !== "none" && space.roof === "none" && !space.ceiling) {
    const walls = next.walls ?? WALL_SURFACE;
    next.ceiling = { color: walls.color, roughness: walls.roughness };
  }
  return fitDressing(space, next);
}

// The spaces made last, by `spaceKey`: the same show space gives the same object, so the stage
// redraws a room only when it changed.
const EFFECTIVE_CACHE_SIZE = 16;
const effectiveCache = new Map<string, SpaceDefinition>();

// A show's space with its changes applied.
export function effectiveSpace(show: Pick<ShowDocument, "space" | "spaceEdit">): SpaceDefinition {
  const key = spaceKey(show as ShowDocument);
  const cached = effectiveCache.get(key);
  if (cached) return cached;
  const base = spaceById(show.space);
  const space = applySpaceEdit(base, checkSpaceEdit(show.spaceEdit, isKnownSpace(show.space) ? base : null));
  effectiveCache.set(key, space);
  if (effectiveCache.size > EFFECTIVE_CACHE_SIZE) effectiveCache.delete(effectiveCache.keys().next().value as string);
  return space;
}

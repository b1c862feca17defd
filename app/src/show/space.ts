// A space (the room a show stands in) as far as the stage draws it, and its room box.
// The space catalogue and space edits build on these.
import { translatable } from "../base/i18n/translate";

export interface Surface {
  color: string;
  roughness: number;
  texture?: string;
}

export interface DrapeSpec {
  wall: "back" | "front" | "left" | "right" | "roof";
  fromM: number;
  toM: number;
  heightM: number;
  color: string;
  foldM?: number;
  pitchM?: number;
}

export interface SpaceDefinition {
  id: string;
  name?: string;
  description?: string;
  // Notes on what is estimated rather than measured.
  estimates?: string;
  widthM: number;
  depthM: number;
  behindM?: number;
  heightM?: number;
  ridgeM?: number;
  backWall: boolean;
  leftWall: boolean;
  rightWall: boolean;
  frontWall: boolean;
  roof: "none" | "flat" | "pitched";
  floor: Surface;
  walls?: Surface;
  ceiling?: Surface;
  ambient?: { sky: string; ground: string; intensity: number };
  background?: string;
  drapes?: DrapeSpec[];
  chandeliers?: ChandelierSpec;
  sky?: SkySpec;
  hedges?: HedgeSpec[];
  stringLights?: StringLightSpec[];
  treeLine?: TreeLineSpec;
  furniture?: FurnitureSpec[];
  [key: string]: unknown;
}

export type Point2 = [number, number];

export interface ChandelierSpec {
  at: Point2[];
  diameterM: number;
  dropM: number;
}

export interface SkySpec {
  zenith: string;
  horizon: string;
  stars: number;
}

export interface HedgeSpec {
  from: Point2;
  to: Point2;
  heightM: number;
  depthM: number;
  color: string;
}

export interface StringLightSpec {
  from: Point2;
  to: Point2;
  heightM: number;
  sagM: number;
  spanM: number;
}

export interface TreeLineSpec {
  offsetM: number;
  heightM: [number, number];
  color: string;
}

// The furniture a space brings along (drawn as objects).
export type FurnitureSpec =
  | { kind: "dance-floor"; sizeM: [number, number]; centerZ: number; style: string }
  | { kind: "round-tables" | "cocktail-tables"; area: [number, number, number, number]; spacingM: number }
  | { kind: "trees"; at: [number, number, number][] }
  | { kind: "festoons"; heightM: number; sagM: number; poles: boolean; spans: [Point2, Point2][] };

export interface RoomBox {
  halfWidth: number;
  backZ: number;
  frontZ: number;
  height: number; // Infinity where the space has none
  ridge: number; // Infinity where the space has no roof
  roof: "none" | "flat" | "pitched";
  backWall: boolean;
  leftWall: boolean;
  rightWall: boolean;
  frontWall: boolean;
}

export const BACK_WALL_Z = -4;

export function roomOf(space: SpaceDefinition): RoomBox {
  const height = space.heightM ?? Infinity;
  const ridge = space.roof === "pitched" ? (space.ridgeM ?? height) : space.roof === "flat" ? height : Infinity;
  return {
    halfWidth: space.widthM / 2,
    backZ: BACK_WALL_Z - (space.behindM ?? 0),
    frontZ: BACK_WALL_Z + space.depthM,
    height,
    ridge,
    roof: space.roof,
    backWall: space.backWall,
    leftWall: space.leftWall,
    rightWall: space.rightWall,
    frontWall: space.frontWall,
  };
}

// Height of the roof above a point x across the room.
export function ceilingAt(room: RoomBox, x: number): number {
  if (room.roof !== "pitched") return room.ridge;
  return room.height + (room.ridge - room.height) * (1 - Math.min(1, Math.abs(x) / room.halfWidth));
}

export const genericStage: SpaceDefinition = {
  id: "generic-stage",
  name: translatable("Generic stage"),
  description: translatable("A stage with a brick back wall, open to the sides and above."),
  widthM: 14,
  depthM: 12,
  heightM: 5,
  backWall: true,
  leftWall: false,
  rightWall: false,
  frontWall: false,
  roof: "none",
  floor: { color: "#3a3a40", roughness: 0.8, texture: "deck" },
  walls: { color: "#6a5048", roughness: 0.92, texture: "brick" },
  background: "#07070a",
};

// The records a DJ designs for SoundSwitch, as the show document keeps them: scenes
// (static looks), autoloops of steps and effects, the entries that remember edits of
// the ready-made items, and where each was sent. Plain data; the readers guarantee the
// invariants stated here, and the operations never change their arguments.
import type { EffectParams, EffectKind } from "./effectKinds";
import type { LightCategory } from "./lightCategories";

import type { Point, PositionRef, Rgb } from "./sceneValues";

export type { Point, PositionRef, Rgb };

/** Shape 0..9 (see MOVEMENT_SHAPES), size and speed 0..1. */
export interface Movement {
  shape: number;
  size: number;
  speed: number;
}

/** Raw DMX values of a head's channels of these names. */
export interface LightAttributes {
  gobo?: number;
  rotatingGobo?: number;
  prism?: number;
}
export const ATTRIBUTE_KEYS = ["gobo", "rotatingGobo", "prism"] as const;

/** One light of a scene or step; null leaves that part of the light alone. */
export interface SceneLight {
  fixtureId: string;
  intensity: number | null;
  color: Rgb | null;
  strobe: number | null;
  point: Point | null;
  position: PositionRef | null;
  movement: Movement | null;
  attributes: LightAttributes | null;
}

export interface SentRecord {
  project: string;
  venue: string;
  slot: number;
  bank?: string;
  bankNumber?: number;
  place?: number;
  fingerprint?: string;
  undone?: true;
}

export interface Scene {
  id: string;
  name: string;
  lights: SceneLight[];
  fadeIn: number;
  fadeOut: number;
  sent?: SentRecord;
}

export interface SceneEdit {
  lights: SceneLight[];
  fadeIn: number;
  fadeOut: number;
}

export interface ReadyMadeEntry {
  id: string;
  edit?: SceneEdit;
  sent?: SentRecord;
  hidden?: true;
}

export type Effect = {
  id: string;
  kind: EffectKind;
  fixtureIds: string[] | null;
  categories?: LightCategory[];
} & EffectParams;

export interface Step {
  id: string;
  name: string;
  from?: string;
  lights: SceneLight[];
  beats: number;
  effects: Effect[];
}

export interface AutoloopBody {
  bars: number;
  steps: Step[];
}

export interface Autoloop extends AutoloopBody {
  id: string;
  name: string;
  sent?: SentRecord;
}

export interface ReadyMadeLoopEntry {
  id: string;
  edit?: AutoloopBody;
  sent?: SentRecord;
  hidden?: true;
}

export const LOOP_BARS = [8, 16, 32, 64, 128] as const;
export const DEFAULT_BARS = 16;
export const DEFAULT_BEATS = 16;
export const MAX_BEATS = 512;
export const MAX_FADE = 30;
export const BEATS_PER_BAR = 4;

/** A light that leaves everything alone. */
export function emptyLight(fixtureId: string): SceneLight {
  return { fixtureId, intensity: null, color: null, strobe: null, point: null, position: null, movement: null, attributes: null };
}

export function isEmptyLight(light: SceneLight): boolean {
  return (
    light.intensity === null && light.color === null && light.strobe === null && light.point === null &&
    light.position === null && light.movement === null && light.attributes === null
  );
}

/** A deep copy of a light (its lists and objects are never shared). */
export function copyLight(light: SceneLight): SceneLight {
  return {
    fixtureId: light.fixtureId,
    intensity: light.intensity,
    color: light.color ? [...light.color] : null,
    strobe: light.strobe,
    point: light.point ? [...light.point] : null,
    position: light.position ? { ...light.position } : null,
    movement: light.movement ? { ...light.movement } : null,
    attributes: light.attributes ? { ...light.attributes } : null,
  };
}

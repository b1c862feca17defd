// What a new show can start from: the starters with their rooms, each starter's stage, and
// the footprints of the objects a room plan draws. The show editor supplies these; the
// show sheets and the get-started guide only read them through this interface.
import type { ShowDocument, ShowObject } from "./showDocument";

export interface Starter {
  /** "empty" stands for the default stage. */
  id: string;
  /** The English label (translated where shown). */
  label: string;
  /** The English name of its space (translated where shown). */
  spaceName: string;
}

/** A room's floor seen from above: x from −halfWidth to halfWidth, z from backZ to frontZ. */
export interface FloorBounds {
  halfWidth: number;
  backZ: number;
  frontZ: number;
}

export interface StarterCatalogue {
  readonly starters: readonly Starter[];
  /** The starter's stage document for `create_show`; null for "empty" (the default stage). */
  stage(id: string): ShowDocument | null;
  /** The floor and the objects of the starter's room, for its plan. */
  plan(id: string): { floor: FloorBounds; objects: readonly ShowObject[] };
  /** An object's half width and half depth on the floor, or null when it has none. */
  objectFootprint(object: ShowObject): { halfWidth: number; halfDepth: number } | null;
}

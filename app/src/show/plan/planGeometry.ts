// The geometry the paper plan and the on-screen plan share: turned footprints, the extent the
// room and its items cover, and boxes that must not overlap.
import { toWorld } from "../frames";
import { turnedExtents } from "../editing/planItems";
import type { RoomBox } from "../space";

export interface Box {
  x: number;
  y: number;
  w: number;
  h: number;
}

export interface Extent {
  minX: number;
  maxX: number;
  minZ: number;
  maxZ: number;
}

export interface Footprinted {
  x: number;
  z: number;
  turn: number;
  halfW: number;
  halfD: number;
}

export const boxesOverlap = (a: Box, b: Box): boolean => a.x < b.x + b.w && b.x < a.x + a.w && a.y < b.y + b.h && b.y < a.y + a.h;

export const boxInside = (a: Box, outer: Box): boolean => a.x >= outer.x && a.y >= outer.y && a.x + a.w <= outer.x + outer.w && a.y + a.h <= outer.y + outer.h;

/** A point of the item's own frame (along its width, along its depth) on the floor: a turn about the vertical. */
export function turnedPoint(item: Pick<Footprinted, "x" | "z" | "turn">, along: number, across: number): [number, number] {
  return toWorld(item.x, item.z, item.turn, along, across);
}

/** The footprint's four corners, turned. */
export function turnedCorners(item: Footprinted, halfW = item.halfW, halfD = item.halfD): [number, number][] {
  return [
    turnedPoint(item, -halfW, -halfD),
    turnedPoint(item, halfW, -halfD),
    turnedPoint(item, halfW, halfD),
    turnedPoint(item, -halfW, halfD),
  ];
}

/** The room's rectangle grown by every item's turned extents, then by the margin on every side. */
export function planExtent(room: Pick<RoomBox, "halfWidth" | "backZ" | "frontZ">, items: readonly Footprinted[], margin: number): Extent {
  const e: Extent = { minX: -room.halfWidth, maxX: room.halfWidth, minZ: room.backZ, maxZ: room.frontZ };
  for (const item of items) {
    const { halfW, halfD } = turnedExtents(item.halfW, item.halfD, item.turn);
    e.minX = Math.min(e.minX, item.x - halfW);
    e.maxX = Math.max(e.maxX, item.x + halfW);
    e.minZ = Math.min(e.minZ, item.z - halfD);
    e.maxZ = Math.max(e.maxZ, item.z + halfD);
  }
  return { minX: e.minX - margin, maxX: e.maxX + margin, minZ: e.minZ - margin, maxZ: e.maxZ + margin };
}

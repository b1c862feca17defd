// The on-screen plan's view: which floor point sits at the canvas centre and how many pixels
// a metre takes (4 to 400), with fitting, zooming about a point and the hit tests.
import { planExtent, type Extent, type Footprinted } from "../../show/plan/planGeometry";
import type { RoomBox } from "../../show/space";

export interface PlanView {
  /** The floor point at the canvas centre. */
  x: number;
  z: number;
  /** Pixels per metre. */
  zoom: number;
}

export interface Size {
  width: number;
  height: number;
}

export const MIN_ZOOM = 4;
export const MAX_ZOOM = 400;
export const ZOOM_STEP = 1.25;

const clampZoom = (zoom: number) => Math.min(MAX_ZOOM, Math.max(MIN_ZOOM, zoom));

export const toScreen = (view: PlanView, size: Size, x: number, z: number): [number, number] => [size.width / 2 + (x - view.x) * view.zoom, size.height / 2 + (z - view.z) * view.zoom];

export const toFloor = (view: PlanView, size: Size, sx: number, sy: number): [number, number] => [view.x + (sx - size.width / 2) / view.zoom, view.z + (sy - size.height / 2) / view.zoom];

/** The room and every object's position with a metre to spare on each side. */
export function fitView(room: Pick<RoomBox, "halfWidth" | "backZ" | "frontZ">, positions: readonly [number, number][], size: Size): PlanView {
  const points: Footprinted[] = positions.map(([x, z]) => ({ x, z, turn: 0, halfW: 0, halfD: 0 }));
  const e: Extent = planExtent(room, points, 1);
  const zoom = clampZoom(Math.min(size.width / (e.maxX - e.minX), size.height / (e.maxZ - e.minZ)));
  return { x: (e.minX + e.maxX) / 2, z: (e.minZ + e.maxZ) / 2, zoom };
}

/** The view zoomed by a factor with the floor point (fx, fz) staying where it is on screen. */
export function zoomAbout(view: PlanView, factor: number, fx: number, fz: number): PlanView {
  const zoom = clampZoom(view.zoom * factor);
  const k = view.zoom / zoom;
  return { x: fx + (view.x - fx) * k, z: fz + (view.z - fz) * k, zoom };
}

/** The zoom factor of a wheel or pinch: mouse wheels turn slowly, pinches and precise scrolling faster. */
export function wheelZoomFactor(deltaY: number, deltaMode: number): number {
  const precise = deltaMode === 0 && Math.abs(deltaY) < 50;
  return Math.exp(-deltaY * (precise ? 0.01 : 0.002));
}

/** The ids whose turned footprint lies wholly inside the floor rectangle. */
export function itemsInside<T extends { id: string; x: number; z: number; halfW: number; halfD: number }>(items: readonly T[], box: Extent): string[] {
  return items.filter((i) => i.x - i.halfW >= box.minX && i.x + i.halfW <= box.maxX && i.z - i.halfD >= box.minZ && i.z + i.halfD <= box.maxZ).map((i) => i.id);
}

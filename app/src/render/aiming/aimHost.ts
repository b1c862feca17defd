import type * as THREE from "three";
import type { FixtureVisual } from "../fixtureVisual";
import type { RoomRays } from "../room/rayCast";

// What the aiming overlays (spots, paths, throws, the tag, pins, the grid) read of the stage.

export type V3 = [number, number, number];

export interface AimLight {
  id: string;
  visual: FixtureVisual;
  // The profile's beam angle when the visual reports none.
  profileBeamDeg: number;
  // Pan and tilt ranges in degrees, for the paths.
  panDeg: number;
  tiltDeg: number;
}

export interface AimHost {
  readonly camera: THREE.PerspectiveCamera;
  readonly canvas: HTMLCanvasElement;
  readonly overlay: THREE.Object3D;
  readonly rays: RoomRays;
  light(id: string): AimLight | null;
  insets(): { top: number; right: number; bottom: number; left: number };
  invalidate(): void;
  // A ray through a page point, and the surface under it as aiming sees it.
  rayAt(clientX: number, clientY: number): THREE.Ray;
  surfaceUnder(clientX: number, clientY: number): { point: V3; normal: V3 } | null;
  // Orbiting: off while a spot is dragged.
  readonly controls: { enabled: boolean };
  hidePlaceMark(): void;
}

export const SELECTED_COLOR = 0x15b8e8;
export const OTHER_COLOR = 0xb7d8f4;
export const WARNING_COLOR = 0xe1b75b;
export const BEAM_REACH_M = 40;

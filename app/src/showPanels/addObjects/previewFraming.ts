// How the Add Objects preview frames what it shows: a 32° camera looking from the front
// right and above, far enough that the whole bounding box fits the narrower field.
export const PREVIEW_FOV_DEG = 32;
export const PREVIEW_NEAR_M = 0.01;
export const PREVIEW_FAR_M = 100;
export const TURN_DEG_PER_S = 24;
// Orbiting stops this far from the vertical, and keeps within these shares of the framing distance.
export const MAX_POLAR = 0.49 * Math.PI;
export const DISTANCE_RANGE = [0.5, 2.5] as const;

const direction = [0.45, 0.4, 1] as const;
const length = Math.hypot(...direction);
/** The unit direction from the object to the camera. */
export const FRAMING_DIRECTION: readonly [number, number, number] = [direction[0] / length, direction[1] / length, direction[2] / length];

/** The camera's distance for a box of this half diagonal at this width-to-height ratio. */
export function framingDistance(halfDiagonal: number, aspect: number): number {
  const halfV = (PREVIEW_FOV_DEG * Math.PI) / 360;
  const halfH = Math.atan(Math.tan(halfV) * aspect);
  return (1.15 * Math.max(halfDiagonal, 0.05)) / Math.sin(Math.min(halfV, halfH));
}

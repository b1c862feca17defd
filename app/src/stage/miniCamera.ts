import type { V3 } from "../render/cameras";

// The mini stage's camera pose, kept across openings of the window.
export const MINI_CAMERA_KEY = "lumvik-mini-camera";

export interface CameraPose {
  position: V3;
  target: V3;
}

const isPoint = (value: unknown): value is V3 =>
  Array.isArray(value) && value.length === 3 && value.every((n) => typeof n === "number" && Number.isFinite(n));

/** The stored pose, or null when the text is missing or is not two lists of three finite numbers. */
export function readMiniCamera(text: string | null): CameraPose | null {
  if (text === null) return null;
  let value: unknown;
  try {
    value = JSON.parse(text);
  } catch {
    return null;
  }
  if (typeof value !== "object" || value === null) return null;
  const { position, target } = value as Record<string, unknown>;
  return isPoint(position) && isPoint(target) ? { position, target } : null;
}

// Storage can be full or refused; the pose is a convenience, so failures change nothing.
export function loadMiniCamera(storage: Storage | undefined = globalThis.localStorage): CameraPose | null {
  try {
    return readMiniCamera(storage?.getItem(MINI_CAMERA_KEY) ?? null);
  } catch {
    return null;
  }
}

export function storeMiniCamera(pose: CameraPose, storage: Storage | undefined = globalThis.localStorage): void {
  try {
    storage?.setItem(MINI_CAMERA_KEY, JSON.stringify(pose));
  } catch {
    // Ignored: see above.
  }
}

// The Stage section's settings: how far the move arrows and the rotate ring step
// (`lumvik-snap`) and how richly the stage draws (`lumvik-stage-quality`).
import type { Units } from "../units/units";
import { storedValue } from "../storedValue";

export interface SnapSettings {
  step: number;
  angle: number;
}

export const METRIC_STEPS = [0.05, 0.1, 0.5] as const;
export const IMPERIAL_STEPS = [0.0254, 0.1524, 0.3048] as const;
export const TURN_STEPS = [5, 15, 45, 90] as const;
export const DEFAULT_SNAP: SnapSettings = { step: 0.05, angle: 5 };

export function parseSnap(text: string | null): SnapSettings {
  let value: unknown = {};
  try {
    value = text === null ? {} : JSON.parse(text);
  } catch {
    value = {};
  }
  const record = (value && typeof value === "object" ? value : {}) as Record<string, unknown>;
  const step = record.step as number;
  const angle = record.angle as number;
  return {
    step: [...METRIC_STEPS, ...IMPERIAL_STEPS].includes(step as never) ? step : DEFAULT_SNAP.step,
    angle: TURN_STEPS.includes(angle as never) ? angle : DEFAULT_SNAP.angle,
  };
}

const snap = storedValue("lumvik-snap", parseSnap, (value) => JSON.stringify(value));
export const readSnapSettings = snap.read;
export const saveSnapSettings = snap.write;
export const useSnapSettings = snap.use;

/** A stored step in the given units: the other system's step at the same place in its list, else unchanged. */
export function stepInUnits(step: number, units: Units): number {
  const [own, other] = units === "imperial" ? [IMPERIAL_STEPS, METRIC_STEPS] : [METRIC_STEPS, IMPERIAL_STEPS];
  const at = (other as readonly number[]).indexOf(step);
  return at >= 0 ? own[at] : step;
}

export type StageQuality = "low" | "standard" | "max";
export const parseStageQuality = (text: string | null): StageQuality => (text === "low" || text === "max" ? text : "standard");

const quality = storedValue("lumvik-stage-quality", parseStageQuality, (value) => value);
export const readStageQuality = quality.read;
export const saveStageQuality = quality.write;
export const useStageQualitySetting = quality.use;

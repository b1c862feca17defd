// Scene fades: the presets of the scene editor, their labels, the fade slider's scale, the
// fade curve's ramp width and the share of the scene during a fade preview.
import { translate, translatable } from "../../base/i18n/translate";

export interface FadePreset {
  id: "cut" | "quick" | "smooth" | "slow";
  seconds: number;
}

export const FADE_PRESETS: readonly FadePreset[] = [
  { id: "cut", seconds: 0 },
  { id: "quick", seconds: 1 },
  { id: "smooth", seconds: 2 },
  { id: "slow", seconds: 4 },
];

const PRESET_LABELS: Readonly<Record<FadePreset["id"], string>> = {
  cut: translatable("scene fade\u0004Cut"),
  quick: translatable("Quick"),
  smooth: translatable("Smooth"),
  slow: translatable("Slow"),
};

export const roundFade = (s: number): number => Math.round(s * 10) / 10;

export function fadePresetOf(fadeIn: number, fadeOut: number): FadePreset | undefined {
  const a = roundFade(fadeIn);
  const b = roundFade(fadeOut);
  return FADE_PRESETS.find((p) => p.seconds === a && p.seconds === b);
}

export const fadePresetLabel = (preset: FadePreset): string => translate(PRESET_LABELS[preset.id]);

export function fadeSecondsLabel(s: number): string {
  const r = roundFade(s);
  return r === 0 ? translate(PRESET_LABELS.cut) : `${r} s`;
}

export function fadeSummary(fadeIn: number, fadeOut: number): string {
  const preset = fadePresetOf(fadeIn, fadeOut);
  if (preset) return preset.seconds === 0 ? fadePresetLabel(preset) : `${fadePresetLabel(preset)} · ${fadeSecondsLabel(preset.seconds)}`;
  if (roundFade(fadeIn) === roundFade(fadeOut)) return fadeSecondsLabel(fadeIn);
  return translate("In {0} · Out {1}", { 0: fadeSecondsLabel(fadeIn), 1: fadeSecondsLabel(fadeOut) });
}

export function fadeShort(fadeIn: number, fadeOut: number): string {
  const a = roundFade(fadeIn);
  const b = roundFade(fadeOut);
  return a === b ? `${a} s` : `${a}/${b} s`;
}

const clamp = (v: number, low: number, high: number): number => Math.max(low, Math.min(high, v));

/** A 0..100 slider whose first half covers 0 to 5 s and second half 5 to 30 s. */
export function fadeSliderPosition(s: number): number {
  const v = clamp(s, 0, 30);
  return v <= 5 ? (v / 5) * 50 : 50 + ((v - 5) / 25) * 50;
}

export function fadeSliderSeconds(p: number): number {
  const v = clamp(p, 0, 100);
  return roundFade(v <= 50 ? (v / 50) * 5 : 5 + ((v - 50) / 50) * 25);
}

/** The ramp's width in the fade curve picture (300 units wide, feet at 16 and 284). */
export const fadeRampWidth = (s: number): number => (s <= 0 ? 0 : 10 + Math.sqrt(Math.min(s, 30) / 30) * 80);

/** A preview: 1 s live, the fade in, 2 s of the scene, the fade out, 1 s live. */
export const fadePreviewLength = (fadeIn: number, fadeOut: number): number => fadeIn + fadeOut + 4;

/** A fade preview under way, its figures in fields for the scene player's frame loop (see `ClockReading`). */
export class FadePreview {
  /** Seconds into the preview, set before `placeFadeShare`. */
  seconds = 0;
  /** The scene's share of the picture at `seconds`. */
  share = 1;
  constructor(
    readonly startMs: number,
    readonly fadeIn: number,
    readonly fadeOut: number,
  ) {}
}

/** Sets the scene's share `seconds` into the preview; false past its end. */
export function placeFadeShare(p: FadePreview): boolean {
  const r = p.seconds - 1;
  const intoFadeOut = r - p.fadeIn - 2;
  let share: number;
  if (r < 0) share = 0;
  else if (r < p.fadeIn) share = r / p.fadeIn;
  else if (r - p.fadeIn < 2) share = 1;
  else if (intoFadeOut < p.fadeOut) share = 1 - intoFadeOut / p.fadeOut;
  else if (intoFadeOut - p.fadeOut < 1) share = 0;
  else return false;
  p.share = share;
  return true;
}

/** The scene's share t seconds into a fade preview; undefined past its end. */
export function fadePreviewMix(t: number, fadeIn: number, fadeOut: number): number | undefined {
  const preview = new FadePreview(0, fadeIn, fadeOut);
  preview.seconds = t;
  return placeFadeShare(preview) ? preview.share : undefined;
}

// The effect kinds: every kind with its name, category, the outputs it makes and its
// parameters with their defaults. The records name their kinds from here.
import { translatable } from "../../base/i18n/translate";
import type { PositionRef, Rgb } from "./sceneValues";

export const EFFECT_CATEGORIES = [
  translatable("Intensity"),
  translatable("Color"),
  translatable("Chase"),
  translatable("Palettes"),
  translatable("Strobe"),
  translatable("Position"),
  translatable("Drops"),
  translatable("Build Ups"),
  translatable("Break Downs"),
  translatable("Movement"),
] as const;
export type EffectCategory = (typeof EFFECT_CATEGORIES)[number];

export type EffectOutput = "intensity" | "color" | "strobe" | "position" | "movement";
export type LightOrder = "left-to-right" | "right-to-left" | "center-out" | "outside-in";
export type ChaseDirection = "forward" | "backward" | "bounce" | "random";
export type ChasePattern = "inline" | "diagonal";

/** Every parameter an effect kind may carry; each kind carries exactly its own. */
export interface EffectParams {
  pulse?: number;
  beatLength?: number;
  order?: LightOrder;
  direction?: ChaseDirection;
  color?: Rgb;
  background?: Rgb;
  wrap?: boolean;
  lightCount?: number;
  pulseCount?: number;
  pattern?: ChasePattern;
  palette?: string;
  duration?: number;
  spacing?: number;
  positions?: PositionRef[];
  pulsing?: boolean;
  shape?: number;
  size?: number;
  speed?: number;
}
export type ParamName = keyof EffectParams;

export interface EffectKindInfo {
  name: string;
  category: EffectCategory;
  outputs: readonly EffectOutput[];
  /** The kind's parameters with their defaults, in the order records keep them. */
  defaults: Readonly<EffectParams>;
}

const WHITE: Rgb = [255, 255, 255];
const BLUE: Rgb = [0, 60, 255];
const pulses = { pulse: 1, beatLength: 1 / 4 };
const chase = { ...pulses, order: "left-to-right" as LightOrder };
const positionsOf = { spacing: 4, positions: [] as PositionRef[] };
const I: readonly EffectOutput[] = ["intensity"];
const DROP: readonly EffectOutput[] = ["intensity", "color", "strobe"];

const kind = (name: string, category: EffectCategory, outputs: readonly EffectOutput[], defaults: EffectParams = {}): EffectKindInfo =>
  ({ name, category, outputs, defaults });

export const EFFECT_KINDS = {
  "random-intensity": kind(translatable("Random Intensity"), "Intensity", I),
  "fade-in": kind(translatable("Fade In"), "Intensity", I),
  "fade-out": kind(translatable("Fade Out"), "Intensity", I),
  "flash-pulse": kind(translatable("Flash Pulse"), "Intensity", I, pulses),
  "flash-and-fade": kind(translatable("Flash and Fade"), "Intensity", I, pulses),
  "reverse-pulse": kind(translatable("Reverse Pulse"), "Intensity", I, pulses),
  "smooth-pulse": kind(translatable("Smooth Pulse"), "Intensity", I, pulses),
  "random-color": kind(translatable("Random Color"), "Color", ["color"], { beatLength: 1 / 4 }),
  "color-chase": kind(translatable("Color Chase"), "Color", ["color"], {
    color: WHITE, background: BLUE, beatLength: 1 / 4, direction: "forward", order: "left-to-right",
  }),
  "forward-chase": kind(translatable("Forward Chase"), "Chase", I, chase),
  "reverse-chase": kind(translatable("Reverse Chase"), "Chase", I, chase),
  "random-chase-1": kind(translatable("Random Chase 1"), "Chase", I, chase),
  "random-chase-2": kind(translatable("Random Chase 2"), "Chase", I, chase),
  "bounce-chase": kind(translatable("Bounce Chase"), "Chase", I, chase),
  "follow-chase": kind(translatable("Follow Chase"), "Chase", I, { ...chase, wrap: true, lightCount: 2 }),
  "alternating-chase": kind(translatable("Alternating Chase"), "Chase", I, {
    ...chase, direction: "forward", pattern: "diagonal", lightCount: 3,
  }),
  "multiple-pulse-chase": kind(translatable("Multiple Pulse Chase"), "Chase", I, { ...chase, direction: "forward", pulseCount: 3 }),
  palette: kind(translatable("Color Palette"), "Palettes", ["color"], { palette: "rainbow", beatLength: 1 / 4 }),
  "periodic-strobe": kind(translatable("Periodic Strobe 4"), "Strobe", ["strobe"]),
  "strobe-chase": kind(translatable("Strobe Chase"), "Strobe", ["strobe"], { beatLength: 1 / 4, direction: "forward", order: "left-to-right" }),
  "random-strobe": kind(translatable("Random Strobe"), "Strobe", ["strobe"]),
  "strobe-generator": kind(translatable("Strobe Generator"), "Strobe", ["strobe"], { duration: 1 / 4, spacing: 4 }),
  "random-position": kind(translatable("Random Position"), "Position", ["position"], positionsOf),
  "change-and-hold": kind(translatable("Change and Hold"), "Position", ["position"], positionsOf),
  "position-chase": kind(translatable("Position Chase"), "Position", ["position"], { beatLength: 1, positions: [] }),
  "color-drop": kind(translatable("Color Drop"), "Drops", DROP, { color: BLUE }),
  "rainbow-drop": kind(translatable("Rainbow Drop"), "Drops", DROP),
  "build-up": kind(translatable("Build Up"), "Build Ups", ["intensity", "color"], { palette: "blue-purple" }),
  "break-down": kind(translatable("Break Down"), "Break Downs", ["intensity", "color"], { palette: "blue-purple", pulsing: false }),
  movement: kind(translatable("Movement"), "Movement", ["movement"], { shape: 0, size: 0.5, speed: 0.5 }),
} as const satisfies Record<string, EffectKindInfo>;

export type EffectKind = keyof typeof EFFECT_KINDS;
export const EFFECT_KIND_LIST = Object.keys(EFFECT_KINDS) as EffectKind[];
export const isEffectKind = (value: unknown): value is EffectKind =>
  typeof value === "string" && Object.prototype.hasOwnProperty.call(EFFECT_KINDS, value);

export const kindInfo = (k: EffectKind): EffectKindInfo => EFFECT_KINDS[k];

/** True when the kind acts on moving heads only (it makes only positions and movements). */
export function isHeadsOnlyKind(k: EffectKind): boolean {
  return EFFECT_KINDS[k].outputs.every((o) => o === "position" || o === "movement");
}

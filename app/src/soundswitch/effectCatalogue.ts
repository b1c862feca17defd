// The effect catalogue: every effect kind with its name, category, the outputs it makes
// and its parameters with their defaults, plus the values each parameter allows.
import { translatable } from "../i18n/translate";
import { MOVEMENT_SHAPES } from "../library/aim";
import type { LightCategory } from "./lightCategories";
import { PALETTES, RANDOM_COLORS_NAME, RANDOM_PALETTE, paletteById } from "./palettes";
import type { Effect, PositionRef, Rgb } from "./records";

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

const STEP_LENGTHS = [1 / 32, 1 / 16, 1 / 8, 1 / 4, 1 / 2, 1];
const ORDERS: readonly LightOrder[] = ["left-to-right", "right-to-left", "center-out", "outside-in"];
const CHASE_DIRECTIONS: readonly ChaseDirection[] = ["forward", "backward", "bounce", "random"];

/** The values a parameter of a kind may take, or undefined for parameters not chosen from a list. */
export function allowedValues(k: EffectKind, param: ParamName): readonly unknown[] | undefined {
  switch (param) {
    case "beatLength":
      return k === "position-chase" ? [1 / 4, 1 / 2, 1, 2, 4] : STEP_LENGTHS;
    case "duration":
      return STEP_LENGTHS;
    case "spacing":
      return k === "strobe-generator" ? [1 / 2, 1, 2, 4, 8, 16] : [1, 2, 4, 8, 16];
    case "order":
      return ORDERS;
    case "direction":
      return k === "color-chase" || k === "strobe-chase" ? CHASE_DIRECTIONS : ["forward", "backward"];
    case "lightCount":
    case "pulseCount":
      return [2, 3, 4];
    case "pattern":
      return ["inline", "diagonal"];
    default:
      return undefined;
  }
}

/** The effect's value of a parameter, or its kind's default. */
export function paramOf<P extends ParamName>(effect: { kind: EffectKind } & EffectParams, param: P): NonNullable<EffectParams[P]> {
  return (effect[param] ?? (EFFECT_KINDS[effect.kind].defaults as EffectParams)[param]) as NonNullable<EffectParams[P]>;
}

/** A deep copy of a kind's defaults. */
export const defaultsOf = (k: EffectKind): EffectParams => structuredClone(EFFECT_KINDS[k].defaults) as EffectParams;

export type EffectOptions = { kind: EffectKind } & EffectParams;

export interface MenuEntry {
  name: string;
  options: EffectOptions;
}

/** The effect menu: per category, in order, the entries a new effect starts from. */
export function effectMenu(): { category: EffectCategory; entries: MenuEntry[] }[] {
  return EFFECT_CATEGORIES.map((category) => {
    let entries: MenuEntry[];
    if (category === "Palettes") {
      entries = PALETTES.map((p) => ({ name: p.name, options: { kind: "palette", ...defaultsOf("palette"), palette: p.id } }));
    } else if (category === "Build Ups") {
      entries = [
        { name: EFFECT_KINDS["build-up"].name, options: { kind: "build-up", ...defaultsOf("build-up") } },
        { name: RANDOM_BUILD_UP, options: { kind: "build-up", ...defaultsOf("build-up"), palette: RANDOM_PALETTE } },
      ];
    } else if (category === "Break Downs") {
      entries = [
        { name: EFFECT_KINDS["break-down"].name, options: { kind: "break-down", ...defaultsOf("break-down") } },
        { name: PULSING_BREAK_DOWN, options: { kind: "break-down", ...defaultsOf("break-down"), pulsing: true } },
      ];
    } else if (category === "Movement") {
      entries = MOVEMENT_SHAPES.map((name, shape) => ({ name, options: { kind: "movement", ...defaultsOf("movement"), shape } }));
    } else {
      entries = EFFECT_KIND_LIST.filter((k) => EFFECT_KINDS[k].category === category).map((k) => ({
        name: EFFECT_KINDS[k].name,
        options: { kind: k, ...defaultsOf(k) },
      }));
    }
    return { category, entries };
  });
}

const RANDOM_BUILD_UP = translatable("Random Build Up");
const PULSING_BREAK_DOWN = translatable("Pulsing Break Down");

/** The name an effect shows (in English; shown through `translate`). */
export function effectDisplayName(effect: EffectOptions): string {
  switch (effect.kind) {
    case "palette": {
      const id = paramOf(effect, "palette");
      return id === RANDOM_PALETTE ? RANDOM_COLORS_NAME : (paletteById(id)?.name ?? EFFECT_KINDS.palette.name);
    }
    case "movement":
      return MOVEMENT_SHAPES[paramOf(effect, "shape")] ?? EFFECT_KINDS.movement.name;
    case "build-up":
      return paramOf(effect, "palette") === RANDOM_PALETTE ? RANDOM_BUILD_UP : EFFECT_KINDS["build-up"].name;
    case "break-down":
      return paramOf(effect, "pulsing") ? PULSING_BREAK_DOWN : EFFECT_KINDS["break-down"].name;
    default:
      return EFFECT_KINDS[effect.kind].name;
  }
}

/** An effect record with its keys in the order records keep them. */
export function effectRecord(
  id: string,
  k: EffectKind,
  fixtureIds: string[] | null,
  categories: LightCategory[] | undefined,
  params: EffectParams,
): Effect {
  const out: Record<string, unknown> = { id, kind: k, fixtureIds };
  if (categories && categories.length > 0) out.categories = categories;
  for (const name of Object.keys(EFFECT_KINDS[k].defaults) as ParamName[]) out[name] = params[name] ?? defaultsOf(k)[name];
  return out as unknown as Effect;
}

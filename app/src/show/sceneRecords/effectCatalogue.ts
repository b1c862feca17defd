// The effect catalogue: the effect kinds (effectKinds.ts) and the values each parameter
// allows.
import { translatable } from "../../base/i18n/translate";
import { MOVEMENT_SHAPES } from "../../library/aim";
import type { LightCategory } from "./lightCategories";
import { PALETTES, RANDOM_COLORS_NAME, RANDOM_PALETTE, paletteById } from "./palettes";
import type { Effect } from "./records";
import { EFFECT_CATEGORIES, EFFECT_KIND_LIST, EFFECT_KINDS, type ChaseDirection, type EffectCategory, type EffectKind, type EffectParams, type LightOrder, type ParamName } from "./effectKinds";

export * from "./effectKinds";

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

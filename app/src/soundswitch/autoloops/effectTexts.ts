// The texts that describe an effect: its name, the sentence of what it does and to whom,
// and the sub-line of its row in a step.
import { translatable, translate } from "../../base/i18n/translate";
import { MOVEMENT_SHAPES } from "../../library/aim";
import { EFFECT_KINDS, effectDisplayName, isHeadsOnlyKind, paramOf, type EffectKind, type EffectOptions, type LightOrder } from "../../show/sceneRecords/effectCatalogue";
import { RANDOM_COLORS_NAME, RANDOM_PALETTE, paletteById } from "../../show/sceneRecords/palettes";

/** The shown name; a movement shape's name as stored, every other name translated. */
export function effectName(effect: EffectOptions): string {
  if (effect.kind === "movement") return MOVEMENT_SHAPES[paramOf(effect, "shape")] ?? translate(EFFECT_KINDS.movement.name);
  return translate(effectDisplayName(effect));
}

/** A beat length or duration: "2", "1.5" at 1 and above, else "1/8". */
export function fractionText(value: number): string {
  return value >= 1 ? String(Math.round(value * 100) / 100) : `1/${Math.round(1 / value)}`;
}

/** How many fixtures an effect acts on, and whether that is the whole step. */
export interface EffectReach {
  /** The fixtures it acts on. */
  count: number;
  /** It has no list of its own and acts on as many fixtures as the step offers it. */
  wholeStep: boolean;
}

const SENTENCES: Readonly<Record<EffectKind, string>> = {
  "random-intensity": translatable("Random levels flicker on {0}."),
  "fade-in": translatable("Fades {0} in over the step."),
  "fade-out": translatable("Fades {0} out over the step."),
  "flash-pulse": translatable("Flashes {0} on and off."),
  "flash-and-fade": translatable("A flash that fades out, on {0}."),
  "reverse-pulse": translatable("A rise that cuts off, on {0}."),
  "smooth-pulse": translatable("A smooth rise and fall, on {0}."),
  "random-color": translatable("A random color each time, on {0}."),
  "color-chase": translatable("A color runs across {0}, over another."),
  "forward-chase": translatable("A pulse runs across {0}."),
  "reverse-chase": translatable("A pulse runs back across {0}."),
  "bounce-chase": translatable("A pulse runs across {0} and back."),
  "random-chase-1": translatable("A pulse jumps through {0}, each once a round."),
  "random-chase-2": translatable("A pulse jumps at random among {0}."),
  "follow-chase": translatable("A few neighbours together run across {0}."),
  "alternating-chase": translatable("A pattern of pulses steps across {0}."),
  "multiple-pulse-chase": translatable("Several pulses on each, across {0}."),
  palette: translatable("The palette’s colors in turn, on {0}."),
  "periodic-strobe": translatable("A beat of strobe at the start of each bar, on {0}."),
  "strobe-chase": translatable("A strobe runs across {0}."),
  "random-strobe": translatable("A beat of strobe now and then, on {0}."),
  "strobe-generator": translatable("A burst of strobe again and again, on {0}."),
  "random-position": translatable("Sends {0} to a Position at random."),
  "change-and-hold": translatable("Sends {0} to another Position, and holds it."),
  "position-chase": translatable("Takes {0} through the Positions in order."),
  "color-drop": translatable("One color at full with a strobe, on {0}."),
  "rainbow-drop": translatable("Fast rainbow colors at full with a strobe, on {0}."),
  "build-up": translatable("The level rises under changing colors, on {0}."),
  "break-down": translatable("Changing colors at half level, on {0}."),
  movement: translatable("Moves {0} along the shape."),
};

/** Who the sentence names: "the step’s 3 fixtures", "1 head", … or "" when it acts on nothing. */
export function whoText(kind: EffectKind, reach: EffectReach): string {
  const { count, wholeStep } = reach;
  if (count === 0) return "";
  const heads = isHeadsOnlyKind(kind);
  if (wholeStep) {
    if (heads) return count === 1 ? translate("the step’s head") : translate("the step’s {0} heads", { 0: count });
    return count === 1 ? translate("the step’s fixture") : translate("the step’s {0} fixtures", { 0: count });
  }
  if (heads) return count === 1 ? translate("1 head") : translate("{0} heads", { 0: count });
  return count === 1 ? translate("1 fixture") : translate("{0} fixtures", { 0: count });
}

/** What the effect does and to whom, or the note that the step has nothing it can act on. */
export function effectSentence(kind: EffectKind, reach: EffectReach): string {
  if (reach.count === 0) return isHeadsOnlyKind(kind) ? translate("This step has no moving heads.") : translate("This step has no fixtures.");
  return translate(SENTENCES[kind], { 0: whoText(kind, reach) });
}

export const ORDER_NAMES: Readonly<Record<LightOrder, string>> = {
  "left-to-right": translatable("Left to right"),
  "right-to-left": translatable("Right to left"),
  "center-out": translatable("Center out"),
  "outside-in": translatable("Outside in"),
};

const paletteName = (id: string): string =>
  translate(id === RANDOM_PALETTE ? RANDOM_COLORS_NAME : (paletteById(id)?.name ?? id));

/** "Chase · 1/4 · left to right · 3 fixtures": the parts that tell one effect row from another. */
export function effectSubLine(effect: EffectOptions, reach: EffectReach, lengthText: (beats: number) => string): string {
  const has = (name: string): boolean => Object.prototype.hasOwnProperty.call(EFFECT_KINDS[effect.kind].defaults, name);
  const parts = [translate(EFFECT_KINDS[effect.kind].category)];
  if (has("beatLength")) parts.push(fractionText(paramOf(effect, "beatLength")));
  if (has("duration")) parts.push(fractionText(paramOf(effect, "duration")));
  if (has("spacing")) parts.push(translate("every {0}", { 0: lengthText(paramOf(effect, "spacing") * 4) }));
  if (has("order")) parts.push(translate(ORDER_NAMES[paramOf(effect, "order")]).toLowerCase());
  if (effect.kind === "build-up" || effect.kind === "break-down") parts.push(paletteName(paramOf(effect, "palette")));
  if (isHeadsOnlyKind(effect.kind)) {
    parts.push(reach.count === 1 ? translate("1 head") : translate("the {0} heads", { 0: reach.count }));
  } else if (!reach.wholeStep || reach.count === 0) {
    parts.push(reach.count === 1 ? translate("1 fixture") : translate("{0} fixtures", { 0: reach.count }));
  }
  return parts.join(" · ");
}

// The named colours of the editors' colour buttons and the colour palettes of the palette,
// build-up and break-down effects.
import { translatable } from "../../base/i18n/translate";
import type { Rgb } from "./sceneValues";

export interface NamedColor {
  name: string;
  color: Rgb;
}

/** The colour buttons, in order; names shown through `translate`. */
export const NAMED_COLORS: readonly NamedColor[] = [
  { name: translatable("Warm white"), color: [255, 180, 110] },
  { name: translatable("White"), color: [255, 255, 255] },
  { name: translatable("Amber"), color: [255, 140, 40] },
  { name: translatable("Red"), color: [255, 0, 0] },
  { name: translatable("Magenta"), color: [255, 0, 255] },
  { name: translatable("Purple"), color: [150, 0, 255] },
  { name: translatable("Blue"), color: [0, 60, 255] },
  { name: translatable("Cyan"), color: [0, 220, 255] },
  { name: translatable("Green"), color: [0, 255, 0] },
];

const named = (name: string): Rgb => [...NAMED_COLORS.find((c) => c.name === name)!.color];
const WARM_WHITE = named("Warm white");
const WHITE = named("White");
const AMBER = named("Amber");
const RED = named("Red");
const MAGENTA = named("Magenta");
const PURPLE = named("Purple");
const BLUE = named("Blue");
const CYAN = named("Cyan");
const GREEN = named("Green");

export interface Palette {
  id: string;
  name: string;
  colors: readonly Rgb[];
}

export const PALETTES: readonly Palette[] = [
  {
    id: "rainbow",
    name: translatable("Rainbow"),
    colors: [[255, 0, 0], [255, 191, 0], [128, 255, 0], [0, 255, 64], [0, 255, 255], [0, 64, 255], [128, 0, 255], [255, 0, 191]],
  },
  { id: "blue-purple", name: translatable("Blue and Purple"), colors: [BLUE, PURPLE] },
  { id: "red-gold", name: translatable("Red and Gold"), colors: [RED, [255, 170, 0]] },
  { id: "ice", name: translatable("Ice"), colors: [CYAN, WHITE, [90, 150, 255]] },
  { id: "warm-glow", name: translatable("Warm Glow"), colors: [AMBER, WARM_WHITE, [255, 170, 0]] },
  { id: "sunrise", name: translatable("Sunrise"), colors: [[255, 70, 0], [255, 60, 130], AMBER, [255, 205, 60]] },
  { id: "sea", name: translatable("Sea"), colors: [BLUE, CYAN, [0, 255, 160], [50, 0, 210]] },
  { id: "forest", name: translatable("Forest"), colors: [GREEN, [130, 255, 0], [0, 200, 90], [225, 255, 0]] },
  { id: "pink-purple", name: translatable("Pink and Purple"), colors: [MAGENTA, PURPLE, [255, 0, 95], [95, 0, 170]] },
  { id: "soft", name: translatable("Soft"), colors: [[255, 175, 200], [175, 215, 255], [200, 255, 205], [255, 235, 175]] },
];

/** The palette id that stands for random colours. */
export const RANDOM_PALETTE = "random";
export const RANDOM_COLORS_NAME = translatable("Random Colors");

export const paletteById = (id: string): Palette | undefined => PALETTES.find((p) => p.id === id);

/** No colours for `random` (the engine draws hues), the palette's for a known id, else the rainbow's. */
export function paletteColors(id: string): Rgb[] {
  if (id === RANDOM_PALETTE) return [];
  const palette = paletteById(id) ?? PALETTES[0];
  return palette.colors.map((c) => [...c] as Rgb);
}

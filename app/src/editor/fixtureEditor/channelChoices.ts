// Which channels a block may hold, by its part and the kind of light it drives: the
// functions the editor offers, and the names it gives channels lumvik doesn't draw.
import { translatable } from "../../base/i18n";
import { CATEGORIES, type Block, type Category, type FixtureProfile, type Part } from "../../library/profile";

export interface ChannelChoice {
  name: string;
  /** English; translated where it is shown. */
  label: string;
  /** The number of a numbered derby colour preset (`derbyColor2` → 2). */
  index?: number;
}

const choice = (name: string, label: string): ChannelChoice => ({ name, label });

export const COLOUR_CHOICES: readonly ChannelChoice[] = [
  choice("red", translatable("Red")),
  choice("green", translatable("Green")),
  choice("blue", translatable("Blue")),
  choice("white", translatable("White")),
  choice("warmWhite", translatable("Warm white")),
  choice("amber", translatable("Amber")),
  choice("lime", translatable("Lime")),
  choice("uv", translatable("UV")),
];

const MOVEMENT_CHOICES: readonly ChannelChoice[] = [
  choice("pan", translatable("Pan")),
  choice("panFine", translatable("Pan (fine)")),
  choice("tilt", translatable("Tilt")),
  choice("tiltFine", translatable("Tilt (fine)")),
  choice("panTiltSpeed", translatable("Pan/tilt speed")),
];

const PROGRAM = choice("program", translatable("Built-in programs"));
const STROBE = choice("strobe", translatable("Strobe"));
const SHUTTER = choice("strobe", translatable("Shutter / strobe"));
const ROTATION = choice("rotation", translatable("Rotation"));
const PRESETS_LABEL = translatable("Color presets");
const dimmer = (part: Part): ChannelChoice =>
  choice("dimmer", part === "ring" ? translatable("Ring dimmer") : translatable("Master dimmer"));

const DERBY_PRESET = /^derbyColor(\d+)$/;

export const isMovingHead = (category: string | undefined): boolean =>
  category === "moving-head-wash" || category === "moving-head-spot";

export const isKnownCategory = (profile: Pick<FixtureProfile, "category">): boolean =>
  (CATEGORIES as readonly string[]).includes(profile.category);

function derbyPresets(names: readonly string[]): ChannelChoice[] {
  const presets: ChannelChoice[] = [];
  for (const name of names) {
    const match = DERBY_PRESET.exec(name);
    if (match && !presets.some((p) => p.name === name))
      presets.push({ name, label: PRESETS_LABEL, index: Number(match[1]) });
  }
  return presets;
}

/** The functions a block of this part offers in a light of this category, in the order shown. */
export function channelChoices(part: Part, category: string = "uplight", names: readonly string[] = []): ChannelChoice[] {
  if (part === "cells") return [...COLOUR_CHOICES, choice("dimmer", translatable("Pixel dimmer"))];
  if (category === "derby")
    return [dimmer(part), ...COLOUR_CHOICES, STROBE, ROTATION, choice("derbyColor", PRESETS_LABEL), ...derbyPresets(names), PROGRAM];
  if (category === "laser")
    return [
      choice("laserColor", translatable("Laser color")),
      choice("laserPattern", translatable("Laser pattern")),
      choice("red", translatable("Red laser")),
      choice("green", translatable("Green laser")),
      choice("blue", translatable("Blue laser")),
      STROBE,
      ROTATION,
      PROGRAM,
    ];
  if (part === "ring" || !isMovingHead(category)) return [dimmer(part), ...COLOUR_CHOICES, STROBE, PROGRAM];
  if (category === "moving-head-wash")
    return [
      ...MOVEMENT_CHOICES,
      dimmer(part),
      SHUTTER,
      ...COLOUR_CHOICES,
      choice("colorTemp", translatable("Color temperature")),
      choice("zoom", translatable("Zoom")),
      choice("mirror", translatable("Lens rotation")),
      PROGRAM,
    ];
  return [
    ...MOVEMENT_CHOICES,
    dimmer(part),
    SHUTTER,
    choice("colorWheel", translatable("Color wheel")),
    choice("gobo", translatable("Gobo wheel (fixed)")),
    choice("rotatingGobo", translatable("Gobo wheel (rotating)")),
    choice("goboRotation", translatable("Gobo rotation")),
    choice("prism", translatable("Prism")),
    choice("focus", translatable("Focus")),
    PROGRAM,
  ];
}

// Asked once per channel of every mode on each edit: the answers are kept by part, kind and name.
const knownChoices = new Map<string, ChannelChoice | undefined>();

export function channelChoice(part: Part, category: string | undefined, name: string): ChannelChoice | undefined {
  const key = `${part}|${category ?? ""}|${name}`;
  if (knownChoices.has(key)) return knownChoices.get(key);
  const found = channelChoices(part, category, [name]).find((c) => c.name === name);
  knownChoices.set(key, found);
  return found;
}

export const isDrawnChannel = (part: Part, name: string, category?: string): boolean =>
  channelChoice(part, category, name) !== undefined;

/** The unit ids a block names, as a list (none, one or several). */
export function blockUnitIds(block: Pick<Block, "unit">): string[] {
  if (block.unit === undefined) return [];
  return Array.isArray(block.unit) ? block.unit : [block.unit];
}

/** The category a block's channels are read in: the profile's, or in a bar the kind of its (first) light. */
export function blockCategory(profile: Pick<FixtureProfile, "category" | "units">, block: Pick<Block, "unit">): Category {
  if (profile.category !== "multi") return profile.category;
  const first = blockUnitIds(block)[0];
  return profile.units?.find((u) => u.id === first)?.kind ?? "uplight";
}

/** "Lamp on/off" → `lampOnOff`; a name the block would draw gets "Other" (`dimmerOther`). */
export function customChannelName(text: string, part: Part, category?: string): string {
  const words = text
    .replace(/[^\p{L}\p{N} ]/gu, " ")
    .split(" ")
    .filter((w) => w !== "")
    .map((w) => w.toLowerCase());
  const name = words.map((w, i) => (i === 0 ? w : w.charAt(0).toUpperCase() + w.slice(1))).join("");
  if (name === "") return "other";
  return isDrawnChannel(part, name, category) ? `${name}Other` : name;
}

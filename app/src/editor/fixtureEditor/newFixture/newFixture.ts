// The first step of a new fixture: its kind and channel count, the generic templates
// cut or padded to that count, library fixtures with a mode of that count, an empty start.
import { translate, translatable } from "../../../base/i18n";
import { isOpenLibraryId } from "../../../library/ids";
import type { LibraryEntry } from "../../../library/library";
import type { Block, Category, FixtureProfile, Mode } from "../../../library/profile";
import { readableName } from "../../../library/readableName";
import { channelChoice, customChannelName } from "../channelChoices";
import { copyForEditing } from "../copyAndSave";
import { autoModeName, modeChannelCount } from "../modeNames";

export type FixtureKindId = "par" | "tube" | "wash" | "spot" | "bar" | "derby" | "strobe" | "laser" | "find";

export interface FixtureKind {
  id: FixtureKindId;
  /** English; translated where it is shown. */
  label: string;
  category?: Category;
  templates: readonly string[];
}

/** The kind tiles, in the order shown. */
export const FIXTURE_KINDS: readonly FixtureKind[] = [
  { id: "par", label: translatable("Par / uplight"), category: "uplight", templates: ["generic/par-rgb", "generic/par-rgbw", "generic/uplight-rgbwa-uv"] },
  { id: "tube", label: translatable("Tube or pixel bar"), category: "pixel-tube", templates: ["generic/pixel-tube-rgb", "generic/pixel-tube-rgbw"] },
  { id: "wash", label: translatable("Moving head (wash)"), category: "moving-head-wash", templates: ["generic/wash-rgbw"] },
  { id: "spot", label: translatable("Moving head (spot)"), category: "moving-head-spot", templates: ["generic/spot"] },
  { id: "bar", label: translatable("Par or effect bar"), category: "multi", templates: ["generic/par-bar-4", "generic/effect-bar"] },
  { id: "derby", label: translatable("Derby / effect"), category: "derby", templates: ["generic/derby-rgbw"] },
  { id: "strobe", label: translatable("Strobe"), category: "flash", templates: ["generic/strobe"] },
  { id: "laser", label: translatable("Laser"), category: "laser", templates: ["generic/laser-rg"] },
  { id: "find", label: translatable("Find it"), templates: [] },
];

export const fixtureKind = (id: string): FixtureKind | undefined => FIXTURE_KINDS.find((k) => k.id === id);

const UNIVERSE = 512;

/** The typed channel count when it is a whole number from 1 to 512, else 0. */
export function channelCount(text: string): number {
  const trimmed = text.trim();
  if (!/^\d+$/.test(trimmed)) return 0;
  const n = Number(trimmed);
  return n >= 1 && n <= UNIVERSE ? n : 0;
}

export interface TemplateMatch {
  template: FixtureProfile;
  mode: Mode;
  channels: number;
  /** The channel count of the closest mode, when it was cut or padded. */
  fittedFrom?: number;
}

const templatesOf = (kind: FixtureKind | undefined, builtIn: readonly FixtureProfile[]): FixtureProfile[] =>
  (kind?.templates ?? []).map((id) => builtIn.find((p) => p.id === id)).filter((p): p is FixtureProfile => p !== undefined);

/** The template modes of exactly `count` channels, else the closest one fitted to it. */
export function templateMatches(kindId: string, count: number, builtIn: readonly FixtureProfile[]): TemplateMatch[] {
  if (count < 1 || count > UNIVERSE) return [];
  const modes = templatesOf(fixtureKind(kindId), builtIn).flatMap((template) =>
    template.modes.map((mode) => ({ template, mode, channels: modeChannelCount(mode) })),
  );
  const exact = modes.filter((m) => m.channels === count);
  if (exact.length > 0) return exact;
  let best: (typeof modes)[number] | undefined;
  let bestScore = Infinity;
  for (const m of modes) {
    const score = Math.abs(m.channels - count) * 2 + (m.channels > count ? 1 : 0);
    if (score < bestScore) [best, bestScore] = [m, score];
  }
  if (!best) return [];
  return [{ template: best.template, mode: fitMode(best.mode, count, best.template.category), channels: count, fittedFrom: best.channels }];
}

/** What a fitted template match says about its fitting; empty for an exact one. */
export function fittedNote(match: TemplateMatch): string {
  if (match.fittedFrom === undefined) return "";
  if (match.fittedFrom < match.channels)
    return translate("Closest has {0} channels; {1} that lumvik doesn't draw added at the end.", {
      0: match.fittedFrom,
      1: match.channels - match.fittedFrom,
    });
  return translate("Closest has {0} channels; cut to {1}.", { 0: match.fittedFrom, 1: match.channels });
}

/** The mode cut from its end, or padded with channels lumvik doesn't draw, to `count` channels. */
export function fitMode(mode: Mode, count: number, category: Category): Mode {
  const fitted: Mode = structuredClone(mode);
  const blocks = fitted.blocks;
  while (modeChannelCount(fitted) > count && blocks.length > 0) {
    const last = blocks[blocks.length - 1];
    if (last.part === "cells" && (last.repeat ?? 1) > 1) last.repeat = (last.repeat ?? 1) - 1;
    else if (last.channels.length > 1) last.channels.pop();
    else blocks.pop();
  }
  while (modeChannelCount(fitted) < count) {
    const names = new Set(blocks.flatMap((b) => b.channels));
    let name = customChannelName(`Channel ${modeChannelCount(fitted) + 1}`, "head", category);
    while (names.has(name)) name += "X";
    const last = blocks[blocks.length - 1];
    if (last && last.part !== "cells") last.channels.push(name);
    else {
      const block: Block = { part: "head", channels: [name] };
      if (last?.unit !== undefined) block.unit = structuredClone(last.unit);
      blocks.push(block);
    }
  }
  return fitted;
}

export interface NewFixtureSeed {
  manufacturer?: string;
  model?: string;
  channels?: number;
}

/** A draft of the template with only the match's mode. */
export function draftFromTemplate(match: TemplateMatch, seed?: NewFixtureSeed): FixtureProfile {
  const template = { ...match.template, modes: [match.mode] };
  const draft = copyForEditing(template, match.mode.id);
  draft.modes = draft.modes.map((mode) => ({ ...mode, name: autoModeName(mode) }));
  const manufacturer = seed?.manufacturer?.trim();
  const model = seed?.model?.trim();
  if (manufacturer) draft.manufacturer = manufacturer;
  if (model) draft.model = model;
  return draft;
}

/** A draft of the kind's first template with one block of `count` empty channels. */
export function emptyStart(
  kindId: string,
  count: number,
  builtIn: readonly FixtureProfile[],
  seed?: NewFixtureSeed,
): FixtureProfile | undefined {
  const template = templatesOf(fixtureKind(kindId), builtIn)[0];
  if (!template || count < 1 || count > UNIVERSE || template.modes.length === 0) return undefined;
  const block: Block = { part: "head", channels: Array.from({ length: count }, (_, i) => `channel${i + 1}`) };
  if (template.category === "multi" && template.units && template.units.length > 0) block.unit = template.units.map((u) => u.id);
  const mode: Mode = { ...structuredClone(template.modes[0]), id: `${count}ch`, blocks: [block] };
  mode.name = autoModeName(mode);
  return draftFromTemplate({ template, mode, channels: count }, seed);
}

export interface LibraryMatch {
  id: string;
  manufacturer: string;
  model: string;
  modeName: string;
  channels: number;
}

const originRank = (id: string): number => (id.startsWith("user/") ? 0 : isOpenLibraryId(id) ? 2 : 1);

/** Library fixtures (not the Generic templates) with a mode of `count` channels, user fixtures first. */
export function libraryMatches(entries: readonly LibraryEntry[], kindId: string | undefined, count: number): LibraryMatch[] {
  const category = kindId === undefined ? undefined : fixtureKind(kindId)?.category;
  const ranked = entries
    .map((entry, order) => ({ entry, order }))
    .filter(({ entry }) => entry.manufacturer !== "Generic" && (category === undefined || entry.category === category))
    .sort((a, b) => originRank(a.entry.id) - originRank(b.entry.id) || a.order - b.order);
  const matches: LibraryMatch[] = [];
  for (const { entry } of ranked)
    for (const [modeName, channels] of entry.modes)
      if (channels > 0 && (count <= 0 || channels === count))
        matches.push({ id: entry.id, manufacturer: entry.manufacturer, model: entry.model, modeName, channels });
  return matches;
}

const channelLabel = (block: Block, category: Category, name: string): string => {
  const choice = channelChoice(block.part, category, name);
  return choice ? translate(choice.label) : readableName(name);
};

/** The channels of a mode as one line: "Master dimmer · Red · (Red · Green) × 8". */
export function modeSummary(mode: Pick<Mode, "blocks">, category: Category): string {
  return mode.blocks
    .map((block) => {
      const text = block.channels.map((name) => channelLabel(block, category, name)).join(" · ");
      const repeat = block.part === "cells" ? (block.repeat ?? 1) : 1;
      return repeat > 1 ? translate("({0}) × {n}", { 0: text, n: repeat }) : text;
    })
    .join(" · ");
}

// What stops a draft from being saved, and what only warns, each placed where the
// editor can show it: a mode, a block, rows, a light or a wheel slot.
import type { FixtureProfile, Mode } from "../../library/profile";
import { validateProfile } from "../../library/validate";
import { blockUnitIds } from "./channelChoices";
import { autoModeName, modeChannelCount, shownModeName } from "./modeNames";
import { sameChannelGroups, type SameChannelGroup, type Row } from "./rows";

export type EditorProblem =
  | { code: "no-manufacturer" | "no-model" }
  | { code: "no-channels"; mode: number; block?: number }
  | { code: "no-light"; mode: number; block: number }
  | { code: "too-many-channels"; mode: number; count: number }
  | { code: "same-channel"; mode: number; attr: string; rows: Row[] }
  | { code: "same-mode-name"; mode: number }
  | { code: "no-unit-name"; unit: string }
  | { code: "no-slot-name"; wheel: string; slot: number }
  | { code: "other"; text: string };

const UNIVERSE = 512;

/** Validator texts the codes above already say. */
const COVERED = [
  /^no (manufacturer|model)$/,
  /: no channels$/,
  /more than a universe/,
  /: names no unit$/,
  /^unit .*: no name$/,
  /^wheel .*, slot \d+: no name$/,
];

// Each mode's groups, kept while the mode and the kinds of light it reads are the same objects:
// an edit of one mode leaves the others as they were.
const groupsOfMode = new WeakMap<Mode, { category: string; units: unknown; groups: SameChannelGroup[] }>();

function sameChannels(profile: FixtureProfile, mode: Mode): SameChannelGroup[] {
  const held = groupsOfMode.get(mode);
  if (held && held.category === profile.category && held.units === profile.units) return held.groups;
  const groups = sameChannelGroups(profile, mode);
  groupsOfMode.set(mode, { category: profile.category, units: profile.units, groups });
  return groups;
}

const blank = (text: unknown): boolean => typeof text !== "string" || text.trim() === "";

export function editorProblems(profile: FixtureProfile): EditorProblem[] {
  const problems: EditorProblem[] = [];
  if (blank(profile.manufacturer)) problems.push({ code: "no-manufacturer" });
  if (blank(profile.model)) problems.push({ code: "no-model" });
  const multi = profile.category === "multi";
  if (multi) for (const unit of profile.units ?? []) if (blank(unit.name)) problems.push({ code: "no-unit-name", unit: unit.id });

  const names: string[] = [];
  profile.modes.forEach((mode, m) => {
    if (mode.blocks.length === 0) problems.push({ code: "no-channels", mode: m });
    mode.blocks.forEach((block, b) => {
      if (block.channels.length === 0) problems.push({ code: "no-channels", mode: m, block: b });
      if (multi && blockUnitIds(block).length === 0) problems.push({ code: "no-light", mode: m, block: b });
    });
    const count = modeChannelCount(mode);
    if (count > UNIVERSE) problems.push({ code: "too-many-channels", mode: m, count });
    const name = shownModeName(mode).trim().toLowerCase();
    if (names.includes(name)) problems.push({ code: "same-mode-name", mode: m });
    names.push(name);
    for (const group of sameChannels(profile, mode)) problems.push({ code: "same-channel", mode: m, ...group });
  });

  for (const [wheel, def] of Object.entries(profile.wheels ?? {}))
    (def.slots ?? []).forEach((slot, n) => {
      if (blank(slot?.name)) problems.push({ code: "no-slot-name", wheel, slot: n });
    });

  const named = { ...profile, modes: profile.modes.map((m) => (blank(m.name) ? { ...m, name: autoModeName(m) } : m)) };
  for (const text of validateProfile(named))
    if (!COVERED.some((pattern) => pattern.test(text))) problems.push({ code: "other", text });
  return problems;
}

/** Two channels read as one only warn; everything else stops a save. */
export const blocksSave = (problem: EditorProblem): boolean => problem.code !== "same-channel";

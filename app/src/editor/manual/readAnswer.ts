// Reading the assistant service's answer to a manual: whether it holds a fixture lumvik can
// draw, and the draft the fixture editor opens with the service's help-wanted notes.
import { buildChannelTable } from "../../library/import/channelTable";
import { makeLibraryDefinition } from "../../library/import/makeLibraryDefinition";
import { expandModes } from "../../library/import/modeChannels";
import type { OflChannel, OflDefinition, OflMode, SourceDescription } from "../../library/import/oflSchema";
import type { FixtureProfile } from "../../library/profile";

export type ManualAnswer =
  | { usable: true; manufacturer: string; fixture: OflDefinition }
  | { usable: false; cannot: string }
  | { usable: false; cannot?: undefined };

export interface HelpWanted {
  /** The mode's index in the answer's fixture. */
  mode: number;
  /** 1-based channel position in that mode. */
  channel: number;
  why: string;
}

export interface ManualDraft {
  def: FixtureProfile;
  checks: HelpWanted[];
}

export const kDraftId = "user/draft";
const kManualSource: SourceDescription = { library: "manual", id: kDraftId, key: "manual", manufacturer: "Manual" };

const isObject = (value: unknown): value is Record<string, unknown> =>
  !!value && typeof value === "object" && !Array.isArray(value);

function convert(fixture: OflDefinition): FixtureProfile | null {
  try {
    const result = makeLibraryDefinition(fixture, kManualSource);
    return "def" in result ? result.def : null;
  } catch {
    return null;
  }
}

function fixtureIsUsable(fixture: Record<string, unknown>): boolean {
  if (typeof fixture.name !== "string" || fixture.name.trim() === "") return false;
  if (!Array.isArray(fixture.modes) || fixture.modes.length === 0) return false;
  if (!isObject(fixture.availableChannels)) return false;
  if (!Object.values(fixture.availableChannels).every(isObject)) return false;
  const definition = fixture as OflDefinition;
  try {
    const table = buildChannelTable(definition);
    for (const mode of definition.modes as unknown[]) {
      if (!isObject(mode) || !Array.isArray(mode.channels) || mode.channels.length === 0) return false;
    }
    const modes = expandModes(definition.modes as OflMode[], table);
    if (modes.length !== definition.modes!.length) return false;
    for (const mode of modes) {
      if (mode.keys.length === 0) return false;
      if (mode.keys.some((key) => key !== null && !table.entries.has(key))) return false;
    }
  } catch {
    return false;
  }
  return convert(definition) !== null;
}

export function readManualAnswer(answer: unknown): ManualAnswer {
  if (!isObject(answer)) return { usable: false };
  if (!isObject(answer.fixture)) {
    return typeof answer.cannot === "string" ? { usable: false, cannot: answer.cannot.trim() } : { usable: false };
  }
  if (!fixtureIsUsable(answer.fixture)) return { usable: false };
  const manufacturer = typeof answer.manufacturer === "string" ? answer.manufacturer.trim() : "";
  return { usable: true, manufacturer, fixture: answer.fixture as OflDefinition };
}

function notesOf(channel: OflChannel | undefined): string[] {
  if (!channel) return [];
  const texts = [channel.helpWanted, channel.capability?.helpWanted];
  for (const capability of Array.isArray(channel.capabilities) ? channel.capabilities : []) texts.push(capability?.helpWanted);
  const seen: string[] = [];
  for (const text of texts) {
    const trimmed = typeof text === "string" ? text.trim() : "";
    if (trimmed && !seen.includes(trimmed)) seen.push(trimmed);
  }
  return seen;
}

export function draftFromAnswer(answer: { manufacturer: string; fixture: OflDefinition }, hintManufacturer = ""): ManualDraft | null {
  const converted = convert(answer.fixture);
  if (!converted) return null;
  const { source: _source, ...rest } = converted;
  const def: FixtureProfile = {
    ...rest,
    id: kDraftId,
    manufacturer: answer.manufacturer || hintManufacturer.trim() || "",
    notes: "",
    user: { revision: 0 } as FixtureProfile["user"],
  };
  const table = buildChannelTable(answer.fixture);
  const checks: HelpWanted[] = [];
  expandModes(answer.fixture.modes ?? [], table).forEach((mode, modeIndex) => {
    mode.keys.forEach((key, i) => {
      const entry = key === null ? undefined : table.entries.get(key);
      const why = notesOf(entry?.coarseKey ? undefined : entry?.channel);
      if (why.length > 0) checks.push({ mode: modeIndex, channel: i + 1, why: why.join(" ") });
    });
  });
  return { def, checks };
}

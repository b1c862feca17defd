// What the inspector shows when nothing is selected: the fixtures counted by model, the
// channels each universe uses, the patch problems worth a look, the linked groups, and the
// items a smaller space leaves outside.
import { translate } from "../../base/i18n/translate";
import type { FixtureProfile } from "../../library/profile";
import { linkedGroups, type ModeSource } from "../../show/linkedGroups";
import { objectDisplayName } from "../../show/editing/planItems";
import { footprintOf, patchProblems, UNIVERSE_CHANNELS, universeUse } from "../../show/layout/patchChecks";
import { outsideRoom } from "../../show/spaces/roomCheck";
import type { ShowDocument } from "../../show/showDocument";
import type { RoomBox } from "../../show/space";

export interface SummaryLibrary extends ModeSource {
  get(id: string): FixtureProfile | undefined;
}

export interface ModelCount {
  label: string;
  count: number;
}

/** The fixtures by model, in the order each model first appears. */
export function modelCounts(library: SummaryLibrary, show: ShowDocument): ModelCount[] {
  const counts = new Map<string, ModelCount>();
  for (const f of show.fixtures) {
    const held = counts.get(f.fixtureId);
    if (held) held.count++;
    else {
      const profile = library.get(f.fixtureId);
      counts.set(f.fixtureId, { label: profile ? `${profile.manufacturer} ${profile.model}` : f.fixtureId, count: 1 });
    }
  }
  return [...counts.values()];
}

export interface UniverseLine {
  /** The port address as users count it, from 1. */
  universe: number;
  used: number;
  over: boolean;
}

export function channelLines(library: ModeSource, show: ShowDocument): UniverseLine[] {
  return [...universeUse(library, show.fixtures)]
    .sort((a, b) => a[0] - b[0])
    .map(([universe, used]) => ({ universe: universe + 1, used, over: used > UNIVERSE_CHANNELS }));
}

export interface CheckLine {
  id: string;
  name: string;
  text: string;
}

/** The fixtures with patch problems other than a shared address, each with its messages. */
export function checkLines(library: ModeSource, show: ShowDocument): CheckLine[] {
  const problems = patchProblems(library, show.fixtures);
  const lines: CheckLine[] = [];
  for (const f of show.fixtures) {
    const own = (problems.get(f.id) ?? []).filter((p) => p.kind !== "shared-address");
    if (own.length > 0) lines.push({ id: f.id, name: f.name, text: own.map((p) => p.message).join(" · ") });
  }
  return lines;
}

export interface SharedLine {
  names: string;
  range: string;
}

/** Each linked group: its members' names and the channels they share. */
export function sharedLines(library: ModeSource, show: ShowDocument): SharedLine[] {
  return linkedGroups(library, show.fixtures).map((group) => {
    const first = group[0];
    const end = first.address + footprintOf(library, first) - 1;
    return {
      names: group.map((f) => f.name).join(", "),
      range: `U${first.universe + 1} · ${end > first.address ? `${first.address}–${end}` : first.address}`,
    };
  });
}

/** The warnings of items a space leaves outside (hidden objects are not counted). */
export function roomWarnings(show: ShowDocument, room: RoomBox): string[] {
  const outside = outsideRoom(show.fixtures, show.objects ?? [], room);
  const lines: string[] = [];
  if (outside.objects.length === 1) {
    const object = outside.objects[0];
    const name = objectDisplayName(object);
    const unroofed: RoomBox = { ...room, roof: "none", height: Infinity, ridge: Infinity };
    const onlyTooHigh = outsideRoom([], [object], unroofed).objects.length === 0;
    lines.push(onlyTooHigh ? translate("{0} is above the ceiling.", { 0: name }) : translate("{0} is outside this space.", { 0: name }));
  } else if (outside.objects.length > 1) {
    lines.push(translate("{0} objects are outside this space.", { 0: outside.objects.length }));
  }
  const n = outside.fixtures.length;
  if (n === 1) lines.push(translate("{0} fixture is outside this space.", { 0: n }));
  else if (n > 1) lines.push(translate("{0} fixtures are outside this space.", { 0: n }));
  return lines;
}

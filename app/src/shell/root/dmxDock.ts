// What the dock's DMX tab shows: the universes to choose from, the status line, and the
// selected fixture's channels.
import { translate } from "../../base/i18n";
import type { ShowFixture } from "../../show/showDocument";
import { nodeOf } from "../../base/bridge/nodeStatus";
import { artNetAddress } from "../../base/units/formats";
import type { StatusSnapshot } from "../../base/bridge/types";

/** The universes seen and those of the show's fixtures, ascending. */
export function dockUniverses(seen: readonly number[], fixtures: readonly { universe: number }[]): number[] {
  return [...new Set([...seen, ...fixtures.map((f) => f.universe)])].sort((a, b) => a - b);
}

export interface ChannelSpan {
  start: number;
  end: number;
  label: string;
}

/** A fixture's channels in its universe, from its address over its mode's footprint. */
export function fixtureSpan(fixture: ShowFixture, footprint: number): ChannelSpan {
  const start = fixture.address;
  return { start, end: start + Math.max(1, footprint) - 1, label: fixture.name };
}

export function dmxStatusLine(universe: number, status: StatusSnapshot | null, selected: { fixture: ShowFixture; span: ChannelSpan } | null): string {
  let line = artNetAddress(universe);
  const figures = status?.source === "live" ? nodeOf(status)?.universes.find((u) => u.portAddress === universe) : undefined;
  if (figures) line += translate(" · {0} fps · {1} channels on", { 0: figures.fps, 1: figures.nonZeroChannels });
  if (selected && selected.fixture.universe === universe) line += ` · ${selected.fixture.name}: ${selected.span.start}–${selected.span.end}`;
  return line;
}

/** Channel names where no slot gives the channels' own: each fixture's channels carry its name. */
export function fixtureChannelNames(
  universe: number,
  fixtures: readonly ShowFixture[],
  footprintOf: (fixture: ShowFixture) => number,
): Map<number, string> {
  const names = new Map<number, string>();
  for (const fixture of fixtures) {
    if (fixture.universe !== universe) continue;
    const { start, end } = fixtureSpan(fixture, footprintOf(fixture));
    for (let channel = start; channel <= Math.min(512, end); channel++) if (!names.has(channel)) names.set(channel, fixture.name);
  }
  return names;
}

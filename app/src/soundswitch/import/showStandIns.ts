// Stand-ins for two show-editing helpers that are not in the show folder yet: the patch
// checks' overlap problem and a new fixture's default position. The import calls them through
// these names only, so the show's own helpers replace them here when they land.
import { translate, translatable } from "../../i18n/translate";
import type { FixtureLibrary } from "../../library/library";
import type { FixtureProfile } from "../../library/profile";
import type { ShowFixture, Vec3 } from "../../show/showDocument";

export interface PatchProblem {
  kind: "overlap";
  message: string;
}

const SHARES_CHANNELS = translatable("Shares channels with {0}");

// Stand-in: only the `overlap` problems of the patch checks. Two fixtures overlap when their
// channel ranges meet in one universe and they are not a linked pair (same known profile and
// mode at the same address).
export function patchProblemsStandIn(library: FixtureLibrary, fixtures: readonly ShowFixture[]): Map<string, PatchProblem[]> {
  const problems = new Map<string, PatchProblem[]>(fixtures.map((f) => [f.id, []]));
  const known = fixtures.map((f) => library.mode(f.fixtureId, library.currentModeId(f.fixtureId, f.modeId)));
  const ends = fixtures.map((f, i) => f.address + (known[i]?.footprint ?? 1) - 1);
  for (let i = 0; i < fixtures.length; i++) {
    for (let j = i + 1; j < fixtures.length; j++) {
      const a = fixtures[i]!;
      const b = fixtures[j]!;
      if (a.universe !== b.universe || a.address > ends[j]! || b.address > ends[i]!) continue;
      const linked = known[i] !== undefined && a.address === b.address && a.fixtureId === b.fixtureId && a.modeId === b.modeId;
      if (linked) continue;
      problems.get(a.id)!.push({ kind: "overlap", message: translate(SHARES_CHANNELS, { 0: b.name }) });
      problems.get(b.id)!.push({ kind: "overlap", message: translate(SHARES_CHANNELS, { 0: a.name }) });
    }
  }
  return problems;
}

// Stand-in: the add dialog's grid for the index-th fixture of a profile, without the
// placement choices.
export function newFixturePositionStandIn(_profile: FixtureProfile | undefined, index: number): { position: Vec3; rotation: Vec3 } {
  const round = (n: number) => Math.round(n * 100) / 100;
  return { position: [round(-2 + (index % 8) * 0.6), 0, round(1 + 0.6 * Math.floor(index / 8))], rotation: [0, 0, 0] };
}

// The patch checks: fixtures the library lacks, fixtures past channel 512, fixtures that
// overlap and fixtures that share an address on purpose (a linked group); and the rules for
// free addresses and the names of new fixtures.
import { translate } from "../../base/i18n/translate";
import type { CompiledMode } from "../../library/compile";
import { linkedGroups, type ModeSource, type PatchedFixture } from "../linkedGroups";

export type PatchProblemKind = "unknown-fixture" | "out-of-range" | "shared-address" | "overlap";

export interface PatchProblem {
  kind: PatchProblemKind;
  message: string;
}

export interface NamedPatch extends PatchedFixture {
  name: string;
}

export const UNIVERSE_CHANNELS = 512;
export const MAX_UNIVERSE = 32767;
const FREE_PATCH_TRIES = 8;

// The channels a fixture reads: its mode's footprint, 1 when the library lacks it.
export const footprintOf = (library: ModeSource, f: PatchedFixture): number => library.mode(f.fixtureId, f.modeId)?.footprint ?? 1;

// The other members' names, or the first two and how many more.
function othersText(names: readonly string[]): string {
  if (names.length <= 3) return names.join(", ");
  return translate("{0} and {1} more", { 0: names.slice(0, 2).join(", "), 1: names.length - 2 });
}

// Each fixture's problems: unknown fixture, out of range, shared address, then one overlap
// per overlapping fixture in list order. Fixtures without problems are left out.
// The library's modes looked up once per profile and mode for one pass over a patch.
function modeMemo(library: ModeSource): ModeSource {
  const byProfile = new Map<string, Map<string, CompiledMode | undefined>>();
  return {
    mode(fixtureId, modeId) {
      let modes = byProfile.get(fixtureId);
      if (!modes) byProfile.set(fixtureId, (modes = new Map()));
      if (!modes.has(modeId)) modes.set(modeId, library.mode(fixtureId, modeId));
      return modes.get(modeId);
    },
  };
}

export function patchProblems(source: ModeSource, fixtures: readonly NamedPatch[]): Map<string, PatchProblem[]> {
  const library = modeMemo(source);
  const problems = new Map<string, PatchProblem[]>();
  const add = (id: string, p: PatchProblem) => {
    const list = problems.get(id);
    if (list) list.push(p);
    else problems.set(id, [p]);
  };
  const modes = fixtures.map((f) => library.mode(f.fixtureId, f.modeId));
  const known = modes.map((m) => m !== undefined);
  const ends = fixtures.map((f, i) => f.address + (modes[i]?.footprint ?? 1) - 1);
  fixtures.forEach((f, i) => {
    if (!known[i]) add(f.id, { kind: "unknown-fixture", message: translate("Not in the fixture library") });
    if (f.address < 1 || ends[i] > UNIVERSE_CHANNELS) {
      add(f.id, { kind: "out-of-range", message: translate("Uses channels {0}–{1}, past 512", { 0: f.address, 1: ends[i] }) });
    }
  });
  for (const group of linkedGroups(library, fixtures)) {
    for (const f of group) {
      const names = group.filter((g) => g !== f).map((g) => g.name);
      add(f.id, { kind: "shared-address", message: translate("Same address as {0}: follows the same channels", { 0: othersText(names) }) });
    }
  }
  // Overlaps: a sweep per universe over the ranges sorted by start, then each fixture's
  // overlaps in the list order of the others.
  const byUniverse = new Map<number, number[]>();
  fixtures.forEach((f, i) => {
    const list = byUniverse.get(f.universe);
    if (list) list.push(i);
    else byUniverse.set(f.universe, [i]);
  });
  const overlaps = new Map<number, number[]>();
  const note = (a: number, b: number) => {
    const list = overlaps.get(a);
    if (list) list.push(b);
    else overlaps.set(a, [b]);
  };
  for (const indices of byUniverse.values()) {
    indices.sort((a, b) => fixtures[a].address - fixtures[b].address || a - b);
    for (let k = 0; k < indices.length; k++) {
      const i = indices[k];
      for (let m = k + 1; m < indices.length && fixtures[indices[m]].address <= ends[i]; m++) {
        const j = indices[m];
        if (!linkedPair(fixtures, known, i, j)) {
          note(i, j);
          note(j, i);
        }
      }
    }
  }
  fixtures.forEach((f, i) => {
    const others = overlaps.get(i);
    if (!others) return;
    others.sort((a, b) => a - b);
    for (const j of others) add(f.id, { kind: "overlap", message: translate("Shares channels with {0}", { 0: fixtures[j].name }) });
  });
  return problems;
}

function linkedPair(fixtures: readonly PatchedFixture[], known: readonly boolean[], i: number, j: number): boolean {
  const a = fixtures[i];
  const b = fixtures[j];
  return known[i] && known[j] && a.universe === b.universe && a.address === b.address && a.fixtureId === b.fixtureId && a.modeId === b.modeId;
}

// The number of distinct channels each universe's fixtures use (past 512 counted too).
export function universeUse(library: ModeSource, fixtures: readonly PatchedFixture[]): Map<number, number> {
  const channels = new Map<number, Set<number>>();
  for (const f of fixtures) {
    let set = channels.get(f.universe);
    if (!set) channels.set(f.universe, (set = new Set()));
    const end = f.address + footprintOf(library, f) - 1;
    for (let c = f.address; c <= end; c++) set.add(c);
  }
  return new Map([...channels].map(([u, set]) => [u, set.size]));
}

// The lowest start at or after `first` from which `footprint` channels are free, or null
// when the block would end past 512.
export function freeAddress(library: ModeSource, fixtures: readonly PatchedFixture[], universe: number, footprint: number, first = 1): number | null {
  const ranges = fixtures
    .filter((f) => f.universe === universe)
    .map((f) => [f.address, f.address + footprintOf(library, f) - 1] as const)
    .sort((a, b) => a[0] - b[0]);
  let begin = first;
  for (const [start, end] of ranges) {
    if (begin + footprint - 1 < start) break;
    begin = Math.max(begin, end + 1);
  }
  return begin + footprint - 1 <= UNIVERSE_CHANNELS ? begin : null;
}

// The first of eight universes from the given one (none past 32767) with room for the footprint.
export function freePatch(library: ModeSource, fixtures: readonly PatchedFixture[], universe: number, footprint: number): { universe: number; address: number } | null {
  for (let u = universe; u < universe + FREE_PATCH_TRIES && u <= MAX_UNIVERSE; u++) {
    const address = freeAddress(library, fixtures, u, footprint);
    if (address !== null) return { universe: u, address };
  }
  return null;
}

// Names for `count` new fixtures of a profile: its model and the next free numbers.
export function newFixtureNames(baseName: string, profileId: string, fixtures: readonly { name: string; fixtureId: string }[], count: number): string[] {
  const taken = new Set(fixtures.map((f) => f.name));
  let n = fixtures.filter((f) => f.fixtureId === profileId).length;
  const names: string[] = [];
  for (let i = 0; i < count; i++) {
    let name: string;
    do name = `${baseName} ${++n}`;
    while (taken.has(name));
    taken.add(name);
    names.push(name);
  }
  return names;
}

// What adding the import rows gives: the names of the new fixtures, the channels they share
// with fixtures already patched, and the show fixtures themselves.
import type { FixtureLibrary } from "../../library/library";
import { newId, type ShowDocument, type ShowFixture } from "../../show/showDocument";
import { rowState, type ImportRow } from "./importRows";
import { patchProblems } from "../../show/layout/patchChecks";
import { newFixturePosition } from "../../show/layout/placement";

const addable = (row: ImportRow, library: FixtureLibrary, show: ShowDocument): boolean => {
  if (!row.include) return false;
  const state = rowState(row, library, show);
  return state === "ready" || state === "suggested";
};

/** Per row the name its fixture will get, or null for a row that is not added. */
export function importNames(rows: readonly ImportRow[], library: FixtureLibrary, show: ShowDocument): (string | null)[] {
  const taken = new Set(show.fixtures.map((f) => f.name));
  const counts = new Map<string, number>();
  for (const f of show.fixtures) counts.set(f.fixtureId, (counts.get(f.fixtureId) ?? 0) + 1);
  return rows.map((row) => {
    if (!addable(row, library, show)) return null;
    const fixtureId = row.fixtureId!;
    const count = counts.get(fixtureId) ?? 0;
    counts.set(fixtureId, count + 1);
    let name = row.light.name;
    if (name === "" || name === row.profile) {
      const model = library.get(fixtureId)?.model ?? "";
      let n = count + 1;
      while (taken.has(`${model} ${n}`)) n++;
      name = `${model} ${n}`;
    }
    if (taken.has(name)) {
      let n = 2;
      while (taken.has(`${name} ${n}`)) n++;
      name = `${name} ${n}`;
    }
    taken.add(name);
    return name;
  });
}

function provisional(rows: readonly ImportRow[], names: readonly (string | null)[]): ShowFixture[] {
  const out: ShowFixture[] = [];
  rows.forEach((row, i) => {
    const name = names[i];
    if (name === null || name === undefined) return;
    out.push({
      id: `row:${i}`,
      name,
      fixtureId: row.fixtureId!,
      modeId: row.modeId!,
      universe: row.universe! - 1,
      address: row.address!,
      position: [0, 0, 0],
      rotation: [0, 0, 0],
    });
  });
  return out;
}

/** Row index → the message of the patch check's overlap problem, for rows that share channels. */
export function importOverlaps(rows: readonly ImportRow[], library: FixtureLibrary, show: ShowDocument): Map<number, string> {
  const fixtures = [...show.fixtures, ...provisional(rows, importNames(rows, library, show))];
  const problems = patchProblems(library, fixtures);
  const out = new Map<number, string>();
  rows.forEach((_row, i) => {
    const overlap = problems.get(`row:${i}`)?.find((p) => p.kind === "overlap");
    if (overlap) out.set(i, overlap.message);
  });
  return out;
}

export function canImport(rows: readonly ImportRow[], library: FixtureLibrary, show: ShowDocument): boolean {
  const included = rows.filter((r) => r.include);
  return included.length > 0 && included.every((r) => addable(r, library, show));
}

/** The new show fixtures, each at the default position for the n-th fixture of its kind. */
export function importedFixtures(
  rows: readonly ImportRow[],
  library: FixtureLibrary,
  show: ShowDocument,
  makeId: () => string = newId,
): ShowFixture[] {
  const names = importNames(rows, library, show);
  const counts = new Map<string, number>();
  for (const f of show.fixtures) counts.set(f.fixtureId, (counts.get(f.fixtureId) ?? 0) + 1);
  return provisional(rows, names).map((f) => {
    const index = counts.get(f.fixtureId) ?? 0;
    counts.set(f.fixtureId, index + 1);
    return { ...f, id: makeId(), ...newFixturePosition(library.get(f.fixtureId), index, show.objects ?? []) };
  });
}

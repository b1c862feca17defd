// The show edits the editor's actions run: removing and flags as plain list edits, nudging
// and duplicating through the show model (trusses, surfaces and free patches resolved there).
import { fixtureLibrary } from "../../library/shared";
import { duplicateSelection } from "./duplicating";
import { editorFixtureMover, moveGroupBy } from "./moveGroup";
import type { ShowDocument } from "../showDocument";

export interface ShowOperations {
  remove(show: ShowDocument, ids: ReadonlySet<string>): ShowDocument;
  /** Moves the selection by (dx, dz) on the floor, as one rigid group. */
  nudge(show: ShowDocument, ids: readonly string[], dx: number, dz: number): ShowDocument;
  /** Copies beside the originals, fixtures on free channels; null when the channels run out. */
  duplicate(show: ShowDocument, ids: readonly string[]): { show: ShowDocument; copies: string[] } | null;
  setFlag(show: ShowDocument, ids: readonly string[], flag: "hidden" | "locked", on: boolean): ShowDocument;
}

const fixtureMover = editorFixtureMover(fixtureLibrary);

export const landedOperations: ShowOperations = {
  remove(show, ids) {
    return {
      ...show,
      fixtures: show.fixtures.filter((f) => !ids.has(f.id)),
      objects: show.objects?.filter((o) => !ids.has(o.id)),
    };
  },
  nudge(show, ids, dx, dz) {
    return moveGroupBy(show, ids, dx, dz, { fixtureMover });
  },
  duplicate(show, ids) {
    const made = duplicateSelection(fixtureLibrary, show, ids);
    return made ? { show: made[0], copies: made[1] } : null;
  },
  setFlag(show, ids, flag, on) {
    const set = new Set(ids);
    return {
      ...show,
      fixtures: show.fixtures.map((f) => (set.has(f.id) ? { ...f, [flag]: on } : f)),
      // On objects the flag is removed rather than set false.
      objects: show.objects?.map((o) => {
        if (!set.has(o.id)) return o;
        const { [flag]: _dropped, ...rest } = o;
        return on ? { ...rest, [flag]: true as const } : rest;
      }),
    };
  },
};

/** A click on the floor, rounded to 0.05 m in x and z, for placing. */
export function placePoint(x: number, z: number): [number, number] {
  const snap = (v: number) => Math.round(Math.round(v / 0.05) * 0.05 * 10000) / 10000 || 0;
  return [snap(x), snap(z)];
}

/** Arranging: x and z to 0.0001 m, a turn to 0.5° in (−180, 180]. */
export function arrangePoint(x: number, z: number, turn?: number): { x: number; z: number; turn?: number } {
  const r = (v: number) => Math.round(v * 10000) / 10000 || 0;
  if (turn === undefined) return { x: r(x), z: r(z) };
  let t = Math.round(turn * 2) / 2;
  t = ((((t + 180) % 360) + 360) % 360) - 180;
  if (t === -180) t = 180;
  return { x: r(x), z: r(z), turn: t };
}

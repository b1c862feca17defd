// The show edits the editor's actions run. The ones the show model has today are here;
// the rest (moving along a truss, standing on the floor, mirror positions, arranging,
// placing on trusses, objects from presets) stand in as plain position changes until the
// show model offers them.
import { newId, type ShowDocument, type ShowFixture, type ShowObject, type Vec3 } from "../../show/showDocument";

export interface ShowOperations {
  remove(show: ShowDocument, ids: ReadonlySet<string>): ShowDocument;
  /** Moves objects and fixtures by (dx, dz) on the floor. */
  nudge(show: ShowDocument, ids: readonly string[], dx: number, dz: number): ShowDocument;
  /** Copies with new ids, fixtures on free channels; null when the channels run out. */
  duplicate(show: ShowDocument, ids: readonly string[], footprintOf: (fixture: ShowFixture) => number): { show: ShowDocument; copies: string[] } | null;
  setFlag(show: ShowDocument, ids: readonly string[], flag: "hidden" | "locked", on: boolean): ShowDocument;
}


const moved = (position: Vec3, dx: number, dz: number): Vec3 => [position[0] + dx, position[1], position[2] + dz];
const beside = (position: Vec3): Vec3 => [position[0] + 0.5, position[1], position[2]];

/** The first address at or after 1 where `count` channels are free in the universe, or null. */
export function freeAddress(taken: ReadonlyArray<readonly [number, number]>, count: number): number | null {
  const spans = [...taken].sort((a, b) => a[0] - b[0]);
  let address = 1;
  for (const [start, length] of spans) {
    if (start + length - 1 < address) continue;
    if (start >= address + count) break;
    address = start + length;
  }
  return address + count - 1 <= 512 ? address : null;
}

export const landedOperations: ShowOperations = {
  remove(show, ids) {
    return {
      ...show,
      fixtures: show.fixtures.filter((f) => !ids.has(f.id)),
      objects: show.objects?.filter((o) => !ids.has(o.id)),
    };
  },
  nudge(show, ids, dx, dz) {
    const set = new Set(ids);
    return {
      ...show,
      fixtures: show.fixtures.map((f) => (set.has(f.id) ? { ...f, position: moved(f.position, dx, dz) } : f)),
      objects: show.objects?.map((o) => (set.has(o.id) ? { ...o, position: moved(o.position, dx, dz) } : o)),
    };
  },
  duplicate(show, ids, footprintOf) {
    const taken = new Map<number, Array<[number, number]>>();
    for (const f of show.fixtures) {
      const list = taken.get(f.universe) ?? [];
      list.push([f.address, Math.max(1, footprintOf(f))]);
      taken.set(f.universe, list);
    }
    const fixtures: ShowFixture[] = [];
    const objects: ShowObject[] = [];
    for (const id of ids) {
      const fixture = show.fixtures.find((f) => f.id === id);
      if (fixture) {
        const span = Math.max(1, footprintOf(fixture));
        const list = taken.get(fixture.universe) ?? [];
        const address = freeAddress(list, span);
        if (address === null) return null;
        list.push([address, span]);
        taken.set(fixture.universe, list);
        fixtures.push({ ...fixture, id: newId(), address, position: beside(fixture.position), locked: undefined });
        continue;
      }
      const object = show.objects?.find((o) => o.id === id);
      if (object) objects.push({ ...object, id: newId(), position: beside(object.position), locked: undefined });
    }
    return {
      show: { ...show, fixtures: [...show.fixtures, ...fixtures], objects: [...(show.objects ?? []), ...objects] },
      copies: [...fixtures.map((f) => f.id), ...objects.map((o) => o.id)],
    };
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

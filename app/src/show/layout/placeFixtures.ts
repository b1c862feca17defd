// Placing fixtures where the user clicked: spread along a truss beam, or laid out in rows on
// the floor (landing on what stands there); and the new fixtures of the Add Fixtures dialog.
import type { FixtureProfile } from "../../library/profile";
import { resolveAttachments } from "./attachments";
import { r2, r4, rTurn, turnOf } from "../frames";
import type { ModeSource } from "../linkedGroups";
import { trussGeometry } from "./objectGeometry";
import { footprintOf, newFixtureNames } from "./patchChecks";
import { hasPlacementChoices, newFixturePosition, placementChoices, totemRule } from "./placement";
import { fixtureMovedTo, fixtureSkips, type InsideTest } from "./surfaces";
import { newId, type ShowDocument, type ShowFixture, type ShowObject } from "../showDocument";
import { trussLocal, type TrussMount } from "./trusses";

const ON_BEAM_SPACING_M = 0.6;
const ROW_LENGTH = 5;
const ACROSS_M = 1.2;
const ROWS_APART_M = 1.5;

export interface PlaceOptions {
  // The truss clicked and how the fixtures go on it; null places on the floor.
  truss: { id: string; mount: TrussMount } | null;
  floor: boolean;
  headLike: boolean;
  inside: InsideTest;
  // Surfaces the fixtures never stand on.
  skip: ReadonlySet<string>;
}

// The options for placing fixtures of a profile, given the truss clicked (if any).
export function placeOptions(profile: FixtureProfile | undefined, clickedTrussId: string | null, objects: readonly ShowObject[]): PlaceOptions {
  const choices = placementChoices(profile);
  const mount: TrussMount | null = choices.includes("hanging") ? "under" : choices.includes("truss-top") ? "on-top" : null;
  const ownPlacements = profile && Array.isArray(profile.placements) ? profile.placements : null;
  const rule = totemRule(profile);
  return {
    truss: clickedTrussId !== null && mount ? { id: clickedTrussId, mount } : null,
    floor: !ownPlacements || ownPlacements.includes("floor"),
    headLike: hasPlacementChoices(profile),
    inside: () => rule === "inside",
    skip: fixtureSkips(profile, objects),
  };
}

// Item k of `count` in rows of five around the origin: each row centred across, the rows
// running towards the audience; to 0.01 m.
export function rowLayout(k: number, count: number, origin: readonly [number, number]): [number, number] {
  const row = Math.floor(k / ROW_LENGTH);
  const inRow = Math.min(ROW_LENGTH, count - row * ROW_LENGTH);
  return [r2(origin[0] + ((k % ROW_LENGTH) - (inRow - 1) / 2) * ACROSS_M), r2(origin[1] + row * ROWS_APART_M)];
}

export function placeFixtures(show: ShowDocument, fixtureIds: readonly string[], point: readonly [number, number], options: PlaceOptions): ShowDocument {
  const ids = fixtureIds.filter((id) => show.fixtures.some((f) => f.id === id));
  if (ids.length === 0) return show;
  const objects = show.objects ?? [];
  const n = ids.length;
  const truss = options.truss ? objects.find((o) => o.id === options.truss!.id && o.kind === "truss") : undefined;
  const placed = new Map<string, ShowFixture>();
  if (truss && options.truss) {
    const limit = trussGeometry(truss)!.halfLength;
    const [u] = trussLocal(truss, point[0], point[1]);
    const span = (n - 1) * ON_BEAM_SPACING_M;
    const start = Math.min(Math.max(-limit, limit - span), Math.max(-limit, u - span / 2));
    const mount = options.truss.mount;
    ids.forEach((id, i) => {
      const f = show.fixtures.find((x) => x.id === id)!;
      placed.set(id, {
        ...f,
        attach: { to: truss.id, mount, t: r4(start + ON_BEAM_SPACING_M * i), turn: 0 },
        placement: mount === "under" ? "hanging" : "truss-top",
        rotation: [f.rotation[0], rTurn(turnOf(truss)), f.rotation[2]],
      });
    });
  } else if (options.floor) {
    ids.forEach((id, i) => {
      const f = show.fixtures.find((x) => x.id === id)!;
      const [x, z] = rowLayout(i, n, point);
      const standing: ShowFixture = options.headLike ? { ...f, placement: "floor" } : f;
      placed.set(id, fixtureMovedTo(objects, standing, [x, 0, z], f.rotation, options.inside, options.skip));
    });
  } else {
    return show;
  }
  const changed = show.fixtures.some((f) => placed.has(f.id) && JSON.stringify(placed.get(f.id)) !== JSON.stringify(f));
  return changed ? resolveAttachments({ ...show, fixtures: show.fixtures.map((f) => placed.get(f.id) ?? f) }) : show;
}

export interface NewFixtureRequest {
  profile: FixtureProfile;
  modeId: string;
  count: number;
  universe: number;
  address: number;
  // Every fixture on the one address (a linked group), else each after the one before.
  sameAddress?: boolean;
  housing?: string;
}

// The fixtures the Add Fixtures dialog makes: named after the model, patched from the given
// address, laid out on the grid in front of the booth.
export function newFixtures(library: ModeSource, show: ShowDocument, request: NewFixtureRequest): ShowFixture[] {
  const { profile, modeId, universe, address } = request;
  const count = Math.max(0, Math.floor(request.count));
  const footprint = footprintOf(library, { id: "", fixtureId: profile.id, modeId, universe, address });
  const names = newFixtureNames(profile.model, profile.id, show.fixtures, count);
  const already = show.fixtures.filter((f) => f.fixtureId === profile.id).length;
  const objects = show.objects ?? [];
  return names.map((name, i) => {
    const place = newFixturePosition(profile, already + i, objects);
    const fixture: ShowFixture = {
      id: newId(),
      name,
      fixtureId: profile.id,
      modeId,
      universe,
      address: request.sameAddress ? address : address + i * footprint,
      position: place.position,
      rotation: place.rotation,
    };
    if (place.placement) fixture.placement = place.placement;
    if (request.housing) fixture.housing = request.housing;
    return fixture;
  });
}

// Adds fixtures at the end of the list.
export function addFixtures(show: ShowDocument, fixtures: readonly ShowFixture[]): ShowDocument {
  return fixtures.length === 0 ? show : { ...show, fixtures: [...show.fixtures, ...fixtures] };
}

export function removeFixtures(show: ShowDocument, ids: Iterable<string>): ShowDocument {
  const gone = new Set(ids);
  const fixtures = show.fixtures.filter((f) => !gone.has(f.id));
  return fixtures.length === show.fixtures.length ? show : { ...show, fixtures };
}

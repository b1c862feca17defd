// Duplicating and mirroring: copies go diagonally beside their originals (or along the truss
// they hang from), mirrored copies to the other side of the centre line; each copy of a light
// gets the next name of its model and a free patch.
import { resolveAttachments, TRUSS_MOUNTS } from "../layout/attachments";
import { r4, rTurn, toWorld, turnOf } from "../frames";
import type { ModeSource } from "../linkedGroups";
import { editorFixtureMover } from "./moveGroup";
import { nextObjectName } from "../layout/newObjects";
import { objectBounds, trussGeometry } from "../layout/objectGeometry";
import { objectKind } from "../objectKinds";
import { footprintOf, freePatch, newFixtureNames } from "../layout/patchChecks";
import type { ProfileSource } from "../layout/placement";
import { turnedExtents } from "./planItems";
import { settleNewObjects } from "../layout/surfaces";
import { newId, type AttachRecord, type ShowDocument, type ShowFixture, type ShowObject, type Vec3 } from "../showDocument";
import { hungOn, nearestTruss, trussLocal, type TrussMount } from "../layout/trusses";
import { translate } from "../../base/i18n/translate";

export type FixtureLibrarySource = ProfileSource & ModeSource;

const STEP_M = 0.5;
const NEAR_M = 0.05;
const MIN_OFF_CENTRE_M = 0.25;
const MIN_MIRROR_GAP_M = 0.5;

export interface StepGroup {
  from: readonly (readonly [number, number])[];
  taken: readonly (readonly [number, number])[];
}

// The smallest whole e ≥ 1 for which no from-point moved by (0.5e, 0.5e) comes within 0.05 m
// of a taken point of its group.
export function freeDiagonalStep(groups: readonly StepGroup[]): number {
  for (let e = 1; ; e++) {
    const d = STEP_M * e;
    const clash = groups.some((g) => g.from.some(([x, z]) => g.taken.some(([tx, tz]) => Math.abs(x + d - tx) <= NEAR_M && Math.abs(z + d - tz) <= NEAR_M)));
    if (!clash) return e;
  }
}

const point = (item: { position: Vec3 }): [number, number] => [item.position[0], item.position[2]];
const onTruss = (f: ShowFixture): boolean => f.attach !== undefined && TRUSS_MOUNTS.has(f.attach.mount);

// ---- Fixtures

function trussFor(show: ShowDocument, f: ShowFixture): ShowObject | undefined {
  return onTruss(f) ? show.objects?.find((o) => o.id === f.attach!.to && o.kind === "truss") : undefined;
}

// The copy's truss point when mirrored: the nearest truss to the mirrored point, or null
// when that would not put the copy clearly on the other side.
function mirroredOnTruss(objects: readonly ShowObject[], f: ShowFixture): { truss: ShowObject; t: number } | null {
  const truss = nearestTruss(objects, -f.position[0], f.position[2]);
  if (!truss) return null;
  const limit = trussGeometry(truss)!.halfLength;
  const [u] = trussLocal(truss, -f.position[0], f.position[2]);
  const t = Math.min(limit, Math.max(-limit, u));
  const [x, z] = toWorld(truss.position[0], truss.position[2], turnOf(truss), t, 0);
  const otherSide = Math.sign(x) !== 0 && Math.sign(x) === -Math.sign(f.position[0]);
  return otherSide && Math.hypot(x - f.position[0], z - f.position[2]) >= MIN_MIRROR_GAP_M ? { truss, t } : null;
}

export function canMirrorFixture(fixture: ShowFixture, objects: readonly ShowObject[]): boolean {
  if (Math.abs(fixture.position[0]) < MIN_OFF_CENTRE_M) return false;
  return !onTruss(fixture) || mirroredOnTruss(objects, fixture) !== null;
}

// The first free shift along a truss for all the given points: +0.5, +1 … while within the
// beam, then −0.5, −1 …; +0.5 (or −0.5 past the end) when none is free.
function freeTrussShift(ts: readonly number[], occupied: readonly number[], limit: number): number {
  const free = (shift: number) => ts.every((t) => Math.abs(t + shift) <= limit + 1e-9 && occupied.every((o) => Math.abs(o - (t + shift)) > NEAR_M));
  for (const sign of [1, -1]) {
    for (let k = 1; ts.every((t) => Math.abs(t + sign * k * STEP_M) <= limit + 1e-9); k++) {
      if (free(sign * k * STEP_M)) return sign * k * STEP_M;
    }
  }
  return ts.every((t) => t + STEP_M <= limit + 1e-9) ? STEP_M : -STEP_M;
}

const occupiedOn = (show: ShowDocument, trussId: string, mount: string): number[] =>
  show.fixtures.filter((f) => f.attach?.to === trussId && f.attach.mount === mount).map((f) => f.attach!.t ?? 0);

function baseName(library: ProfileSource, f: ShowFixture): string {
  return library.get(f.fixtureId)?.model ?? f.name.replace(/\s+\d+$/, "");
}

// A copy of the fixture with a new id, the next name and a free patch; null without a patch.
function patchedCopy(library: FixtureLibrarySource, fixtures: readonly ShowFixture[], f: ShowFixture): ShowFixture | null {
  const patch = freePatch(library, fixtures, f.universe, footprintOf(library, f));
  if (!patch) return null;
  const [name] = newFixtureNames(baseName(library, f), f.fixtureId, fixtures, 1);
  const { hidden: _h, locked: _l, ...rest } = f;
  return { ...rest, id: newId(), name, universe: patch.universe, address: patch.address };
}

// Places a copy that does not ride on a duplicated carrier: along its truss, beside the
// original, or mirrored.
function placedCopy(library: FixtureLibrarySource, show: ShowDocument, original: ShowFixture, copy: ShowFixture, how: "beside" | "other-side", step: number, trussShift?: number): ShowFixture {
  const truss = trussFor(show, original);
  if (how === "beside" && truss) {
    const limit = trussGeometry(truss)!.halfLength;
    const t = original.attach!.t ?? 0;
    const shift = trussShift ?? freeTrussShift([t], occupiedOn(show, truss.id, original.attach!.mount), limit);
    return { ...copy, attach: { ...original.attach!, t: r4(t + shift) } };
  }
  const [x, y, z] = original.position;
  const unattached = { ...copy };
  delete unattached.attach;
  let position: Vec3;
  let rotation: Vec3;
  if (how === "beside") {
    const carried = original.attach !== undefined;
    position = [r4(x + STEP_M * step), carried ? 0 : y, r4(z + STEP_M * step)];
    rotation = [...original.rotation];
  } else {
    position = [r4(-x), y, z];
    rotation = [original.rotation[0], rTurn(-original.rotation[1]), rTurn(-original.rotation[2])];
  }
  if (truss) {
    const moved = { ...unattached, position, rotation };
    const target = nearestTruss(show.objects ?? [], position[0], position[2]);
    return target ? hungOn(target, moved, original.attach!.mount as TrussMount) : moved;
  }
  return editorFixtureMover(library)(show.objects ?? [], { ...unattached, position: [...original.position] }, position, rotation);
}

export function duplicateFixture(library: FixtureLibrarySource, show: ShowDocument, fixtureId: string, how: "beside" | "other-side", step?: number): [ShowDocument, string] | null {
  const original = show.fixtures.find((f) => f.id === fixtureId);
  if (!original) return null;
  if (how === "other-side" && !canMirrorFixture(original, show.objects ?? [])) return null;
  const copy = patchedCopy(library, show.fixtures, original);
  if (!copy) return null;
  const e = step ?? freeDiagonalStep([{ from: [point(original)], taken: show.fixtures.map(point) }]);
  const placed = placedCopy(library, show, original, copy, how, e);
  return [resolveAttachments({ ...show, fixtures: [...show.fixtures, placed] }), placed.id];
}

// ---- Objects

function objectCopy(names: Set<string>, o: ShowObject, position: Vec3): ShowObject {
  const { hidden: _h, locked: _l, group: _g, attach: _a, ...rest } = o;
  const name = nextObjectName(translate(objectKind(o.kind)?.label ?? o.kind), names);
  names.add(name);
  return { ...rest, id: newId(), name, position, rotation: [...o.rotation] };
}

const namesOf = (objects: readonly ShowObject[]): Set<string> => new Set(objects.map((o) => o.name).filter((n): n is string => n !== undefined));

function stepped(o: ShowObject, step: number): Vec3 {
  return [r4(o.position[0] + STEP_M * step), o.attach ? 0 : o.position[1], r4(o.position[2] + STEP_M * step)];
}

export function duplicateObject(objects: readonly ShowObject[], id: string): ShowObject | null {
  const o = objects.find((x) => x.id === id);
  if (!o) return null;
  const step = freeDiagonalStep([{ from: [point(o)], taken: objects.map(point) }]);
  return objectCopy(namesOf(objects), o, stepped(o, step));
}

// Whether mirroring makes sense: the object stands at least half its width off the centre line.
export function isOffCentre(object: ShowObject): boolean {
  const b = objectBounds(object);
  const half = b ? turnedExtents(b.halfW, b.halfD, turnOf(object)).halfW : MIN_OFF_CENTRE_M;
  return Math.abs(object.position[0]) >= half;
}

export function mirrorObject(objects: readonly ShowObject[], id: string): ShowObject | null {
  const o = objects.find((x) => x.id === id);
  if (!o) return null;
  const x = Math.abs(o.position[0]) <= 0.01 ? o.position[0] + 0.5 : -o.position[0];
  const copy = objectCopy(namesOf(objects), o, [r4(x), o.attach ? 0 : o.position[1], o.position[2]]);
  copy.rotation = [o.rotation[0], rTurn(-o.rotation[1]), o.rotation[2]];
  return copy;
}

// Copies of several objects with one step; a copy of an object carried by another copied
// object rides on that copy.
export function duplicateObjects(objects: readonly ShowObject[], ids: readonly string[], step: number): Map<string, ShowObject> {
  const wanted = new Set(ids);
  const names = namesOf(objects);
  const copies = new Map<string, ShowObject>();
  for (const o of objects) if (wanted.has(o.id)) copies.set(o.id, objectCopy(names, o, stepped(o, step)));
  for (const o of objects) {
    const copy = copies.get(o.id);
    const carrierCopy = o.attach ? copies.get(o.attach.to) : undefined;
    if (copy && carrierCopy) {
      copy.attach = { ...o.attach!, to: carrierCopy.id };
      copy.position = [...o.position];
    }
  }
  return copies;
}

// Duplicates a selection beside itself: objects together, lights on duplicated carriers onto
// the copies, lights on other trusses along them, the rest diagonally. Nothing when a light
// finds no free patch.
export function duplicateSelection(library: FixtureLibrarySource, show: ShowDocument, selectedIds: readonly string[]): [ShowDocument, string[]] | null {
  const selected = new Set(selectedIds);
  const objects = show.objects ?? [];
  const chosenObjects = objects.filter((o) => selected.has(o.id));
  const chosenFixtures = show.fixtures.filter((f) => selected.has(f.id));
  if (chosenObjects.length + chosenFixtures.length === 0) return null;
  const floorFixtures = chosenFixtures.filter((f) => !onTruss(f));
  const step = freeDiagonalStep([
    { from: chosenObjects.map(point), taken: objects.map(point) },
    { from: floorFixtures.map(point), taken: show.fixtures.map(point) },
  ]);
  const objectCopies = duplicateObjects(objects, chosenObjects.map((o) => o.id), step);

  // One shift per truss and mount for lights on trusses that are not duplicated.
  const shifts = new Map<string, number>();
  const byTruss = new Map<string, ShowFixture[]>();
  for (const f of chosenFixtures) {
    if (!onTruss(f) || objectCopies.has(f.attach!.to)) continue;
    const key = `${f.attach!.to}\u0000${f.attach!.mount}`;
    byTruss.set(key, [...(byTruss.get(key) ?? []), f]);
  }
  for (const [key, list] of byTruss) {
    const truss = trussFor(show, list[0]);
    if (!truss) continue;
    const occupied = occupiedOn(show, truss.id, list[0].attach!.mount);
    shifts.set(key, freeTrussShift(list.map((f) => f.attach!.t ?? 0), occupied, trussGeometry(truss)!.halfLength));
  }

  const fixtures = show.fixtures.slice();
  const newIds: string[] = [];
  for (const f of chosenFixtures) {
    const copy = patchedCopy(library, fixtures, f);
    if (!copy) return null;
    const carrierCopy = f.attach ? objectCopies.get(f.attach.to) : undefined;
    let placed: ShowFixture;
    if (carrierCopy) placed = { ...copy, attach: { ...(f.attach as AttachRecord), to: carrierCopy.id } };
    else {
      const key = onTruss(f) ? `${f.attach!.to}\u0000${f.attach!.mount}` : "";
      placed = placedCopy(library, show, f, copy, "beside", step, shifts.get(key));
    }
    fixtures.push(placed);
    newIds.push(placed.id);
  }
  const copies = [...objectCopies.values()];
  const withObjects: ShowDocument = { ...show, fixtures };
  if (copies.length > 0) withObjects.objects = [...objects, ...copies];
  const settled = settleNewObjects(show, withObjects);
  return [resolveAttachments(settled), [...copies.map((o) => o.id), ...newIds]];
}

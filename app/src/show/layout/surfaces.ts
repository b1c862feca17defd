// Standing things on surfaces: the highest top under a point, and moving an object or a
// fixture so that it lands on whatever surface is under it (or on the floor).
import type { FixtureProfile } from "../../library/profile";
import { resolveAttachments, TRUSS_MOUNTS } from "./attachments";
import { r4, rTurn, sameVec, toLocal, turnOf } from "../frames";
import { isSurface, objectBounds, surfaceHalf } from "./objectGeometry";
import { totemRule } from "./placement";
import type { AttachRecord, ShowDocument, ShowFixture, ShowObject, Vec3 } from "../showDocument";

// How far up a chain of carriers the surface search looks for the moving item.
const CARRIED_LINKS = 8;

export type InsideTest = (fixture: ShowFixture) => boolean;
export const neverInside: InsideTest = () => false;

// True when `id` carries `object`, directly or through a chain of carriers.
export function carriedBy(byId: ReadonlyMap<string, ShowObject>, object: ShowObject, id: string): boolean {
  let to = object.attach?.to;
  for (let links = 0; to !== undefined && links < CARRIED_LINKS; links++) {
    if (to === id) return true;
    to = byId.get(to)?.attach?.to;
  }
  return false;
}

interface SurfaceTop {
  object: ShowObject;
  x: number;
  z: number;
  turn: number;
  halfW: number;
  halfD: number;
  // Beyond this distance on either axis the top cannot cover a point.
  reach: number;
  top: number;
}

// The visible surfaces of an object list with their tops, found once: placing many items on
// one list (a group move, a row of new lights) asks it for each item.
export class SurfaceFinder {
  private readonly tops: SurfaceTop[] = [];
  private byId: Map<string, ShowObject> | null = null;
  constructor(private readonly objects: readonly ShowObject[]) {
    for (const o of objects) {
      if (o.hidden || !isSurface(o)) continue;
      const half = surfaceHalf(o)!;
      const top = Math.max(0, o.position[1]) + (objectBounds(o)?.height ?? 0);
      const reach = Math.hypot(half.halfW, half.halfD);
      this.tops.push({ object: o, x: o.position[0], z: o.position[2], turn: turnOf(o), halfW: half.halfW, halfD: half.halfD, reach, top });
    }
  }

  objectById(id: string): ShowObject | undefined {
    this.byId ??= new Map(this.objects.map((c) => [c.id, c]));
    return this.byId.get(id);
  }

  // The highest surface whose top covers the point, other than the moving item, what it
  // carries and what is skipped; the first in list order on a tie.
  under(movingId: string | null, x: number, z: number, skip?: ReadonlySet<string>): ShowObject | null {
    let best: SurfaceTop | null = null;
    for (const s of this.tops) {
      if (Math.abs(x - s.x) > s.reach || Math.abs(z - s.z) > s.reach) continue;
      if ((best && s.top <= best.top) || s.object.id === movingId || skip?.has(s.object.id)) continue;
      const [u, v] = toLocal(s.x, s.z, s.turn, x, z);
      if (Math.abs(u) > s.halfW || Math.abs(v) > s.halfD) continue;
      if (movingId !== null && s.object.attach) {
        this.objectById(movingId);
        if (carriedBy(this.byId!, s.object, movingId)) continue;
      }
      best = s;
    }
    return best?.object ?? null;
  }
}

export function surfaceUnder(objects: readonly ShowObject[], movingId: string | null, x: number, z: number, skip?: ReadonlySet<string>): ShowObject | null {
  return new SurfaceFinder(objects).under(movingId, x, z, skip);
}

function topAttach(surface: ShowObject, x: number, z: number, turn: number): AttachRecord {
  const [u, v] = toLocal(surface.position[0], surface.position[2], turnOf(surface), x, z);
  return { to: surface.id, mount: "top", at: [r4(u), r4(v)], turn: rTurn(turn - turnOf(surface)) };
}

function withoutAttach<T extends { attach?: AttachRecord }>(item: T): T {
  const { attach: _dropped, ...rest } = item;
  return rest as T;
}

// The item itself when the move leaves its place, turn and link as they were.
function unlessSame<T extends { position: Vec3; rotation: Vec3; attach?: AttachRecord; placement?: unknown }>(before: T, after: T): T {
  const same = sameVec(before.position, after.position) && sameVec(before.rotation, after.rotation) && before.placement === after.placement &&
    JSON.stringify(before.attach) === JSON.stringify(after.attach);
  return same ? before : after;
}

// The object moved to a point and turn, standing on the surface under it; not yet resolved.
export function objectMovedTo(objects: readonly ShowObject[] | SurfaceFinder, object: ShowObject, position: Vec3, turn: number, skip?: ReadonlySet<string>): ShowObject {
  const [x, y, z] = position;
  const rotation: Vec3 = [object.rotation[0], rTurn(turn), object.rotation[2]];
  const finder = objects instanceof SurfaceFinder ? objects : new SurfaceFinder(objects);
  const surface = finder.under(object.id, x, z, skip);
  if (surface) return unlessSame(object, { ...object, attach: topAttach(surface, x, z, turn), position: [r4(x), r4(y), r4(z)], rotation });
  return unlessSame(object, { ...withoutAttach(object), position: [r4(x), object.attach ? 0 : r4(y), r4(z)], rotation });
}

// Standing on a surface is the floor placement. A light already on one keeps its fields as they
// are, so that putting it back where it stands changes nothing.
function floorPlacement(fixture: ShowFixture): Pick<ShowFixture, "placement"> {
  const onSurface = fixture.attach !== undefined && !TRUSS_MOUNTS.has(fixture.attach.mount);
  return onSurface && fixture.placement === undefined ? {} : { placement: "floor" };
}

// The fixture moved to a position, standing on (or inside) the surface under it; not yet resolved.
export function fixtureMovedTo(objects: readonly ShowObject[] | SurfaceFinder, fixture: ShowFixture, position: Vec3, rotation: Vec3, inside: InsideTest, skip?: ReadonlySet<string>): ShowFixture {
  const [x, y, z] = position;
  const finder = objects instanceof SurfaceFinder ? objects : new SurfaceFinder(objects);
  const surface = finder.under(null, x, z, skip);
  if (surface) {
    const attach: AttachRecord =
      surface.kind === "totem" && inside(fixture)
        ? { to: surface.id, mount: "inside", turn: rTurn(rotation[1] - turnOf(surface)) }
        : topAttach(surface, x, z, rotation[1]);
    return unlessSame(fixture, { ...fixture, attach, ...floorPlacement(fixture), position: [r4(x), r4(y), r4(z)], rotation: [...rotation] });
  }
  return unlessSame(fixture, { ...withoutAttach(fixture), position: [r4(x), fixture.attach ? 0 : r4(y), r4(z)], rotation: [...rotation] });
}

const same = (a: unknown, b: unknown): boolean => JSON.stringify(a) === JSON.stringify(b);

// The document with one object replaced; the same document when it serialises as before.
export function replaceObject(show: ShowDocument, next: ShowObject): ShowDocument {
  const objects = show.objects ?? [];
  const i = objects.findIndex((o) => o.id === next.id);
  if (i < 0 || same(objects[i], next)) return show;
  const list = objects.slice();
  list[i] = next;
  return { ...show, objects: list };
}

export function replaceFixture(show: ShowDocument, next: ShowFixture): ShowDocument {
  const i = show.fixtures.findIndex((f) => f.id === next.id);
  if (i < 0 || same(show.fixtures[i], next)) return show;
  const list = show.fixtures.slice();
  list[i] = next;
  return { ...show, fixtures: list };
}

export function moveObject(show: ShowDocument, objectId: string, position: Vec3, turn: number, skip?: ReadonlySet<string>): ShowDocument {
  const objects = show.objects ?? [];
  const object = objects.find((o) => o.id === objectId);
  if (!object) return show;
  return resolveAttachments(replaceObject(show, objectMovedTo(objects, object, position, turn, skip)));
}

// The inspector's "Standing on": none sets the object down on the floor.
export function standObjectOn(show: ShowDocument, objectId: string, carrierId: string | null): ShowDocument {
  const objects = show.objects ?? [];
  const object = objects.find((o) => o.id === objectId);
  if (!object) return show;
  if (carrierId === null) {
    return resolveAttachments(replaceObject(show, { ...withoutAttach(object), position: [object.position[0], 0, object.position[2]] }));
  }
  const byId = new Map(objects.map((o) => [o.id, o]));
  const carrier = byId.get(carrierId);
  if (!carrier || carrier.id === object.id || !isSurface(carrier) || carriedBy(byId, carrier, object.id)) return show;
  return resolveAttachments(replaceObject(show, { ...object, attach: clampedTopAttach(carrier, object) }));
}

// Attached where the item stands now, clamped to the carrier's top.
function clampedTopAttach(carrier: ShowObject, item: { position: Vec3; rotation: Vec3 }): AttachRecord {
  const half = surfaceHalf(carrier)!;
  const attach = topAttach(carrier, item.position[0], item.position[2], item.rotation[1]);
  const [u, v] = attach.at!;
  attach.at = [Math.min(half.halfW, Math.max(-half.halfW, u)), Math.min(half.halfD, Math.max(-half.halfD, v))];
  return attach;
}

export function moveFixture(show: ShowDocument, fixtureId: string, position: Vec3, rotation: Vec3, inside: InsideTest = neverInside, skip?: ReadonlySet<string>): ShowDocument {
  const fixture = show.fixtures.find((f) => f.id === fixtureId);
  if (!fixture) return show;
  return resolveAttachments(replaceFixture(show, fixtureMovedTo(show.objects ?? [], fixture, position, rotation, inside, skip)));
}

export function standFixtureOn(show: ShowDocument, fixtureId: string, carrierId: string | null, inside: InsideTest = neverInside): ShowDocument {
  const fixture = show.fixtures.find((f) => f.id === fixtureId);
  if (!fixture) return show;
  if (carrierId === null) {
    return resolveAttachments(replaceFixture(show, { ...withoutAttach(fixture), position: [fixture.position[0], 0, fixture.position[2]] }));
  }
  const carrier = show.objects?.find((o) => o.id === carrierId);
  if (!carrier || !isSurface(carrier)) return show;
  const attach: AttachRecord =
    carrier.kind === "totem" && inside(fixture)
      ? { to: carrier.id, mount: "inside", turn: rTurn(fixture.rotation[1] - turnOf(carrier)) }
      : clampedTopAttach(carrier, fixture);
  return resolveAttachments(replaceFixture(show, { ...fixture, attach, ...floorPlacement(fixture) }));
}

// Drops each object the new document added (and that no other new object carries) onto the
// surface under it, so a pasted or duplicated object lands on what is there.
export function settleNewObjects(before: ShowDocument, after: ShowDocument, skip: ReadonlySet<string> = new Set()): ShowDocument {
  const old = new Set((before.objects ?? []).map((o) => o.id));
  const added = new Set((after.objects ?? []).filter((o) => !old.has(o.id)).map((o) => o.id));
  let show = after;
  for (const o of after.objects ?? []) {
    if (!added.has(o.id) || skip.has(o.id) || (o.attach && added.has(o.attach.to))) continue;
    const current = show.objects!.find((c) => c.id === o.id)!;
    show = replaceObject(show, objectMovedTo(show.objects!, current, current.position, current.rotation[1]));
  }
  return resolveAttachments(show);
}

// The inside test of a library: uplights sit inside totems.
export const insideByProfile = (profileOf: (fixtureId: string) => FixtureProfile | undefined): InsideTest => (f) =>
  totemRule(profileOf(f.fixtureId)) === "inside";

// The surfaces a fixture of this profile never stands on: totems without a totem rule,
// stands unless it stands on top plates.
export function fixtureSkips(profile: FixtureProfile | undefined, objects: readonly ShowObject[]): Set<string> {
  const rule = totemRule(profile);
  const skip = new Set<string>();
  for (const o of objects) {
    if ((o.kind === "totem" && rule === null) || (o.kind === "stand" && rule !== "top")) skip.add(o.id);
  }
  return skip;
}

// Moving a selection as one rigid body: the dragged item goes to its new place and turn, the
// other selected items turn about its old point and move with it; carried items ride on their
// carriers, lights on a truss outside the selection slide along it. Also the editor's move of
// one fixture and the nudge of one object.
import { resolveAttachments, resolveObjects, TRUSS_MOUNTS } from "../layout/attachments";
import { r4, rTurn, sameVec, turnAbout, turnOf } from "../frames";
import { fixturePlacement, hasPlacementChoices, totemRule, type ProfileSource } from "../layout/placement";
import { fixtureMovedTo, fixtureSkips, objectMovedTo, replaceFixture, SurfaceFinder } from "../layout/surfaces";
import type { ShowDocument, ShowFixture, ShowObject, Vec3 } from "../showDocument";
import { slidAlong } from "../layout/trusses";

// Carrier chains followed when checking a dragged object's selected carriers.
const CARRIER_LEVELS = 6;
// Below this height a fixture counts as standing on the floor.
const FLOOR_BAND_M = 0.05;

// One fixture moved to a position and rotation, before attachments are resolved.
export type FixtureMover = (objects: readonly ShowObject[], fixture: ShowFixture, position: Vec3, rotation: Vec3) => ShowFixture;

// The plain move: the fixture takes the position and rotation.
export const setFixturePlace: FixtureMover = (_objects, fixture, position, rotation) =>
  sameVec(fixture.position, position) && sameVec(fixture.rotation, rotation) ? fixture : { ...fixture, position: [...position], rotation: [...rotation] };

// The editor's move of one fixture: along its truss, onto a surface, or simply to the point.
export function editorFixtureMover(library: ProfileSource): FixtureMover {
  // The surfaces each profile skips, for the object list they were found in: a group move
  // asks for them once per light.
  let skipsFor: readonly ShowObject[] | null = null;
  let finder: SurfaceFinder | null = null;
  const skips = new Map<string, Set<string>>();
  const finderOf = (objects: readonly ShowObject[]): SurfaceFinder => {
    if (skipsFor !== objects || !finder) {
      skipsFor = objects;
      finder = new SurfaceFinder(objects);
      skips.clear();
    }
    return finder;
  };
  const skipsOf = (objects: readonly ShowObject[], profile: ReturnType<ProfileSource["get"]>, fixtureId: string): Set<string> => {
    finderOf(objects);
    let set = skips.get(fixtureId);
    if (!set) skips.set(fixtureId, (set = fixtureSkips(profile, objects)));
    return set;
  };
  return (objects, fixture, position, rotation) => {
    const profile = library.get(fixture.fixtureId);
    const attach = fixture.attach;
    if (attach && TRUSS_MOUNTS.has(attach.mount)) {
      const truss = finderOf(objects).objectById(attach.to);
      if (truss?.kind === "truss") return slidAlong(truss, fixture, position, rotation);
    }
    const standing = fixturePlacement(fixture, profile) === "floor" && hasPlacementChoices(profile);
    if (standing || attach || fixture.position[1] < FLOOR_BAND_M) {
      const inside = () => totemRule(profile) === "inside";
      const skip = skipsOf(objects, profile, fixture.fixtureId);
      return fixtureMovedTo(finderOf(objects), fixture, position, rotation, inside, skip);
    }
    return setFixturePlace(objects, fixture, position, rotation);
  };
}

// The editor's move of one fixture (arranging, the inspector's position fields).
export function editorMoveFixture(library: ProfileSource, show: ShowDocument, fixtureId: string, position: Vec3, rotation: Vec3): ShowDocument {
  const fixture = show.fixtures.find((f) => f.id === fixtureId);
  if (!fixture) return show;
  const moved = editorFixtureMover(library)(show.objects ?? [], fixture, position, rotation);
  return moved === fixture ? show : resolveAttachments(replaceFixture(show, moved));
}

export interface MoveGroupOptions {
  // How each fixture moves (default: it takes the position and rotation).
  fixtureMover?: FixtureMover;
}

// A working copy of a document's lists for a move of many items.
class Draft {
  objects: ShowObject[];
  fixtures: ShowFixture[];
  private readonly objectIndex: Map<string, number>;
  private readonly fixtureIndex: Map<string, number>;
  constructor(readonly show: ShowDocument) {
    this.objects = (show.objects ?? []).slice();
    this.fixtures = show.fixtures.slice();
    this.objectIndex = new Map(this.objects.map((o, i) => [o.id, i]));
    this.fixtureIndex = new Map(this.fixtures.map((f, i) => [f.id, i]));
  }
  object(id: string): ShowObject | undefined {
    const i = this.objectIndex.get(id);
    return i === undefined ? undefined : this.objects[i];
  }
  fixture(id: string): ShowFixture | undefined {
    const i = this.fixtureIndex.get(id);
    return i === undefined ? undefined : this.fixtures[i];
  }
  setObject(o: ShowObject): void {
    this.objects[this.objectIndex.get(o.id)!] = o;
  }
  setFixture(f: ShowFixture): void {
    this.fixtures[this.fixtureIndex.get(f.id)!] = f;
  }
  // The document with the moved objects and what they carry placed; fixtures as they are.
  objectsPlaced(): ShowDocument {
    const old = this.show.objects ?? [];
    if (!this.objects.some((o, i) => o !== old[i])) return this.show;
    const objects = resolveObjects(this.objects);
    return { ...this.show, objects: objects.every((o, i) => o === this.objects[i]) ? this.objects : objects };
  }
  resolved(): ShowDocument {
    const old = this.show.objects ?? [];
    const objectsChanged = this.objects.some((o, i) => o !== old[i]);
    const fixturesChanged = this.fixtures.some((f, i) => f !== this.show.fixtures[i]);
    if (!objectsChanged && !fixturesChanged) return resolveAttachments(this.show);
    const next: ShowDocument = { ...this.show, fixtures: this.fixtures };
    if (this.show.objects) next.objects = this.objects;
    return resolveAttachments(next);
  }
}

// True when a selected item carries the item (through its chain of carriers).
function carriedBySelected(draft: Draft, attachTo: string | undefined, selected: ReadonlySet<string>): boolean {
  const seen = new Set<string>();
  for (let to = attachTo; to !== undefined && !seen.has(to); to = draft.object(to)?.attach?.to) {
    if (selected.has(to)) return true;
    seen.add(to);
  }
  return false;
}

// False when a selected carrier of the object (up to six levels) is missing, locked or hidden.
function carriersMovable(draft: Draft, object: ShowObject, selected: ReadonlySet<string>): boolean {
  let to = object.attach?.to;
  for (let level = 0; to !== undefined && level < CARRIER_LEVELS && selected.has(to); level++) {
    const carrier = draft.object(to);
    if (!carrier || carrier.locked || carrier.hidden) return false;
    to = carrier.attach?.to;
  }
  return true;
}

export function moveGroup(show: ShowDocument, draggedId: string, selectedIds: Iterable<string>, position: Vec3, rotation: Vec3, options: MoveGroupOptions = {}): ShowDocument {
  const draft = new Draft(show);
  const selected = new Set(selectedIds);
  selected.add(draggedId);
  const mover = options.fixtureMover ?? setFixturePlace;
  const draggedObject = draft.object(draggedId);
  const draggedFixture = draggedObject ? undefined : draft.fixture(draggedId);
  const dragged = draggedObject ?? draggedFixture;
  if (!dragged || dragged.locked) return show;
  if (draggedObject && !carriersMovable(draft, draggedObject, selected)) return show;

  const [ox, oy, oz] = dragged.position;
  const dTurn = rotation[1] - turnOf(dragged);
  const dy = draggedObject ? position[1] - oy : 0;
  const dx = position[0] - ox;
  const dz = position[2] - oz;
  const follow = (x: number, z: number): [number, number] => {
    const [tx, tz] = turnAbout(x, z, ox, oz, dTurn);
    return [tx + dx, tz + dz];
  };

  // Objects first, then the dragged object, then fixtures, then a dragged fixture. Only
  // selected objects move and the selection is skipped as surfaces, so one look at the
  // surfaces serves the whole group.
  const surfaces = new SurfaceFinder(show.objects ?? []);
  for (const o of show.objects ?? []) {
    if (o.id === draggedId || !selected.has(o.id) || o.locked || o.hidden) continue;
    if (carriedBySelected(draft, o.attach?.to, selected)) continue;
    const [x, z] = follow(o.position[0], o.position[2]);
    const y = o.attach ? o.position[1] : Math.max(0, o.position[1] + dy);
    draft.setObject(objectMovedTo(surfaces, o, [x, y, z], rTurn(turnOf(o) + dTurn), selected));
  }
  if (draggedObject && !carriedBySelected(draft, draggedObject.attach?.to, selected)) {
    draft.setObject(objectMovedTo(surfaces, draggedObject, position, rotation[1], selected));
  }
  const afterObjects = draft.objectsPlaced();
  const fixtureDraft = new Draft(afterObjects);
  const objects = afterObjects.objects ?? [];
  for (const f of afterObjects.fixtures) {
    if (f.id === draggedId || !selected.has(f.id) || f.locked || f.hidden) continue;
    if (carriedBySelected(fixtureDraft, f.attach?.to, selected)) continue;
    const onTruss = f.attach !== undefined && TRUSS_MOUNTS.has(f.attach.mount);
    const [x, z] = onTruss ? [f.position[0] + dx, f.position[2] + dz] : follow(f.position[0], f.position[2]);
    const turned: Vec3 = [f.rotation[0], rTurn(f.rotation[1] + dTurn), f.rotation[2]];
    fixtureDraft.setFixture(mover(objects, f, [r4(x), f.position[1], r4(z)], turned));
  }
  if (draggedFixture) {
    const current = fixtureDraft.fixture(draggedId)!;
    fixtureDraft.setFixture(mover(objects, current, position, rotation));
  }
  return fixtureDraft.resolved();
}

// Moves the selection by (dx, dz), led by its first movable object, else its first movable fixture.
export function moveGroupBy(show: ShowDocument, selectedIds: Iterable<string>, dx: number, dz: number, options: MoveGroupOptions = {}): ShowDocument {
  const selected = new Set(selectedIds);
  const draft = new Draft(show);
  const lead: ShowObject | ShowFixture | undefined =
    (show.objects ?? []).find((o) => selected.has(o.id) && !o.locked && !o.hidden && carriersMovable(draft, o, selected)) ??
    show.fixtures.find((f) => selected.has(f.id) && !f.locked && !f.hidden);
  if (!lead) return show;
  const [x, y, z] = lead.position;
  return moveGroup(show, lead.id, selected, [x + dx, y, z + dz], lead.rotation, options);
}

// Nudges one object by (dx, dz); a locked object stays.
export function nudgeObject(show: ShowDocument, objectId: string, dx: number, dz: number): ShowDocument {
  const object = show.objects?.find((o) => o.id === objectId);
  if (!object || object.locked) return show;
  return moveGroup(show, objectId, [objectId], [object.position[0] + dx, object.position[1], object.position[2] + dz], object.rotation);
}

// The inspector's edits of one fixture or one object, as pure changes of the show document:
// each returns the same document when nothing changes, so a commit makes no empty undo step.
// Positions go through the placement rules (trusses, surfaces), never straight into the fields.
import { resolveAttachments, TRUSS_MOUNTS } from "../../show/layout/attachments";
import { r4, rTurn } from "../../show/frames";
import { editorMoveFixture } from "../../show/editing/moveGroup";
import { isSurface } from "../../show/layout/objectGeometry";
import { objectKind } from "../../show/objectKinds";
import { normaliseParams } from "../../show/layout/objectParams";
import { fixturePlacement, placementPosition, type Placement, type ProfileSource } from "../../show/layout/placement";
import type { ParamValue, ShowDocument, ShowFixture, ShowObject, Vec3 } from "../../show/showDocument";
import { carriedBy, fixtureSkips, insideByProfile, moveObject, replaceFixture, standFixtureOn, standObjectOn } from "../../show/layout/surfaces";
import { attachToTruss, trussOf } from "../../show/layout/trusses";
import { updateObject } from "../../show/layout/newObjects";

/** A commit of the show's history: a change, its merge key, and whether it is part of one gesture. */
export type InspectorCommit = (change: (show: ShowDocument) => ShowDocument, key?: string | null, gesture?: boolean) => void;

/** The inspector's merge key of an object's field, so that typing or dragging it is one undo step. */
export const objectKey = (id: string, field: string): string => `obj:${id}:${field}`;
/** The merge key of a change of the show's space. */
export const spaceMergeKey = (key: string): string => `space:${key}`;

const fixtureOf = (show: ShowDocument, id: string): ShowFixture | undefined => show.fixtures.find((f) => f.id === id);
const objectOf = (show: ShowDocument, id: string): ShowObject | undefined => show.objects?.find((o) => o.id === id);

/** Fields of a fixture that are plain values (patch, mode, inverts, flags); the same document when equal. */
export function setFixtureFields(show: ShowDocument, id: string, fields: Partial<Pick<ShowFixture, "universe" | "address" | "modeId" | "invertPan" | "invertTilt" | "hidden" | "locked">>): ShowDocument {
  const fixture = fixtureOf(show, id);
  if (!fixture) return show;
  const next: ShowFixture = { ...fixture };
  for (const [key, value] of Object.entries(fields)) {
    // A flag turned off is left out, as the fixtures read.
    if (value === false && (key === "hidden" || key === "locked" || key === "invertPan" || key === "invertTilt")) delete next[key];
    else next[key] = value;
  }
  return replaceFixture(show, next);
}

/** A new name; a blank one changes nothing. */
export function renameItem(show: ShowDocument, id: string, name: string): ShowDocument {
  const trimmed = name.trim();
  if (trimmed === "") return show;
  const fixture = fixtureOf(show, id);
  if (fixture) return fixture.name === name ? show : replaceFixture(show, { ...fixture, name });
  return updateObject(show, id, { name });
}

export interface FixturePlaceFields {
  x?: number;
  z?: number;
  height?: number;
  turn?: number;
  tilt?: number;
}

/** Moves a fixture by the editor's move: along its truss, onto surfaces, or to the point. */
export function placeFixture(library: ProfileSource, show: ShowDocument, id: string, fields: FixturePlaceFields): ShowDocument {
  const fixture = fixtureOf(show, id);
  if (!fixture) return show;
  const [x, y, z] = fixture.position;
  const position: Vec3 = [r4(fields.x ?? x), r4(fields.height ?? y), r4(fields.z ?? z)];
  const rotation: Vec3 = [rTurn(fields.tilt ?? fixture.rotation[0]), rTurn(fields.turn ?? fixture.rotation[1]), fixture.rotation[2]];
  if (fields.height !== undefined && !fixture.attach) {
    // A height only lifts a light that nothing carries; the move keeps it where it stands.
    return replaceFixture(show, { ...fixture, position, rotation });
  }
  return editorMoveFixture(library, show, id, position, rotation);
}

/** Hanging under a truss, standing on one, or on the floor, by the placement rules. */
export function setPlacement(library: ProfileSource, show: ShowDocument, id: string, placement: Placement): ShowDocument {
  const fixture = fixtureOf(show, id);
  if (!fixture) return show;
  const current = fixturePlacement(fixture, library.get(fixture.fixtureId));
  if (current === placement && (fixture.placement === placement || placement === "floor")) return show;
  const { attach, ...loose } = fixture;
  if (placement === "floor") {
    const position = placementPosition(fixture.position, "floor", current, show.objects ?? []);
    const onTruss = attach && TRUSS_MOUNTS.has(attach.mount);
    return resolveAttachments(replaceFixture(show, { ...(onTruss ? loose : fixture), placement: "floor", position }));
  }
  const mount = placement === "hanging" ? "under" : "on-top";
  const truss = trussOf(show, fixture);
  const hung = attachToTruss(replaceFixture(show, { ...loose, placement }), id, mount, truss?.id);
  if (hung.fixtures.find((f) => f.id === id)?.attach) return hung;
  // No truss: the light takes the old truss line's place.
  const position = placementPosition(fixture.position, placement, current, show.objects ?? []);
  return replaceFixture(show, { ...loose, placement, position });
}

/** Hangs a fixture on another truss, keeping its mount. */
export function moveToTruss(show: ShowDocument, id: string, trussId: string): ShowDocument {
  const fixture = fixtureOf(show, id);
  if (!fixture?.attach || !TRUSS_MOUNTS.has(fixture.attach.mount) || fixture.attach.to === trussId) return show;
  return attachToTruss(show, id, fixture.attach.mount as "under" | "on-top", trussId);
}

/** "Standing on" for a fixture: the floor (null) or a surface object. */
export function standFixture(library: ProfileSource, show: ShowDocument, id: string, carrierId: string | null): ShowDocument {
  const fixture = fixtureOf(show, id);
  if (!fixture) return show;
  if ((fixture.attach?.to ?? null) === carrierId && (carrierId !== null || fixture.position[1] === 0)) return show;
  return standFixtureOn(show, id, carrierId, insideByProfile((f) => library.get(f)));
}

/** The surfaces a fixture may stand on: visible surface objects its profile does not skip. */
export function fixtureCarriers(library: ProfileSource, show: ShowDocument, fixture: ShowFixture): ShowObject[] {
  const objects = show.objects ?? [];
  const skip = fixtureSkips(library.get(fixture.fixtureId), objects);
  return objects.filter((o) => isSurface(o) && !o.hidden && !skip.has(o.id));
}

/** The surfaces an object may stand on: not itself and not anything it carries. */
export function objectCarriers(show: ShowDocument, object: ShowObject): ShowObject[] {
  const objects = show.objects ?? [];
  const byId = new Map(objects.map((o) => [o.id, o]));
  return objects.filter((o) => o.id !== object.id && isSurface(o) && !carriedBy(byId, o, object.id));
}

export interface ObjectPlaceFields {
  x?: number;
  z?: number;
  lift?: number;
  turn?: number;
}

/** Moves an object to a point and turn (landing on what is under it), or lifts it. */
export function placeObject(show: ShowDocument, id: string, fields: ObjectPlaceFields): ShowDocument {
  const object = objectOf(show, id);
  if (!object) return show;
  const [x, y, z] = object.position;
  if (fields.lift !== undefined) {
    if (object.attach || !objectKind(object.kind)?.liftable) return show;
    return resolveAttachments(updateObject(show, id, { position: [x, r4(Math.max(0, fields.lift)), z] }));
  }
  const position: Vec3 = [r4(fields.x ?? x), y, r4(fields.z ?? z)];
  const turn = fields.turn ?? object.rotation[1];
  if (position[0] === x && position[2] === z && rTurn(turn) === object.rotation[1]) return show;
  return moveObject(show, id, position, turn);
}

/** "Standing on" for an object. */
export function standObject(show: ShowDocument, id: string, carrierId: string | null): ShowDocument {
  const object = objectOf(show, id);
  if (!object) return show;
  if ((object.attach?.to ?? null) === carrierId && (carrierId !== null || object.position[1] === 0)) return show;
  return standObjectOn(show, id, carrierId);
}

/** One parameter of an object, the rest made valid again (a later limit may follow it). */
export function setObjectParam(show: ShowDocument, id: string, key: string, value: ParamValue): ShowDocument {
  const object = objectOf(show, id);
  if (!object) return show;
  const params = objectKind(object.kind) ? normaliseParams(object.kind, { ...object.params, [key]: value }) : { ...object.params, [key]: value };
  return resolveAttachments(updateObject(show, id, { params }));
}

/** An object's lock or hide flag (left out when off). */
export function setObjectFlag(show: ShowDocument, id: string, flag: "hidden" | "locked", on: boolean): ShowDocument {
  const value = on ? (true as const) : undefined;
  return updateObject(show, id, flag === "hidden" ? { hidden: value } : { locked: value });
}

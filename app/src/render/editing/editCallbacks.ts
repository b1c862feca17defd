import type * as THREE from "three";
import type { ShowFixture, ShowObject, Vec3 } from "../../show/showDocument";
import type { FixtureVisual } from "../fixtureVisual";
import type { RoomRays } from "../room/rayCast";

// What the stage's editing gestures tell the editor, and what they need of the stage view.
// The stage never changes the show itself: the editor root applies each edit to the document
// (attachments, patch checks, undo) and hands the stage the new show.

export type V3 = [number, number, number];
export type PlacingMode = "aim" | "place" | string;
export type GizmoTool = "translate" | "rotate";

// The other selected items a group drag moves with the dragged one: the turn about the
// dragged item's start point and the shift of that point, in metres and degrees.
export interface GroupMove {
  ids: string[];
  pivot: Vec3;
  shift: Vec3;
  turnDeg: number;
}

export interface DragPreview {
  id: string;
  position: Vec3;
  rotation: Vec3;
  group: GroupMove | null;
}

export interface StageEditCallbacks {
  // A click on an item (or on nothing with something selected: null).
  onSelect(id: string | null): void;
  // Shift, Control or Command click on an item.
  onToggleSelect(id: string): void;
  // A box drawn with Shift, Control or Command: visible fixtures, then objects, wholly inside.
  onBoxSelect: ((ids: string[]) => void) | null;
  onContextMenu: ((id: string) => void) | null;
  // The end of a gizmo drag, with the reported (rounded) values and the group it carried.
  onTransform(id: string, position: Vec3, rotation: Vec3, group: GroupMove | null): void;
  // A click while placing: the floor or object top (objectId) or truss beam (objectId the truss).
  onPlace(x: number, z: number, objectId: string | null, y: number): void;
  // A click while aiming: the point on the surface and that surface's normal.
  onPointAt(point: V3, normal: V3): void;
  onHover(id: string | null): void;
  // Every step of a gizmo drag, and null when it ends.
  onDragPreview: ((preview: DragPreview | null) => void) | null;
}

export const noEditCallbacks = (): StageEditCallbacks => ({
  onSelect: () => {},
  onToggleSelect: () => {},
  onBoxSelect: null,
  onContextMenu: null,
  onTransform: () => {},
  onPlace: () => {},
  onPointAt: () => {},
  onHover: () => {},
  onDragPreview: null,
});

export interface EditLight {
  fixture: ShowFixture;
  category: string | undefined;
  visual: FixtureVisual;
}

// The object layer's side of editing.
export interface EditObjects {
  pickables(): THREE.Object3D[];
  idAt(hit: THREE.Intersection): string | null;
  boxOf(id: string, box: THREE.Box3): boolean;
  objectOf(id: string): ShowObject | null;
  objectRoot(id: string): THREE.Object3D | null;
  idByName(name: string): string | null;
  readonly shown: readonly ShowObject[];
  setObjects(objects: readonly ShowObject[]): void;
  preview(id: string, position: Vec3, turnDeg: number): void;
}

// What the editing tools read and touch of the stage view.
export interface EditHost {
  readonly camera: THREE.PerspectiveCamera;
  readonly canvas: HTMLCanvasElement;
  readonly scene: THREE.Scene;
  readonly rays: RoomRays;
  // Orbiting: switched off while a gizmo, a box or a spot is dragged.
  readonly controls: { enabled: boolean };
  light(id: string): EditLight | null;
  lights(): Iterable<EditLight>;
  objects(): EditObjects | null;
  orbitTarget(): THREE.Vector3;
  orbiting(): boolean;
  identifying(): string | null;
  endReveal(): void;
  invalidate(): void;
  // The selection and group boxes (drawn by the outlines).
  showSelection(id: string | null, also: readonly string[]): void;
}

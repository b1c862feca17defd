// What waits to be placed on the stage and where the click put it: the shared shape of a
// dialog's placement (the shell runs it) and the click's spot on the placing grid.
import type { ShowDocument } from "./showDocument";
import type { Selection } from "./selection";

/** Where the user clicked while placing: the floor, an object's top or a truss beam (`objectId` the object). */
export interface PlaceSpot {
  /** Metres, rounded to 0.05. */
  x: number;
  z: number;
  objectId: string | null;
  /** The height of the surface clicked. */
  y: number;
}

/** What the items became once placed. */
export interface Placed {
  show: ShowDocument;
  /** What is selected after the edit. */
  selection: Selection;
  /** A toast to say it, if any. */
  toast?: string;
}

/**
 * Something waiting to be placed. A dialog builds one for what it adds and passes it to
 * `startPlacing` (in the slots' context); nothing is in the show until the click. The library
 * dialog's lights are `lightsPlacement` (editor/addFixtures/placeLights.ts). Objects go the
 * same way, e.g.:
 *
 *   startPlacing({
 *     label, hint,  // "Click the stage to place it" or "… them", translated
 *     place(show, spot) {
 *       const made = newObjects(kind, show.objects ?? [], count, params, [spot.x, spot.z]);
 *       const added = { ...show, objects: [...(show.objects ?? []), ...made] };
 *       return { show: settleNewObjects(show, added), selection: { primary: made[0].id, also: [] } };
 *     },
 *     afterPlacing: () => showObjectsTab(),
 *   });
 */
export interface PendingPlacement {
  /** What the stage's placing bar names, as "Placing the {0}". */
  label: string;
  /** The bar's hint, e.g. "Click the stage to place the {0}". */
  hint: string;
  /**
   * The show with the items put at the spot, or null when they can't go there (placing then
   * goes on, waiting for another click). Called once, inside the edit.
   */
  place(show: ShowDocument, spot: PlaceSpot): Placed | null;
  /** After the edit: e.g. the sidebar's tab to show, or the rows to highlight. */
  afterPlacing?(placed: Placed): void;
}

const PLACE_STEP_M = 0.05;
const onStep = (metres: number) => Math.round(Math.round(metres / PLACE_STEP_M) * PLACE_STEP_M * 100) / 100;

/** The stage's click as the spot to place at: x and z on the 0.05 m grid. */
export function placeSpot(x: number, z: number, objectId: string | null, y: number): PlaceSpot {
  return { x: onStep(x) + 0, z: onStep(z) + 0, objectId, y };
}

// Placing new things on the stage: a dialog hands over what it made (fixtures from the
// library, objects from the object catalogue), the stage shows its placing mark, and the next
// click puts them there in one undoable edit and selects them. Escape, the bar's cancel or a
// show switch drop them: nothing was added yet, so the show stays as it was.
import { useCallback, useEffect, useMemo, useRef, useState } from "react";
import type { ShowDocument } from "../../show/showDocument";
import type { ShowDocumentHandle } from "../../show/useShowDocument";
import type { Selection } from "./editorSlots";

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

export interface Placing {
  /** What is waiting for the click, or null. */
  pending: PendingPlacement | null;
  /** Waits for the stage's next click to place these (replacing anything still waiting). */
  start(placement: PendingPlacement): void;
  /** Drops what is waiting; the show is left as it is. */
  cancel(): void;
  /** The stage's place click (its `onPlace`). */
  place(x: number, z: number, objectId: string | null, y: number): void;
}

const PLACE_STEP_M = 0.05;
const onStep = (metres: number) => Math.round(Math.round(metres / PLACE_STEP_M) * PLACE_STEP_M * 100) / 100;

/** The stage's click as the spot to place at: x and z on the 0.05 m grid. */
export function placeSpot(x: number, z: number, objectId: string | null, y: number): PlaceSpot {
  return { x: onStep(x) + 0, z: onStep(z) + 0, objectId, y };
}

export function usePlacing(
  document: Pick<ShowDocumentHandle, "commit" | "loadedFor">,
  setSelection: (selection: Selection) => void,
  showToast: (text: string) => void,
): Placing {
  const [pending, setPending] = useState<PendingPlacement | null>(null);
  const held = useRef(pending);
  held.current = pending;
  const latest = useRef({ document, setSelection, showToast });
  latest.current = { document, setSelection, showToast };

  const start = useCallback((placement: PendingPlacement) => setPending(placement), []);
  const cancel = useCallback(() => setPending(null), []);

  // Another show: what was chosen for the old one goes with it.
  useEffect(cancel, [document.loadedFor, cancel]);

  const place = useCallback((x: number, z: number, objectId: string | null, y: number) => {
    const placement = held.current;
    if (!placement) return;
    const spot = placeSpot(x, z, objectId, y);
    let placed: Placed | null = null;
    latest.current.document.commit((show) => {
      placed = placement.place(show, spot);
      return placed ? placed.show : show;
    });
    const done = placed as Placed | null;
    if (!done) return;
    held.current = null;
    setPending(null);
    latest.current.setSelection(done.selection);
    if (done.toast) latest.current.showToast(done.toast);
    placement.afterPlacing?.(done);
  }, []);

  return useMemo(() => ({ pending, start, cancel, place }), [pending, start, cancel, place]);
}

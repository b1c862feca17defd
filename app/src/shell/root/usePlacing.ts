// Placing new things on the stage: a dialog hands over what it made (fixtures from the
// library, objects from the object catalogue), the stage shows its placing mark, and the next
// click puts them there in one undoable edit and selects them. Escape, the bar's cancel or a
// show switch drop them: nothing was added yet, so the show stays as it was.
import { useCallback, useEffect, useMemo, useRef, useState } from "react";
import type { ShowDocumentHandle } from "../../show/document/useShowDocument";
import type { Selection } from "../../show/selection";
import { placeSpot, type PendingPlacement, type PlaceSpot, type Placed } from "../../show/placing";
export { placeSpot, type PendingPlacement, type PlaceSpot, type Placed };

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

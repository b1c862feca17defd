import { useEffect, useMemo, useRef, type RefObject } from "react";
import type { AimCallbacks } from "../../render/aiming/aimingTools";
import { aimPlaces, placeName, type Place, type V3 } from "../../render/aiming/spreads";
import type { StageView } from "../../render/stageView";
import type { ShowFixture, ShowObject } from "../../show/showDocument";
import { setStageAimHelpers } from "../../show/sceneLooks/aimRegistry";
import { aimedHeads, headWarnings, pointPathsOf, pointSpotsOf, pointsAround, type AimOf } from "./pointingRules";
import type { StagePointing } from "./stagePointing";
import { movingHeadsAmong } from "./movingHeads";

// Aiming heads on the editor's stage: the spots, movement paths, throws, grid and pins of the
// scene being edited; a click, a pin or a spot drag turned into points for the chosen heads;
// the head warnings; and the stage's aiming lent to the rest of the page while it is visible.

export interface PointingInput {
  pointing: StagePointing | undefined;
  fixtures: readonly ShowFixture[];
  objects: readonly ShowObject[];
  showMode: boolean;
  visible: boolean;
}

/** True while the chosen heads are being pointed at the stage. */
export const pointingActive = (p: StagePointing | undefined, showMode: boolean): boolean => !!p && p.pointing && p.lights !== null && !showMode;

export type PointingCallbacks = Pick<AimCallbacks, "onSpotClick" | "onSpotDrag" | "onPin"> & { onPointAt(point: V3, normal: V3): void };

export function useStagePointing(viewRef: RefObject<StageView | null>, ready: boolean, input: PointingInput): PointingCallbacks {
  const { pointing: p, fixtures, objects, showMode, visible } = input;
  const active = pointingActive(p, showMode);
  const latest = useRef({ p, fixtures, active });
  latest.current = { p, fixtures, active };
  const places = useMemo(() => aimPlaces(objects), [objects]);
  const placesRef = useRef<Place[]>(places);
  placesRef.current = places;

  // The stage's aiming, for the look and autoloop builds, while the stage can answer.
  const live = ready && visible;
  useEffect(() => {
    const view = viewRef.current;
    if (!live || !view) return;
    setStageAimHelpers(
      (point, ids) => view.editor.aimsToward(point, ids),
      (aims) => view.editor.landings([...aims].map(([id, point]) => ({ id, point }))),
    );
    return () => setStageAimHelpers(null, null);
  }, [viewRef, live, fixtures, objects]);

  const lights = p?.lights ?? null;
  const chosenKey = (p?.pointIds ?? []).join("\n");
  const invertOf = p?.invertOf;
  const positionAims = p?.positionAims;
  const onHeadWarnings = p?.onHeadWarnings;
  useEffect(() => {
    const view = viewRef.current;
    if (!view || !live) return;
    const chosen = new Set(chosenKey ? chosenKey.split("\n") : []);
    const head = movingHeadsAmong(fixtures);
    const aimOf: AimOf = (id, point) => view.editor.aimsToward(point, [id]).get(id) ?? null;
    const heads = lights ? aimedHeads(lights, head) : [];
    view.editor.aiming.setPointSpots(pointSpotsOf(heads, chosen, active, aimOf));
    view.editor.aiming.setPointPaths(pointPathsOf(heads, chosen, active, (id) => invertOf?.(id) ?? null));
    view.editor.aiming.setPointThrows(active ? heads.filter((h) => chosen.has(h.id)).map((h) => ({ id: h.id, point: h.point })) : []);
    view.editor.aiming.setPointGrid(active);
    view.editor.aiming.setPins(
      active ? places.map((place) => ({ id: place.id, label: placeName(place), point: place.point })) : [],
      chosen.size > 0,
    );
    if (lights) onHeadWarnings?.(headWarnings(lights, positionAims ?? new Map(), head, aimOf));
  }, [viewRef, live, active, lights, chosenKey, fixtures, places, invertOf, positionAims, onHeadWarnings]);

  return useMemo<PointingCallbacks>(() => {
    const chosen = () => latest.current.p?.pointIds ?? [];
    return {
      onPointAt: (point, normal) => {
        const { p: now, fixtures: held, active: on } = latest.current;
        if (!on || !now || chosen().length === 0) return;
        now.onPoint?.(pointsAround(point, normal, chosen(), held, now.arrangement ?? "same"), undefined, { point, normal });
      },
      onPin: (id) => {
        const place = placesRef.current.find((x) => x.id === id);
        if (place && latest.current.active && chosen().length > 0) latest.current.p?.onPointPlace?.(place);
      },
      onSpotDrag: (points, count) => {
        if (latest.current.active) latest.current.p?.onPoint?.(new Map(points), `scene-point:${count}`);
      },
      onSpotClick: (id, toggle) => {
        if (latest.current.active) latest.current.p?.onPointPick?.(id, toggle);
      },
    };
  }, []);
}

import { useCallback, useEffect, useMemo, useRef, useState, type RefObject } from "react";
import { useLanguage } from "../../base/i18n";
import { fixtureLibrary } from "../../library/shared";
import type { V3 } from "../../render/aiming/measureModel";
import type { PointTagInfo, PointTagText } from "../../render/aiming/pointThrows";
import type { DragPreview } from "../../render/editing/editCallbacks";
import type { StageView } from "../../render/stageView";
import { objectDisplayName } from "../../show/editing/planItems";
import type { ShowFixture, ShowObject } from "../../show/showDocument";
import type { SpaceDefinition } from "../../show/space";
import { useUnits } from "../../base/units/units";
import { pointTagText } from "./pointTag";
import { measureItems, roomChip, stageMeasure, surfaceObjects } from "./stageMeasures";

// Measuring on the editor's stage: the gaps, drop lines and chips of the selection (or the
// hovered item, or the spot being aimed) and the room's own marks, followed through a gizmo
// drag; what beams land on, for the point tag, and the tag's texts in the user's units.

export interface MeasuresInput {
  /** Measures are wanted (the toolbar's toggle or Alt held), outside show mode and the plan. */
  measuring: boolean;
  visible: boolean;
  pointing: boolean;
  fixtures: readonly ShowFixture[];
  objects: readonly ShowObject[];
  space: SpaceDefinition | null;
  selected: readonly string[];
}

export interface StageMeasures {
  /** The room chip's texts while measuring, else null. */
  room: { name: string; detail: string } | null;
  onHover(id: string | null): void;
  onDragPreview(preview: DragPreview | null): void;
  onActiveSpot(spot: { id: string; point: V3; normal: V3 } | null): void;
  pointTagText(info: PointTagInfo): PointTagText | null;
}

export function useStageMeasures(viewRef: RefObject<StageView | null>, ready: boolean, input: MeasuresInput): StageMeasures {
  const { measuring, visible, pointing, fixtures, objects, space, selected } = input;
  const units = useUnits();
  const language = useLanguage();
  const [hovered, setHovered] = useState<string | null>(null);
  const [preview, setPreview] = useState<DragPreview | null>(null);
  const [spot, setSpot] = useState<{ point: V3; normal: V3 } | null>(null);
  const live = ready && visible;

  const names = useMemo(() => new Map(objects.map((o) => [o.id, objectDisplayName(o)])), [objects, language]);
  const namesRef = useRef(names);
  namesRef.current = names;
  const unitsRef = useRef(units);
  unitsRef.current = units;

  useEffect(() => {
    if (live) viewRef.current?.editor.aiming.setSurfaceObjects(surfaceObjects(objects));
  }, [viewRef, live, objects]);

  // The tag's texts follow the units, the language and the objects' names.
  useEffect(() => {
    if (live) viewRef.current?.editor.aiming.refreshPointTag();
  }, [viewRef, live, units, names]);

  const selectedKey = selected.join("\n");
  useEffect(() => {
    const view = viewRef.current;
    if (!view || !ready) return;
    if (!measuring || !visible || !space) {
      view.editor.aiming.setMeasure([], null);
      return;
    }
    const items = measureItems(fixtures, objects, (id) => fixtureLibrary.get(id), preview);
    const ids = selectedKey ? selectedKey.split("\n") : [];
    const { marks, chip } = stageMeasure(items, space, { selected: ids, hovered, spot, pointing }, units);
    view.editor.aiming.setMeasure(marks, chip);
  }, [viewRef, ready, measuring, visible, space, fixtures, objects, preview, selectedKey, hovered, spot, pointing, units, language]);

  const onHover = useCallback((id: string | null) => setHovered(id), []);
  const measuringRef = useRef(measuring);
  measuringRef.current = measuring;
  const onDragPreview = useCallback((next: DragPreview | null) => setPreview(measuringRef.current ? next : null), []);
  const onActiveSpot = useCallback((next: { point: V3; normal: V3 } | null) => setSpot(next ? { point: next.point, normal: next.normal } : null), []);
  const tagText = useCallback((info: PointTagInfo) => pointTagText(info, unitsRef.current, (id) => namesRef.current.get(id) ?? null), []);

  const room = useMemo(() => (measuring && space ? roomChip(space, units) : null), [measuring, space, units, language]);
  return { room, onHover, onDragPreview, onActiveSpot, pointTagText: tagText };
}

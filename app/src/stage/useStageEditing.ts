import { useEffect, useRef, type RefObject } from "react";
import type { StageView } from "../render/stageView";
import type { DragPreview, GizmoTool, StageEditCallbacks } from "../render/editing/editCallbacks";
import type { AimCallbacks } from "../render/aiming/aimingTools";
import { useSnapSettings } from "../base/preferences/stageSettings";

// Hands the editor's editing state to the stage view (selection, tool, placing, snapping,
// centre lines, hover) and the view's gestures back to the editor, always through the latest
// callbacks. The editor root applies every edit to the show; the stage only reports.

export interface StageEditingState {
  selectedId: string | null;
  alsoIds: readonly string[];
  tool: GizmoTool;
  // Null, or what is being placed; `pointing` aims instead of placing.
  placing: string | null;
  pointing: boolean;
  // Off while a scene or an autoloop is edited.
  handles: boolean;
  centerLines: boolean;
  // Hover picks while measuring with nothing selected and not pointing.
  measuring: boolean;
  // Show mode hides the selection.
  showMode: boolean;
}

export type StageEditingCallbacks = Partial<Omit<StageEditCallbacks, "onBoxSelect" | "onContextMenu" | "onDragPreview">> &
  Partial<Pick<StageEditCallbacks, "onBoxSelect" | "onContextMenu" | "onDragPreview">> &
  Partial<AimCallbacks>;

export function useStageEditing(viewRef: RefObject<StageView | null>, ready: boolean, state: StageEditingState | undefined, callbacks: StageEditingCallbacks): void {
  const latest = useRef(callbacks);
  latest.current = callbacks;
  const snap = useSnapSettings();

  // Each callback goes to the latest one given; a gesture whose callback is absent does nothing.
  useEffect(() => {
    const view = viewRef.current;
    if (!view || !ready) return;
    const c = () => latest.current;
    view.editor.editing.callbacks = {
      onSelect: (id) => c().onSelect?.(id),
      onToggleSelect: (id) => c().onToggleSelect?.(id),
      // Box selection and the context menu are gestures only while the editor takes them.
      get onBoxSelect() {
        return c().onBoxSelect ? (ids: string[]) => c().onBoxSelect?.(ids) : null;
      },
      get onContextMenu() {
        return c().onContextMenu ? (id: string) => c().onContextMenu?.(id) : null;
      },
      onTransform: (id, position, rotation, group) => c().onTransform?.(id, position, rotation, group),
      onPlace: (x, z, objectId, y) => c().onPlace?.(x, z, objectId, y),
      onPointAt: (point, normal) => c().onPointAt?.(point, normal),
      onHover: (id) => c().onHover?.(id),
      get onDragPreview() {
        return c().onDragPreview ? (preview: DragPreview | null) => c().onDragPreview?.(preview) : null;
      },
    };
    view.editor.aiming.callbacks = {
      onSpotClick: (id, toggle) => c().onSpotClick?.(id, toggle),
      onSpotDrag: (points, count) => c().onSpotDrag?.(points, count),
      onPin: (id) => c().onPin?.(id),
      onActiveSpot: (spot) => c().onActiveSpot?.(spot),
      pointTagText: (info) => c().pointTagText?.(info) ?? null,
    };
  }, [viewRef, ready]);

  const selectedId = state?.showMode ? null : (state?.selectedId ?? null);
  const also = state?.showMode ? "" : (state?.alsoIds ?? []).join("\n");
  useEffect(() => {
    if (ready) viewRef.current?.editor.editing.setSelected(selectedId, also ? also.split("\n") : []);
  }, [viewRef, ready, selectedId, also]);

  const tool = state?.tool ?? "translate";
  useEffect(() => {
    if (ready) viewRef.current?.editor.editing.setTool(tool);
  }, [viewRef, ready, tool]);

  const handles = state?.handles ?? true;
  useEffect(() => {
    if (ready) viewRef.current?.editor.editing.setHandles(handles);
  }, [viewRef, ready, handles]);

  const placing = state?.placing == null ? null : state.pointing ? "aim" : "place";
  useEffect(() => {
    if (ready) viewRef.current?.editor.editing.setPlacing(placing);
  }, [viewRef, ready, placing]);

  useEffect(() => {
    if (ready) viewRef.current?.editor.editing.setSnap(snap.step, snap.angle);
  }, [viewRef, ready, snap.step, snap.angle]);

  const centerLines = state?.centerLines ?? false;
  useEffect(() => {
    if (ready) viewRef.current?.editor.editing.setCenterLines(centerLines);
  }, [viewRef, ready, centerLines]);

  const hover = (state?.measuring ?? false) && selectedId === null && !(state?.pointing ?? false);
  useEffect(() => {
    if (ready) viewRef.current?.editor.editing.setHoverWanted(hover);
  }, [viewRef, ready, hover]);
}

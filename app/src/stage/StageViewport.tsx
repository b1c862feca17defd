import { useCallback, useEffect, useMemo, useRef } from "react";
import { useLibraryVersion } from "../library/useLibraryVersion";
import { translate } from "../i18n";
import { fixtureLibrary } from "../library/shared";
import { bridge } from "../shell/bridge";
import { installShowModeInput, setShowModeFlag } from "../shell/showMode";
import type { ShowDocument } from "../show/showDocument";
import { modelFromLibrary } from "../library/fixtureModel";
import type { Insets } from "../render/cameras";
import { EmptyStageCard } from "./EmptyStageCard";
import { StageTools, type StageToolsProps } from "./StageTools";
import { stageShowOf } from "./stageShow";
import { useViewportLayout } from "./viewportLayout";
import "./stageViewport.css";
import { useRenderStatistics } from "./useRenderStatistics";
import { useStageView, useStageVisible, type StageShow } from "./useStageView";
import { useStageEditing, type StageEditingCallbacks, type StageEditingState } from "./useStageEditing";
import { useStageRequests, type StageRequests } from "./useStageRequests";

// The editor's stage: the editor's show document on a live stage that reads the page's light
// values (fed by the page's status hook), with the editing gestures (selection, placing, the
// gizmo) reported to the editor root through `edits`; its toolbar, the show-mode hint, the
// empty-stage card and the failure card. The room is the show's space with its edits applied.

const model = modelFromLibrary(fixtureLibrary);

export interface StageViewportProps {
  /** The editor's show document (the editor root owns it). */
  document: { show: ShowDocument; loaded: boolean; loadedFor: string | null };
  /** A camera view to move to, each time its counter rises. */
  view: { id: string; counter: number };
  /** Show mode is on: any press, key or wheel turn ends it. */
  showMode: boolean;
  /** The user shares usage statistics: the stage's frame times go with them. */
  shareStats?: boolean;
  /** The toolbar's state and callbacks (show mode's button shows once the view started). */
  tools?: Omit<StageToolsProps, "canShow" | "toolsRef">;
  /** Shows the empty-stage card, which offers these two ways to begin. */
  emptyCard?: boolean;
  onAdd?: () => void;
  onImport?: () => void;
  onFailure?: (message: string) => void;
  /** The editor's selection, tool and placing state, and what it does with the stage's gestures. */
  editing?: Omit<StageEditingState, "showMode">;
  edits?: StageEditingCallbacks;
  /** Identify and frame requests, the reveal and its end (each request a new counter). */
  requests?: Omit<StageRequests, "showMode">;
}

export function StageViewport(props: StageViewportProps) {
  const { document, view, showMode, shareStats = false, tools, emptyCard, onAdd, onImport, onFailure, editing, edits, requests } = props;
  const libraryVersion = useLibraryVersion();
  const visible = useStageVisible(bridge);

  const { show, loaded } = document;
  // Only the parts drawn: a new document whose drawn parts are the same draws nothing new.
  const stageShow = useMemo<StageShow | null>(
    () => (loaded ? stageShowOf(show) : null),
    [loaded, show.fixtures, show.objects, show.haze, show.roomLight, show.space, show.spaceEdit],
  );
  const { hostRef, viewRef, failed } = useStageView(stageShow, { model, visible, libraryVersion, onFailure });
  useStageEditing(viewRef, failed === null, editing ? { ...editing, showMode } : undefined, edits ?? {});
  useStageRequests(viewRef, failed === null, { ...requests, showMode });
  useRenderStatistics(viewRef, shareStats && loaded && visible && failed === null, bridge.trackUsage);

  const viewportRef = useRef<HTMLElement | null>(null);
  const toolsRef = useRef<HTMLDivElement | null>(null);
  const takeInsets = useCallback((insets: Insets) => {
    viewRef.current?.setInsets(insets);
    viewRef.current?.chromeResized();
  }, [viewRef]);
  useViewportLayout({ viewport: viewportRef, host: hostRef, tools: toolsRef }, takeInsets);
  const started = failed === null;

  const movedFor = useRef(0);
  useEffect(() => {
    if (view.counter === movedFor.current) return;
    movedFor.current = view.counter;
    viewRef.current?.setView(view.id);
  }, [view, viewRef]);

  useEffect(() => (showMode ? installShowModeInput() : undefined), [showMode]);
  useEffect(() => () => setShowModeFlag(false), []);

  return (
    <section
      ref={viewportRef}
      className="editor-stage viewport"
      style={{ position: "absolute", inset: 0 }}
      data-show={loaded ? (document.loadedFor ?? "") : undefined}
      data-fixtures={stageShow ? stageShow.fixtures.length : undefined}
      data-visible={visible ? "true" : "false"}
    >
      <div ref={hostRef} className="viewport-canvas" style={{ position: "absolute", inset: 0, overflow: "hidden" }} />
      {failed !== null && (
        <div className="stage-failure" role="alert" style={{ position: "absolute", inset: 0, display: "grid", placeContent: "center", textAlign: "center" }}>
          <strong>{translate("The 3D view couldn't start")}</strong>
          <span>
            {translate("WebGL isn't available on this computer:")} {failed}
          </span>
        </div>
      )}
      {tools && !showMode && (
        <div className="stage-tools-bar">
          <StageTools {...tools} toolsRef={toolsRef} canShow={started && tools.planTools === undefined} />
        </div>
      )}
      {showMode && <div className="show-mode-hint">{translate("Click or press a key to go back")}</div>}
      {emptyCard && started && !showMode && <EmptyStageCard onAdd={onAdd} onImport={onImport} />}
    </section>
  );
}

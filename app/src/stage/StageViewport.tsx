import { useCallback, useEffect, useMemo, useRef, useState, type RefObject } from "react";
import { useLibraryVersion } from "../library/useLibraryVersion";
import { translate, useLanguage } from "../base/i18n";
import { fixtureLibrary } from "../library/shared";
import { bridge } from "../base/bridge/bridge";
import { installShowModeInput, setShowModeFlag } from "../base/bridge/showMode";
import type { ShowDocument } from "../show/showDocument";
import { modelFromLibrary } from "../library/fixtureModel";
import type { Insets } from "../render/cameras";
import type { StageView } from "../render/stageView";
import { EmptyStageCard } from "./EmptyStageCard";
import { StageTools, type StageToolsProps } from "./StageTools";
import { stageShowOf } from "./stageShow";
import { useViewportLayout } from "./viewportLayout";
import "./stageViewport.css";
import { useRenderStatistics } from "./useRenderStatistics";
import { useStageView, useStageVisible, type StageShow } from "./useStageView";
import { useAskWarmAhead, useFirstStartWarmGate } from "./warmAheadRequests";
import { ladderMemory } from "./ladderMemory";
import { shellRenderer } from "../base/bridge/shellPort";
import { useStageEditing, type StageEditingCallbacks, type StageEditingState } from "./useStageEditing";
import { useStageRequests, type StageRequests } from "./useStageRequests";
import type { ShowFixture, ShowObject } from "../show/showDocument";
import { PointBar } from "./aiming/PointBar";
import { RoomChip } from "./aiming/RoomChip";
import type { StagePointing } from "./aiming/stagePointing";
import { pointingActive, useStagePointing } from "./aiming/useStagePointing";
import { useStageMeasures } from "./aiming/useStageMeasures";
import "./aiming/aiming.css";

// The editor's stage: the editor's show document on a live stage that reads the page's light
// values (fed by the page's status hook), with the editing gestures (selection, placing, the
// gizmo) reported to the editor root through `edits`; its toolbar, the show-mode hint, the
// empty-stage card and the failure card. The room is the show's space with its edits applied.

const model = modelFromLibrary(fixtureLibrary);
const NO_FIXTURES: readonly ShowFixture[] = [];
const NO_OBJECTS: readonly ShowObject[] = [];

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
  /** The scene (or step) being edited, for aiming its heads on the stage. */
  pointing?: StagePointing;
  /** The item the pointer is over in a list: measured as one hovered on the stage is. */
  hovered?: string | null;
}

export function StageViewport(props: StageViewportProps) {
  const { document, view, showMode, shareStats = false, tools, emptyCard, onAdd, onImport, onFailure, editing, edits, requests, pointing } = props;
  const libraryVersion = useLibraryVersion();
  const visible = useStageVisible(bridge);
  // On a first start without a GPU the stage is made once the active show's programs are in
  // Mesa's cache, made in another process: the page answers meanwhile.
  const warmed = useFirstStartWarmGate();

  const { show, loaded } = document;
  // Only the parts drawn: a new document whose drawn parts are the same draws nothing new.
  const stageShow = useMemo<StageShow | null>(
    () => (loaded ? stageShowOf(show) : null),
    [loaded, show.fixtures, show.objects, show.haze, show.roomLight, show.space, show.spaceEdit],
  );
  // Kept for the renderer the program's shell names; a page outside the program starts at the top.
  const memory = useMemo(() => {
    const renderer = shellRenderer();
    return renderer ? ladderMemory(renderer) : undefined;
  }, []);
  const { hostRef, viewRef, failed, ready } = useStageView(stageShow, { model, visible: visible && warmed, libraryVersion, onFailure, ladderMemory: memory });
  useAskWarmAhead(viewRef, ready);
  const fixtures = stageShow?.fixtures ?? NO_FIXTURES;
  const objects = stageShow?.objects ?? NO_OBJECTS;
  const pointingOn = pointingActive(pointing, showMode);
  const aimEdits = useStagePointing(viewRef, ready, { pointing, fixtures, objects, showMode, visible });
  const planShown = tools?.planTools !== undefined;
  const measures = useStageMeasures(viewRef, ready, {
    measuring: (editing?.measuring ?? false) && !showMode && !planShown,
    visible,
    pointing: pointingOn,
    fixtures,
    objects,
    space: stageShow?.space ?? null,
    selected: editing?.selectedId ? [editing.selectedId, ...editing.alsoIds] : [],
  });
  const stageEditing = editing && { ...editing, showMode, pointing: pointingOn, placing: pointingOn ? (editing.placing ?? "point") : editing.placing };
  const measuredDrag = measures.onDragPreview;
  const listHovered = props.hovered ?? null;
  const hoverMeasured = measures.onHover;
  useEffect(() => hoverMeasured(listHovered), [listHovered, hoverMeasured]);
  useStageEditing(viewRef, ready, stageEditing, {
    ...edits,
    // The scene being edited takes the aiming gestures when it is handed over as `pointing`.
    ...(pointing ? aimEdits : {}),
    onHover: (id) => {
      measures.onHover(id);
      edits?.onHover?.(id);
    },
    onDragPreview:
      editing?.measuring || edits?.onDragPreview
        ? (preview) => {
            measuredDrag(preview);
            edits?.onDragPreview?.(preview);
          }
        : undefined,
    onActiveSpot: measures.onActiveSpot,
    pointTagText: measures.pointTagText,
  });
  useStageRequests(viewRef, ready, { ...requests, showMode });
  useRenderStatistics(viewRef, shareStats && loaded && visible && ready, bridge.trackUsage);
  const givenUp = useGivenUp(viewRef, ready);

  const viewportRef = useRef<HTMLElement | null>(null);
  const toolsRef = useRef<HTMLDivElement | null>(null);
  const takeInsets = useCallback((insets: Insets) => {
    viewRef.current?.cam.setInsets(insets);
    viewRef.current?.editor.aiming.framingChanged();
    // A view made later gets the insets then: the layout runs again when it is ready.
  }, [viewRef, ready]);
  useViewportLayout({ viewport: viewportRef, host: hostRef, tools: toolsRef }, takeInsets);
  // Not failed, though the view may not be made yet (it is made when the stage is first shown).
  const started = failed === null;

  const movedFor = useRef(0);
  useEffect(() => {
    if (!ready || view.counter === movedFor.current) return;
    movedFor.current = view.counter;
    viewRef.current?.cam.setView(view.id);
  }, [view, viewRef, ready]);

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
      {!warmed && visible && <div className="stage-preparing">{translate("Preparing the 3D view…")}</div>}
      {tools && !showMode && (
        <div className="stage-tools-bar">
          <StageTools {...tools} toolsRef={toolsRef} canShow={started && tools.planTools === undefined} givenUp={givenUp} />
        </div>
      )}
      {measures.room && !showMode && <RoomChip room={measures.room} />}
      {showMode && <div className="show-mode-hint">{translate("Click or press a key to go back")}</div>}
      {emptyCard && started && !showMode && <EmptyStageCard onAdd={onAdd} onImport={onImport} />}
      {pointingOn && pointing && (
        <PointBar
          heads={pointing.pointIds.map((id) => fixtures.find((f) => f.id === id)?.name ?? null)}
          arrangement={pointing.arrangement ?? "same"}
          label={pointing.label}
          hint={pointing.hint}
          onArrangement={pointing.onArrangement}
          onDone={pointing.onCancel}
        />
      )}
    </section>
  );
}

// What the stage's quality ladder gave up, kept as the view reports it.
function useGivenUp(viewRef: RefObject<StageView | null>, started: boolean): readonly string[] {
  const [givenUp, setGivenUp] = useState<readonly string[]>([]);
  // The list is put in words when read: read again in a new language.
  const language = useLanguage();
  useEffect(() => {
    const view = viewRef.current;
    if (!view || !started) return;
    setGivenUp(view.frames.qualityLevel.givenUp);
    view.onQualityLevel = (level) => setGivenUp(level.givenUp);
    return () => {
      view.onQualityLevel = () => {};
    };
  }, [viewRef, started, language]);
  return givenUp;
}

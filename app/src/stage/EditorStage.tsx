import { useEffect, useMemo, useRef, useSyncExternalStore } from "react";
import { translate } from "../i18n";
import { fixtureLibrary } from "../library/shared";
import { bridge } from "../shell/bridge";
import { installShowModeInput, setShowModeFlag } from "../shell/showMode";
import type { ShowDocument } from "../show/showDocument";
import { effectiveSpace } from "../show/spaceEdit";
import { modelFromLibrary } from "../library/fixtureModel";
import { useStageView, useStageVisible, type StageShow } from "./useStageView";
import { useStageEditing, type StageEditingCallbacks, type StageEditingState } from "./useStageEditing";

// The editor's stage until the full stage component comes: the editor's show document on a
// live stage that reads the page's light values (fed by the page's status hook), with the
// editing gestures (selection, placing, the gizmo) reported to the editor root through
// `edits`. It shows the picture and the failure card, no toolbar yet; the room is the show's
// space with its edits applied.

const model = modelFromLibrary(fixtureLibrary);

export interface EditorStageProps {
  /** The editor's show document (the editor root owns it). */
  document: { show: ShowDocument; loaded: boolean; loadedFor: string | null };
  /** A camera view to move to, each time its counter rises. */
  view: { id: string; counter: number };
  /** Show mode is on: any press, key or wheel turn ends it. */
  showMode: boolean;
  onFailure?: (message: string) => void;
  /** The editor's selection, tool and placing state, and what it does with the stage's gestures. */
  editing?: Omit<StageEditingState, "showMode">;
  edits?: StageEditingCallbacks;
}

export function EditorStage({ document, view, showMode, onFailure, editing, edits }: EditorStageProps) {
  const libraryVersion = useSyncExternalStore(
    (listener) => fixtureLibrary.subscribe(listener),
    () => fixtureLibrary.version,
  );
  const visible = useStageVisible(bridge);

  const { show, loaded } = document;
  const stageShow = useMemo<StageShow | null>(
    () =>
      loaded
        ? {
            fixtures: show.fixtures,
            objects: show.objects ?? [],
            haze: show.haze,
            roomLight: show.roomLight ?? 0,
            space: effectiveSpace({ space: show.space, spaceEdit: show.spaceEdit }),
          }
        : null,
    [loaded, show.fixtures, show.objects, show.haze, show.roomLight, show.space, show.spaceEdit],
  );
  const { hostRef, viewRef, failed } = useStageView(stageShow, { model, visible, libraryVersion, onFailure });
  useStageEditing(viewRef, failed === null, editing ? { ...editing, showMode } : undefined, edits ?? {});

  const movedFor = useRef(0);
  useEffect(() => {
    if (view.counter === movedFor.current) return;
    movedFor.current = view.counter;
    viewRef.current?.setView(view.id);
  }, [view, viewRef]);

  useEffect(() => (showMode ? installShowModeInput() : undefined), [showMode]);
  // Show mode hands the camera to the director; ending it puts the camera back where it was.
  useEffect(() => viewRef.current?.setShowMode(showMode), [showMode, viewRef]);
  useEffect(() => () => setShowModeFlag(false), []);

  return (
    <section
      className="editor-stage"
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
    </section>
  );
}

import { useMemo, useSyncExternalStore } from "react";
import { translate } from "../i18n";
import { fixtureLibrary } from "../library/shared";
import { bridge } from "../shell/bridge";
import type { ShowDocument } from "../show/showDocument";
import type { ShowStoreApi } from "../show/showPersistence";
import { effectiveSpace } from "../show/spaceEdit";
import { useShowDocument } from "../show/useShowDocument";
import { modelFromLibrary } from "../library/fixtureModel";
import { useStageView, useStageVisible, type StageShow } from "./useStageView";

// The editor's stage until the full stage component comes: the active show's document on a
// live stage that reads the page's light values (fed by the page's status hook). It shows the picture and the failure card only, with
// no toolbar, selection or editing; the room is the show's space with its edits applied.

const showStore: ShowStoreApi = {
  loadShow: (id) => bridge.loadShow(id),
  saveShow: (id, show: ShowDocument) => bridge.saveShow(id, show as unknown as Record<string, unknown>),
};

const model = modelFromLibrary(fixtureLibrary);

// `activeShow` comes from the page's status (null until it has arrived).
export function EditorStage({ activeShow }: { activeShow: string | null }) {
  const document = useShowDocument(activeShow, showStore);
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
  const { hostRef, failed } = useStageView(stageShow, { model, visible, libraryVersion });

  return (
    <section
      className="editor-stage"
      style={{ position: "absolute", inset: 0 }}
      data-show={loaded ? (document.loadedFor ?? "") : undefined}
      data-fixtures={stageShow ? stageShow.fixtures.length : undefined}
      data-visible={visible ? "true" : "false"}
    >
      <div ref={hostRef} className="viewport-canvas" style={{ position: "absolute", inset: 0 }} />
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

import { useCallback, useEffect, useMemo, useRef, useState } from "react";
import { translate, useLanguage } from "../base/i18n";
import { fixtureLibrary } from "../library/shared";
import { modelFromLibrary } from "../library/fixtureModel";
import { useLibraryVersion } from "../library/useLibraryVersion";
import { useLiveStatus } from "../live/useLiveStatus";
import { cameraPresets } from "../render/cameras";
import type { StageView } from "../render/stageView";
import { bridge } from "../base/bridge/bridge";
import { connectionLabel, connectionOf } from "../base/bridge/connection";
import { errorText } from "../base/errorText";
import { useBridgeEvent } from "../base/bridge/listening";
import { shellWindow } from "../base/bridge/shellPort";
import type { StatusSnapshot } from "../base/bridge/types";
import { libraryShowServices } from "../show/document/libraryShowServices";
import { readShow } from "../show/document/readShow";
import { loadMiniCamera, storeMiniCamera } from "./miniCamera";
import { stageShowOf } from "./stageShow";
import { useStageView, useStageVisible, type StageShow } from "./useStageView";
import { useWarmAheadOnRequest } from "./warmAheadRequests";
import "./miniStage.css";

// The mini window's whole page: the active show on a small live stage, with the camera
// presets, a pin that keeps the window on screen and a way back to the main window.

const model = modelFromLibrary(fixtureLibrary);
const services = libraryShowServices(fixtureLibrary);
const warn = (failure: unknown) => console.warn(failure);

type ShowRead = { show: StageShow | null; error: string | null };

export function MiniStage() {
  useLanguage();
  const { status, setStatus } = useLiveStatus<StatusSnapshot>(bridge);
  const visible = useStageVisible(bridge);
  const libraryVersion = useLibraryVersion();
  const activeShow = status?.activeShow || null;
  useWarmAheadOnRequest(model, services, status);

  // Read again on every save of the active show while the stage is visible.
  const [reloads, setReloads] = useState(0);
  const following = useRef({ activeShow, visible });
  following.current = { activeShow, visible };
  useBridgeEvent(bridge.onShowSaved, (id) => {
    if (id === following.current.activeShow && following.current.visible) setReloads((n) => n + 1);
  });

  const [read, setRead] = useState<ShowRead>({ show: null, error: null });
  useEffect(() => {
    if (!visible || !activeShow) return;
    let current = true;
    bridge.loadShow(activeShow).then(
      (value) => {
        if (!current) return;
        const result = readShow(value, services);
        setRead(result.ok ? { show: stageShowOf(result.show), error: null } : { show: null, error: result.error });
      },
      (failure: unknown) => current && setRead({ show: null, error: errorText(failure) }),
    );
    return () => {
      current = false;
    };
  }, [activeShow, visible, reloads]);

  const [started, setStarted] = useState(false);
  const onReady = useCallback((view: StageView) => {
    const pose = loadMiniCamera();
    if (pose) view.cam.setCamera(pose.position, pose.target);
    const keep = () => storeMiniCamera(view.cam.cameraPose());
    view.onCameraRest = keep;
    const onKey = (event: KeyboardEvent) => {
      if (event.metaKey || event.ctrlKey || event.altKey) return;
      const preset = cameraPresets.find((p) => p.key === event.key);
      if (preset) view.cam.setView(preset.id);
    };
    const onHidden = () => document.hidden && keep();
    window.addEventListener("keydown", onKey);
    document.addEventListener("visibilitychange", onHidden);
    setStarted(true);
    return () => {
      window.removeEventListener("keydown", onKey);
      document.removeEventListener("visibilitychange", onHidden);
    };
  }, []);
  const { hostRef, viewRef, failed } = useStageView(read.show, { model, visible, libraryVersion, quality: "light", onReady });

  const pinned = status?.miniPinned === true;
  const togglePin = () => bridge.setMiniPinned(!pinned).then(setStatus, warn);
  const openMain = () => bridge.openMainWindow().catch(warn);
  const connection = useMemo(() => connectionLabel(connectionOf(status), status), [status]);
  const problem =
    failed !== null
      ? translate("The 3D view couldn't start: {0}", { 0: failed })
      : read.error !== null
        ? translate("Couldn't read the show: {0}", { 0: read.error })
        : null;

  return (
    <main className="mini-stage" data-show={activeShow ?? ""} data-fixtures={read.show?.fixtures.length}>
      <div ref={hostRef} className="viewport-canvas mini-canvas" onDoubleClick={openMain} />
      {pinned && (
        <div
          className="mini-drag-strip"
          title={translate("Drag to move")}
          onPointerDown={(event) => event.button === 0 && shellWindow().startDragging().catch(warn)}
        />
      )}
      {started && (connection.tone === "warn" || connection.tone === "error") && (
        <span className={`mini-pill mini-pill-${connection.tone}`}>{connection.text}</span>
      )}
      {problem !== null && (
        <p className="mini-problem" role="alert">
          {problem}
        </p>
      )}
      <nav className="mini-controls">
        {failed === null &&
          cameraPresets.map((preset) => (
            <button
              key={preset.id}
              type="button"
              title={translate("{0} view ({1})", { 0: translate(preset.label), 1: preset.key })}
              onClick={() => viewRef.current?.cam.setView(preset.id)}
            >
              {translate(preset.label)}
            </button>
          ))}
        <span className="mini-gap" />
        <button
          type="button"
          className="mini-pin"
          aria-pressed={pinned}
          title={pinned ? translate("Pinned: stays on screen") : translate("Keep on screen")}
          onClick={() => void togglePin()}
        >
          {translate("Keep on screen")}
        </button>
        <button type="button" onClick={() => void openMain()}>
          {translate("Open lumvik")}
        </button>
      </nav>
    </main>
  );
}

import { useEffect, useRef, useState, type RefObject } from "react";
import { pageLightReads } from "../live/lightValues";
import { dmxStore } from "../live/dmxStore";
import { shellRenderer } from "../base/bridge/shellPort";
import { StageView, type StageViewOptions } from "../render/stageView";
import { ObjectLayer } from "../render/objects/objectLayer";
import { resolveObjects } from "../show/layout/attachments";
import { exposeToAutomation } from "./automationProbe";
import type { ShowFixture, ShowObject } from "../show/showDocument";
import type { SpaceDefinition } from "../show/space";

// Creates a StageView on a host element the first time the stage is shown (a hidden stage
// holds no WebGL context and compiles no shaders) and keeps it fed with the show; draws only
// while the stage is visible and not paused. Its lights read the page's light-value sources
// (players, tester, live DMX) unless the caller gives other reads.

export interface StageShow {
  fixtures: readonly ShowFixture[];
  objects?: readonly ShowObject[];
  haze: number;
  roomLight: number;
  space: SpaceDefinition;
}

export interface UseStageViewOptions
  extends Omit<StageViewOptions, "active" | "manual" | "readValues" | "dmx">,
    Partial<Pick<StageViewOptions, "readValues" | "dmx">> {
  paused?: boolean;
  // Re-applies the fixtures when the fixture library changes.
  libraryVersion?: number;
  visible: boolean;
  onReady?: (view: StageView) => void | (() => void);
  onFailure?: (message: string) => void;
}

const SPACE_EDIT_DELAY_MS = 150;
// A task of its own between the view's start steps, a frame's time later, so that input, the
// page's timers and a paint come between (steps queued at once would run back to back).
const BREATH_MS = 16;
const breathe = () => new Promise<void>((done) => setTimeout(done, BREATH_MS));

export function useStageView(show: StageShow | null, options: UseStageViewOptions): {
  hostRef: RefObject<HTMLDivElement | null>;
  viewRef: RefObject<StageView | null>;
  failed: string | null;
  /** The view is made and answers; until the stage is first shown it is not. */
  ready: boolean;
  visible: boolean;
} {
  const hostRef = useRef<HTMLDivElement | null>(null);
  const viewRef = useRef<StageView | null>(null);
  const [failed, setFailed] = useState<string | null>(null);
  const optionsRef = useRef(options);
  optionsRef.current = options;
  const visible = options.visible && !options.paused;
  // Once shown, the view stays made: hiding it again only stops its frames.
  const [wanted, setWanted] = useState(visible);
  if (visible && !wanted) setWanted(true);
  const [ready, setReady] = useState(false);

  // The show as it stands now: the view starts in its space (its room built once) and holds its
  // lights and objects before anyone is told it is ready.
  const showNow = useRef(show);
  showNow.current = show;

  useEffect(() => {
    const host = hostRef.current;
    if (!host || !wanted) return;
    const { onReady, onFailure, paused: _p, visible: _v, libraryVersion: _l, ...viewOptions } = optionsRef.current;
    // A caller's own reads come with their own counter, or none.
    const { readValues, valuesVersion, valuesChangedSince } = viewOptions;
    const reads = readValues ? { readValues, valuesVersion, valuesChangedSince } : pageLightReads(viewOptions.model);
    const space = showNow.current?.space;
    let left = false;
    let cleanUp: (() => void) | null = null;
    const start = async () => {
      const view = await StageView.startInSteps(host, { rendererName: shellRenderer(), dmx: dmxStore, ...viewOptions, ...reads, space, active: false }, breathe);
      try {
        const objects = new ObjectLayer();
        // A dragged object's preview carries what stands on it, as the show model will.
        objects.resolveAttachments = resolveObjects;
        view.setObjectLayer(objects);
        // The show's lights and objects are built in a task of their own.
        await breathe();
        if (!left && optionsRef.current.visible && !optionsRef.current.paused && showNow.current) showTo(view, showNow.current);
      } catch (failure) {
        view.dispose();
        throw failure;
      }
      if (left) return view.dispose();
      viewRef.current = view;
      setReady(true);
      const readyCleanUp = onReady?.(view);
      cleanUp = () => {
        setReady(false);
        view.frames.setActive(false);
        if (typeof readyCleanUp === "function") readyCleanUp();
        view.dispose();
        viewRef.current = null;
      };
    };
    start().catch((error: unknown) => {
      if (left) return;
      const message = error instanceof Error ? error.message : String(error);
      setFailed(message);
      onFailure?.(message);
    });
    return () => {
      left = true;
      cleanUp?.();
    };
  }, [wanted]);

  // Shown to automation once ready, in the same pass of effects as the callers' own (the
  // editor's editing hooks): a test that finds the view finds it answering.
  useEffect(() => {
    const view = viewRef.current;
    if (ready && view) return exposeToAutomation(view);
  }, [ready]);

  // Changes after the view is ready (it starts with the show as it stood then).
  const fixtures = show?.fixtures;
  useEffect(() => {
    if (visible && fixtures) viewRef.current?.setFixtures(fixtures);
  }, [visible, fixtures, options.libraryVersion]);

  const objects = show?.objects;
  useEffect(() => {
    if (visible && objects) viewRef.current?.setObjects(objects);
  }, [visible, objects]);

  const haze = show?.haze;
  const roomLight = show?.roomLight;
  useEffect(() => {
    if (visible && haze !== undefined) viewRef.current?.setHaze(haze);
  }, [visible, haze]);
  useEffect(() => {
    if (visible && roomLight !== undefined) viewRef.current?.setRoomLight(roomLight);
  }, [visible, roomLight]);

  // A new space is drawn at once; edits of the same space wait until they pause.
  const space = show?.space;
  const applied = useRef<{ id: string; drawing: boolean } | null>(null);
  useEffect(() => {
    const view = viewRef.current;
    if (!view || !space || !visible) {
      if (applied.current) applied.current.drawing = false;
      return;
    }
    if (!applied.current || !applied.current.drawing || applied.current.id !== space.id) {
      view.setSpace(space);
      applied.current = { id: space.id, drawing: true };
      return;
    }
    const timer = setTimeout(() => view.setSpace(space), SPACE_EDIT_DELAY_MS);
    return () => clearTimeout(timer);
  }, [space, visible, ready]);

  useEffect(() => {
    viewRef.current?.frames.setActive(visible);
  }, [visible, ready]);

  return { hostRef, viewRef, failed, ready, visible };
}

function showTo(view: StageView, show: StageShow): void {
  view.setSpace(show.space);
  view.setFixtures(show.fixtures);
  if (show.objects) view.setObjects(show.objects);
  view.setHaze(show.haze);
  view.setRoomLight(show.roomLight);
}

// True while the page is not hidden and the native side says the stage's window is visible.
export function useStageVisible(bridge: {
  getStageVisible(): Promise<boolean>;
  onStageVisible(listener: (visible: boolean) => void): Promise<() => void>;
}): boolean {
  const [pageVisible, setPageVisible] = useState(() => typeof document === "undefined" || !document.hidden);
  const [stageVisible, setStageVisible] = useState(false);
  useEffect(() => {
    const onVisibility = () => setPageVisible(!document.hidden);
    document.addEventListener("visibilitychange", onVisibility);
    return () => document.removeEventListener("visibilitychange", onVisibility);
  }, []);
  useEffect(() => {
    let live = true;
    let heard = false;
    let stop: (() => void) | null = null;
    bridge
      .onStageVisible((v) => {
        heard = true;
        if (live) setStageVisible(v);
      })
      .then(
        (unlisten) => {
          if (!live) return unlisten();
          stop = unlisten;
          return bridge.getStageVisible().then((v) => {
            if (live && !heard) setStageVisible(v);
          });
        },
        (error: unknown) => console.warn(error),
      )
      .catch((error: unknown) => console.warn(error));
    return () => {
      live = false;
      stop?.();
    };
  }, [bridge]);
  return pageVisible && stageVisible;
}

import { useEffect, useRef, type RefObject } from "react";
import type { StageView } from "../render/stageView";
import { prefersReducedMotion } from "../render/reducedMotion";
import { useStageQualitySetting } from "../base/preferences/stageSettings";

// What the editor asks of the stage beyond editing: the quality the user set, identifying and
// framing a light (each request a new counter), the reveal, and show mode.

export interface StageRequest {
  id: string | null;
  counter: number;
}

export interface StageRequests {
  identify?: StageRequest;
  focus?: StageRequest;
  /** Plays the reveal each time it rises above 0. */
  reveal?: number;
  /** A reveal that moved the camera finished. */
  onRevealEnd?: () => void;
  showMode: boolean;
}

export function useStageRequests(viewRef: RefObject<StageView | null>, ready: boolean, requests: StageRequests): void {
  const { identify, focus, reveal = 0, onRevealEnd, showMode } = requests;
  const quality = useStageQualitySetting();
  useEffect(() => {
    if (ready) viewRef.current?.passes.setStageQuality(quality);
  }, [viewRef, ready, quality]);

  useCounted(ready, identify?.counter ?? 0, () => viewRef.current?.editor.identify(identify?.id ?? null));
  useCounted(ready, focus?.counter ?? 0, () => {
    if (focus?.id) viewRef.current?.editor.focus(focus.id);
  });
  useCounted(ready, reveal, () => viewRef.current?.editor.reveal(!prefersReducedMotion()));

  const revealEnd = useRef(onRevealEnd);
  revealEnd.current = onRevealEnd;
  useEffect(() => {
    const view = viewRef.current;
    if (!ready || !view) return;
    view.onRevealEnd = () => revealEnd.current?.();
    return () => {
      view.onRevealEnd = () => {};
    };
  }, [viewRef, ready]);

  // Show mode hands the camera to the director (held still when the user asks for reduced
  // motion); ending it puts the camera back where it was.
  useEffect(() => {
    if (ready) viewRef.current?.editor.setShowMode(showMode, !prefersReducedMotion());
  }, [viewRef, ready, showMode]);
}

// Runs `request` once for each new counter above 0 the stage has not seen yet.
function useCounted(ready: boolean, counter: number, request: () => void): void {
  const seen = useRef(0);
  const latest = useRef(request);
  latest.current = request;
  useEffect(() => {
    if (!ready || counter <= 0 || counter === seen.current) return;
    seen.current = counter;
    latest.current();
  }, [ready, counter]);
}

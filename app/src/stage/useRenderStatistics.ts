import { useEffect, type RefObject } from "react";
import type { StageView } from "../render/stageView";
import { FrameTimeSampler } from "../show/usageFigures";
import type { UsageEvent } from "../base/bridge/types";

// While the user shares usage statistics and the stage draws a loaded show, the stage's frame
// times are sampled and sent every ten minutes as `render_performance`.

export const RENDER_STATISTICS_PERIOD_MS = 600_000;

export function useRenderStatistics(
  viewRef: RefObject<StageView | null>,
  sampling: boolean,
  trackUsage: (event: UsageEvent) => Promise<unknown>,
): void {
  useEffect(() => {
    const view = viewRef.current;
    if (!sampling || !view) return;
    const sampler = new FrameTimeSampler();
    view.frameTimes = sampler;
    const onVisibility = () => sampler.sample(performance.now(), true);
    document.addEventListener("visibilitychange", onVisibility);
    const timer = setInterval(() => {
      const times = sampler.take();
      if (times) trackUsage({ event: "render_performance", ...times }).catch(() => {});
    }, RENDER_STATISTICS_PERIOD_MS);
    return () => {
      clearInterval(timer);
      document.removeEventListener("visibilitychange", onVisibility);
      if (view.frameTimes === sampler) view.frameTimes = null;
    };
  }, [viewRef, sampling, trackUsage]);
}

import { useEffect, type RefObject } from "react";
import type { Insets } from "../render/cameras";
import { currentZoom } from "../base/preferences/zoom";

// How the stage's chrome lays itself out for the viewport's width (in CSS pixels at the
// interface zoom): the size class, whether there is room to spare, and whether the tools
// wrap onto two lines.

export interface ViewportLayout {
  size: "narrow" | "compact" | "wide";
  roomy: boolean;
  toolsLayout: "row" | "wrapped";
}

export function viewportLayout(widthPx: number, zoom: number): ViewportLayout {
  const w = widthPx / (zoom > 0 ? zoom : 1);
  return {
    size: w < 560 ? "narrow" : w < 800 ? "compact" : "wide",
    roomy: w >= 900,
    toolsLayout: zoom > 1 && w < 340 ? "wrapped" : "row",
  };
}

// How far the viewport lies inside the canvas's host on each side (never negative).
export function viewportInsets(viewport: DOMRect, host: DOMRect): Insets {
  return {
    left: Math.max(0, viewport.left - host.left),
    right: Math.max(0, host.right - viewport.right),
    top: Math.max(0, viewport.top - host.top),
    bottom: Math.max(0, host.bottom - viewport.bottom),
  };
}

export interface LayoutTargets {
  viewport: RefObject<HTMLElement | null>;
  host: RefObject<HTMLElement | null>;
  tools: RefObject<HTMLElement | null>;
}

/** Watches the viewport, the canvas host and the tools; at most once per frame lays out. */
export function useViewportLayout(targets: LayoutTargets, onInsets: (insets: Insets) => void): void {
  useEffect(() => {
    const viewport = targets.viewport.current;
    const host = targets.host.current;
    if (!viewport || !host || typeof ResizeObserver === "undefined") return;
    const parent = viewport.parentElement;
    let frame = 0;
    const layOut = () => {
      frame = 0;
      onInsets(viewportInsets(viewport.getBoundingClientRect(), host.getBoundingClientRect()));
      const layout = viewportLayout(viewport.getBoundingClientRect().width, currentZoom());
      viewport.dataset.size = layout.size;
      viewport.dataset.roomy = String(layout.roomy);
      viewport.dataset.toolsLayout = layout.toolsLayout;
      const tools = targets.tools.current;
      if (tools) parent?.style.setProperty("--stage-tools-height", `${tools.getBoundingClientRect().height}px`);
    };
    const observer = new ResizeObserver(() => {
      if (!frame) frame = requestAnimationFrame(layOut);
    });
    observer.observe(viewport);
    observer.observe(host);
    if (targets.tools.current) observer.observe(targets.tools.current);
    return () => {
      observer.disconnect();
      if (frame) cancelAnimationFrame(frame);
      parent?.style.removeProperty("--stage-tools-height");
    };
    // The targets are refs: their elements are read when the effect runs.
  }, [onInsets]);
}

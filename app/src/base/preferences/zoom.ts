// UI zoom: the interface chrome scales in eight steps; the 3D canvases never do.
import { useSyncExternalStore } from "react";
import { onStoredChange, readStored, Subscribers, writeStored } from "../localStore";

export const uiZoomSteps = [0.8, 0.9, 1, 1.1, 1.25, 1.5, 1.75, 2] as const;
const zoomKey = "lumvik-ui-zoom";

let fallback: number | undefined;
const subscribers = new Subscribers();

/** The step nearest x (the smaller one on a tie); 1 for anything that is not a finite number. */
export function nearestZoomStep(x: number): number {
  if (!Number.isFinite(x)) return 1;
  let best: number = uiZoomSteps[0];
  for (const step of uiZoomSteps) if (Math.abs(step - x) < Math.abs(best - x)) best = step;
  return best;
}

export function stepZoom(x: number, direction: 1 | -1): number {
  const at = uiZoomSteps.indexOf(nearestZoomStep(x) as (typeof uiZoomSteps)[number]);
  return uiZoomSteps[Math.min(uiZoomSteps.length - 1, Math.max(0, at + direction))];
}

export function currentZoom(): number {
  if (fallback !== undefined) return fallback;
  const stored = readStored(zoomKey);
  if (stored === null) return 1;
  const value = stored.trim() === "" ? NaN : Number(stored);
  return nearestZoomStep(value);
}

function applyZoom(): void {
  const zoom = currentZoom();
  if (typeof document !== "undefined") {
    const root = document.documentElement;
    root.style.setProperty("--ui-zoom", String(zoom));
    if (zoom > 1) root.dataset.zoomed = "true";
    else delete root.dataset.zoomed;
  }
  subscribers.notify();
}

export function setZoom(x: number): void {
  const zoom = nearestZoomStep(x);
  if (writeStored(zoomKey, String(zoom))) fallback = undefined;
  else fallback = zoom;
  applyZoom();
}

export const zoomIn = (): void => setZoom(stepZoom(currentZoom(), 1));
export const zoomOut = (): void => setZoom(stepZoom(currentZoom(), -1));
export const resetZoom = (): void => setZoom(1);

export type ZoomCommand = "in" | "out" | "reset";

/** Command or Control (without Alt) with "=" or "+", "-" or "_", or "0". */
export function zoomKeyCommand(event: Pick<KeyboardEvent, "key" | "metaKey" | "ctrlKey" | "altKey">): ZoomCommand | undefined {
  if (!(event.metaKey || event.ctrlKey) || event.altKey) return undefined;
  switch (event.key) {
    case "=":
    case "+":
      return "in";
    case "-":
    case "_":
      return "out";
    case "0":
      return "reset";
    default:
      return undefined;
  }
}

const runZoomCommand: Record<ZoomCommand, () => void> = { in: zoomIn, out: zoomOut, reset: resetZoom };

/** Page start-up: apply the zoom, follow other windows, and (without a native menu) its keys. */
export function installUiZoom(): void {
  applyZoom();
  onStoredChange(zoomKey, () => {
    fallback = undefined;
    applyZoom();
  });
  const marks = document.documentElement.dataset;
  if (marks.titlebar === "overlay" || marks.menuBar === "true") return;
  window.addEventListener("keydown", (event) => {
    const command = zoomKeyCommand(event);
    if (!command) return;
    event.preventDefault();
    runZoomCommand[command]();
  });
}

export function useUiZoom(): number {
  return useSyncExternalStore(subscribers.subscribe, currentZoom);
}

// The settings window fits its content: one pass asks the window's sizes and monitor,
// sets the size the content needs (never beyond the work area) and keeps the window
// inside the work area. One pass at a time; requests during a pass fold into one more.
import type { Monitor, Position, SettingsShellWindow, Size } from "./windowShell";

export interface Page {
  /** The content element's height, in CSS pixels. */
  contentHeight(): number;
  viewportHeight(): number;
  /** Screen space when no monitor is known. */
  availableScreen(): Size;
  zoom(): number;
}

export interface Placement {
  size: Size | null;
  position: Position | null;
}

const WIDTH = 460;

/** What one pass sets: a size when it differs by a point or more, a position likewise. */
export function placeSettingsWindow(
  measured: { monitor: Monitor | null; outer: Size; inner: Size; position: Position; scale: number },
  page: Pick<Page, "contentHeight" | "viewportHeight" | "availableScreen" | "zoom">,
): Placement {
  const { monitor, outer, inner, position, scale } = measured;
  const frame = { width: (outer.width - inner.width) / scale, height: (outer.height - inner.height) / scale };
  const area = monitor
    ? {
        x: monitor.workArea.position.x / monitor.scaleFactor,
        y: monitor.workArea.position.y / monitor.scaleFactor,
        width: monitor.workArea.size.width / monitor.scaleFactor,
        height: monitor.workArea.size.height / monitor.scaleFactor,
      }
    : null;
  const screen = page.availableScreen();
  const available = { width: (area?.width ?? screen.width) - frame.width, height: (area?.height ?? screen.height) - frame.height };
  const hidden = Math.max(0, inner.height / scale - page.viewportHeight());
  const target = {
    width: Math.floor(Math.min(WIDTH * page.zoom(), available.width)),
    height: Math.min(Math.ceil(page.contentHeight() + hidden), Math.floor(available.height)),
  };
  const differs = (a: number, b: number) => Math.abs(a - b) >= 1;
  const size = differs(inner.width / scale, target.width) || differs(inner.height / scale, target.height) ? target : null;
  let placed: Position | null = null;
  if (area) {
    const current = { x: position.x / scale, y: position.y / scale };
    const x = Math.max(area.x, Math.min(current.x, area.x + available.width - target.width));
    const y = Math.max(area.y, Math.min(current.y, area.y + available.height - target.height));
    if (differs(x, current.x) || differs(y, current.y)) placed = { x, y };
  }
  return { size, position: placed };
}

/** Runs passes on request; `request` is safe to call at any time, `stop` ends it. */
export function sizingPass(shell: SettingsShellWindow, page: Page) {
  let running = false;
  let again = false;
  let shown = false;
  let stopped = false;
  const run = async (): Promise<void> => {
    const [monitor, outer, inner, position, scale] = await Promise.all([
      shell.currentMonitor(),
      shell.outerSize(),
      shell.innerSize(),
      shell.outerPosition(),
      shell.scaleFactor(),
    ]);
    if (stopped) return;
    const placement = placeSettingsWindow({ monitor, outer, inner, position, scale }, page);
    if (placement.size) await shell.setSize(placement.size);
    if (placement.position) await shell.setPosition(placement.position);
    if (!shown) {
      shown = true;
      await shell.show();
      again = true;
    }
  };
  const request = async (): Promise<void> => {
    if (stopped) return;
    if (running) {
      again = true;
      return;
    }
    running = true;
    try {
      do {
        again = false;
        try {
          await run();
        } catch (error) {
          console.warn("Could not size the settings window:", error);
        }
      } while (again && !stopped);
    } finally {
      running = false;
    }
  };
  return {
    request,
    /** A fresh set-up (after a zoom change): shows the window again, which a shown window ignores. */
    reset: () => {
      shown = false;
      void request();
    },
    stop: () => {
      stopped = true;
    },
  };
}

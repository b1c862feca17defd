// Every page starts the same way: platform marks, its bundled faces and its own loading steps,
// the appearance watcher, UI zoom, keys kept in the field they were typed in and error capture,
// then its root component inside the crash boundary.
import "@fontsource-variable/inter";
import "../shell/theme.css";
import "../base/i18n";
import { StrictMode, type ReactElement } from "react";
import { createRoot } from "react-dom/client";
import { bridge } from "../base/bridge/bridge";
import { markPlatform, type PageKind } from "../base/bridge/platform";
import { watchAppearance } from "../shell/appearance";
import { installUiZoom } from "../base/preferences/zoom";
import { installKeystrokeOrder } from "../base/ui/keystrokeOrder";
import { installErrorCapture } from "../shell/errorCapture";
import { CrashBoundary } from "../shell/CrashBoundary";
import { loadInterfaceFaces } from "./interfaceFaces";

export interface PageStart {
  kind: PageKind;
  /** Waited for before mounting; a failure is logged and start-up goes on. */
  readUserFixtures?: () => Promise<unknown>;
  /** Waited for with the user's fixtures: the page has nothing on screen to answer for yet. */
  beforeFirstPaint?: () => Promise<void>;
  /** Started without waiting; a failure is logged. */
  loadOpenLibrary?: () => Promise<unknown>;
  root: () => ReactElement;
}

export async function startPage({ kind, readUserFixtures, beforeFirstPaint, loadOpenLibrary, root }: PageStart): Promise<void> {
  markPlatform(kind);
  await Promise.all([
    loadInterfaceFaces(),
    readUserFixtures?.().catch((error: unknown) => console.warn("Could not read your fixtures folder:", error)),
    beforeFirstPaint?.().catch((error: unknown) => console.warn(error)),
  ]);
  loadOpenLibrary?.().catch((error: unknown) => console.warn("Could not load the open fixture libraries:", error));
  void watchAppearance(bridge);
  installUiZoom();
  installKeystrokeOrder();
  installErrorCapture(bridge);

  const element = document.getElementById("root");
  if (!element) throw new Error("page has no #root element");
  createRoot(element).render(
    <StrictMode>
      <CrashBoundary>{root()}</CrashBoundary>
    </StrictMode>,
  );
}

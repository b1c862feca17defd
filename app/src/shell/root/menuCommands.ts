// What each "app:" menu command does in the editor. While show mode is on, any command only
// ends show mode.
import type { MenuCommand } from "../appMenu";
import type { DockTab } from "../dock/Dock";
import type { Panels } from "../EditorLayout";
import { resetZoom, zoomIn, zoomOut } from "../../base/preferences/zoom";

export interface MenuActions {
  showMode: boolean;
  leaveShowMode(): void;
  openSettings(): void;
  checkForUpdates(): void;
  addLights?(): void;
  addObject?(): void;
  importCapture?(): void;
  exportPlanPdf?(): void;
  moveCamera(view: string): void;
  showPlan?(): void;
  togglePanel(panel: keyof Panels): void;
  openDock(tab: DockTab): void;
  enterShowMode(): void;
  getStarted(): void;
  report?(): void;
}

export function runMenuCommand(id: MenuCommand, actions: MenuActions): void {
  if (actions.showMode) {
    actions.leaveShowMode();
    return;
  }
  const commands: Record<MenuCommand, () => void> = {
    "app:settings": actions.openSettings,
    "app:check-updates": actions.checkForUpdates,
    "app:add-lights": () => actions.addLights?.(),
    "app:add-object": () => actions.addObject?.(),
    "app:import-capture": () => actions.importCapture?.(),
    "app:export-plan-pdf": () => actions.exportPlanPdf?.(),
    "app:view-front": () => actions.moveCamera("front"),
    "app:view-wide": () => actions.moveCamera("wide"),
    "app:view-top": () => actions.moveCamera("top"),
    "app:view-side": () => actions.moveCamera("side"),
    "app:view-plan": () => actions.showPlan?.(),
    "app:toggle-sidebar": () => actions.togglePanel("sidebar"),
    "app:toggle-inspector": () => actions.togglePanel("inspector"),
    "app:zoom-in": zoomIn,
    "app:zoom-out": zoomOut,
    "app:zoom-reset": resetZoom,
    "app:show-recordings": () => actions.openDock("shows"),
    "app:show-dmx": () => actions.openDock("dmx"),
    "app:show-mode": actions.enterShowMode,
    "app:get-started": actions.getStarted,
    "app:report": () => actions.report?.(),
  };
  commands[id]();
}

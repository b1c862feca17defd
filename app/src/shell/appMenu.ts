// The application menu's commands for the editor: the "app:" ids the editor handles, and
// the hook that delivers them.
//
// Stand-in: this hook only delivers the chosen ids (dropping unknown ones and any that arrive
// while a dialog or popover is open). Translating the menu's labels and sending its enabled
// flags (`set_menu_state`) belongs to the full menu hook, which keeps this signature.
import { useEffect, useRef } from "react";
import type { Bridge } from "./bridge";
import type { Panels } from "./EditorLayout";
import { listenWhileOpen } from "./listening";

export const MENU_COMMANDS = [
  "app:settings",
  "app:check-updates",
  "app:add-lights",
  "app:add-object",
  "app:import-capture",
  "app:export-plan-pdf",
  "app:view-front",
  "app:view-wide",
  "app:view-top",
  "app:view-side",
  "app:view-plan",
  "app:toggle-sidebar",
  "app:toggle-inspector",
  "app:zoom-in",
  "app:zoom-out",
  "app:zoom-reset",
  "app:show-recordings",
  "app:show-dmx",
  "app:show-mode",
  "app:get-started",
  "app:report",
] as const;

export type MenuCommand = (typeof MENU_COMMANDS)[number];

export interface AppMenuOptions {
  busy: boolean;
  available: Partial<Record<MenuCommand, boolean>>;
  panels: Panels;
}

const isMenuCommand = (id: unknown): id is MenuCommand => (MENU_COMMANDS as readonly unknown[]).includes(id);

export function useAppMenu(bridge: Pick<Bridge, "onMenu">, onCommand: (id: MenuCommand) => void, options: AppMenuOptions): void {
  const latest = useRef({ onCommand, busy: options.busy });
  latest.current = { onCommand, busy: options.busy };
  useEffect(
    () =>
      listenWhileOpen(bridge.onMenu, (id) => {
        if (isMenuCommand(id) && !latest.current.busy) latest.current.onCommand(id);
      }),
    [bridge],
  );
}

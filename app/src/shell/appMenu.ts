// The application menu's side in the editor: its labels in the interface language, the
// "app:" ids the editor handles with their enabled flags, and the hook that keeps the
// native menu in step and delivers the chosen ids.
import { useEffect, useRef } from "react";
import { translatable, translate, useLanguage } from "../base/i18n";
import type { Bridge } from "../base/bridge/bridge";
import type { Panels } from "./EditorLayout";
import { listenWhileOpen } from "../base/bridge/listening";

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

// Every entry of the menu with its English label (the native menu starts with these),
// marked for the catalogues.
const ENGLISH_LABELS: Record<string, string> = {
  "sys:about": translatable("About lumvik"),
  "app:settings": translatable("Settings…"),
  "app:check-updates": translatable("Check for Updates…"),
  "sys:services": translatable("Services"),
  "sys:hide": translatable("Hide lumvik"),
  "sys:hide-others": translatable("Hide Others"),
  "sys:show-all": translatable("Show All"),
  "sys:quit": translatable("Quit lumvik"),
  "menu:file": translatable("File"),
  "app:add-lights": translatable("Add Fixtures…"),
  "app:add-object": translatable("Add Object…"),
  "app:import-capture": translatable("Import Capture…"),
  "app:export-plan-pdf": translatable("Export Floor Plan as PDF…"),
  "sys:close-window": translatable("Close Window"),
  "menu:edit": translatable("Edit"),
  "sys:undo": translatable("Undo"),
  "sys:redo": translatable("Redo"),
  "sys:cut": translatable("Cut"),
  "sys:copy": translatable("Copy"),
  "sys:paste": translatable("Paste"),
  "sys:select-all": translatable("Select All"),
  "menu:view": translatable("View"),
  "app:view-front": translatable("Front"),
  "app:view-wide": translatable("Wide"),
  "app:view-top": translatable("Top"),
  "app:view-side": translatable("Side"),
  "app:view-plan": translatable("Floor Plan"),
  "app:zoom-in": translatable("Zoom In"),
  "app:zoom-out": translatable("Zoom Out"),
  "app:zoom-reset": translatable("Actual Size"),
  "app:show-recordings": translatable("Recordings"),
  "app:show-dmx": translatable("DMX Monitor"),
  "app:show-mode": translatable("Show Mode"),
  "sys:fullscreen": translatable("Enter Full Screen"),
  "menu:window": translatable("Window"),
  "sys:minimize": translatable("Minimize"),
  "sys:zoom": translatable("Zoom"),
  "menu:help": translatable("Help"),
  "app:get-started": translatable("Get Started"),
  "app:report": translatable("Report a Problem…"),
};

/** The label of every menu entry in the interface language; the two panel toggles follow the panels. */
export function menuLabels(panels: Panels): Record<string, string> {
  const labels: Record<string, string> = {};
  for (const [id, english] of Object.entries(ENGLISH_LABELS)) labels[id] = translate(english);
  labels["app:toggle-sidebar"] = panels.sidebar ? translate("Hide Sidebar") : translate("Show Sidebar");
  labels["app:toggle-inspector"] = panels.inspector ? translate("Hide Inspector") : translate("Show Inspector");
  return labels;
}

/** Each command's enabled flag: off while busy, else its extra condition (on when it has none). */
export function menuFlags(busy: boolean, available: AppMenuOptions["available"]): Record<string, boolean> {
  const enabled: Record<string, boolean> = {};
  for (const id of MENU_COMMANDS) enabled[id] = !busy && (available[id] ?? true);
  return enabled;
}

export function useAppMenu(
  bridge: Pick<Bridge, "onMenu" | "setMenuState">,
  onCommand: (id: MenuCommand) => void,
  options: AppMenuOptions,
): void {
  const language = useLanguage();
  const { sidebar, inspector } = options.panels;
  useEffect(() => {
    bridge.setMenuState({ labels: menuLabels({ sidebar, inspector }), enabled: {} }).catch(() => {});
  }, [bridge, language, sidebar, inspector]);

  const flags = JSON.stringify(menuFlags(options.busy, options.available));
  useEffect(() => {
    bridge.setMenuState({ labels: {}, enabled: JSON.parse(flags) as Record<string, boolean> }).catch(() => {});
  }, [bridge, flags]);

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

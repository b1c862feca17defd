// The settings window's own window, as the shell offers it: its monitor, sizes and
// position, and the calls that size, place, show and name it.
import { pageShellPort, type ShellPort } from "../../base/bridge/shellPort";

export interface Size {
  width: number;
  height: number;
}
export interface Position {
  x: number;
  y: number;
}
export interface Monitor {
  scaleFactor: number;
  workArea: { position: Position; size: Size };
}

export interface SettingsShellWindow {
  currentMonitor(): Promise<Monitor | null>;
  outerSize(): Promise<Size>;
  innerSize(): Promise<Size>;
  outerPosition(): Promise<Position>;
  scaleFactor(): Promise<number>;
  setSize(size: Size): Promise<void>;
  setPosition(position: Position): Promise<void>;
  show(): Promise<void>;
  setTitle(title: string): Promise<void>;
}

export function makeSettingsShellWindow(port: ShellPort): SettingsShellWindow {
  const ask = <T,>(operation: string, args: Record<string, unknown> = {}) => port.invoke(`plugin:window|${operation}`, args) as Promise<T>;
  return {
    currentMonitor: () => ask<Monitor | null>("current_monitor"),
    outerSize: () => ask<Size>("outer_size"),
    innerSize: () => ask<Size>("inner_size"),
    outerPosition: () => ask<Position>("outer_position"),
    scaleFactor: () => ask<number>("scale_factor"),
    setSize: (size) => ask<void>("set_size", { ...size }),
    setPosition: (position) => ask<void>("set_position", { ...position }),
    show: () => ask<void>("show"),
    setTitle: (title) => ask<void>("set_title", { title }),
  };
}

export const settingsShellWindow = makeSettingsShellWindow(pageShellPort);

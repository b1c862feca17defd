// Native pop-up menus at the pointer, for the editor's right-click menus. Item ids become
// "ctx:<id>#<n>" with a per-page counter, so a pick from an older menu can't be taken
// for one of the current menu; showing a menu closes the one before.
import { pageShellPort, type ShellPort } from "./shellPort";

export type ContextMenuItem = "separator" | { id: string; label: string; enabled?: boolean };

export function makeContextMenus(port: ShellPort) {
  let counter = 0;
  return function showContextMenu(items: readonly ContextMenuItem[], onPick: (id: string) => void): void {
    counter += 1;
    const suffix = `#${counter}`;
    const byNativeId = new Map<string, string>();
    const entries = items.map((item) => {
      if (item === "separator") return item;
      const nativeId = `ctx:${item.id}${suffix}`;
      byNativeId.set(nativeId, item.id);
      return { id: nativeId, label: item.label, enabled: item.enabled ?? true };
    });
    port.invoke("plugin:menu|popup", { items: entries }).then(
      (picked) => {
        const id = typeof picked === "string" ? byNativeId.get(picked) : undefined;
        if (id !== undefined) onPick(id);
      },
      (error: unknown) => console.warn("Could not show the context menu:", error),
    );
  };
}

export const showContextMenu = makeContextMenus(pageShellPort);

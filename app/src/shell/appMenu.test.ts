import { describe, expect, it, vi } from "vitest";
import { MENU_COMMANDS, menuFlags, menuLabels } from "./appMenu";
import { makeContextMenus } from "../base/bridge/contextMenu";

describe("the application menu's state", () => {
  it("labels every entry but the app menu, the toggles following the panels", () => {
    const labels = menuLabels({ sidebar: false, inspector: true });
    expect(labels["app:toggle-sidebar"]).toBe("Show Sidebar");
    expect(labels["app:toggle-inspector"]).toBe("Hide Inspector");
    expect(labels["app:import-capture"]).toBe("Import Capture…");
    expect(labels["menu:help"]).toBe("Help");
    expect("menu:app" in labels).toBe(false);
  });

  it("disables every command while busy, else follows the extra conditions", () => {
    expect(Object.values(menuFlags(true, {})).every((on) => !on)).toBe(true);
    const flags = menuFlags(false, { "app:report": false });
    expect(Object.keys(flags)).toEqual([...MENU_COMMANDS]);
    expect(flags["app:report"]).toBe(false);
    expect(flags["app:settings"]).toBe(true);
  });
});

describe("pop-up menus", () => {
  it("number each menu's ids and hand back the picked item's own id", async () => {
    const invoke = vi.fn().mockResolvedValueOnce(null).mockResolvedValueOnce("ctx:delete#2");
    const show = makeContextMenus({ invoke, listen: vi.fn(), openChannel: vi.fn() });
    const picks: string[] = [];
    show([{ id: "focus", label: "Focus" }], (id) => picks.push(id));
    show(["separator", { id: "delete", label: "Delete", enabled: false }], (id) => picks.push(id));
    await new Promise((resolve) => setTimeout(resolve, 0));
    expect(invoke.mock.calls[1]).toEqual(["plugin:menu|popup", { items: ["separator", { id: "ctx:delete#2", label: "Delete", enabled: false }] }]);
    expect(invoke.mock.calls[0][1].items[0].id).toBe("ctx:focus#1");
    expect(picks).toEqual(["delete"]);
  });
});

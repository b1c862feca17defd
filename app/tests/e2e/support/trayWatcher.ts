import { spawn, spawnSync, type ChildProcess } from "node:child_process";
import { createInterface } from "node:readline";

// A tray on the session bus for the end-to-end tests: the stand-in status-notifier host
// (LUMVIK_TRAY_WATCHER, built with the program) prints every item that registers; the
// item's menu is read and clicked through its exported dbusmenu, as a tray would.

export interface TrayItem {
  name: string;
  path: string;
}

export interface TrayWatcher {
  /** The first item that registers (waits up to `timeoutMs`). */
  item(timeoutMs?: number): Promise<TrayItem>;
  stop(): void;
}

export async function startTrayWatcher(): Promise<TrayWatcher> {
  const path = process.env.LUMVIK_TRAY_WATCHER;
  if (!path) throw new Error("LUMVIK_TRAY_WATCHER names the stand-in tray (scripts/test-e2e.sh sets it)");
  const child: ChildProcess = spawn(path, [], { stdio: ["ignore", "pipe", "inherit"] });
  const items: TrayItem[] = [];
  const lines = createInterface({ input: child.stdout! });
  await new Promise<void>((resolve, reject) => {
    const timer = setTimeout(() => reject(new Error("the stand-in tray did not start")), 10_000);
    child.once("exit", (code) => reject(new Error(`the stand-in tray ended with ${code}`)));
    lines.on("line", (line) => {
      const [word, name, itemPath] = line.split(" ");
      if (word === "ready") {
        clearTimeout(timer);
        resolve();
      } else if (word === "item") {
        items.push({ name, path: itemPath });
      }
    });
  });
  return {
    async item(timeoutMs = 20_000) {
      const deadline = Date.now() + timeoutMs;
      while (items.length === 0) {
        if (Date.now() > deadline) throw new Error("no tray item registered");
        await new Promise((done) => setTimeout(done, 100));
      }
      return items[0];
    },
    stop() {
      child.kill("SIGTERM");
    },
  };
}

function gdbus(name: string, path: string, method: string, ...args: string[]): string {
  const result = spawnSync("gdbus", ["call", "--session", "--dest", name, "--object-path", path, "--method", method, "--", ...args], {
    encoding: "utf8",
    timeout: 10_000,
  });
  if (result.status !== 0) throw new Error(`gdbus ${method} failed: ${result.stderr || result.error?.message}`);
  return result.stdout;
}

/** The item's menu: its entries' ids by label, and a click on one of them. */
export function trayMenu(item: TrayItem): { labels(): Record<string, number>; click(label: string): void } {
  const menuPath = /objectpath '([^']+)'/.exec(
    gdbus(item.name, item.path, "org.freedesktop.DBus.Properties.Get", "org.kde.StatusNotifierItem", "Menu"),
  )?.[1];
  if (!menuPath) throw new Error("the tray item exports no menu");
  const labels = () => {
    const layout = gdbus(item.name, menuPath, "com.canonical.dbusmenu.GetLayout", "0", "-1", "[]");
    const entries: Record<string, number> = {};
    for (const match of layout.matchAll(/<\((\d+), \{([^{}]*)\}/g)) {
      const label = /'label': <'([^']*)'>/.exec(match[2])?.[1];
      if (label) entries[label] = Number(match[1]);
    }
    return entries;
  };
  return {
    labels,
    click(label: string) {
      const id = labels()[label];
      if (id === undefined) throw new Error(`the tray menu has no “${label}”`);
      gdbus(item.name, menuPath, "com.canonical.dbusmenu.Event", String(id), "clicked", "<0>", "0");
    },
  };
}

/** The file of the item's icon: its theme folder and icon name, as a tray finds it. */
export function trayIconFile(item: TrayItem): string {
  const property = (name: string) =>
    /<'([^']*)'>/.exec(gdbus(item.name, item.path, "org.freedesktop.DBus.Properties.Get", "org.kde.StatusNotifierItem", name))?.[1] ?? "";
  return `${property("IconThemePath")}/${property("IconName")}.svg`;
}

import { spawnSync } from "node:child_process";

// The program's menu bar as GtkApplication exports it on the session bus: one action per
// item (org.gtk.Actions at /app/lumvik, "app:toggle-sidebar" as "app-toggle-sidebar") and
// the menu model (org.gtk.Menus at /app/lumvik/menus/menubar). Driven with Debian's gdbus.

const busName = "app.lumvik";
const objectPath = "/app/lumvik";

function gdbus(path: string, method: string, ...args: string[]): string {
  const result = spawnSync("gdbus", ["call", "--session", "--dest", busName, "--object-path", path, "--method", method, "--", ...args], {
    encoding: "utf8",
    timeout: 10_000,
  });
  if (result.status !== 0) throw new Error(`gdbus ${method} failed: ${result.stderr || result.error?.message}`);
  return result.stdout;
}

/** The menu's action name of an item id. */
export const menuAction = (id: string): string => id.replaceAll(":", "-");

/** Chooses a menu item as a click on it would. */
export function chooseMenuItem(id: string): void {
  gdbus(objectPath, "org.gtk.Actions.Activate", menuAction(id), "[]", "{}");
}

/** Every exported action with its enabled flag. */
export function menuActionsEnabled(): Record<string, boolean> {
  const out = gdbus(objectPath, "org.gtk.Actions.DescribeAll");
  const flags: Record<string, boolean> = {};
  for (const match of out.matchAll(/'([^']+)': \((true|false),/g)) flags[match[1]] = match[2] === "true";
  return flags;
}

/** The label of every item of the menu bar, by its action name. */
export function menuLabels(): Record<string, string> {
  const groups = Array.from({ length: 64 }, (_, i) => i).join(",");
  const out = gdbus(`${objectPath}/menus/menubar`, "org.gtk.Menus.Start", `[${groups}]`);
  const labels: Record<string, string> = {};
  for (const [item] of out.matchAll(/\{[^{}]*\}/g)) {
    const action = /'action': <'app\.([^']+)'>/.exec(item)?.[1];
    const label = /'label': <'((?:[^'\\]|\\.)*)'>/.exec(item)?.[1];
    if (action && label !== undefined) labels[action] = label;
  }
  return labels;
}

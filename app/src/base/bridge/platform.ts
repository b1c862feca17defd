// Platform and window marks on the root element, and the queries other modules make of them.
import { insideShell, shellPlatform, shellWindow } from "./shellPort";

export type Platform = "mac" | "windows" | "other";
export type PageKind = "editor" | "mini" | "settings";

/** "Macintosh" or "Mac OS X" names a Mac; else "Windows"; everything else (Linux) is "other". */
export function platformFromUserAgent(userAgent: string): Platform {
  if (userAgent.includes("Macintosh") || userAgent.includes("Mac OS X")) return "mac";
  if (userAgent.includes("Windows")) return "windows";
  return "other";
}

const root = () => document.documentElement;

export function markPlatform(kind: PageKind): void {
  // Inside the Linux shell the page takes its non-Mac paths whatever the web view's agent text claims.
  const platform = shellPlatform() === "linux" ? "other" : platformFromUserAgent(navigator.userAgent);
  const marks = root().dataset;
  marks.platform = platform;
  const inShell = insideShell();
  if (inShell && platform === "mac") marks.menuBar = "true";
  if (kind === "editor" && platform === "mac" && inShell) {
    marks.titlebar = "overlay";
    marks.settings = "window";
    const markFullscreen = () => {
      void shellWindow()
        .isFullscreen()
        .then((full) => (marks.fullscreen = full ? "true" : "false"))
        .catch(() => {});
    };
    markFullscreen();
    window.addEventListener("resize", markFullscreen);
  }
  // The program shows its own context menus; text fields keep the web view's (cut, copy, paste).
  document.addEventListener("contextmenu", (event) => {
    if (!isEditableTarget(event.target)) event.preventDefault();
  });
}

/** macText on a Mac, otherText elsewhere (key labels: "⌘Z" against "Ctrl+Z"). */
export function byPlatform<T>(macText: T, otherText: T): T {
  return root().dataset.platform === "mac" ? macText : otherText;
}

const keyNames: Record<string, string> = {
  "⌃": "Ctrl+",
  "⌥": "Alt+",
  "⇧": "Shift+",
  "⌘": "Ctrl+",
  "⌫": "Backspace",
  "⌦": "Delete",
  "↩": "Enter",
  "⎋": "Esc",
};
const modifierOrder = ["Ctrl+", "Alt+", "Shift+"];

/** A shortcut written in its Mac form ("⇧⌘Z"), in this platform's form ("Ctrl+Shift+Z" off the Mac). */
export function platformText(macShortcut: string): string {
  return byPlatform(macShortcut, otherShortcut(macShortcut));
}

export function otherShortcut(macShortcut: string): string {
  const modifiers = new Set<string>();
  let rest = "";
  for (const char of macShortcut) {
    const name = keyNames[char];
    if (name && name.endsWith("+")) modifiers.add(name);
    else rest += name ?? char;
  }
  return modifierOrder.filter((m) => modifiers.has(m)).join("") + rest;
}

export function settingsInWindow(): boolean {
  return root().dataset.settings === "window";
}

export function hasOverlayTitleBar(): boolean {
  return root().dataset.titlebar === "overlay";
}

/** True for targets inside an input, a text area or a content-editable element. */
export function isEditableTarget(target: EventTarget | null): boolean {
  if (!target || typeof (target as Element).closest !== "function") return false;
  const element = target as Element;
  if (element.closest("input, textarea, select")) return true;
  return (element as HTMLElement).isContentEditable === true || element.closest("[contenteditable]:not([contenteditable='false'])") !== null;
}

// Show mode: a page-wide flag that puts the window into full screen while it is on, and
// ends when the window leaves full screen by any means. A full screen the user made before
// show mode is the user's: show mode neither ends it nor is ended by entering it.
import { useSyncExternalStore } from "react";
import { Subscribers } from "../localStore";
import { insideShell, shellWindow, type ShellWindow } from "./shellPort";

type Owner = "none" | "window" | "page";

const state = {
  on: false,
  owner: "none" as Owner,
  // Full screen was reached during this show mode.
  reached: false,
  // The page is taking the window out of full screen itself.
  leaving: false,
  resizeWatched: false,
};
const listeners = new Subscribers();

export function showModeFlag(): boolean {
  return state.on;
}

export function setShowModeFlag(on: boolean): void {
  if (on === state.on) return;
  state.on = on;
  const root = document.documentElement;
  if (on) root.setAttribute("data-show-mode", "true");
  else root.removeAttribute("data-show-mode");
  if (on) void enterFullScreen();
  else void leaveFullScreen();
  listeners.notify();
}

export function useShowModeFlag(): boolean {
  return useSyncExternalStore(listeners.subscribe, showModeFlag);
}

/** Subscribes to changes of the flag (outside React). */
export function onShowModeChange(fn: () => void): () => void {
  return listeners.subscribe(fn);
}

async function enterFullScreen(): Promise<void> {
  if (!insideShell()) return enterPageFullScreen();
  try {
    const win = shellWindow();
    state.reached = false;
    if (!state.resizeWatched) {
      state.resizeWatched = true;
      win.onResize(() => void checkFullScreen(win));
    }
    if ((await win.isFullscreen()) && !state.leaving) {
      state.reached = true;
      return;
    }
    await win.setFullscreen(true);
    state.owner = "window";
    state.leaving = false;
    await checkFullScreen(win);
    if (!state.on) await leaveFullScreen();
  } catch {
    // Show mode stays as the user asked; the window just isn't full screen.
  }
}

// After entering, and on every resize: the window reaches full screen asynchronously, and
// leaving it after it was reached ends show mode.
async function checkFullScreen(win: ShellWindow): Promise<void> {
  if (!state.on && !state.leaving) return;
  let full: boolean;
  try {
    full = await win.isFullscreen();
  } catch {
    return;
  }
  if (!full) state.leaving = false;
  if (!state.on) return;
  if (full) state.reached = true;
  else if (state.reached) {
    state.owner = "none";
    setShowModeFlag(false);
  }
}

async function leaveFullScreen(): Promise<void> {
  const owner = state.owner;
  state.owner = "none";
  try {
    if (owner === "window") {
      state.leaving = true;
      await shellWindow().setFullscreen(false);
    } else if (owner === "page" && pageFullScreenElement()) {
      await exitPageFullScreen();
    }
  } catch {
    // Ignored: the user can leave full screen themselves.
  }
}

// ---- A plain browser: the page's root element goes full screen.

interface PrefixedDocument {
  webkitFullscreenElement?: Element | null;
  webkitExitFullscreen?: () => Promise<void> | void;
}
interface PrefixedElement {
  webkitRequestFullscreen?: () => Promise<void> | void;
}

const pageFullScreenElement = () => document.fullscreenElement ?? (document as PrefixedDocument).webkitFullscreenElement ?? null;

async function enterPageFullScreen(): Promise<void> {
  if (pageFullScreenElement()) return;
  const root = document.documentElement as HTMLElement & PrefixedElement;
  try {
    if (root.requestFullscreen) await root.requestFullscreen();
    else if (root.webkitRequestFullscreen) await root.webkitRequestFullscreen();
    else return;
    state.owner = "page";
    if (!state.on) await leaveFullScreen();
  } catch {
    // Refused (no user gesture, or not allowed): show mode goes on without it.
  }
}

async function exitPageFullScreen(): Promise<void> {
  const prefixed = document as PrefixedDocument;
  if (document.exitFullscreen) await document.exitFullscreen();
  else await prefixed.webkitExitFullscreen?.();
}

function onPageFullScreenChange(): void {
  if (state.owner === "page" && !pageFullScreenElement()) {
    state.owner = "none";
    setShowModeFlag(false);
  }
}

if (typeof document !== "undefined") {
  document.addEventListener("fullscreenchange", onPageFullScreenChange);
  document.addEventListener("webkitfullscreenchange", onPageFullScreenChange);
}

// ---- Ending show mode by input.

const modifierKeys = new Set(["Meta", "Control", "Alt", "Shift"]);
const WHEEL_QUIET_MS = 180;

const stop = (event: Event) => {
  event.preventDefault();
  event.stopImmediatePropagation();
};

/** While show mode is on: any press, key or wheel turn (a lone modifier aside) ends it, and
 *  the rest of that gesture never reaches the page. Returns the remover. */
export function installShowModeInput(): () => void {
  const onInput = (event: Event) => {
    if (event instanceof KeyboardEvent && modifierKeys.has(event.key)) return;
    stop(event);
    if (event instanceof KeyboardEvent && event.repeat) return;
    setShowModeFlag(false);
    swallowRestOfInput(event);
  };
  const kinds = ["pointerdown", "keydown", "wheel"] as const;
  for (const kind of kinds) window.addEventListener(kind, onInput, { capture: true, passive: false });
  return () => {
    for (const kind of kinds) window.removeEventListener(kind, onInput, { capture: true });
  };
}

let wheelTimer: ReturnType<typeof setTimeout> | null = null;

function swallowWheel(event: Event): void {
  stop(event);
  restartWheelQuiet();
}

function restartWheelQuiet(): void {
  if (wheelTimer !== null) clearTimeout(wheelTimer);
  wheelTimer = setTimeout(() => {
    wheelTimer = null;
    window.removeEventListener("wheel", swallowWheel, { capture: true });
  }, WHEEL_QUIET_MS);
}

/** After an input event has been used, keeps the rest of its gesture from the page: the
 *  same key's repeats until it is released, wheel turns until 180 ms pass without one. */
export function swallowRestOfInput(event: Event): void {
  if (event instanceof KeyboardEvent) {
    const code = event.code;
    const onKey = (e: KeyboardEvent) => {
      if (e.code === code) stop(e);
    };
    const end = (e: Event) => {
      if (e instanceof KeyboardEvent && e.code !== code) return;
      window.removeEventListener("keydown", onKey, { capture: true });
      window.removeEventListener("keyup", end, { capture: true });
      window.removeEventListener("blur", end);
    };
    window.addEventListener("keydown", onKey, { capture: true });
    window.addEventListener("keyup", end, { capture: true });
    window.addEventListener("blur", end);
  } else if (event.type === "wheel") {
    if (wheelTimer === null) window.addEventListener("wheel", swallowWheel, { capture: true, passive: false });
    restartWheelQuiet();
  }
}

// The page side of the native shell: the script interface the shell injects at document
// start as `window.__lumvik`. Only the bridge reaches the native side, and only through here.

/** What the shell injects into every page it shows (its side documents the same surface). */
export interface PageShell {
  /** This page's window: "main", "mini" or "settings". */
  window?: string;
  platform?: string;
  /** The GL renderer the shell found drawing on this machine, or null when it could not tell. */
  renderer?: string | null;
  invoke(cmd: string, args?: Record<string, unknown>): Promise<unknown>;
  listen(event: string, fn: (payload: unknown) => void): (() => void) | Promise<() => void>;
  /** Makes a byte channel; pass the result ("__CHANNEL__:<id>") unchanged as a command argument; its messages arrive as bytes, in order. */
  openChannel?(onMessage: (bytes: Uint8Array) => void): string;
  /** The calling window's full-screen state (only asked of the editor window on a Mac). */
  isFullscreen?(): Promise<boolean>;
}

/** The bridge's view of the native side: a page shell, or a stand-in in unit tests. */
export interface ShellPort {
  invoke(cmd: string, args: Record<string, unknown>): Promise<unknown>;
  listen(event: string, fn: (payload: unknown) => void): Promise<() => void>;
  openChannel(fn: (bytes: Uint8Array) => void): unknown;
}

function pageShell(): PageShell | undefined {
  if (typeof window === "undefined") return undefined;
  const shell = (window as { __lumvik?: PageShell }).__lumvik;
  return shell && typeof shell.invoke === "function" ? shell : undefined;
}

/** The operating system the shell reports ("linux"), or undefined outside the shell. */
export function shellPlatform(): string | undefined {
  return pageShell()?.platform;
}

/** The GL renderer the shell says draws the pages, or null (outside the shell, or unknown). */
export function shellRenderer(): string | null {
  return pageShell()?.renderer ?? null;
}

/** True when the page runs inside the application shell (its script interface is present). */
export function insideShell(): boolean {
  return pageShell() !== undefined;
}

const outsideShell = "lumvik's window is not available here";

/** The port of the page's own shell; calls fail (reject) in a plain browser. */
export const pageShellPort: ShellPort = {
  invoke(cmd, args) {
    const shell = pageShell();
    if (!shell) return Promise.reject(new Error(outsideShell));
    try {
      return Promise.resolve(shell.invoke(cmd, args));
    } catch (error) {
      return Promise.reject(error);
    }
  },
  async listen(event, fn) {
    const shell = pageShell();
    if (!shell) throw new Error(outsideShell);
    return await shell.listen(event, fn);
  },
  openChannel(fn) {
    const shell = pageShell();
    if (!shell) throw new Error(outsideShell);
    if (!shell.openChannel) throw new Error("this shell has no byte channels");
    return shell.openChannel(fn);
  },
};

/** The calling window, as far as the pages need it: its full screen and its size changes. */
export interface ShellWindow {
  isFullscreen(): Promise<boolean>;
  setFullscreen(on: boolean): Promise<void>;
  /** Calls fn after every change of the window's size (full screen included). */
  onResize(fn: () => void): () => void;
  /** Moves the window with the pointer while its button is held (call on a press). */
  startDragging(): Promise<void>;
}

export function shellWindow(): ShellWindow {
  return {
    isFullscreen: async () => {
      const shell = pageShell();
      if (!shell) return false;
      if (shell.isFullscreen) return (await shell.isFullscreen()) === true;
      return (await shell.invoke("plugin:window|is_fullscreen", {})) === true;
    },
    setFullscreen: async (on) => {
      const shell = pageShell();
      if (!shell) throw new Error(outsideShell);
      await shell.invoke("plugin:window|set_fullscreen", { fullscreen: on });
    },
    onResize: (fn) => {
      window.addEventListener("resize", fn);
      return () => window.removeEventListener("resize", fn);
    },
    startDragging: async () => {
      const shell = pageShell();
      if (!shell) throw new Error(outsideShell);
      await shell.invoke("plugin:window|start_dragging", {});
    },
  };
}

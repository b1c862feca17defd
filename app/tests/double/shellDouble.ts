import type { Page } from "playwright-core";

// The page-side stand-in for the native shell. It defines `window.__lumvik` before any page
// script runs, with the same surface the shell injects (window, platform, invoke, listen,
// openChannel, and emit and channel for the native side), answers commands from a script
// of replies, and records every call. Byte channels are referred to as the shell does, by
// the text "__CHANNEL__:<id>".
// Test code only: it never reaches the product bundle.

export interface DoubleReply {
  /** Resolve with this value (JSON). */
  value?: unknown;
  /** Reject with this value (a text, or an object with `message` and `kind` or `code`). */
  error?: unknown;
  /** Answer after this many milliseconds. */
  delayMs?: number;
}

export interface ShellDoubleOptions {
  replies?: Record<string, DoubleReply>;
  /** Replies used once each, in order, before the standing reply of `replies`. */
  queued?: Record<string, DoubleReply[]>;
  /** What an unscripted command does: reject like the dispatcher's unknown command (default) or resolve null. */
  unscripted?: "reject" | "null";
  /** The page's window label (default "main"). */
  windowLabel?: "main" | "mini" | "settings";
  /** The GL renderer the shell says draws the pages (default null: it could not tell). */
  renderer?: string | null;
}

export interface RecordedCall {
  cmd: string;
  args: Record<string, unknown>;
}

const CHANNEL_REF = /^__CHANNEL__:(\d+)$/;

/** The id in a byte-channel reference as a page passes it ("__CHANNEL__:<id>"), or null. */
export function channelIdOf(reference: unknown): number | null {
  const match = typeof reference === "string" ? CHANNEL_REF.exec(reference) : null;
  return match ? Number(match[1]) : null;
}

interface DoubleState {
  calls: RecordedCall[];
  /** "call <cmd>" when the page invokes a command, "reply <cmd>" when the double answers it. */
  log: string[];
  replies: Record<string, DoubleReply>;
  queued: Record<string, DoubleReply[]>;
  unscripted: "reject" | "null";
  listeners: Record<string, Array<(payload: unknown) => void>>;
  channels: Record<number, (bytes: Uint8Array) => void>;
}

declare global {
  interface Window {
    __lumvikDouble?: DoubleState;
  }
}

// Runs inside the page (serialised by Playwright): everything it needs is in here.
function pageScript(options: {
  replies: Record<string, DoubleReply>;
  queued: Record<string, DoubleReply[]>;
  unscripted: "reject" | "null";
  windowLabel: string;
  renderer: string | null;
}): void {
  const state: DoubleState = {
    calls: [],
    log: [],
    replies: options.replies,
    queued: options.queued,
    unscripted: options.unscripted,
    listeners: {},
    channels: {},
  };
  let nextChannel = 1;
  const clone = <T,>(value: T): T => (value === undefined ? value : JSON.parse(JSON.stringify(value)));
  const shell = {
    window: options.windowLabel,
    platform: "linux",
    renderer: options.renderer,
    invoke(cmd: string, args?: Record<string, unknown>): Promise<unknown> {
      state.calls.push({ cmd, args: clone(args ?? {}) });
      state.log.push(`call ${cmd}`);
      const reply = state.queued[cmd]?.shift() ?? state.replies[cmd];
      return new Promise((resolve, reject) => {
        const answer = () => {
          state.log.push(`reply ${cmd}`);
          if (!reply) {
            if (state.unscripted === "null") resolve(null);
            else reject(`Command ${cmd} not found`);
          } else if ("error" in reply) reject(clone(reply.error));
          else resolve(reply.value === undefined ? null : clone(reply.value));
        };
        if (reply?.delayMs) setTimeout(answer, reply.delayMs);
        else queueMicrotask(answer);
      });
    },
    listen(event: string, fn: (payload: unknown) => void): () => void {
      (state.listeners[event] ??= []).push(fn);
      return () => {
        const list = state.listeners[event] ?? [];
        const at = list.indexOf(fn);
        if (at >= 0) list.splice(at, 1);
      };
    },
    emit(event: string, payload: unknown): void {
      for (const fn of [...(state.listeners[event] ?? [])]) fn(clone(payload));
    },
    openChannel(fn: (bytes: Uint8Array) => void): string {
      const id = nextChannel++;
      state.channels[id] = fn;
      return "__CHANNEL__:" + id;
    },
    channel(id: number, base64: string): void {
      const text = atob(base64);
      const bytes = new Uint8Array(text.length);
      for (let i = 0; i < text.length; i++) bytes[i] = text.charCodeAt(i);
      state.channels[id]?.(bytes);
    },
  };
  Object.defineProperty(window, "__lumvik", { value: shell, configurable: false, writable: false });
  window.__lumvikDouble = state;
}

/** Installs the double into `page`; call before `page.goto`. */
export async function installShellDouble(page: Page, options: ShellDoubleOptions = {}): Promise<ShellDouble> {
  await page.addInitScript(pageScript, {
    replies: options.replies ?? {},
    queued: options.queued ?? {},
    unscripted: options.unscripted ?? "reject",
    windowLabel: options.windowLabel ?? "main",
    renderer: options.renderer ?? null,
  });
  return new ShellDouble(page);
}

export class ShellDouble {
  constructor(readonly page: Page) {}

  /** Every command the page invoked so far, in order, with its arguments as sent. */
  calls(): Promise<RecordedCall[]> {
    return this.page.evaluate(() => window.__lumvikDouble?.calls ?? []);
  }

  /** The order in which commands were sent and answered ("call save_show", "reply save_show", …). */
  log(): Promise<string[]> {
    return this.page.evaluate(() => window.__lumvikDouble?.log ?? []);
  }

  async callsOf(cmd: string): Promise<Array<Record<string, unknown>>> {
    return (await this.calls()).filter((call) => call.cmd === cmd).map((call) => call.args);
  }

  /** Waits until the page invoked `cmd` at least `count` times; gives those calls' arguments. */
  async waitForCall(cmd: string, count = 1, timeoutMs = 10_000): Promise<Array<Record<string, unknown>>> {
    await this.page.waitForFunction(
      ([name, n]) => (window.__lumvikDouble?.calls ?? []).filter((call) => call.cmd === name).length >= n,
      [cmd, count] as const,
      { timeout: timeoutMs },
    );
    return this.callsOf(cmd);
  }

  setReply(cmd: string, reply: DoubleReply): Promise<void> {
    return this.page.evaluate(([name, answer]) => {
      if (window.__lumvikDouble) window.__lumvikDouble.replies[name] = answer;
    }, [cmd, reply] as const);
  }

  /** Sends a native event to the page, as the shell does. */
  emit(event: string, payload: unknown): Promise<void> {
    return this.page.evaluate(([name, value]) => (window as unknown as { __lumvik: { emit(n: string, v: unknown): void } }).__lumvik.emit(name, value), [event, payload] as const);
  }

  /** How many listeners the page holds for `event`. */
  listenerCount(event: string): Promise<number> {
    return this.page.evaluate((name) => window.__lumvikDouble?.listeners[name]?.length ?? 0, event);
  }

  /** The ids of the byte channels the page passed with `cmd` (e.g. subscribe_dmx's onFrames). */
  async channelsOf(cmd: string): Promise<number[]> {
    const ids: number[] = [];
    for (const args of await this.callsOf(cmd)) {
      for (const value of Object.values(args)) {
        const id = channelIdOf(value);
        if (id !== null) ids.push(id);
      }
    }
    return ids;
  }

  /** Delivers one message on a byte channel the page opened, Base64-encoded as the shell does. */
  sendChannel(channel: number | string, bytes: Uint8Array): Promise<void> {
    // Takes the id, or the channel reference as the page sent it.
    const id = typeof channel === "number" ? channel : channelIdOf(channel);
    if (id === null) throw new Error(`not a channel reference: ${channel}`);
    const base64 = Buffer.from(bytes).toString("base64");
    return this.page.evaluate(([channel, data]) => (window as unknown as { __lumvik: { channel(i: number, b: string): void } }).__lumvik.channel(channel, data), [id, base64] as const);
  }
}

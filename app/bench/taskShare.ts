// Which of the page's own callbacks fill its thread: every animation-frame and timer callback
// is wrapped for `ms` and charged by its source (the function's name, or the start of its
// text). What is left of the thread's time is WebKit's own (style, layout, painting, the
// hand-over) and work that enters by other doors (events, messages). Self-contained, so that
// it runs as a page script.

export interface TaskShare {
  seconds: number;
  frames: number;
  bySource: { source: string; calls: number; ms: number }[];
}

export async function measureTaskShare(ms: number): Promise<TaskShare> {
  const w = window as unknown as Record<string, unknown>;
  const totals = new Map<string, { calls: number; ms: number }>();
  const sourceOf = (fn: unknown): string =>
    typeof fn !== "function" ? "(text)" : fn.name || Function.prototype.toString.call(fn).replace(/\s+/g, " ").slice(0, 70);
  const add = (key: string, since: number) => {
    const entry = totals.get(key) ?? { calls: 0, ms: 0 };
    entry.calls++;
    entry.ms += performance.now() - since;
    totals.set(key, entry);
  };
  const charge = (kind: string, fn: unknown, run: () => unknown) => {
    const t0 = performance.now();
    try {
      return run();
    } finally {
      add(`${kind}: ${sourceOf(fn)}`, t0);
    }
  };
  const originals = { raf: window.requestAnimationFrame, timeout: window.setTimeout, interval: window.setInterval };
  w.requestAnimationFrame = (fn: FrameRequestCallback) => originals.raf.call(window, (now) => charge("frame", fn, () => fn(now)));
  w.setTimeout = (fn: unknown, delay?: number, ...args: unknown[]) =>
    originals.timeout.call(window, () => charge("timeout", fn, () => (typeof fn === "function" ? fn(...args) : undefined)), delay);
  w.setInterval = (fn: unknown, delay?: number, ...args: unknown[]) =>
    originals.interval.call(window, () => charge("interval", fn, () => (typeof fn === "function" ? fn(...args) : undefined)), delay);
  // DMX messages: the shell decodes each with Uint8Array.fromBase64, then hands it on; the
  // message's task ends at the microtask checkpoint after it.
  const U8 = Uint8Array as unknown as { fromBase64?: (text: string) => Uint8Array };
  const fromBase64 = U8.fromBase64;
  if (fromBase64) {
    U8.fromBase64 = (text: string) => {
      const t0 = performance.now();
      queueMicrotask(() => add("message: DMX channel", t0));
      return fromBase64.call(Uint8Array, text);
    };
  }
  let frames = 0;
  let counting = true;
  const count = () => {
    frames++;
    if (counting) originals.raf.call(window, count);
  };
  originals.raf.call(window, count);
  const start = performance.now();
  await new Promise((done) => originals.timeout.call(window, done, ms));
  counting = false;
  const seconds = (performance.now() - start) / 1000;
  w.requestAnimationFrame = originals.raf;
  w.setTimeout = originals.timeout;
  w.setInterval = originals.interval;
  if (fromBase64) U8.fromBase64 = fromBase64;
  const bySource = [...totals].map(([source, t]) => ({ source, calls: t.calls / seconds, ms: t.ms / seconds })).sort((a, b) => b.ms - a.ms);
  return { seconds, frames: frames / seconds, bySource };
}

import { useCallback, useEffect, useRef, useState } from "react";
import { dmxStore, type DmxStore } from "./dmxStore";

// Keeps the page's latest status and feeds the page DMX store from the DMX channel.

// The part of the status snapshot this hook reads; the bridge owns the full type.
export interface LiveStatusLike {
  showsRev: number;
  source?: string;
}

// What the hook needs of the bridge to the native side.
export interface LiveBridge<S extends LiveStatusLike = LiveStatusLike> {
  getStatus(): Promise<S>;
  onStatus(listener: (status: S) => void): Promise<() => void> | (() => void);
  subscribeDmx(onMessage: (message: Uint8Array) => void): Promise<unknown>;
}

// A snapshot replaces the held one unless it is older (a lower showsRev).
export function acceptStatus<S extends LiveStatusLike>(held: S | null, next: S): S | null {
  if (held && next.showsRev < held.showsRev) return held;
  return next;
}

const warn = (e: unknown) => console.warn(e);

export function useLiveStatus<S extends LiveStatusLike>(
  bridge: LiveBridge<S>,
  report: (error: unknown) => void = warn,
  store: DmxStore = dmxStore,
): { status: S | null; setStatus: (status: S) => void } {
  const [status, setHeld] = useState<S | null>(null);
  const setStatus = useCallback((next: S) => setHeld((held) => acceptStatus(held, next)), []);

  useEffect(() => {
    let mounted = true;
    const take = (s: S) => mounted && setStatus(s);
    bridge.getStatus().then(take, (e) => mounted && report(e));
    let stopListening: (() => void) | null = null;
    Promise.resolve()
      .then(() => bridge.onStatus(take))
      .then(
        (stop) => {
          if (mounted) stopListening = stop;
          else stop();
        },
        (e) => mounted && report(e),
      );
    return () => {
      mounted = false;
      stopListening?.();
    };
  }, [bridge, report, setStatus]);

  useDmxFeed(bridge, status?.source, report, store);
  return { status, setStatus };
}

// Feeds the page DMX store from the DMX channel; for pages that hold the status elsewhere.
export function useDmxFeed(
  bridge: Pick<LiveBridge, "subscribeDmx">,
  source: string | undefined,
  report: (error: unknown) => void = warn,
  store: DmxStore = dmxStore,
): void {
  useEffect(() => {
    let mounted = true;
    store.clear();
    bridge.subscribeDmx((message) => mounted && store.apply(message)).catch((e) => mounted && report(e));
    return () => {
      mounted = false;
    };
  }, [bridge, report, store]);

  // Nothing of live DMX is drawn during a replay, nor of a replay after it.
  const previousSource = useRef<string | undefined>(undefined);
  useEffect(() => {
    if (previousSource.current !== source) store.clear();
    previousSource.current = source;
  }, [source, store]);
}

import { useCallback, useEffect, useState } from "react";
import { dmxStore, type DmxStore } from "./dmxStore";
import { useDmxFeed, type DmxFeedBridge } from "./useDmxFeed";

// The page's latest status, asked once and then followed, and the page DMX store fed from
// the DMX channel: the one hook a page holds its live picture of the native side with.

// The part of the status snapshot this hook reads; the bridge owns the full type.
export interface LiveStatusLike {
  showsRev: number;
  source?: string;
}

// What the hook needs of the bridge to the native side.
export interface LiveBridge<S extends LiveStatusLike = LiveStatusLike> extends DmxFeedBridge {
  getStatus(): Promise<S>;
  onStatus(listener: (status: S) => void): Promise<() => void> | (() => void);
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
  // Also takes the snapshot a command resolved with.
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

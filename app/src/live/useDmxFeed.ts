import { useEffect, useRef } from "react";
import { dmxStore, type DmxStore } from "./dmxStore";

// Feeds the page DMX store from the DMX channel, and empties it when the DMX source changes.

export interface DmxFeedBridge {
  subscribeDmx(onMessage: (message: Uint8Array) => void): Promise<unknown>;
}

const warn = (e: unknown) => console.warn(e);

export function useDmxFeed(
  bridge: DmxFeedBridge,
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

// Listening from something that may close before the listen promise resolves: a late stop
// function is called at once, and callbacks after closing are dropped.
import { useEffect, useRef } from "react";
import type { Unlisten } from "./bridge";

export function listenWhileOpen<T>(
  listen: (callback: (payload: T) => void) => Promise<Unlisten>,
  callback: (payload: T) => void,
  onError?: (failure: unknown) => void,
): () => void {
  let closed = false;
  let stop: Unlisten | undefined;
  listen((payload) => {
    if (!closed) callback(payload);
  }).then(
    (unlisten) => {
      if (closed) unlisten();
      else stop = unlisten;
    },
    (failure: unknown) => {
      if (!closed) onError?.(failure);
    },
  );
  return () => {
    closed = true;
    stop?.();
    stop = undefined;
  };
}

/** Listens to a bridge event while the component is mounted; the latest callback is used. */
export function useBridgeEvent<T>(
  listen: (callback: (payload: T) => void) => Promise<Unlisten>,
  callback: (payload: T) => void,
): void {
  const latest = useRef(callback);
  latest.current = callback;
  useEffect(() => listenWhileOpen(listen, (payload: T) => latest.current(payload)), [listen]);
}

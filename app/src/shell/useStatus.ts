// The page's latest status: asked once, then every `lumvik://status`; a snapshot with a
// lower `showsRev` than the one held is older and ignored.
import { useCallback, useEffect, useState } from "react";
import type { Bridge } from "./bridge";
import { listenWhileOpen } from "./listening";
import type { StatusSnapshot } from "./types";

export function newerStatus(held: StatusSnapshot | null, next: StatusSnapshot): StatusSnapshot | null {
  return held && next.showsRev < held.showsRev ? held : next;
}

export function useStatus(bridge: Pick<Bridge, "getStatus" | "onStatus">): {
  status: StatusSnapshot | null;
  /** Swaps in a snapshot a command resolved with. */
  takeStatus: (status: StatusSnapshot) => void;
} {
  const [status, setStatus] = useState<StatusSnapshot | null>(null);
  const takeStatus = useCallback((next: StatusSnapshot) => setStatus((held) => newerStatus(held, next)), []);
  useEffect(() => {
    let open = true;
    bridge.getStatus().then(
      (next) => open && takeStatus(next),
      () => {},
    );
    const stop = listenWhileOpen(bridge.onStatus, takeStatus);
    return () => {
      open = false;
      stop();
    };
  }, [bridge, takeStatus]);
  return { status, takeStatus };
}

// Reports the show's usage figures while the user shares usage statistics: whenever they
// change, with the computer's figures; once, after them, a renderer that failed; and after the
// figures that count them, each batch of lights added.
import { useCallback, useEffect, useRef } from "react";
import { fixtureLibrary } from "../../library/shared";
import type { ShowDocumentHandle } from "../../show/document/useShowDocument";
import type { Bridge } from "../../base/bridge/bridge";
import type { StatusSnapshot } from "../../base/bridge/types";
import { deviceFigures, showFigures } from "../../show/usageFigures";

/** Returns what to call when lights were added (how many), so the add is told after its figures. */
export function useUsageFigures(
  bridge: Pick<Bridge, "reportUsage" | "trackUsage">,
  { status, document, rendererFailed }: { status: StatusSnapshot | null; document: Pick<ShowDocumentHandle, "show" | "loaded">; rendererFailed: boolean },
): (quantity: number) => void {
  const sharing = status?.analyticsConsent === true && document.loaded;
  const figures = sharing ? JSON.stringify(showFigures(document.show.fixtures, fixtureLibrary)) : null;
  const failed = useRef(rendererFailed);
  failed.current = rendererFailed;
  const sharingNow = useRef(sharing);
  sharingNow.current = sharing;
  // Adds waiting for the report of the figures that include them.
  const added = useRef<number[]>([]);
  useEffect(() => {
    if (figures === null) {
      added.current = [];
      return;
    }
    bridge
      .reportUsage({ ...JSON.parse(figures), ...deviceFigures() })
      .then(async () => {
        if (failed.current) await bridge.trackUsage({ event: "renderer_start_failed" });
        for (const quantity of added.current.splice(0)) await bridge.trackUsage({ event: "fixture_added", quantity });
      })
      .catch(() => {});
  }, [bridge, figures]);
  return useCallback((quantity: number) => {
    if (sharingNow.current && quantity > 0) added.current.push(quantity);
  }, []);
}

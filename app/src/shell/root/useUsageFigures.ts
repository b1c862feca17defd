// Reports the show's usage figures while the user shares usage statistics: whenever they
// change, with the computer's figures; and once, after them, a renderer that failed.
import { useEffect, useRef } from "react";
import { fixtureLibrary } from "../../library/shared";
import type { ShowDocumentHandle } from "../../show/useShowDocument";
import type { Bridge } from "../bridge";
import type { StatusSnapshot } from "../types";
import { deviceFigures, showFigures } from "../usageFigures";

export function useUsageFigures(
  bridge: Pick<Bridge, "reportUsage" | "trackUsage">,
  { status, document, rendererFailed }: { status: StatusSnapshot | null; document: Pick<ShowDocumentHandle, "show" | "loaded">; rendererFailed: boolean },
): void {
  const sharing = status?.analyticsConsent === true && document.loaded;
  const figures = sharing ? JSON.stringify(showFigures(document.show.fixtures, fixtureLibrary)) : null;
  const failed = useRef(rendererFailed);
  failed.current = rendererFailed;
  useEffect(() => {
    if (figures === null) return;
    bridge
      .reportUsage({ ...JSON.parse(figures), ...deviceFigures() })
      .then(() => (failed.current ? bridge.trackUsage({ event: "renderer_start_failed" }) : undefined))
      .catch(() => {});
  }, [bridge, figures]);
}

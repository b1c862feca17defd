// The two ends of warming the stage's programs ahead (warmAhead.ts): the editor's page asks,
// once its own stage has drawn with every program it queued; the hidden mini window's page,
// told by the shell, warms once.
import { useEffect, useRef, type RefObject } from "react";
import { bridge } from "../base/bridge/bridge";
import { useBridgeEvent } from "../base/bridge/listening";
import { shellRenderer } from "../base/bridge/shellPort";
import { readStageQuality } from "../base/preferences/stageSettings";
import { BUILT_IN_PROFILES } from "../library/builtin/index";
import type { FixtureModel } from "../library/fixtureModel";
import type { StageView } from "../render/stageView";
import { readShow } from "../show/document/readShow";
import type { ShowServices } from "../show/showServices";
import type { SpaceDefinition } from "../show/space";
import { SPACES } from "../show/spaces/spaceCatalogue";
import { stageShowOf } from "./stageShow";
import { warmAhead } from "./warmAhead";

const CHECK_MS = 1000;
let asked = false;

/** The editor's side: asks once a page, on a software renderer only. */
export function useAskWarmAhead(viewRef: RefObject<StageView | null>, ready: boolean): void {
  useEffect(() => {
    if (!ready || asked) return;
    const timer = setInterval(() => {
      const view = viewRef.current;
      if (!view || view.passes.warmup.programs.pending > 0 || view.passes.warmup.hold.pictureState !== "drawn") return;
      clearInterval(timer);
      if (asked || !view.passes.policy.software) return;
      asked = true;
      bridge.warmStageAhead(navigator.webdriver === true).catch((failure: unknown) => console.warn(failure));
    }, CHECK_MS);
    return () => clearInterval(timer);
  }, [viewRef, ready]);
}

const pause = () => new Promise<void>((done) => setTimeout(done, 0));

/** The mini window's side: warms once, when the shell says so. */
export function useWarmAheadOnRequest(model: FixtureModel, services: ShowServices, activeShow: string | null): void {
  const show = useRef(activeShow);
  show.current = activeShow;
  const warming = useRef(false);
  useBridgeEvent(bridge.onStageWarmAhead, () => {
    if (warming.current) return;
    warming.current = true;
    void (async () => {
      const first = await activeSpace(show.current, services);
      const spaces = first ? [first, ...SPACES.filter((s) => s.id !== first.id)] : SPACES;
      const report = await warmAhead({ model, profiles: BUILT_IN_PROFILES, spaces, quality: readStageQuality(), rendererName: shellRenderer(), pause });
      document.body.dataset.warmedAhead = String(report.programs);
      console.info(`stage programs warmed ahead: ${report.programs} programs, ${report.frames} frames, ${Math.round(report.ms)} ms`);
    })().catch((failure: unknown) => console.warn("warming the stage's programs ahead failed", failure));
  });
}

async function activeSpace(id: string | null, services: ShowServices): Promise<SpaceDefinition | null> {
  if (!id) return null;
  const read = readShow(await bridge.loadShow(id), services);
  return read.ok ? stageShowOf(read.show).space : null;
}

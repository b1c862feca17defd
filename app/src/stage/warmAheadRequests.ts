// The two ends of warming the stage's programs ahead (warmAhead.ts). The editor's page asks
// once: at once on a first start with a software renderer (its stage waits for the active
// show's part), else once its own stage has drawn with every program it queued. The hidden
// mini window's page takes the request when it hears of it or, loaded later, when it starts.
import { useEffect, useRef, useState, type RefObject } from "react";
import { bridge } from "../base/bridge/bridge";
import { useBridgeEvent } from "../base/bridge/listening";
import { insideShell, shellRenderer } from "../base/bridge/shellPort";
import { readStored, writeStored } from "../base/localStore";
import { readStageQuality } from "../base/preferences/stageSettings";
import { BUILT_IN_PROFILES } from "../library/builtin/index";
import type { FixtureModel } from "../library/fixtureModel";
import { rendererKind } from "../render/rendererPolicy";
import type { StageView } from "../render/stageView";
import { readShow } from "../show/document/readShow";
import type { ShowServices } from "../show/showServices";
import { SPACES } from "../show/spaces/spaceCatalogue";
import { stageShowOf } from "./stageShow";
import type { StageShow } from "./useStageView";
import { warmAhead } from "./warmAhead";

const CHECK_MS = 1000;
// A first start's stage waits no longer than this for the active show's part.
const FIRST_WAIT_LIMIT_MS = 30_000;
// Set by the mini window's page once it warmed everything: Mesa's cache then holds this
// build's programs for this renderer, and a later start's stage does not wait.
const WARMED_KEY = "lumvik-stage-warmed";
let asked = false;

// This build's stage code (its chunk's hashed name) on this renderer.
export function warmedFor(renderer: string | null): string {
  return `${new URL(import.meta.url).pathname}|${renderer ?? ""}`;
}

/** Whether the editor's stage should wait for the warm-ahead's first part before it draws. */
export function firstStartWaits(renderer: string | null, warmed: string | null, inShell: boolean): boolean {
  return inShell && rendererKind(renderer, null) === "software" && warmed !== warmedFor(renderer);
}

/**
 * The editor's side on a first start: false while the stage waits for the mini window's page
 * to warm the active show's programs (so that the page's own thread never makes them), true
 * once it has, or at once when nothing is to be waited for.
 */
export function useFirstStartWarmGate(): boolean {
  const [open, setOpen] = useState(() => asked || !firstStartWaits(shellRenderer(), readStored(WARMED_KEY), insideShell()));
  useEffect(() => {
    if (open) return;
    asked = true;
    let done = false;
    let stop: (() => void) | null = null;
    // What ended the wait stays on the page's body: the part told, "not wanted" or "limit".
    const finish = (why: string) => {
      if (done) return;
      done = true;
      clearTimeout(limit);
      stop?.();
      document.body.dataset.stageWaitedFor = why;
      setOpen(true);
    };
    const limit = setTimeout(() => finish("limit"), FIRST_WAIT_LIMIT_MS);
    bridge
      .onStageWarmed(finish)
      .then((unlisten) => {
        if (done) return unlisten();
        stop = unlisten;
        return bridge.warmStageAhead(navigator.webdriver === true).then((wanted) => wanted || finish("not wanted"));
      })
      .catch((failure: unknown) => {
        console.warn(failure);
        finish("failed");
      });
    return () => {
      done = true;
      clearTimeout(limit);
      stop?.();
    };
  }, [open]);
  return open;
}

/** The editor's side on a later start: asks once a page, on a software renderer only. */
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

// A message to itself, not a timer: the mini window's page is hidden, and WebKit holds a hidden
// page's timers back to one a second.
const pause = () =>
  new Promise<void>((done) => {
    const channel = new MessageChannel();
    channel.port1.onmessage = () => {
      channel.port1.close();
      done();
    };
    channel.port2.postMessage(null);
  });

/** The mini window's side: warms once, when asked, once its status names the active show. */
export function useWarmAheadOnRequest(model: FixtureModel, services: ShowServices, status: { activeShow?: string | null } | null): void {
  const [requested, setRequested] = useState(false);
  const take = () => {
    bridge.takeStageWarmRequest().then((yes) => yes && setRequested(true), (failure: unknown) => console.warn(failure));
  };
  useBridgeEvent(bridge.onStageWarmAhead, take);
  useEffect(take, []);

  const known = status !== null;
  const activeShow = status?.activeShow || null;
  const warming = useRef(false);
  useEffect(() => {
    if (!requested || !known || warming.current) return;
    warming.current = true;
    const told = (part: "first" | "all") => bridge.stageWarmed(part).catch((failure: unknown) => console.warn(failure));
    void (async () => {
      const first = await activeShowStage(activeShow, services);
      const spaces = first ? [first.space, ...SPACES.filter((s) => s.id !== first.space.id)] : SPACES;
      const rendererName = shellRenderer();
      const onFirst = (ms: number) => {
        console.info(`the active show's stage warmed ahead: ${Math.round(ms)} ms`);
        void told("first");
      };
      const report = await warmAhead({ model, profiles: BUILT_IN_PROFILES, spaces, quality: readStageQuality(), rendererName, pause, first, onFirst });
      writeStored(WARMED_KEY, warmedFor(rendererName));
      void told("all");
      document.body.dataset.warmedAhead = String(report.programs);
      console.info(`stage programs warmed ahead: ${report.programs} programs, ${report.frames} frames, ${Math.round(report.ms)} ms`);
    })().catch((failure: unknown) => {
      console.warn("warming the stage's programs ahead failed", failure);
      // A first start's stage waits no longer for it (nothing is noted as warmed).
      void told("first");
    });
  }, [requested, known, activeShow, model, services]);
}

async function activeShowStage(id: string | null, services: ShowServices): Promise<StageShow | null> {
  if (!id) return null;
  const read = readShow(await bridge.loadShow(id), services);
  return read.ok ? stageShowOf(read.show) : null;
}

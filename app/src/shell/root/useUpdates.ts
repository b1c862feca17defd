// The update flow of the editor: a quiet check shortly after start, manual checks, the
// offer and its chip, the download's progress, restarting, and the toast after an update.
import { useCallback, useEffect, useRef, useState } from "react";
import { currentLanguage, translate } from "../../base/i18n";
import type { Bridge } from "../../base/bridge/bridge";
import { errorText } from "../../base/errorText";
import { listenWhileOpen } from "../../base/bridge/listening";
import { readStored, writeStored } from "../../base/localStore";
import type { UpdateProgress } from "../../base/bridge/types";
import type { ShowToast } from "./Toast";
import type { RunAction } from "../../slots/editorSlots";
import type { UpdateOffer, Updates } from "../../slots/shellTypes";
export type { UpdateOffer, Updates };
export type { RunAction };

export const AUTOMATIC_CHECK_DELAY_MS = 4000;
const updatingToKey = "lumvik-updating-to";

export type UpdateBridge = Pick<
  Bridge,
  "updatesEnabled" | "checkForUpdate" | "downloadUpdate" | "restartToUpdate" | "skipUpdateVersion" | "openWhatsNewPage" | "onUpdateProgress"
>;

function offerOf(value: unknown): UpdateOffer | null {
  if (typeof value !== "object" || value === null) return null;
  const v = value as Record<string, unknown>;
  if (typeof v.version !== "string") return null;
  return {
    version: v.version,
    currentVersion: typeof v.currentVersion === "string" ? v.currentVersion : "",
    notes: typeof v.notes === "string" ? v.notes : "",
    releaseNotes: Array.isArray(v.releaseNotes) ? v.releaseNotes : [],
    ready: v.ready === true,
  };
}

export function downloadPercent(progress: UpdateProgress | null): number | null {
  if (!progress) return null;
  if (progress.total === null || progress.total <= 0) return 0;
  return Math.min(100, Math.round((progress.downloaded * 100) / progress.total));
}

export function useUpdates(
  bridge: UpdateBridge,
  options: { runAction: RunAction; showToast: ShowToast; appVersion: string | undefined; canShowSheet: boolean; beforeManualCheck?: () => void },
): Updates {
  const { runAction, showToast, appVersion, canShowSheet } = options;
  const [enabled, setEnabled] = useState(false);
  const [offer, setOffer] = useState<UpdateOffer | null>(null);
  const [sheetOpen, setSheetOpen] = useState(false);
  const [restarting, setRestarting] = useState(false);
  const [error, setError] = useState<string | null>(null);
  const [progress, setProgress] = useState<UpdateProgress | null>(null);
  const manualStarted = useRef(false);
  const beforeManual = useRef(options.beforeManualCheck);
  beforeManual.current = options.beforeManualCheck;

  // The quiet check 4 s after start, unless a manual one came first.
  useEffect(() => {
    let live = true;
    let timer: ReturnType<typeof setTimeout> | null = null;
    bridge.updatesEnabled().then(
      (on) => {
        if (!live || on !== true) return;
        setEnabled(true);
        timer = setTimeout(() => {
          if (manualStarted.current) return;
          bridge.checkForUpdate(false).then(
            (answer) => {
              const found = offerOf(answer);
              if (live && found && !manualStarted.current) setOffer(found);
            },
            () => {},
          );
        }, AUTOMATIC_CHECK_DELAY_MS);
      },
      () => {},
    );
    return () => {
      live = false;
      if (timer !== null) clearTimeout(timer);
    };
  }, [bridge]);

  const manualCheck = useCallback(async () => {
    manualStarted.current = true;
    beforeManual.current?.();
    const result = await runAction(async () => ({ answer: await bridge.checkForUpdate(true) }));
    if (!result) return;
    const found = offerOf(result.answer);
    if (found) {
      setOffer(found);
      setSheetOpen(canShowSheet);
    } else {
      setOffer(null);
      showToast(translate("You have the latest version."));
    }
  }, [bridge, runAction, showToast, canShowSheet]);

  const download = useCallback(async () => {
    setError(null);
    setProgress({ downloaded: 0, total: null });
    const stop = listenWhileOpen(bridge.onUpdateProgress, setProgress);
    try {
      const version = await bridge.downloadUpdate();
      if (typeof version === "string" && version !== "") {
        writeStored(updatingToKey, version);
        setOffer((held) => (held && held.version === version ? { ...held, ready: true } : held));
      }
    } catch (failure) {
      setError(errorText(failure));
      setSheetOpen(canShowSheet);
    } finally {
      setProgress(null);
      stop();
    }
  }, [bridge, canShowSheet]);

  const restart = useCallback(async () => {
    setError(null);
    setRestarting(true);
    try {
      await bridge.restartToUpdate();
    } catch (failure) {
      setRestarting(false);
      setError(errorText(failure));
    }
  }, [bridge]);

  const later = useCallback(() => {
    setSheetOpen(false);
    setError(null);
  }, []);

  const skip = useCallback(async () => {
    const version = offer?.version;
    if (version === undefined) return;
    await runAction(() => bridge.skipUpdateVersion(version));
    setSheetOpen(false);
    setOffer(null);
  }, [bridge, offer, runAction]);

  const seeAllChanges = useCallback(async () => {
    await runAction(() => bridge.openWhatsNewPage(currentLanguage()));
  }, [bridge, runAction]);

  // After a restart into the new version: say so once, and forget the version either way.
  useEffect(() => {
    if (!appVersion) return;
    const updatingTo = readStored(updatingToKey);
    if (updatingTo === null) return;
    writeStored(updatingToKey, null);
    if (updatingTo === appVersion) showToast(translate("Updated to lumvik {0}.", { 0: appVersion }), false, true);
  }, [appVersion, showToast]);

  const chip = offer && !sheetOpen ? { version: offer.version, ready: offer.ready, percent: downloadPercent(progress) } : null;
  return {
    enabled,
    offer,
    sheetOpen,
    restarting,
    error,
    progress,
    chip,
    manualCheck,
    openSheet: () => setSheetOpen(canShowSheet),
    download,
    restart,
    later,
    skip,
    seeAllChanges,
  };
}

// Recording and replay from the editor: start, stop (with the saved recording's toast),
// play, the replay's controls, back to live, music, and deleting a recording.
import { useCallback, useMemo } from "react";
import { translate } from "../../base/i18n";
import type { Bridge } from "../../base/bridge/bridge";
import { formatCount } from "../../base/units/formats";
import type { PlaybackAction, RecordingSummary, StatusSnapshot } from "../../base/bridge/types";
import type { ShowToast } from "./Toast";
import type { RunAction } from "./useUpdates";

export interface RecordingActionsOptions {
  bridge: Pick<
    Bridge,
    "startRecording" | "stopRecording" | "getStatus" | "playRecording" | "playback" | "stopPlayback" | "setMusicOffset" | "deleteRecording" | "setRecordMusic"
  >;
  take: (status: StatusSnapshot | undefined) => void;
  runAction: RunAction;
  showToast: ShowToast;
  listRecordings: () => Promise<void>;
}

function savedText(summary: RecordingSummary): string {
  const meta = (typeof summary.meta === "object" && summary.meta !== null ? summary.meta : {}) as Record<string, unknown>;
  const name = typeof meta.name === "string" ? meta.name : summary.file;
  const frames = typeof summary.frames === "number" ? summary.frames : 0;
  return translate("Saved “{0}” ({1} frames).", { 0: name, 1: formatCount(frames) });
}

export function useRecordingActions({ bridge, take, runAction, showToast, listRecordings }: RecordingActionsOptions) {
  const withStatus = useCallback((action: () => Promise<StatusSnapshot>) => void runAction(action).then(take), [runAction, take]);
  const stop = useCallback(async () => {
    const summary = await runAction(() => bridge.stopRecording());
    if (!summary) return;
    showToast(savedText(summary));
    take(await runAction(() => bridge.getStatus()));
    await listRecordings();
  }, [bridge, runAction, showToast, take, listRecordings]);

  return useMemo(
    () => ({
      start: (name: string) => withStatus(() => bridge.startRecording(name)),
      stop: () => void stop(),
      recordMusic: (on: boolean) => withStatus(() => bridge.setRecordMusic(on)),
      play: (file: string) => withStatus(() => bridge.playRecording(file)),
      playback: (action: PlaybackAction, value?: number) => withStatus(() => bridge.playback(action, value)),
      backToLive: () => withStatus(() => bridge.stopPlayback()),
      musicOffset: (ms: number) => withStatus(() => bridge.setMusicOffset(ms)),
      remove: async (file: string) => {
        await runAction(() => bridge.deleteRecording(file));
        await listRecordings();
      },
    }),
    [bridge, withStatus, stop, runAction, listRecordings],
  );
}

// The editor's slots this shell fills itself: the replay transport and recordings list,
// importing a capture, the settings dialog, the problem report and update sheets, and
// the get-started card with its coach marks.
import { translate } from "../../base/i18n";
import { CoachMark } from "../guide/CoachMark";
import { GuideCard } from "../guide/GuideCard";
import { builtLibraryCredits } from "../settings/builtLibraries";
import { SettingsDialog } from "../settings/SettingsDialog";
import { ProblemReportDialog } from "../sheets/ProblemReportDialog";
import { UpdateSheet } from "../sheets/UpdateSheet";
import { importRecording } from "../transport/importRecording";
import { Transport } from "../transport/Transport";
import type { DialogSlotProps, EditorContext, EditorSlots } from "../../slots/editorSlots";

function SettingsSlot({ status, takeStatus, runAction, updates, bridge, onClose }: DialogSlotProps) {
  if (!status) return null;
  const swap = (call: () => Promise<typeof status>) => void runAction(call).then((next) => next && takeStatus(next));
  const menuBar =
    status.platform === "macos" || status.platform === "windows"
      ? { platform: status.platform, keep: status.keepInMenuBar, onChange: (keep: boolean) => swap(() => bridge.setKeepInMenuBar(keep)) }
      : null;
  return (
    <SettingsDialog
      onClose={onClose}
      analyticsConsent={status.analyticsConsent}
      onAnalyticsConsent={(consent) => swap(() => bridge.setAnalyticsConsent(consent))}
      crashReportsConsent={status.crashReportsConsent}
      reportsEnabled={status.reportsEnabled}
      onCrashReportsConsent={(consent) => swap(() => bridge.setCrashReportsConsent(consent))}
      appVersion={status.appVersion}
      onCheckUpdates={updates.enabled ? () => void updates.manualCheck() : undefined}
      onWhatsNew={() => void updates.seeAllChanges()}
      menuBar={menuBar}
      credits={builtLibraryCredits}
      onGdtfShareSite={() => void bridge.openGdtfShareSite().catch(() => {})}
    />
  );
}

function UpdateSheetSlot({ updates, status }: DialogSlotProps) {
  if (!updates.offer) return null;
  return (
    <UpdateSheet
      offer={updates.offer}
      progress={updates.progress}
      restarting={updates.restarting}
      error={updates.error}
      recording={!!status?.recording}
      onDownload={() => void updates.download()}
      onRestart={() => void updates.restart()}
      onLater={updates.later}
      onSkip={() => void updates.skip()}
      onSeeAll={() => void updates.seeAllChanges()}
    />
  );
}

// The space of the open show as a starter ("empty" when none matches); choosing another
// applies its space and room light, and its furniture to a show that has none yet.
function roomOf(context: EditorContext) {
  const { document, starters } = context;
  if (!document.loaded) return undefined;
  const space = document.show.space;
  const value = starters.starters.find((starter) => starters.stage(starter.id)?.space === space)?.id ?? "empty";
  return {
    value,
    catalogue: starters,
    onChange: (id: string) => {
      const stage = starters.stage(id);
      document.commit((show) => ({
        ...show,
        space: stage?.space,
        roomLight: stage?.roomLight ?? show.roomLight,
        objects: (show.objects ?? []).length === 0 ? (stage?.objects ?? []) : show.objects,
      }));
    },
  };
}

function GuideSlot(context: EditorContext) {
  const { guide, status } = context;
  return (
    <GuideCard
      guide={guide.model}
      conn={context.conn}
      onAddLights={context.addLights}
      onImport={context.importSoundSwitch}
      onShowMe={guide.showMe}
      onDismiss={() => void context.runAction(() => context.bridge.setGuide("dismiss")).then((next) => next && context.takeStatus(next))}
      room={roomOf(context)}
      key={status?.activeShow}
    />
  );
}

export const shellSlots: EditorSlots = {
  transport: ({ status, recordings, playback }) => <Transport status={status} recordings={recordings} actions={playback} part="transport" />,
  recordingsList: ({ status, recordings, playback }) => <Transport status={status} recordings={recordings} actions={playback} part="list" />,
  importRecording: ({ bridge, showToast, listRecordings }) => importRecording({ bridge, showToast, listRecordings }),
  guideCard: (context) => <GuideSlot {...context} />,
  guideVisible: ({ guide }) => guide.model.visible,
  coachMarks: ({ guide }) => guide.coach && <CoachMark coach={guide.coach} onDone={guide.endCoach} />,
  dialogs: {
    settings: (props) => <SettingsSlot {...props} />,
    problemReport: ({ bridge, onClose, showToast }) => (
      <ProblemReportDialog
        bridge={bridge}
        onClose={onClose}
        onSent={() => {
          onClose();
          showToast(translate("Thanks, your report was sent."));
        }}
      />
    ),
    updateSheet: (props) => <UpdateSheetSlot {...props} />,
  },
};

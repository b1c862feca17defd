// The editor window's root: it holds the live status, the show document, the recordings,
// the panels, the dock, the toasts and the update offer, lays out the window and wires
// every control to the native side.
import { Fragment, useCallback, useEffect, useMemo, useState } from "react";
import { translate, useLanguage } from "../../base/i18n";
import type { ShowDocument } from "../../show/showDocument";
import type { ShowStoreApi } from "../../show/document/showPersistence";
import { useShowDocument } from "../../show/document/useShowDocument";
import { showStarterCatalogue } from "../../show/spaces/starterCatalogue";
import { libraryShowServices } from "../../show/document/libraryShowServices";
import { fixtureLibrary } from "../../library/shared";
import { StageViewport } from "../../stage/StageViewport";
import { emptyStageCard } from "../../stage/EmptyStageCard";
import { useAltHeld } from "../../base/ui/useAltHeld";
import { useStageEdits } from "./useStageEdits";
import { usePlacing } from "./usePlacing";
import { PlacingBar } from "./PlacingBar";
import { useLiveStatus } from "../../live/useLiveStatus";
import { useAppMenu } from "../appMenu";
import { bridge as pageBridge, type Bridge } from "../../base/bridge/bridge";
import { connectionOf, isReplaying } from "../../base/bridge/connection";
import { Dock, type DockTab } from "../dock/Dock";
import { EditorLayout } from "../EditorLayout";
import { errorText } from "../../base/errorText";
import { useBridgeEvent } from "../../base/bridge/listening";
import { settingsInWindow } from "../../base/bridge/platform";
import { setShowModeFlag, useShowModeFlag } from "../../base/bridge/showMode";
import type { StarterCatalogue } from "../../show/starterTypes";
import { TopBar } from "../topbar/TopBar";
import type { RecordingSummary, StatusSnapshot } from "../../base/bridge/types";
import { DmxTab } from "./DmxTab";
import { editorSlots } from "./editorSlots";
import type { DialogName, EditorContext, EditorSlots, Selection } from "../../slots/editorSlots";
import type { EditorStart } from "../../editor/addFixtures/services";
import { FooterCard } from "./StageOverlays";
import { ListeningProblem, listeningProblemShown } from "../../editor/lights/ListeningProblem";
import { useShowLayer } from "../../editor/hostSlots";
import { runMenuCommand } from "./menuCommands";
import { InspectorPanel, Sidebar, type SidebarTab } from "./Sidebar";
import { Toast, useToast } from "./Toast";
import { usePanels } from "./usePanels";
import { useRecordingActions } from "./useRecordingActions";
import { useShowActions } from "./useShowActions";
import { useUpdates, type RunAction } from "./useUpdates";
import { useDmxDock, useSeenUniverses } from "./useDmxDock";
import { useGuide } from "./useGuide";
import { useEditorActions } from "../actions/useEditorActions";
import { selectList, toggle as toggleInSelection } from "../../show/selection";
import { useUsageFigures } from "./useUsageFigures";
import { useSceneModes } from "../../soundswitch/scenes/useSceneModes";
import { sceneSession } from "../../soundswitch/scenes/sceneSession";
import { useScenePointing } from "../../soundswitch/scenes/useScenePointing";
import "./editor.css";

export interface AppProps {
  slots?: EditorSlots;
  bridge?: Bridge;
  starters?: StarterCatalogue;
}

export function App({ slots = editorSlots, bridge = pageBridge, starters = showStarterCatalogue }: AppProps) {
  useLanguage();
  const { toast, showToast, hideToast } = useToast();
  const runAction = useCallback<RunAction>(
    async (action) => {
      try {
        return await action();
      } catch (failure) {
        showToast(errorText(failure), true);
        return undefined;
      }
    },
    [showToast],
  );

  // ---- Status, recordings, the DMX store's universes
  const reportStatusError = useCallback((error: unknown) => showToast(errorText(error), true), [showToast]);
  const { status, setStatus: takeStatus } = useLiveStatus<StatusSnapshot>(bridge, reportStatusError);
  const take = useCallback((next: StatusSnapshot | undefined) => next && takeStatus(next), [takeStatus]);
  const [recordings, setRecordings] = useState<RecordingSummary[]>([]);
  const listRecordings = useCallback(async () => {
    const list = await runAction(() => bridge.listRecordings());
    if (list) setRecordings(list);
  }, [bridge, runAction]);
  useEffect(() => void listRecordings(), [listRecordings]);

  const portAddresses = useSeenUniverses();

  // ---- The show document
  const showStore = useMemo<ShowStoreApi>(
    () => ({
      loadShow: (id) => bridge.loadShow(id),
      saveShow: (id, show: ShowDocument) => bridge.saveShow(id, show as unknown as Record<string, unknown>),
    }),
    [bridge],
  );
  // Show services on the page's library, so a show's own fixtures and scenes read with it.
  const showServices = useMemo(() => libraryShowServices(fixtureLibrary), []);
  const document = useShowDocument(status?.activeShow ?? null, showStore, showServices);
  const fixtures = document.loaded ? document.show.fixtures : [];
  useShowLayer(document);

  // ---- Window state
  const { panels, toggle: togglePanel } = usePanels();
  const [dock, setDock] = useState<{ open: boolean; tab: DockTab }>({ open: false, tab: "shows" });
  const [sidebarTab, setSidebarTab] = useState<SidebarTab>("lights");
  const [selection, setSelection] = useState<Selection>({ primary: null, also: [] });
  const [view, setView] = useState({ id: "front", counter: 0 });
  const [plan, setPlan] = useState(false);
  const [describeOpen, setDescribeOpen] = useState(false);
  const [rendererFailed, setRendererFailed] = useState(false);
  const [measure, setMeasure] = useState(false);
  const [listHovered, setListHovered] = useState<string | null>(null);
  const [dialogs, setDialogs] = useState<ReadonlySet<DialogName>>(new Set());
  const [popovers, setPopovers] = useState({ showMenu: false, topBar: false, addMenu: false });
  const showMode = useShowModeFlag();
  const conn = connectionOf(status);

  const openDialog = useCallback(
    (name: DialogName) => {
      if (slots.dialogs?.[name]) setDialogs((held) => new Set(held).add(name));
    },
    [slots],
  );
  const closeDialog = useCallback((name: DialogName) => {
    setDialogs((held) => {
      const next = new Set(held);
      next.delete(name);
      return next;
    });
  }, []);
  const dialogOpen = dialogs.size > 0 || popovers.showMenu || popovers.topBar || popovers.addMenu;
  const popover = (key: keyof typeof popovers) => (open: boolean) => setPopovers((held) => (held[key] === open ? held : { ...held, [key]: open }));

  const select = useCallback((id: string | null) => setSelection({ primary: id, also: [] }), []);
  const clearSelection = useCallback(() => setSelection({ primary: null, also: [] }), []);
  // The open scene or autoloop, its pointing and fade preview, and the Scenes tab's list.
  const scenes = useSceneModes(clearSelection);
  const { scenesKind, setScenesKind } = scenes;
  const placing = usePlacing(document, setSelection, showToast);
  const cancelPlacing = placing.cancel;

  const updates = useUpdates(bridge, {
    runAction,
    showToast,
    appVersion: status?.appVersion,
    canShowSheet: !!slots.dialogs?.updateSheet,
    beforeManualCheck: () => closeDialog("settings"),
  });
  const busy = dialogOpen || updates.sheetOpen || scenes.dialogOpen;
  const recordingActions = useRecordingActions({ bridge, take, runAction, showToast, listRecordings });
  const replayRuns = isReplaying(status);
  const guide = useGuide({ bridge, status, take, conn, replaying: replayRuns, settled: document.loaded, fixtures });
  const addLights = slots.dialogs?.library ? () => (setSidebarTab("lights"), openDialog("library")) : undefined;
  const importSoundSwitch = slots.dialogs?.soundSwitchImport ? () => (setSidebarTab("lights"), openDialog("soundSwitchImport")) : undefined;
  const [fixtureEditorStart, setFixtureEditorStart] = useState<EditorStart | undefined>(undefined);
  const openFixtureEditor = slots.dialogs?.fixtureEditor ? (start: EditorStart) => (setFixtureEditorStart(start), openDialog("fixtureEditor")) : undefined;

  const fixturesAdded = useUsageFigures(bridge, { status, document, rendererFailed });

  const context: EditorContext = {
    status,
    document,
    recordings,
    listRecordings,
    selection,
    select,
    takeStatus,
    runAction,
    showToast,
    updates,
    bridge,
    playback: {
      play: recordingActions.play,
      playback: recordingActions.playback,
      backToLive: recordingActions.backToLive,
      remove: (file) => void recordingActions.remove(file),
      musicOffset: recordingActions.musicOffset,
    },
    guide,
    conn,
    starters,
    addLights,
    importSoundSwitch,
    openFixtureEditor,
    fixtureEditorStart,
    openDescribe: slots.describe ? () => setDescribeOpen(true) : undefined,
    hover: setListHovered,
    toggleSelect: (id) => setSelection((held) => toggleInSelection(held, id)),
    selectRange: (ids) => setSelection(selectList(ids)),
    openContextMenu: (id) => editorActions.openContextMenu(id),
    startPlacing: rendererFailed ? undefined : placing.start,
    placeAt: placing.pending ? placing.place : null,
    fixturesAdded,
  };

  // The open scene's (or step's) heads, pointed on the stage; a placement in progress takes the clicks.
  const scenePointing = useScenePointing(context);
  const stagePointing = scenePointing && placing.pending ? { ...scenePointing, pointing: false } : scenePointing;

  // Switching shows drops what belonged to the old one.
  const cleanUpAfterSwitch = useCallback(() => {
    sceneSession.close();
    setSelection({ primary: null, also: [] });
    setDescribeOpen(false);
  }, []);
  const describeSentence = slots.describeSentence;
  const showActions = useShowActions({
    bridge,
    status,
    document,
    take,
    runAction,
    listRecordings,
    cleanUp: cleanUpAfterSwitch,
    starters,
    describe: describeSentence ? (sentence) => describeSentence(context, sentence) : undefined,
  });

  // ---- Views, show mode and the menu commands
  const moveCamera = useCallback((id: string) => {
    setPlan(false);
    setView((held) => ({ id, counter: held.counter + 1 }));
  }, []);
  const openDock = useCallback((tab: DockTab) => setDock({ open: true, tab }), []);
  const enterShowMode = useCallback(() => {
    if (rendererFailed) return;
    cancelPlacing();
    setPlan(false);
    setShowModeFlag(true);
  }, [rendererFailed, cancelPlacing]);
  const openSettings = () => (settingsInWindow() ? void runAction(() => bridge.openSettings()) : openDialog("settings"));
  const getStarted = () => void runAction(() => bridge.setGuide("open")).then(take);
  const addObject = slots.dialogs?.addObject ? () => (setSidebarTab("objects"), openDialog("addObject")) : undefined;
  const exportPlanPdf = slots.exportPlanPdf ? () => void slots.exportPlanPdf?.(context) : undefined;

  const onMenuCommand = (id: Parameters<typeof runMenuCommand>[0]) =>
    runMenuCommand(id, {
      showMode,
      leaveShowMode: () => setShowModeFlag(false),
      openSettings,
      checkForUpdates: () => void updates.manualCheck(),
      addLights,
      addObject,
      importCapture: slots.importRecording && (() => void slots.importRecording?.(context)),
      exportPlanPdf,
      moveCamera,
      showPlan: slots.floorPlan && (() => setPlan(true)),
      togglePanel,
      openDock,
      enterShowMode,
      getStarted,
      report: () => openDialog("problemReport"),
    });
  // Pointing heads happens on the 3D stage, so it leaves the floor plan; so does fitting their movements.
  useEffect(() => {
    if (scenes.modes.pointing) setPlan(false);
  }, [scenes.modes.pointing]);
  useEffect(() => {
    if (scenes.stageWanted > 0) setPlan(false);
  }, [scenes.stageWanted]);
  const altHeld = useAltHeld();
  const stageEdits = useStageEdits(document, setSelection, (id) => editorActions.openContextMenu(id));
  const editorActions = useEditorActions({
    document,
    selection,
    setSelection,
    showToast,
    dialogOpen: busy,
    enterShowMode,
    togglePlan: () => slots.floorPlan && setPlan((on) => !on),
    moveCamera,
    openDescribe: slots.describe ? () => setDescribeOpen(true) : undefined,
    modes: { ...scenes.modes, placing: placing.pending !== null },
    onEscapeStep: (step) => (step === "cancelPlacing" ? cancelPlacing() : scenes.escape(step)),
    openArray: slots.dialogs?.array ? () => openDialog("array") : undefined,
    testChannels: slots.testChannels ? (id) => slots.testChannels?.(context, id) : undefined,
  });

  useAppMenu(bridge, onMenuCommand, {
    busy,
    available: { "app:check-updates": updates.enabled, "app:report": status?.reportsEnabled === true, "app:show-mode": !rendererFailed },
    panels,
  });
  useBridgeEvent(bridge.onEditorCommand, (command) => {
    if (command === "app:check-updates") void updates.manualCheck();
  });

  const dmx = useDmxDock({ seen: portAddresses, fixtures, selected: selection.primary, status, channelNames: slots.channelNames });

  // ---- Layout
  const replaying = isReplaying(status);
  const playing = !!status?.playback;
  const showError = listeningProblemShown(status !== null, replaying, conn.kind);
  const guideShown = !!slots.guideVisible?.(context) && conn.kind !== "error";
  // The guide card takes the middle of a stage it fills: no fixtures, only the room's own gear.
  const guideCentred = document.loaded && emptyStageCard(document.show, true) === "corner";
  const previewing = showMode ? null : scenes.previewing;

  const topBar = (
    <TopBar
      status={status}
      conn={conn}
      previewing={previewing?.name ?? null}
      previewingLoop={previewing?.loop === true}
      autoloop={scenes.autoloopClock}
      shows={status ? showActions.menu(popover("showMenu")) : undefined}
      view={view.id}
      onView={moveCamera}
      plan={plan}
      onPlan={slots.floorPlan ? setPlan : undefined}
      portAddresses={portAddresses}
      fixtures={fixtures}
      onSelectUniverse={(p) => {
        dmx.setUniverse(p);
        openDock("dmx");
      }}
      onRetryNode={() => void runAction(() => bridge.restartNode()).then(take)}
      onBusyChange={popover("topBar")}
      receiving={conn.kind === "receiving"}
      onStartRecording={recordingActions.start}
      onStopRecording={recordingActions.stop}
      onRecordMusic={recordingActions.recordMusic}
      recordings={recordings}
      onPlay={recordingActions.play}
      onDock={openDock}
      onAddLights={addLights}
      onAddObject={addObject}
      onImportSoundSwitch={importSoundSwitch}
      describeOpen={describeOpen}
      onDescribe={slots.describe ? () => setDescribeOpen((open) => !open) : undefined}
      onSettings={settingsInWindow() || slots.dialogs?.settings ? openSettings : undefined}
      onGetStarted={slots.guideCard ? getStarted : undefined}
      onExportPlanPdf={exportPlanPdf}
      onReport={slots.dialogs?.problemReport ? () => openDialog("problemReport") : undefined}
      update={updates.chip}
      onUpdate={updates.openSheet}
      panels={panels}
      onTogglePanel={togglePanel}
    />
  );

  const listSlot = { lights: slots.fixtureList, objects: slots.objectList, scenes: scenesKind === "scenes" ? slots.sceneList : slots.autoloopList }[sidebarTab];
  const newScene = slots.newScene;
  const sidebar = (
    <Sidebar
      tab={sidebarTab}
      onTab={setSidebarTab}
      scenesKind={scenesKind}
      onScenesKind={setScenesKind}
      onHide={() => togglePanel("sidebar")}
      list={(filter) => listSlot?.({ ...context, filter })}
      onAddLights={addLights}
      onAddObject={addObject}
      onImportSoundSwitch={importSoundSwitch}
      onAddMenuOpen={popover("addMenu")}
      onNewScene={newScene ? (fixtures.length === 0 ? null : () => newScene(context, scenesKind)) : undefined}
    />
  );

  return (
    <EditorLayout
      panels={panels}
      topBar={topBar}
      sidebar={sidebar}
      inspector={<InspectorPanel onHide={() => togglePanel("inspector")}>{slots.inspector?.(context)}</InspectorPanel>}
      centerClassName={[dock.open && "dock-open", playing && "playing"].filter(Boolean).join(" ")}
      overlays={
        <>
          {slots.coachMarks?.(context)}
          {slots.sceneHost?.(context)}
          {[...dialogs].map((name) => (
            <Fragment key={name}>{slots.dialogs?.[name]?.({ ...context, onClose: () => closeDialog(name) })}</Fragment>
          ))}
          {updates.sheetOpen && !dialogs.has("updateSheet") && slots.dialogs?.updateSheet?.({ ...context, onClose: updates.later })}
          {toast && <Toast toast={toast} onHide={hideToast} />}
        </>
      }
    >
      <div className="stage-viewport">
        <StageViewport
          document={document}
          view={view}
          showMode={showMode}
          shareStats={status?.analyticsConsent === true}
          tools={{
            tool: editorActions.tool,
            pointing: scenes.modes.pointing,
            onPointing: scenes.canPoint ? () => void sceneSession.requestPointing() : undefined,
            measure,
            haze: document.show.haze,
            roomLight: document.show.roomLight ?? 0,
            canUndo: document.canUndo,
            canRedo: document.canRedo,
            planTools: plan ? (slots.planTools?.(context) ?? null) : undefined,
            onTool: editorActions.setTool,
            onMeasure: () => setMeasure((on) => !on),
            onHaze: (haze, held) => document.commit((s) => ({ ...s, haze }), "haze", held),
            onRoomLight: (roomLight, held) => document.commit((s) => ({ ...s, roomLight }), "room-light", held),
            onUndo: document.undo,
            onRedo: document.redo,
            onShowMode: enterShowMode,
          }}
          emptyCard={document.loaded && emptyStageCard(document.show, guideShown) === "card"}
          onAdd={addLights}
          onImport={importSoundSwitch}
          editing={{
            selectedId: selection.primary,
            alsoIds: selection.also,
            tool: editorActions.tool,
            placing: placing.pending?.label ?? null,
            pointing: false,
            handles: !scenes.editing,
            centerLines: false,
            measuring: measure || altHeld,
          }}
          edits={{ ...stageEdits, onPlace: placing.place }}
          pointing={stagePointing}
          hovered={listHovered}
          requests={{
            identify: editorActions.identify,
            focus: editorActions.focus,
            reveal: guide.reveal,
            onRevealEnd: () => moveCamera("front"),
          }}
          onFailure={() => setRendererFailed(true)}
        />
        {placing.pending && !showMode && <PlacingBar placement={placing.pending} onCancel={cancelPlacing} />}
        {slots.testerBar?.(context)}
        {plan && slots.floorPlan?.(context)}
        {describeOpen && slots.describe?.({ ...context, onClose: () => setDescribeOpen(false) })}
        {!guideShown && showError && conn.kind === "error" && (
          <ListeningProblem message={conn.message} onRetry={() => void runAction(() => bridge.restartNode()).then(take)} />
        )}
        {/* The footer card and the guide card share the stage's foot, never overlapping; a
            guide card in the middle of the stage takes the room above the footer card. */}
        <div className={guideShown && guideCentred ? "stage-bottom guide-centred" : "stage-bottom"}>
          {guideShown && guideCentred && <div className="stage-corner centered">{slots.guideCard?.(context)}</div>}
          {status && (
            <div className="stage-footer">
              <FooterCard
                analyticsConsent={status.analyticsConsent}
                pendingCrash={status.pendingCrash}
                onConsent={(share) => void runAction(() => bridge.setAnalyticsConsent(share)).then(take)}
                onCrashReport={async (send) => {
                  const next = await runAction(() => (send ? bridge.sendPendingCrash() : bridge.discardPendingCrash()));
                  take(next);
                  if (next && send) showToast(translate("Thanks, the crash report was sent."));
                }}
              />
            </div>
          )}
          {guideShown && !guideCentred && <div className="stage-corner">{slots.guideCard?.(context)}</div>}
        </div>
      </div>
      {playing && slots.transport?.(context)}
      {dock.open && (
        <Dock
          tab={dock.tab}
          onTab={(tab) => setDock({ open: true, tab })}
          onClose={() => setDock((held) => ({ ...held, open: false }))}
          status={dock.tab === "dmx" ? dmx.statusLine : undefined}
          shows={slots.recordingsList?.(context)}
          dmx={
            <DmxTab universes={dmx.universes} universe={dmx.universe} onUniverse={dmx.setUniverse} highlight={dmx.highlight} names={dmx.names} />
          }
        />
      )}
      {document.saveError && (
        <div className="save-error" role="alert">
          {document.saveError}
        </div>
      )}
    </EditorLayout>
  );
}

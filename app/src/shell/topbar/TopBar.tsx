// The bar across the editor window above the stage: panels, shows, camera views, the
// connection, recording, Describe, the "More" menu and a known update. It is also the
// window's drag area.
import { useCallback, useEffect, useLayoutEffect, useRef, useState } from "react";
import { translate, useLanguage } from "../../base/i18n";
import type { ConnectionKind } from "../../base/bridge/connection";
import type { Panels } from "../EditorLayout";
import { Icon } from "../../base/ui/Icon";
import { byPlatform, hasOverlayTitleBar } from "../../base/bridge/platform";
import { ShowMenu, type ShowMenuProps } from "../shows/ShowMenu";
import type { RecordingSummary, StatusSnapshot } from "../../base/bridge/types";
import { useUiZoom } from "../../base/preferences/zoom";
import { AddMenu } from "./AddMenu";
import { CameraViews } from "./CameraViews";
import { ConnectionCapsule, type AutoloopClock } from "./ConnectionCapsule";
import { MoreMenu } from "./MoreMenu";
import { PanelToggle } from "./PanelToggle";
import { RecordButton } from "./RecordButton";
import { UpdateCapsule, type UpdateChip } from "./UpdateCapsule";
import { fitSceneName } from "./fitSceneName";
import "./topBar.css";

export interface TopBarProps {
  status: StatusSnapshot | null;
  conn: ConnectionKind;
  previewing: string | null;
  previewingLoop: boolean;
  autoloop?: AutoloopClock | null;
  shows?: ShowMenuProps;
  view: string;
  onView: (id: string) => void;
  plan: boolean;
  onPlan?: (on: boolean) => void;
  portAddresses: readonly number[];
  fixtures: readonly { universe: number }[];
  onSelectUniverse: (portAddress: number) => void;
  onRetryNode: () => void;
  onBusyChange?: (busy: boolean) => void;
  receiving: boolean;
  onStartRecording: (name: string) => void;
  onStopRecording: () => void;
  onRecordMusic: (on: boolean) => void;
  recordings: readonly RecordingSummary[];
  onPlay: (file: string) => void;
  onDock: (tab: "shows" | "dmx") => void;
  onAddLights?: () => void;
  onAddObject?: () => void;
  onImportSoundSwitch?: () => void;
  describeOpen: boolean;
  onDescribe?: () => void;
  onSettings?: () => void;
  onGetStarted?: () => void;
  onExportPlanPdf?: () => void;
  onReport?: () => void;
  update: UpdateChip | null;
  onUpdate: () => void;
  panels: Panels;
  onTogglePanel: (panel: keyof Panels) => void;
}

const WRAP_BELOW_PX = 480;
type Popover = "connection" | "record" | "add" | "more";

export function TopBar(props: TopBarProps) {
  const { status, panels } = props;
  const bar = useRef<HTMLElement | null>(null);
  const tools = useRef<HTMLDivElement | null>(null);
  const zoom = useUiZoom();
  // Labels of another length may no longer fit in a row.
  const language = useLanguage();

  // Busy while any popover of the bar is open.
  const [open, setOpen] = useState<ReadonlySet<Popover>>(new Set());
  const tell = useCallback(
    (which: Popover) => (isOpen: boolean) =>
      setOpen((held) => {
        if (held.has(which) === isOpen) return held;
        const next = new Set(held);
        if (isOpen) next.add(which);
        else next.delete(which);
        return next;
      }),
    [],
  );
  const onBusy = useRef(props.onBusyChange);
  onBusy.current = props.onBusyChange;
  useEffect(() => onBusy.current?.(open.size > 0), [open]);
  const popoverReports = useRef({ connection: tell("connection"), record: tell("record"), add: tell("add"), more: tell("more") }).current;

  // Layout: wrapped when zoomed in on a narrow bar, or on one whose tools did not fit in a row
  // (at this width or less: so that the wrapped bar, whose tools fit, does not flip back); then
  // the stage learns the bar's height.
  useLayoutEffect(() => {
    const element = bar.current;
    if (!element) return;
    const appRoot = element.closest<HTMLElement>(".app");
    let frame: number | null = null;
    let rowTooNarrowAt = 0;
    let camerasTooWideAt = 0;
    const apply = () => {
      frame = null;
      const width = element.getBoundingClientRect().width;
      const row = tools.current;
      if (element.dataset.layout === "row" && row && row.scrollWidth > row.clientWidth + 1) rowTooNarrowAt = Math.max(rowTooNarrowAt, width);
      const wrapped = (zoom > 1 && width < WRAP_BELOW_PX) || width <= rowTooNarrowAt;
      element.dataset.layout = wrapped ? "wrapped" : "row";
      // A wrapped bar narrower than the camera buttons alone (zoomed in, in a longer language)
      // offers them as a select, as a narrow window does (at this width or less, as above).
      const cameras = element.querySelector(".camera-buttons");
      if (wrapped && row && element.dataset.cameras !== "select" && cameras && cameras.getBoundingClientRect().right > row.getBoundingClientRect().right + 1) camerasTooWideAt = Math.max(camerasTooWideAt, width);
      element.dataset.cameras = wrapped && width <= camerasTooWideAt ? "select" : "buttons";
      if (wrapped) appRoot?.style.setProperty("--topbar-screen-height", `${element.getBoundingClientRect().height}px`);
      else appRoot?.style.removeProperty("--topbar-screen-height");
      if (tools.current) fitSceneName(element, tools.current);
      // Laid out again in a row that overflows: wrap in the next frame.
      if (!wrapped && row && row.scrollWidth > row.clientWidth + 1) schedule();
    };
    const schedule = () => {
      if (frame === null) frame = requestAnimationFrame(apply);
    };
    apply();
    const observer = new ResizeObserver(schedule);
    observer.observe(element);
    return () => {
      observer.disconnect();
      if (frame !== null) cancelAnimationFrame(frame);
      appRoot?.style.removeProperty("--topbar-screen-height");
    };
  }, [zoom, language]);
  useLayoutEffect(() => {
    if (bar.current && tools.current) fitSceneName(bar.current, tools.current);
  }, [props.previewing, status?.activeShow]);

  return (
    <header className="top-bar" ref={bar} data-drag-region data-layout="row">
      <div className="top-bar-tools" ref={tools} data-drag-region>
        {!panels.sidebar && (
          <>
            <PanelToggle panel="sidebar" shown={false} onToggle={() => props.onTogglePanel("sidebar")} />
            <AddMenu onAddLights={props.onAddLights} onAddObject={props.onAddObject} onImportSoundSwitch={props.onImportSoundSwitch} onOpenChange={popoverReports.add} />
          </>
        )}
        {props.shows && <ShowMenu {...props.shows} />}
        <CameraViews view={props.view} onView={props.onView} plan={props.plan} onPlan={props.onPlan} />
        <ConnectionCapsule
          status={status}
          conn={props.conn}
          previewing={props.previewing}
          previewingLoop={props.previewingLoop}
          autoloop={props.autoloop}
          portAddresses={props.portAddresses}
          fixtures={props.fixtures}
          onSelectUniverse={props.onSelectUniverse}
          onRetryNode={props.onRetryNode}
          onMonitor={() => props.onDock("dmx")}
          onOpenChange={popoverReports.connection}
        />
        <RecordButton
          status={status}
          receiving={props.receiving}
          recordings={props.recordings}
          onStartRecording={props.onStartRecording}
          onStopRecording={props.onStopRecording}
          onRecordMusic={props.onRecordMusic}
          onPlay={props.onPlay}
          onAllRecordings={() => props.onDock("shows")}
          onOpenChange={popoverReports.record}
        />
        {props.onDescribe && (
          <button
            type="button"
            className="ghost icon-only"
            data-coach="describe"
            aria-pressed={props.describeOpen}
            title={translate("Describe ({0})", { 0: byPlatform("⌘K", "Ctrl+K") })}
            onClick={props.onDescribe}
          >
            <Icon name="sparkle" />
          </button>
        )}
        {!hasOverlayTitleBar() && (
          <MoreMenu
            onSettings={props.onSettings}
            onGetStarted={props.onGetStarted}
            onExportPlanPdf={props.onExportPlanPdf}
            onReport={status?.reportsEnabled ? props.onReport : undefined}
            onOpenChange={popoverReports.more}
          />
        )}
        {props.update && <UpdateCapsule update={props.update} onUpdate={props.onUpdate} />}
        {!panels.inspector && <PanelToggle panel="inspector" shown={false} onToggle={() => props.onTogglePanel("inspector")} />}
      </div>
    </header>
  );
}

// The left panel: its tabs (fixtures, objects, scenes), the add button of the tab, the
// list of the tab and the filter under it. The lists themselves are slots.
import { useState, type ReactNode } from "react";
import { translate } from "../../base/i18n";
import { Icon } from "../../base/ui/Icon";
import { AddMenu } from "../topbar/AddMenu";
import { PanelToggle } from "../topbar/PanelToggle";
import type { ScenesKind } from "../../slots/editorSlots";
export type { ScenesKind };

export type SidebarTab = "lights" | "objects" | "scenes";

export interface SidebarProps {
  tab: SidebarTab;
  onTab: (tab: SidebarTab) => void;
  scenesKind: ScenesKind;
  onScenesKind: (kind: ScenesKind) => void;
  onHide: () => void;
  list: (filter: string) => ReactNode;
  onAddLights?: () => void;
  onAddObject?: () => void;
  onImportSoundSwitch?: () => void;
  onAddMenuOpen?: (open: boolean) => void;
  /** The Scenes tab's add button; null disables it (no fixtures yet); absent leaves it out. */
  onNewScene?: (() => void) | null;
}

export function Sidebar(props: SidebarProps) {
  const { tab, scenesKind } = props;
  const [filter, setFilter] = useState("");
  const tabs: Array<[SidebarTab, string]> = [
    ["lights", translate("Fixtures")],
    ["objects", translate("Objects")],
    ["scenes", translate("Scenes")],
  ];
  return (
    <>
      {/* The tab's add button sits beside the panel's toggle, leaving the tabs the panel's width:
          their names in every language fit there. */}
      <div className="panel-top" data-drag-region>
        <PanelToggle panel="sidebar" shown onToggle={props.onHide} />
        {tab === "scenes" ? (
          props.onNewScene !== undefined && (
            <button
              type="button"
              className="ghost icon-only"
              disabled={props.onNewScene === null}
              title={
                props.onNewScene === null
                  ? translate("Add fixtures first")
                  : scenesKind === "scenes"
                    ? translate("A scene of the fixtures selected on the stage")
                    : translate("An autoloop of the fixtures selected on the stage")
              }
              aria-label={scenesKind === "scenes" ? translate("New Scene") : translate("New Autoloop")}
              onClick={() => props.onNewScene?.()}
            >
              <Icon name="plus" />
            </button>
          )
        ) : (
          <AddMenu onAddLights={props.onAddLights} onAddObject={props.onAddObject} onImportSoundSwitch={props.onImportSoundSwitch} onOpenChange={props.onAddMenuOpen} align="end" />
        )}
      </div>
      <div className="sidebar-head">
        <div className="segmented sidebar-tabs" role="tablist">
          {tabs.map(([id, label]) => (
            <button key={id} type="button" role="tab" className="small" aria-selected={tab === id} aria-pressed={tab === id} onClick={() => props.onTab(id)}>
              {label}
            </button>
          ))}
        </div>
      </div>
      {tab === "scenes" && (
        <div className="segmented scenes-kind" role="group" aria-label={translate("Scenes or autoloops")}>
          {(["scenes", "autoloops"] as const).map((kind) => (
            <button key={kind} type="button" className="small" aria-pressed={scenesKind === kind} onClick={() => props.onScenesKind(kind)}>
              {kind === "scenes" ? translate("Scenes") : translate("Autoloops")}
            </button>
          ))}
        </div>
      )}
      <div className="sidebar-list">{props.list(filter)}</div>
      <input
        className="sidebar-filter"
        type="search"
        placeholder={translate("Filter")}
        aria-label={translate("Filter")}
        value={filter}
        onChange={(event) => setFilter(event.target.value)}
        onKeyDown={(event) => {
          if (event.key === "Escape") setFilter("");
        }}
      />
    </>
  );
}

export function InspectorPanel({ onHide, children }: { onHide: () => void; children?: ReactNode }) {
  return (
    <>
      <div className="panel-top" data-drag-region>
        <PanelToggle panel="inspector" shown onToggle={onHide} />
      </div>
      <div className="inspector-body">{children}</div>
    </>
  );
}

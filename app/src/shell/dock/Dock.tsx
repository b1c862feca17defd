// The panel below the stage: the recordings of the active show, or the DMX monitor.
import type { ReactNode } from "react";
import { translate } from "../../base/i18n";
import { Icon } from "../../base/ui/Icon";
import "./dock.css";

export type DockTab = "shows" | "dmx";

export interface DockProps {
  tab: DockTab;
  onTab: (tab: DockTab) => void;
  onClose: () => void;
  status?: ReactNode;
  shows?: ReactNode;
  dmx?: ReactNode;
}

export function Dock({ tab, onTab, onClose, status, shows, dmx }: DockProps) {
  const tabs: Array<[DockTab, string]> = [
    ["shows", translate("Recordings")],
    ["dmx", translate("DMX")],
  ];
  return (
    <section className="dock glass" aria-label={tab === "shows" ? translate("Recordings") : translate("DMX Monitor")}>
      <header className="dock-header">
        <div className="dock-tabs" role="tablist">
          {tabs.map(([id, label]) => (
            <button key={id} type="button" role="tab" className="small ghost" aria-selected={tab === id} onClick={() => onTab(id)}>
              {label}
            </button>
          ))}
        </div>
        <div className="dock-status muted">{status}</div>
        <button type="button" className="small ghost icon-only" title={translate("Close")} aria-label={translate("Close")} onClick={onClose}>
          <Icon name="close" size={14} />
        </button>
      </header>
      <div className="dock-body">{tab === "shows" ? shows : dmx}</div>
    </section>
  );
}

// The editor window's frame: the top bar over the stage between the two panels, and the
// workspace grid of sidebar, centre and inspector. The editor root fills its slots.
import type { ReactNode } from "react";
import { translate } from "../base/i18n";
import "./editorLayout.css";

export interface Panels {
  sidebar: boolean;
  inspector: boolean;
}

export interface EditorLayoutProps {
  panels: Panels;
  topBar?: ReactNode;
  sidebar?: ReactNode;
  inspector?: ReactNode;
  /** Extra classes of the centre ("dock-open", "playing"). */
  centerClassName?: string;
  /** The centre: the stage viewport first, then the transport, dock and banners. */
  children?: ReactNode;
  /** Dialogs, sheets and the toast, after the workspace. */
  overlays?: ReactNode;
}

const classes = (...names: Array<string | false | undefined>) => names.filter(Boolean).join(" ");

export function EditorLayout({ panels, topBar, sidebar, inspector, centerClassName, children, overlays }: EditorLayoutProps) {
  return (
    <div className={classes("app", !panels.sidebar && "no-sidebar", !panels.inspector && "no-inspector")}>
      <div className="top-bar-slot">{topBar}</div>
      <div className="workspace">
        {panels.sidebar && (
          <aside className="side-panel sidebar glass" aria-label={translate("Fixtures and show")}>
            {sidebar}
          </aside>
        )}
        <div className={classes("center", centerClassName)}>{children}</div>
        {panels.inspector && (
          <aside className="side-panel inspector glass" aria-label={translate("Inspector")}>
            {inspector}
          </aside>
        )}
      </div>
      {overlays}
    </div>
  );
}

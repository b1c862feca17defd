// The Scenes tab's list of scenes or autoloops: the user's own, then the ready-made section
// (collapsible, with its hidden items behind a button, or waiting rows while nothing can be
// built), and the "Send to SoundSwitch…" button. The host owns the items and the edits; the
// panel shows them and reports what the user does.
import { useState, type ReactNode } from "react";
import { translate } from "../../base/i18n";
import { RenameBox, useKeyboardList } from "../../base/ui/keyboardList";
import { useCollapsedGroups } from "../../base/ui/collapsedGroups";
import type { ScenesKind } from "../../slots/editorSlots";
import type { ReadyMadeWaiting } from "./useReadyMade";
import "./scenes.css";

export interface PanelRow {
  id: string;
  name: string;
  hidden: boolean;
  /** The thumbnail or colour strip. */
  visual: ReactNode;
  /** What follows the name (the slot label, "Edited", the bar count). */
  meta: ReactNode;
}

export interface ScenesPanelProps {
  kind: ScenesKind;
  own: readonly PanelRow[];
  readyMade: readonly PanelRow[];
  /** The catalogue's names while no ready-made item can be built. */
  waitingNames: readonly string[];
  waiting: ReadyMadeWaiting;
  filter: string;
  openId: string | null;
  onOpen(id: string): void;
  onRename(id: string, name: string): void;
  /** The row's menu; `startRename` turns the row into its rename box. */
  onContextMenu(id: string, startRename: (id: string) => void): void;
  onDelete(id: string): void;
  onAddFixtures?: () => void;
  /** The send button, when it is offered. */
  send?: { count: number | null; onSend(): void } | null;
}

export const matchesFilter = (name: string, filter: string): boolean => name.toLowerCase().includes(filter.trim().toLowerCase());

export function ScenesPanel(props: ScenesPanelProps) {
  const { kind, filter, openId } = props;
  const scenes = kind === "scenes";
  const filtering = filter.trim() !== "";
  const own = props.own.filter((row) => matchesFilter(row.name, filter));
  const ready = props.readyMade.filter((row) => matchesFilter(row.name, filter));
  const waitingNames = props.waiting ? props.waitingNames.filter((name) => matchesFilter(name, filter)) : [];
  const groupKey = scenes ? "scenes:ready-made" : "autoloops:ready-made";
  const openReady = props.readyMade.find((row) => row.id === openId);
  const groups = useCollapsedGroups(openReady ? { id: openReady.id, key: groupKey } : null);
  const [showHidden, setShowHidden] = useState(false);

  const visibleReady = ready.filter((row) => !row.hidden);
  const hiddenReady = ready.filter((row) => row.hidden);
  const hiddenShown = showHidden || filtering || (openReady?.hidden ?? false);
  const sectionOpen = filtering || !groups.isCollapsed(groupKey);
  const hasSection = props.readyMade.length > 0 || props.waiting !== null;
  const ownIds = new Set(props.own.map((row) => row.id));
  const order = [
    ...own.map((row) => row.id),
    ...(sectionOpen ? visibleReady.map((row) => row.id) : []),
    ...(sectionOpen && hiddenShown ? hiddenReady.map((row) => row.id) : []),
  ];
  const keys = useKeyboardList({
    order,
    current: openId,
    onGo: (id) => id !== openId && props.onOpen(id),
    onRename: props.onRename,
    onDelete: props.onDelete,
    fixed: (id) => !ownIds.has(id),
  });

  const row = (item: PanelRow, isOwn: boolean) => {
    const renaming = keys.renaming === item.id;
    return (
      <li
        key={item.id}
        role="option"
        className={["scene-row", item.id === openId && "selected", item.hidden && "is-hidden"].filter(Boolean).join(" ")}
        aria-selected={item.id === openId}
        data-id={item.id}
        data-hidden={item.hidden ? "true" : undefined}
        {...keys.rowProps(item.id)}
        onClick={() => item.id !== openId && props.onOpen(item.id)}
        onDoubleClick={() => isOwn && keys.startRename(item.id)}
        onContextMenu={(event) => {
          event.preventDefault();
          props.onContextMenu(item.id, keys.startRename);
        }}
      >
        {item.visual}
        {renaming ? (
          <RenameBox
            name={item.name}
            label={translate("Name")}
            onCommit={(name) => props.onRename(item.id, name)}
            onEnd={(focusRow) => keys.endRename(item.id, focusRow)}
          />
        ) : (
          <span className="scene-row-name">{item.name}</span>
        )}
        <span className="scene-row-meta">{item.meta}</span>
      </li>
    );
  };

  const nothingListed = own.length === 0 && ready.length === 0 && waitingNames.length === 0;
  return (
    <div className="scenes-panel" data-kind={kind}>
      {props.send && (
        <button type="button" className="scenes-send" onClick={props.send.onSend}>
          {translate("Send to SoundSwitch…")}
          {props.send.count !== null && props.send.count > 0 && (
            <span className="badge" title={translate("New or changed since they were sent")}>
              {props.send.count}
            </span>
          )}
        </button>
      )}
      {hasSection && own.length > 0 && (
        <h3 className="scenes-heading">
          {scenes ? translate("Your scenes") : translate("Your autoloops")} <span className="count">{own.length}</span>
        </h3>
      )}
      {own.length > 0 && (
        <ul className="scene-rows" role="listbox" aria-label={scenes ? translate("Your scenes") : translate("Your autoloops")}>
          {own.map((item) => row(item, true))}
        </ul>
      )}
      {hasSection && (
        <section className="scenes-ready">
          <button type="button" className="scenes-heading group-toggle" aria-expanded={sectionOpen} onClick={() => groups.toggle(groupKey)}>
            {scenes ? translate("Ready-made") : translate("autoloops\u0004Ready-made")}{" "}
            <span className="count">{props.waiting ? props.waitingNames.length : props.readyMade.filter((r) => !r.hidden).length}</span>
          </button>
          {sectionOpen && props.waiting !== null && (
            <>
              {props.waiting === "fixtures" ? (
                <p className="muted scenes-waiting">
                  {translate("Built for your fixtures once the show has some.")}{" "}
                  {props.onAddFixtures && (
                    <button type="button" className="link" onClick={props.onAddFixtures}>
                      {translate("Add Fixtures…")}
                    </button>
                  )}
                </p>
              ) : (
                <p className="muted scenes-waiting">{translate("Built for uplights, tubes, washes and moving heads.")}</p>
              )}
              <ul className="scene-rows">
                {waitingNames.map((name) => (
                  <li key={name} className="scene-row waiting" aria-disabled="true" title={scenes ? translate("Add fixtures to build this scene") : translate("Add fixtures to build this autoloop")}>
                    <span className="scene-row-name">{name}</span>
                  </li>
                ))}
              </ul>
            </>
          )}
          {sectionOpen && visibleReady.length > 0 && (
            <ul className="scene-rows" role="listbox" aria-label={scenes ? translate("Ready-made") : translate("autoloops\u0004Ready-made")}>
              {visibleReady.map((item) => row(item, false))}
            </ul>
          )}
          {sectionOpen && hiddenReady.length > 0 && !hiddenShown && (
            <button type="button" className="link scenes-show-hidden" onClick={() => setShowHidden(true)}>
              {scenes ? translate("Show hidden ({0})", { 0: hiddenReady.length }) : translate("autoloops\u0004Show hidden ({0})", { 0: hiddenReady.length })}
            </button>
          )}
          {sectionOpen && hiddenReady.length > 0 && hiddenShown && (
            <ul className="scene-rows hidden-rows" role="listbox" aria-label={scenes ? translate("Hidden scenes") : translate("Hidden autoloops")}>
              {hiddenReady.map((item) => row(item, false))}
            </ul>
          )}
        </section>
      )}
      {nothingListed && filtering && <p className="muted scenes-empty">{translate("No matches.")}</p>}
    </div>
  );
}

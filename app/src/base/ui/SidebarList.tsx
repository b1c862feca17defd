// The pieces the sidebar's lists of the show share (its lights and its objects): a group with
// its header and collapse toggle, and a row that selects, toggles into the selection, renames,
// reports hovering and the context menu, and hides or locks its item.
import { useRef, type MouseEvent, type ReactNode } from "react";
import { translate } from "../i18n";
import { Icon } from "./Icon";
import type { IconName } from "./icons";
import { RenameBox, type KeyboardList } from "./keyboardList";
import { useSteady } from "./useSteady";
import "./sidebarList.css";

export type ListFlag = "hidden" | "locked";

export interface ListGroupProps {
  /** The group's own key (a data attribute, for tests and styles). */
  groupKey: string;
  label: string;
  count: number;
  open: boolean;
  onToggle(): void;
  /** The list's own class prefix: "lights" gives lights-group, lights-group-label… */
  prefix: string;
  children: ReactNode;
}

export function ListGroup({ groupKey, label, count, open, onToggle, prefix, children }: ListGroupProps) {
  return (
    <section className={`list-group ${prefix}-group`} data-group={groupKey}>
      <button type="button" className={`list-group-head ${prefix}-group-head`} aria-expanded={open} onClick={onToggle}>
        <span className={`list-group-label ${prefix}-group-label`}>{label}</span>
        <span className="list-group-count">{count}</span>
        <span className="list-group-toggle">{open ? translate("Collapse") : translate("Expand")}</span>
      </button>
      {open && (
        <ul className="list-rows" role="listbox" aria-label={label} aria-multiselectable>
          {children}
        </ul>
      )}
    </section>
  );
}

/** What a row reports; the host owns the selection and the edits. */
export interface ListRowActions {
  onSelect(id: string): void;
  onToggleSelect(id: string): void;
  onRename(id: string, name: string): void;
  onHover(id: string | null): void;
  onContextMenu(id: string): void;
  onToggle(id: string, flag: ListFlag): void;
}

/** What the page's root offers a list for its selection, its menus and hovering. */
export interface ListHost {
  select(id: string | null): void;
  selectRange?(ids: readonly string[]): void;
  toggleSelect(id: string): void;
  openContextMenu(id: string): void;
  hover(id: string | null): void;
}

/** The row callbacks that go straight to the host, each keeping one identity (the lists are memoised). */
export function useHostRowActions(host: ListHost) {
  return {
    onSelect: useSteady((id: string) => host.select(id)),
    onSelectRange: useSteady((ids: string[]) => host.selectRange?.(ids)),
    onToggleSelect: useSteady((id: string) => host.toggleSelect(id)),
    onContextMenu: useSteady((id: string) => host.openContextMenu(id)),
    onHover: useSteady((id: string | null) => host.hover(id)),
  };
}

export interface ListRowProps {
  id: string;
  name: string;
  hidden: boolean;
  locked: boolean;
  selected: boolean;
  alsoSelected: boolean;
  isNew: boolean;
  keys: KeyboardList;
  actions: ListRowActions;
  /** The list's own class prefix: "light" gives light-row, light-name. */
  prefix: string;
  /** Before the name (a swatch). */
  lead?: ReactNode;
  /** Between the name and the flags ("On …"). */
  note?: ReactNode;
  /** After the flags (problems, the patch). */
  tail?: ReactNode;
}

export function ListRow(props: ListRowProps) {
  const { id, name, hidden, locked, keys, actions, prefix } = props;
  // A context menu's opening moves the pointer's target; the hover stays on the row.
  const menuOpening = useRef(false);
  const onClick = (event: MouseEvent) => {
    if (event.shiftKey || event.ctrlKey || event.metaKey) actions.onToggleSelect(id);
    else actions.onSelect(id);
  };
  const classes = ["list-row", `${prefix}-row`, props.selected && "selected", props.alsoSelected && "also-selected", hidden && "dimmed", props.isNew && "new"];
  return (
    <li
      role="option"
      aria-selected={props.selected || props.alsoSelected}
      className={classes.filter(Boolean).join(" ")}
      data-id={id}
      {...keys.rowProps(id)}
      onClick={onClick}
      onDoubleClick={() => keys.startRename(id)}
      onContextMenu={(event) => {
        event.preventDefault();
        menuOpening.current = true;
        actions.onContextMenu(id);
      }}
      onMouseEnter={() => {
        menuOpening.current = false;
        actions.onHover(id);
      }}
      onMouseLeave={() => {
        if (!menuOpening.current) actions.onHover(null);
      }}
    >
      {props.lead}
      {keys.renaming === id ? (
        <RenameBox name={name} label={translate("Name")} onCommit={(next) => actions.onRename(id, next)} onEnd={(focusRow) => keys.endRename(id, focusRow)} />
      ) : (
        <span className={`list-name ${prefix}-name`}>{name}</span>
      )}
      {props.note}
      {hidden && <span className="tag">{translate("Hidden")}</span>}
      {locked && <span className="tag">{translate("Locked")}</span>}
      {props.tail}
      <FlagButton
        label={hidden ? translate("Show {0}", { 0: name }) : translate("Hide {0}", { 0: name })}
        title={hidden ? translate("Unhide") : translate("Hide")}
        icon={hidden ? "show" : "eye"}
        onPress={() => actions.onToggle(id, "hidden")}
      />
      <FlagButton
        label={locked ? translate("Unlock {0}", { 0: name }) : translate("Lock {0}", { 0: name })}
        title={locked ? translate("Unlock position") : translate("Lock position")}
        icon={locked ? "lock" : "unlock"}
        onPress={() => actions.onToggle(id, "locked")}
      />
    </li>
  );
}

/** The text in place of the rows: nothing in the show yet, or nothing the filter lets through. */
export function ListEmpty({ children }: { children: ReactNode }) {
  return <p className="list-empty muted">{children}</p>;
}

// A row's hide or lock button: out of the tab order (the row's keys do the same), and a press
// that stays with the button rather than selecting the row.
function FlagButton(props: { label: string; title: string; icon: IconName; onPress: () => void }) {
  return (
    <button
      type="button"
      className="list-button"
      tabIndex={-1}
      aria-label={props.label}
      title={props.title}
      onClick={(event) => {
        event.stopPropagation();
        props.onPress();
      }}
    >
      <Icon name={props.icon} size={13} />
    </button>
  );
}

// The show menu of the top bar: the user's shows to switch between, and the sheets that
// create, duplicate, rename and delete them.
import { useCallback, useEffect, useLayoutEffect, useRef, useState, type KeyboardEvent as ReactKeyboardEvent } from "react";
import { translate } from "../../base/i18n";
import { Icon } from "../../base/ui/Icon";
import type { ShowInfo } from "../../base/bridge/types";
import { currentZoom } from "../../base/preferences/zoom";
import { DeleteShowSheet } from "./DeleteShowSheet";
import { nextShowName, showLabels, uniqueShowName } from "./showNames";
import { ShowNameSheet, type NameSheetKind } from "./ShowNameSheet";
import type { StarterCatalogue } from "../../show/starterTypes";
import "./shows.css";

export interface ShowMenuProps {
  shows: readonly ShowInfo[];
  active: string;
  recording: boolean;
  onSwitch: (id: string) => void;
  onCreate: (name: string, starter?: string, sentence?: string) => Promise<unknown>;
  onDuplicate: (name: string) => Promise<unknown>;
  onRename: (name: string) => Promise<unknown>;
  onDelete: (id: string, deleteRecordings: boolean) => Promise<unknown>;
  countRecordings: (id: string) => Promise<number>;
  onOpenChange?: (open: boolean) => void;
  subtitle: string;
  starters: StarterCatalogue;
}

type SheetState = null | { kind: NameSheetKind } | { kind: "delete"; recordings: number };

const EDGE_PX = 8;

export function ShowMenu(props: ShowMenuProps) {
  const { shows, active, recording, subtitle } = props;
  const [open, setOpen] = useState(false);
  const [sheet, setSheet] = useState<SheetState>(null);
  const root = useRef<HTMLDivElement | null>(null);
  const button = useRef<HTMLButtonElement | null>(null);
  const list = useRef<HTMLDivElement | null>(null);
  const labels = showLabels(shows);
  const current = shows.find((s) => s.id === active);
  const currentLabel = labels.get(active);

  const report = useRef(props.onOpenChange);
  report.current = props.onOpenChange;
  useEffect(() => report.current?.(open || sheet !== null), [open, sheet]);
  useEffect(() => () => report.current?.(false), []);

  const close = useCallback((refocus: boolean) => {
    setOpen(false);
    if (refocus) button.current?.focus();
  }, []);

  // Closes on a press outside and on Escape (which gives the focus back to the button).
  useEffect(() => {
    if (!open) return;
    const onPress = (event: MouseEvent) => {
      if (root.current && !root.current.contains(event.target as Node)) close(false);
    };
    const onKey = (event: KeyboardEvent) => {
      if (event.key === "Escape") close(true);
    };
    window.addEventListener("mousedown", onPress, true);
    window.addEventListener("keydown", onKey);
    return () => {
      window.removeEventListener("mousedown", onPress, true);
      window.removeEventListener("keydown", onKey);
    };
  }, [open, close]);

  // The list stays inside the window, and the active show's entry takes the focus.
  useLayoutEffect(() => {
    const menu = list.current;
    if (!open || !menu) return;
    const fit = () => {
      const rect = menu.getBoundingClientRect();
      const scale = menu.offsetHeight > 0 ? rect.height / menu.offsetHeight : 1;
      const zoom = currentZoom();
      menu.style.setProperty("--show-menu-height", `${Math.max(0, window.innerHeight / zoom - rect.top / scale - EDGE_PX)}px`);
      menu.style.setProperty("--show-menu-width", `${Math.max(0, window.innerWidth / zoom - rect.left / scale - EDGE_PX)}px`);
    };
    fit();
    const observer = new ResizeObserver(fit);
    if (root.current?.parentElement) observer.observe(root.current.parentElement);
    window.addEventListener("resize", fit);
    const target = menu.querySelector<HTMLElement>('[aria-checked="true"]:not(:disabled)') ?? enabledButtons(menu)[0] ?? menu;
    target.focus({ preventScroll: true });
    target.scrollIntoView?.({ block: "nearest" });
    return () => {
      observer.disconnect();
      window.removeEventListener("resize", fit);
    };
  }, [open]);

  const onListKey = (event: ReactKeyboardEvent<HTMLDivElement>) => {
    const buttons = enabledButtons(event.currentTarget);
    if (buttons.length === 0) return;
    const at = buttons.indexOf(document.activeElement as HTMLButtonElement);
    let next: number | null = null;
    if (event.key === "ArrowDown") next = at < 0 ? 0 : (at + 1) % buttons.length;
    else if (event.key === "ArrowUp") next = at < 0 ? buttons.length - 1 : (at - 1 + buttons.length) % buttons.length;
    else if (event.key === "Home") next = 0;
    else if (event.key === "End") next = buttons.length - 1;
    if (next === null) return;
    event.preventDefault();
    buttons[next].focus();
  };

  const choose = (id: string) => {
    close(false);
    if (id !== active) props.onSwitch(id);
  };
  const openSheet = (kind: NameSheetKind) => {
    close(false);
    setSheet({ kind });
  };
  const askDelete = async () => {
    close(false);
    const recordings = await props.countRecordings(active).catch(() => 0);
    setSheet({ kind: "delete", recordings: Number.isFinite(recordings) ? recordings : 0 });
  };

  const stopRecordingFirst = translate("Stop recording first");
  const onlyShow = shows.length <= 1;
  const initialName = (kind: NameSheetKind) =>
    kind === "new"
      ? uniqueShowName(translate("New Show"), shows)
      : kind === "duplicate"
        ? nextShowName(current?.name ?? translate("New Show"), shows)
        : (current?.name ?? "");
  const submitName = (kind: NameSheetKind) => async (name: string, starter: string, sentence: string) => {
    if (kind === "new") await props.onCreate(name, starter === "empty" ? undefined : starter, sentence === "" ? undefined : sentence);
    else if (kind === "duplicate") await props.onDuplicate(name);
    else await props.onRename(name);
    setSheet(null);
  };

  return (
    <div className="show-menu" ref={root}>
      <button
        ref={button}
        type="button"
        className="show-button ghost"
        data-coach="show"
        title={translate("Shows: each has its own fixtures, stage and recordings")}
        aria-label={`${translate("Show")} ${currentLabel?.label ?? ""}`}
        aria-haspopup="menu"
        aria-expanded={open}
        onClick={() => setOpen(!open)}
      >
        <span className="show-title">
          <span className="show-name">{current?.name ?? "…"}</span>
          {currentLabel?.suffix && <span className="show-suffix">{currentLabel.suffix}</span>}
          <Icon name="chevronDown" size={12} />
        </span>
        <span className="show-subtitle muted">{subtitle}</span>
      </button>
      {open && (
        <div
          ref={list}
          className="menu popover show-list"
          role="menu"
          tabIndex={-1}
          onKeyDown={onListKey}
          onMouseDown={(event) => {
            const target = (event.target as Element).closest("button");
            if (!target || target.disabled) event.preventDefault();
          }}
        >
          {shows.map((show) => {
            const label = labels.get(show.id);
            const disabled = recording && show.id !== active;
            return (
              <button
                key={show.id}
                type="button"
                role="menuitemradio"
                className="menu-item"
                aria-checked={show.id === active}
                disabled={disabled}
                title={disabled ? stopRecordingFirst : label?.label}
                onClick={() => choose(show.id)}
              >
                <span className="menu-check">{show.id === active ? "✓" : ""}</span>
                <span className="show-name">{show.name}</span>
                {label?.suffix && <span className="show-suffix muted">{label.suffix}</span>}
              </button>
            );
          })}
          <hr />
          <button type="button" role="menuitem" className="menu-item" disabled={recording} title={recording ? stopRecordingFirst : undefined} onClick={() => openSheet("new")}>
            {translate("New Show…")}
          </button>
          <button
            type="button"
            role="menuitem"
            className="menu-item"
            disabled={recording}
            title={recording ? stopRecordingFirst : translate("Copy the fixtures and stage into a new show")}
            onClick={() => openSheet("duplicate")}
          >
            {translate("Duplicate…")}
          </button>
          <button type="button" role="menuitem" className="menu-item" onClick={() => openSheet("rename")}>
            {translate("Rename…")}
          </button>
          <button
            type="button"
            role="menuitem"
            className="menu-item"
            disabled={recording || onlyShow}
            title={recording ? stopRecordingFirst : onlyShow ? translate("This is the only show") : undefined}
            onClick={() => void askDelete()}
          >
            {translate("Delete…")}
          </button>
        </div>
      )}
      {sheet && sheet.kind !== "delete" && (
        <ShowNameSheet
          kind={sheet.kind}
          initial={initialName(sheet.kind)}
          starters={props.starters}
          onCancel={() => setSheet(null)}
          onSubmit={submitName(sheet.kind)}
        />
      )}
      {sheet?.kind === "delete" && (
        <DeleteShowSheet
          name={current?.name ?? ""}
          recordings={sheet.recordings}
          onCancel={() => setSheet(null)}
          onSubmit={async (alsoRecordings) => {
            await props.onDelete(active, alsoRecordings);
            setSheet(null);
          }}
        />
      )}
    </div>
  );
}

function enabledButtons(container: HTMLElement): HTMLButtonElement[] {
  return [...container.querySelectorAll<HTMLButtonElement>("button")].filter((b) => !b.disabled);
}

// The key handling the page's lists share: arrows, Home and End move (Shift extends the
// selection where the list allows), Enter renames, Delete removes where the list allows; and
// the rename box.
import { useCallback, useEffect, useLayoutEffect, useRef, useState, type KeyboardEvent as ReactKeyboardEvent } from "react";
import { modalOpen } from "./focusTrap";
import "./sidebarList.css";

export interface KeyboardListOptions {
  /** The row ids in list order. */
  order: readonly string[];
  current: string | null;
  onGo(id: string): void;
  /** The anchor, then every other row from it to the new one in list order. */
  onExtend?(ids: string[]): void;
  onRename?(id: string, name: string): void;
  onDelete?(id: string): void;
  /** Rows that may be neither renamed nor deleted. */
  fixed?(id: string): boolean;
}

export interface RowKeyProps {
  tabIndex: number;
  ref(element: HTMLElement | null): void;
  onKeyDown(event: ReactKeyboardEvent<HTMLElement>): void;
}

export interface KeyboardList {
  rowProps(id: string): RowKeyProps;
  renaming: string | null;
  startRename(id: string): void;
  /** Ends a rename; `focusRow` gives the row the focus back. */
  endRename(id: string, focusRow: boolean): void;
}

/** The ids onExtend gets when moving from `from` to `to` with `anchor` held. */
export function extendedRange(order: readonly string[], anchor: string, to: string): string[] {
  const a = order.indexOf(anchor);
  const b = order.indexOf(to);
  if (a < 0 || b < 0) return [to];
  const between = a <= b ? order.slice(a, b + 1) : order.slice(b, a + 1);
  return [anchor, ...between.filter((id) => id !== anchor)];
}

export function useKeyboardList(options: KeyboardListOptions): KeyboardList {
  const { order, current } = options;
  const [renaming, setRenaming] = useState<string | null>(null);
  const rows = useRef(new Map<string, HTMLElement>());
  const refs = useRef(new Map<string, (element: HTMLElement | null) => void>());
  const latest = useRef(options);
  latest.current = options;
  const focusable = current !== null && order.includes(current) ? current : (order[0] ?? null);

  const focusRow = useCallback((id: string) => {
    const row = rows.current.get(id);
    row?.focus({ preventScroll: true });
    row?.scrollIntoView?.({ block: "nearest" });
  }, []);

  const startRename = useCallback((id: string) => {
    const { onRename, fixed } = latest.current;
    if (onRename && !fixed?.(id)) setRenaming(id);
  }, []);

  // A row to focus once the list has re-rendered (after a rename box or a deleted row is gone).
  const pendingFocus = useRef<string | null>(null);
  useLayoutEffect(() => {
    const id = pendingFocus.current;
    if (id === null || renaming !== null) return;
    pendingFocus.current = null;
    focusRow(id);
  });

  const endRename = useCallback((id: string, giveFocus: boolean) => {
    if (giveFocus) pendingFocus.current = id;
    setRenaming((held) => (held === id ? null : held));
  }, []);

  const onKey = (id: string, event: ReactKeyboardEvent<HTMLElement>) => {
    if (event.target !== event.currentTarget) return;
    if (event.metaKey || event.ctrlKey || event.altKey || renaming !== null || modalOpen()) return;
    const { order: rowsInOrder, current: held, onGo, onExtend, onDelete, fixed } = latest.current;
    const at = rowsInOrder.indexOf(id);
    const last = rowsInOrder.length - 1;
    const keep = () => {
      event.preventDefault();
      event.stopPropagation();
    };
    const go = (to: number) => {
      const target = rowsInOrder[to];
      if (target === undefined) return;
      if (event.shiftKey && onExtend && (event.key === "ArrowDown" || event.key === "ArrowUp")) {
        const anchor = held !== null && rowsInOrder.includes(held) ? held : id;
        onExtend(extendedRange(rowsInOrder, anchor, target));
      } else onGo(target);
      focusRow(target);
    };
    switch (event.key) {
      case "ArrowDown":
        keep();
        return go(at < 0 ? 0 : Math.min(at + 1, last));
      case "ArrowUp":
        keep();
        return go(at < 0 ? last : Math.max(at - 1, 0));
      case "Home":
        keep();
        return go(0);
      case "End":
        keep();
        return go(last);
      case "ArrowLeft":
      case "ArrowRight":
        return keep();
      case "Enter":
        keep();
        if (!event.repeat) startRename(id);
        return;
      case "Delete":
      case "Backspace": {
        if (!onDelete) return;
        keep();
        if (event.repeat || id !== held || fixed?.(id)) return;
        const next = rowsInOrder[at + 1] ?? rowsInOrder[at - 1];
        onDelete(id);
        if (next !== undefined) {
          pendingFocus.current = next;
          onGo(next);
        }
        return;
      }
    }
  };

  const rowProps = (id: string): RowKeyProps => {
    let ref = refs.current.get(id);
    if (!ref) {
      ref = (element) => {
        if (element) rows.current.set(id, element);
        else rows.current.delete(id);
      };
      refs.current.set(id, ref);
    }
    return { tabIndex: id === focusable ? 0 : -1, ref, onKeyDown: (event) => onKey(id, event) };
  };

  return { rowProps, renaming, startRename, endRename };
}

/** The rename box: whole name selected; Enter or leaving commits a changed, non-blank name; Escape cancels. */
export function RenameBox({ name, label, onCommit, onEnd }: { name: string; label: string; onCommit(name: string): void; onEnd(focusRow: boolean): void }) {
  const box = useRef<HTMLInputElement>(null);
  const done = useRef(false);
  useEffect(() => {
    box.current?.focus({ preventScroll: true });
    box.current?.select();
  }, []);
  const finish = (commit: boolean, focusRow: boolean) => {
    if (done.current) return;
    done.current = true;
    const value = box.current?.value.trim() ?? "";
    if (commit && value !== "" && value !== name) onCommit(value);
    onEnd(focusRow);
  };
  return (
    <input
      ref={box}
      className="rename-box"
      defaultValue={name}
      aria-label={label}
      onClick={(event) => event.stopPropagation()}
      onMouseDown={(event) => event.stopPropagation()}
      onDoubleClick={(event) => event.stopPropagation()}
      onKeyDown={(event) => {
        event.stopPropagation();
        if (event.key === "Enter" && !event.repeat) finish(true, true);
        else if (event.key === "Escape") finish(false, true);
      }}
      onBlur={() => finish(true, false)}
    />
  );
}

// The DMX modes of the draft as tabs: the active one renamed by a click, another mode
// added as a copy, the active one deleted with a way back.
import { useRef, useState } from "react";
import { translate } from "../../../base/i18n";
import type { Mode } from "../../../library/profile";
import type { ModeCount } from "../dialogProblems";
import { shownModeName } from "../modeNames";
import { tabForKey } from "../modeTabs";

export interface ModeTabsProps {
  modes: readonly Mode[];
  active: number;
  counts: readonly ModeCount[];
  /** Lights of the show that use each mode. */
  lights: readonly number[];
  deletedName?: string;
  onSelect(index: number): void;
  onRename(index: number, name: string): void;
  onAdd(): void;
  onDelete(): void;
  onUndo(): void;
}

const problemsText = (count: number): string => (count === 1 ? translate("1 problem") : translate("{0} problems", { 0: count }));

function NameBox({ name, onDone }: { name: string; onDone(name: string | null): void }) {
  const [text, setText] = useState(name);
  const done = useRef(false);
  const finish = (value: string | null): void => {
    if (done.current) return;
    done.current = true;
    onDone(value !== null && value.trim() !== "" ? value.trim() : null);
  };
  return (
    <input
      type="text"
      className="mode-name-box"
      aria-label={translate("Mode name")}
      value={text}
      autoFocus
      onChange={(event) => setText(event.target.value)}
      onBlur={() => finish(text)}
      onKeyDown={(event) => {
        if (event.key === "Enter") finish(text);
        if (event.key === "Escape") {
          event.stopPropagation();
          finish(null);
        }
      }}
    />
  );
}

export function ModeTabs({ modes, active, counts, lights, deletedName, onSelect, onRename, onAdd, onDelete, onUndo }: ModeTabsProps) {
  const [renaming, setRenaming] = useState(false);
  const list = useRef<HTMLDivElement>(null);
  return (
    <div className="mode-tabs">
      <div className="mode-tab-list" role="tablist" aria-label={translate("DMX modes")} ref={list}>
        {modes.map((mode, i) => {
          const count = counts[i] ?? { count: 0, stops: false };
          const used = lights[i] ?? 0;
          const described = [count.count > 0 ? problemsText(count.count) : "", used > 0 ? translate("{0} in this show", { 0: used }) : ""].filter(Boolean).join(", ");
          if (renaming && i === active)
            return (
              <NameBox
                key={mode.id}
                name={shownModeName(mode)}
                onDone={(name) => {
                  setRenaming(false);
                  if (name !== null) onRename(i, name);
                  list.current?.querySelector<HTMLElement>('[aria-selected="true"]')?.focus();
                }}
              />
            );
          return (
            <button
              key={mode.id}
              type="button"
              role="tab"
              className="mode-tab"
              aria-selected={i === active}
              aria-description={described || undefined}
              tabIndex={i === active ? 0 : -1}
              title={i === active ? translate("Click to rename") : undefined}
              onClick={() => (i === active ? setRenaming(true) : onSelect(i))}
              onKeyDown={(event) => {
                const next = tabForKey(event.key, i, modes.length);
                if (next === undefined) return;
                event.preventDefault();
                onSelect(next);
                requestAnimationFrame(() => list.current?.querySelectorAll<HTMLElement>('[role="tab"]')[next]?.focus());
              }}
            >
              <span>{shownModeName(mode)}</span>
              {count.count > 0 && <span className={count.stops ? "tab-count stops" : "tab-count"}>{count.count}</span>}
              {used > 0 && <span className="muted tab-used">{translate("{0} in this show", { 0: used })}</span>}
            </button>
          );
        })}
      </div>
      <button type="button" className="small" title={translate("Another DMX mode of this fixture, starting as a copy of this one")} onClick={onAdd}>
        {translate("Add Mode")}
      </button>
      {modes.length > 1 && (
        <button type="button" className="small" title={translate("Delete this mode")} onClick={onDelete}>
          {translate("Delete Mode")}
        </button>
      )}
      {deletedName !== undefined && (
        <span className="mode-deleted" role="status">
          {translate("Deleted {0}", { 0: deletedName })}
          <button type="button" className="small" onClick={onUndo}>
            {translate("Undo")}
          </button>
        </span>
      )}
    </div>
  );
}

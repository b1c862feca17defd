// The "+ Add Step" menu: the own scenes, the visible ready-made ones, then "Empty Step".
// Escape or a press outside closes it.
import { useEffect, useRef } from "react";
import { translate } from "../../base/i18n/translate";
import type { Scene } from "../../show/sceneRecords/records";

export interface AddStepMenuProps {
  scenes: readonly Scene[];
  readyScenes: readonly Scene[];
  /** A scene to start the step from, or null for an empty step. */
  onPick(scene: Scene | null): void;
  onClose(): void;
}

export function AddStepMenu({ scenes, readyScenes, onPick, onClose }: AddStepMenuProps) {
  const menu = useRef<HTMLDivElement>(null);
  useEffect(() => {
    menu.current?.querySelector<HTMLElement>('[role="menuitem"]')?.focus();
  }, []);
  useEffect(() => {
    const onDown = (event: PointerEvent) => {
      if (!menu.current?.parentElement?.contains(event.target as Node)) onClose();
    };
    document.addEventListener("pointerdown", onDown, true);
    return () => document.removeEventListener("pointerdown", onDown, true);
  }, [onClose]);

  const moveFocus = (by: number) => {
    const items = [...(menu.current?.querySelectorAll<HTMLElement>('[role="menuitem"]') ?? [])];
    const at = items.indexOf(document.activeElement as HTMLElement);
    items[(at + by + items.length) % items.length]?.focus();
  };
  const group = (label: string, list: readonly Scene[], shownName: (s: Scene) => string) =>
    list.length > 0 && (
      <div role="group" aria-label={label}>
        <div className="menu-heading">{label}</div>
        {list.map((scene) => (
          <button key={scene.id} type="button" role="menuitem" className="ghost" onClick={() => onPick(scene)}>
            {shownName(scene)}
          </button>
        ))}
      </div>
    );

  return (
    <div
      className="add-step-menu"
      role="menu"
      ref={menu}
      onKeyDown={(event) => {
        if (event.key === "Escape") {
          event.stopPropagation();
          onClose();
        } else if (event.key === "ArrowDown" || event.key === "ArrowUp") {
          event.preventDefault();
          moveFocus(event.key === "ArrowDown" ? 1 : -1);
        }
      }}
    >
      {group(translate("Your scenes"), scenes, (s) => s.name)}
      {group(translate("Ready-made"), readyScenes, (s) => translate(s.name))}
      {scenes.length + readyScenes.length > 0 && <div role="separator" className="menu-separator" />}
      <button type="button" role="menuitem" className="ghost" onClick={() => onPick(null)}>
        {translate("Empty Step")}
      </button>
    </div>
  );
}

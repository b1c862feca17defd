// The "Add" menu: fixtures from the library, an object, or a SoundSwitch venue's fixtures.
// An entry whose handler is not given is left out.
import { translate } from "../../base/i18n";
import { Icon } from "../../base/ui/Icon";
import { usePopover } from "../../base/ui/usePopover";

export interface AddMenuProps {
  onAddLights?: () => void;
  onAddObject?: () => void;
  onImportSoundSwitch?: () => void;
  onOpenChange?: (open: boolean) => void;
  /** "end" opens the menu leftwards from the button: at the sidebar's right edge, the side
   *  panel clips what would stick out over the stage. */
  align?: "start" | "end";
}

export function AddMenu({ onAddLights, onAddObject, onImportSoundSwitch, onOpenChange, align = "start" }: AddMenuProps) {
  const { open, setOpen, root } = usePopover(onOpenChange);
  const items: Array<[string, (() => void) | undefined]> = [
    [translate("Add Fixtures…"), onAddLights],
    [translate("Add Object…"), onAddObject],
    [translate("Import from SoundSwitch…"), onImportSoundSwitch],
  ];
  const offered = items.filter((item): item is [string, () => void] => item[1] !== undefined);
  if (offered.length === 0) return null;
  return (
    <div className="popover-anchor" ref={root}>
      <button
        type="button"
        className="ghost icon-only"
        title={translate("Add fixtures or objects")}
        aria-haspopup="menu"
        aria-expanded={open}
        onClick={() => setOpen(!open)}
      >
        <Icon name="plus" />
      </button>
      {open && (
        <div className={align === "end" ? "menu popover align-end" : "menu popover"} role="menu" aria-label={translate("Add")}>
          {offered.map(([label, run]) => (
            <button
              key={label}
              type="button"
              role="menuitem"
              className="menu-item"
              onClick={() => {
                setOpen(false);
                run();
              }}
            >
              {label}
            </button>
          ))}
        </div>
      )}
    </div>
  );
}

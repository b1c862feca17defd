// The settings as a dialog inside the editor (where settings have no window of their own).
import { useLayoutEffect, useRef } from "react";
import { useFocusTrap } from "../../base/ui/focusTrap";
import { translate } from "../../base/i18n";
import { Icon } from "../../base/ui/Icon";
import { SettingsSections, type SettingsSectionsProps } from "./SettingsSections";

export interface SettingsDialogProps extends SettingsSectionsProps {
  onClose(): void;
}

export function SettingsDialog({ onClose, ...sections }: SettingsDialogProps) {
  // Opened from the menu bar, the focus may sit in a field that keeps Escape to itself
  // (the Describe box): the dialog takes the focus while it is open.
  const dialog = useRef<HTMLDivElement>(null);
  useFocusTrap(dialog);
  // Listening from the commit on: Escape pressed as the dialog appears still closes it.
  useLayoutEffect(() => {
    const onKey = (event: KeyboardEvent) => {
      if (event.key === "Escape") onClose();
    };
    window.addEventListener("keydown", onKey);
    return () => window.removeEventListener("keydown", onKey);
  }, [onClose]);
  return (
    <div
      className="modal-backdrop"
      onMouseDown={(event) => {
        if (event.target === event.currentTarget) onClose();
      }}
    >
      <div ref={dialog} className="modal settings-dialog" role="dialog" aria-modal="true" aria-label={translate("Settings")}>
        <header>
          <h3>{translate("Settings")}</h3>
          <button type="button" className="icon-button" aria-label={translate("Close")} onClick={onClose}>
            <Icon name="close" size={16} />
          </button>
        </header>
        <SettingsSections {...sections} />
      </div>
    </div>
  );
}

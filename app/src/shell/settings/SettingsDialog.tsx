// The settings as a dialog inside the editor (where settings have no window of their own).
import { useLayoutEffect } from "react";
import { translate } from "../../base/i18n";
import { Icon } from "../../base/ui/Icon";
import { SettingsSections, type SettingsSectionsProps } from "./SettingsSections";

export interface SettingsDialogProps extends SettingsSectionsProps {
  onClose(): void;
}

export function SettingsDialog({ onClose, ...sections }: SettingsDialogProps) {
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
      <div className="modal settings-dialog" role="dialog" aria-label={translate("Settings")}>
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
